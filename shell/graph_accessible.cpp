/*
 * Gives Qt's accessibility a view of the graph canvas, through a factory that Qt asks by class
 * name. The list interface reads the scene's shown vertices and makes an item for a vertex when a
 * query first reaches it. The item is registered with QAccessible and its id kept, so later
 * queries give the same object back. Items store just a vertex number and a guarded canvas
 * pointer; text, place and state are read from the canvas at each question, so nothing here has to
 * be refreshed when the graph changes.
 */
#include "shell/graph_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <vector>

#include "shell/graph_canvas.h"

namespace velorn {

namespace {

// The canvas as a list whose items are the drawn vertices, named by number.
class CanvasAccessible : public QAccessibleWidget {
public:
    explicit CanvasAccessible(GraphCanvas* canvas) : QAccessibleWidget(canvas, QAccessible::List) {}
    GraphCanvas* canvas() const { return static_cast<GraphCanvas*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description) return QString::fromStdString(canvas()->scene().pathText());
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return static_cast<int>(canvas()->scene().shown().size()); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Readers ask in global screen coordinates, vertexAt wants canvas ones. It answers 0 for
        // empty ground, which is free to mean "none" because vertices are numbered from 1.
        const int32_t v = canvas()->vertexAt(canvas()->mapFromGlobal(QPointF(x, y)));
        return v ? vertex(v) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const int32_t v = canvas()->focusVertex();
        return v ? vertex(v) : nullptr;
    }
    QAccessibleInterface* vertex(int32_t v) const;

private:
    // Keyed by vertex number, not list index, so an item keeps its identity when the shown set
    // changes. Mutable because the const queries fill it.
    mutable QHash<int32_t, QAccessible::Id> items_;
};

class VertexAccessible : public QAccessibleInterface {
public:
    VertexAccessible(GraphCanvas* canvas, int32_t v) : canvas_(canvas), v_(v) {}
    bool isValid() const override { return !canvas_.isNull(); }
    // No QObject stands behind an item, so Qt cannot find it through one; that is why vertex()
    // registers it by hand.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return canvas_ ? canvas_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(canvas_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!canvas_) return {};
        if (t == QAccessible::Name) return QString::fromStdString(canvas_->scene().names().label(v_));
        if (t == QAccessible::Description) {
            const GraphPath& p = canvas_->scene().path();
            if (p.kind == GraphPath::Found && std::find(p.vertices.begin(), p.vertices.end(), v_) != p.vertices.end())
                return QStringLiteral("On the path");
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!canvas_) return {};
        const QPointF c = canvas_->vertexPosition(v_);
        // Rounded up so that the square holds the whole disc: a radius of 3.5 gives 4, a square of
        // 8 by 8.
        const int r = static_cast<int>(std::ceil(canvas_->vertexRadius()));
        return QRect(canvas_->mapToGlobal(c.toPoint()) - QPoint(r, r), QSize(2 * r, 2 * r));
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.focusable = true;
        s.selectable = true;
        s.focused = canvas_ && canvas_->focusVertex() == v_;
        s.selected = canvas_ && canvas_->scene().picked() == v_;
        return s;
    }
    int32_t vertex() const { return v_; }

private:
    QPointer<GraphCanvas> canvas_;
    int32_t v_;
};

QAccessibleInterface* CanvasAccessible::vertex(int32_t v) const
{
    // An id whose interface is gone looks up as null; the code then falls through and a new item
    // takes over the entry.
    if (auto it = items_.constFind(v); it != items_.constEnd())
        if (QAccessibleInterface* item = QAccessible::accessibleInterface(*it)) return item;
    auto* item = new VertexAccessible(canvas(), v);
    // Registering hands the item over to QAccessible, which owns it from here on.
    items_.insert(v, QAccessible::registerAccessibleInterface(item));
    return item;
}

QAccessibleInterface* CanvasAccessible::child(int index) const
{
    const std::vector<int32_t>& shown = canvas()->scene().shown();
    if (index < 0 || index >= static_cast<int>(shown.size())) return nullptr;
    return vertex(shown[index]);
}

int CanvasAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (auto it = items_.constBegin(); it != items_.constEnd(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child) {
            const std::vector<int32_t>& shown = canvas()->scene().shown();
            // The search relies on the shown vertices being in ascending order. With 2, 5, 9
            // shown, vertex 5 gives index 1; an item for 6, drawn earlier but not now, gives -1.
            const auto at = std::lower_bound(shown.begin(), shown.end(), it.key());
            return at != shown.end() && *at == it.key() ? static_cast<int>(at - shown.begin()) : -1;
        }
    return -1;
}

QAccessibleInterface* canvasFactory(const QString& className, QObject* object)
{
    // Must match the class name with its namespace as Qt's meta-object spells it; after a rename
    // without this string the canvas would fall back to the plain widget interface.
    if (className == QLatin1String("velorn::GraphCanvas") && object && object->isWidgetType())
        return new CanvasAccessible(static_cast<GraphCanvas*>(object));
    return nullptr;
}

}  // namespace

void installGraphAccessibility()
{
    // The static's initialiser runs on the first call alone, so repeated calls do not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(canvasFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace velorn
