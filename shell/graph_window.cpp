#include "shell/graph_window.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "shell/graph_accessible.h"
#include "shell/result_paths.h"
#include "widgets/window_placement.h"

namespace velorn {

namespace {

const QColor kEdgeColor(150, 150, 150);
const QColor kWeightColor(0, 100, 0);  // dark green: apart from every line and fill
const QColor kVertexFill(245, 245, 245);
const QColor kVertexLine(40, 40, 40);
const QColor kPathColor(220, 80, 10);
const QColor kPathFill(255, 200, 90);
const QColor kTreeColor(30, 110, 210);
const QColor kStepColor(150, 40, 170);  // the steps window's step: apart from path and tree
const QColor kUnreachedFill(200, 200, 200);
const QColor kUnreachedText(130, 130, 130);
constexpr int kMargin = 24;  // pixels left around the graph by Fit

}  // namespace

// ---------------------------------------------------------------- canvas

// Lays the scene out, draws it and takes the mouse and the keys. Vertex
// positions live in layout units; the view maps them to pixels with one
// scale and offset.
class GraphCanvas : public QWidget {
    Q_OBJECT
public:
    GraphCanvas(GraphWindow* window, MatrixTables& tables, ResultPaths* paths);
    ~GraphCanvas() override;

    GraphScene& scene() { return scene_; }
    int32_t n() const { return scene_.vertexCount(); }
    QPointF screenOf(int32_t v);
    void fit();
    // `onScreen`: the edges may come from the layer kept for the screen.
    void render(QPainter& p, const QRect& area, bool onScreen = false);
    // A label on an opaque rounded box: no line shows through it.
    static void drawOnHalo(QPainter& p, QRectF box, const QString& text, const QColor& colour);
    void pick(int32_t v);
    void clearChoice();
    int32_t focusVertex() const { return focus_; }
    int32_t vertexAt(const QPointF& pos);
    double radius();

    // The step the steps window shows: its vertex and the pairs it improved.
    int32_t stepVertex = 0;
    std::vector<std::pair<int32_t, int32_t>> stepPairs;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    void graphChanged();
    void resultChanged();
    void choiceChanged();
    // Positions for what the scene shows; made again only when that changes.
    void ensureLayout();
    QPointF toScreen(const QPointF& p) const { return offset_ + p * scale_; }
    QPointF toLayout(const QPointF& s) const { return (s - offset_) / scale_; }
    void moveFocus(bool next);
    void notifyFocus();
    void drawEdges(QPainter& p, const QRectF& visible);
    void drawWeights(QPainter& p, const QRectF& visible);

    GraphWindow* window_;
    ResultPaths* paths_;
    GraphScene scene_;
    Subscription subscription_;

    bool layoutDirty_ = true;
    // The edges as last drawn on the screen: thousands of smooth lines take
    // longer than everything else, and a step, a pick or the focus moving
    // changes none of them.
    // Weight labels likewise, kept apart: they go over the path.
    struct Layer {
        QImage image;
        uint64_t stamp = ~uint64_t{0};
        double scale = 0;
        QPointF offset;
    };
    Layer edgeLayer_, weightLayer_;
    uint64_t edgeStamp_ = 0;  // bumped whenever the edges or positions may change
    void drawLayer(QPainter& p, Layer& layer, void (GraphCanvas::*draw)(QPainter&, const QRectF&));
    std::vector<QPointF> pos_;        // layout units, by vertex (index 0 unused)
    std::vector<int32_t> layoutKey_;  // edge set (or shown set) the layout was made for
    int32_t focusN_ = -1;             // vertex count the keyboard focus belongs to
    int32_t focus_ = 0;

    // View.
    double scale_ = 100;
    QPointF offset_;
    bool fitPending_ = true;
    int32_t dragVertex_ = 0;
    bool panning_ = false;
    bool moved_ = false;
    QPoint pressPos_;
    QPointF panStart_;
};

GraphCanvas::GraphCanvas(GraphWindow* window, MatrixTables& tables, ResultPaths* paths)
    : QWidget(window), window_(window), paths_(paths), scene_(tables, paths ? &paths->exactRoutes() : nullptr)
{
    setObjectName(QStringLiteral("GraphCanvas"));
    setAccessibleName(QStringLiteral("Graph"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 120);
    setAttribute(Qt::WA_OpaquePaintEvent);
    subscription_ = tables.subscribe(Rank::Pictures, [this](const DocumentChange& c) {
        if (c.input.any()) graphChanged();
    });
    connect(paths_, &ResultPaths::changed, this, [this] { resultChanged(); });
}

GraphCanvas::~GraphCanvas() = default;

double GraphCanvas::radius()
{
    if (scene_.regime() == GraphScene::Regime::ThinEdges) return 3.5;
    return scene_.shown().size() <= static_cast<size_t>(GraphScene::kAllEdgesLimit) ? 11 : 4;
}

void GraphCanvas::graphChanged()
{
    // Only marked: the next paint or question reads the graph again.
    scene_.graphChanged();
    if (layoutDirty_) return;
    layoutDirty_ = true;
    if (isVisible()) {
        update();
        QMetaObject::invokeMethod(window_, [w = window_] { w->refreshLabels(); }, Qt::QueuedConnection);
    }
}

void GraphCanvas::resultChanged()
{
    const QPoint chosen = paths_->chosenCell();
    scene_.resultsChanged(chosen.x(), chosen.y());
    layoutDirty_ = true;
    update();
    window_->refreshLabels();
}

void GraphCanvas::choiceChanged()
{
    layoutDirty_ = true;
    update();
    window_->refreshLabels();
}

void GraphCanvas::ensureLayout()
{
    if (!layoutDirty_) return;
    layoutDirty_ = false;
    ++edgeStamp_;
    const int32_t count = n();
    if (count != focusN_) {
        focus_ = 0;
        focusN_ = count;
    }
    const std::vector<int32_t>& shown = scene_.shown();
    const std::vector<GraphScene::Edge>& edges = scene_.edges();
    if (focus_ && !scene_.shows(focus_)) focus_ = 0;
    // Up to the circle limit the whole graph's layout depends on the count
    // only; around a path, on the vertices shown and the edges among them.
    const bool whole = scene_.regime() != GraphScene::Regime::PathOnly;
    std::vector<int32_t> key{whole ? count : -count};
    if (!whole) key.insert(key.end(), shown.begin(), shown.end());
    if (!whole || count > kCircleLayoutLimit)
        for (const GraphScene::Edge& e : edges) key.insert(key.end(), {e.u, e.v});
    if (key == layoutKey_ && pos_.size() == static_cast<size_t>(count) + 1) return;
    layoutKey_ = std::move(key);
    std::vector<LayoutEdge> le;
    le.reserve(edges.size());
    for (const GraphScene::Edge& e : edges) le.push_back({e.u, e.v});
    pos_.assign(static_cast<size_t>(count) + 1, QPointF());
    if (whole) {
        const std::vector<LayoutPoint> p = layoutGraph(count, std::move(le));
        for (int32_t v = 1; v <= count; ++v) pos_[v] = QPointF(p[v].x, p[v].y);
    } else {
        const std::vector<LayoutPoint> p = layoutVertices(shown, std::move(le));
        for (size_t i = 0; i < shown.size(); ++i) pos_[shown[i]] = QPointF(p[i].x, p[i].y);
    }
    fitPending_ = true;
}

QPointF GraphCanvas::screenOf(int32_t v)
{
    ensureLayout();
    if (!scene_.shows(v)) return {-1, -1};
    if (fitPending_) fit();
    return toScreen(pos_[v]);
}

void GraphCanvas::fit()
{
    ensureLayout();
    fitPending_ = false;
    const std::vector<int32_t>& shown = scene_.shown();
    if (shown.empty()) return;
    double minX = pos_[shown[0]].x(), maxX = minX, minY = pos_[shown[0]].y(), maxY = minY;
    for (int32_t v : shown) {
        minX = std::min(minX, pos_[v].x());
        maxX = std::max(maxX, pos_[v].x());
        minY = std::min(minY, pos_[v].y());
        maxY = std::max(maxY, pos_[v].y());
    }
    const double availW = std::max(1, width() - 2 * kMargin), availH = std::max(1, height() - 2 * kMargin);
    const double spanX = maxX - minX, spanY = maxY - minY;
    scale_ = std::min(spanX > 1e-9 ? availW / spanX : 100.0, spanY > 1e-9 ? availH / spanY : 100.0);
    offset_ = QPointF(width() / 2.0, height() / 2.0) - QPointF((minX + maxX) / 2, (minY + maxY) / 2) * scale_;
    update();
}

void GraphCanvas::drawLayer(QPainter& p, Layer& layer, void (GraphCanvas::*draw)(QPainter&, const QRectF&))
{
    const qreal dpr = devicePixelRatioF();
    if (layer.stamp != edgeStamp_ || layer.scale != scale_ || layer.offset != offset_ ||
        layer.image.size() != size() * dpr) {
        layer.image = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        layer.image.setDevicePixelRatio(dpr);
        layer.image.fill(Qt::transparent);
        QPainter q(&layer.image);
        q.setFont(font());
        const double r = radius();
        (this->*draw)(q, QRectF(rect()).adjusted(-r, -r, r, r));
        layer.stamp = edgeStamp_;
        layer.scale = scale_;
        layer.offset = offset_;
    }
    p.drawImage(QPointF(0, 0), layer.image);
}

void GraphCanvas::drawEdges(QPainter& p, const QRectF&)
{
    const std::vector<GraphScene::Edge>& edges = scene_.edges();
    const bool thin = scene_.regime() == GraphScene::Regime::ThinEdges;
    // Edges: one batch of lines for the thin regime, else one by one.
    p.setRenderHint(QPainter::Antialiasing, !thin);
    p.setPen(QPen(kEdgeColor, thin ? 0 : 1.2));
    if (thin) {
        const size_t stride = scene_.edgeStride();
        QVector<QLineF> lines;
        lines.reserve(static_cast<qsizetype>(edges.size() / stride + 1));
        for (size_t i = 0; i < edges.size(); i += stride)
            lines.append(QLineF(toScreen(pos_[edges[i].u]), toScreen(pos_[edges[i].v])));
        p.drawLines(lines);
    } else {
        for (const GraphScene::Edge& e : edges) p.drawLine(QLineF(toScreen(pos_[e.u]), toScreen(pos_[e.v])));
    }
}

void GraphCanvas::drawWeights(QPainter& p, const QRectF& visible)
{
    // Only where every edge is drawn with them.
    const GraphScene::Regime mode = scene_.regime();
    if (!(mode == GraphScene::Regime::AllEdges || (mode == GraphScene::Regime::PathOnly && scene_.shown().size() <= 40)))
        return;
    QFont f = p.font();
    f.setPixelSize(10);
    p.setFont(f);
    const QFontMetrics fm(f);
    for (const GraphScene::Edge& e : scene_.edges()) {
        const QPointF mid = (toScreen(pos_[e.u]) + toScreen(pos_[e.v])) / 2;
        if (!visible.contains(mid)) continue;
        const QString text = QString::number(e.w);
        QRectF box = fm.boundingRect(text);
        box.moveCenter(mid);
        drawOnHalo(p, box, text, kWeightColor);
    }
}

void GraphCanvas::render(QPainter& p, const QRect& area, bool onScreen)
{
    ensureLayout();
    if (fitPending_) fit();
    p.fillRect(area, Qt::white);
    const double r = radius();
    const QRectF visible = QRectF(area).adjusted(-r, -r, r, r);
    if (onScreen) drawLayer(p, edgeLayer_, &GraphCanvas::drawEdges);
    else drawEdges(p, visible);
    const GraphScene::Regime mode = scene_.regime();
    const std::vector<int32_t>& shown = scene_.shown();
    const GraphPath& path = scene_.path();
    const std::vector<int32_t>& treeFrom = scene_.treeFrom();
    const std::vector<bool>& unreachedSet = scene_.unreached();
    const bool thin = mode == GraphScene::Regime::ThinEdges;
    p.setRenderHint(QPainter::Antialiasing, true);

    // The tree after "Deikstra", then the path over everything.
    const double wide = thin ? 2.0 : 3.0;
    if (!treeFrom.empty()) {
        p.setPen(QPen(kTreeColor, wide, Qt::SolidLine, Qt::RoundCap));
        for (int32_t v = 1; v < static_cast<int32_t>(treeFrom.size()); ++v)
            if (treeFrom[v] && scene_.shows(v) && scene_.shows(treeFrom[v]))
                p.drawLine(QLineF(toScreen(pos_[treeFrom[v]]), toScreen(pos_[v])));
    }
    std::vector<bool> onPath(static_cast<size_t>(n()) + 1, false);
    if (path.kind == GraphPath::Found) {
        p.setPen(QPen(kPathColor, wide, Qt::SolidLine, Qt::RoundCap));
        for (size_t i = 0; i + 1 < path.vertices.size(); ++i)
            p.drawLine(QLineF(toScreen(pos_[path.vertices[i]]), toScreen(pos_[path.vertices[i + 1]])));
        for (int32_t v : path.vertices) onPath[v] = true;
    }

    // The shown step of the steps window, over the path: its pairs dashed.
    if (!stepPairs.empty()) {
        QVector<QLineF> lines;
        for (const auto& [a, b] : stepPairs)
            if (a <= n() && b <= n() && scene_.shows(a) && scene_.shows(b))
                lines.append(QLineF(toScreen(pos_[a]), toScreen(pos_[b])));
        // A pivot can lower thousands of pairs: then thin plain lines, in
        // one batch, so that stepping stays quick.
        const bool many = lines.size() > 300;
        p.setRenderHint(QPainter::Antialiasing, !many);
        p.setPen(many ? QPen(kStepColor, 0) : QPen(kStepColor, wide, Qt::DashLine, Qt::RoundCap));
        p.drawLines(lines);
        p.setRenderHint(QPainter::Antialiasing, true);
    }

    // Weights over every line (the path's included) on a halo that no line
    // crosses.
    if (onScreen) drawLayer(p, weightLayer_, &GraphCanvas::drawWeights);
    else drawWeights(p, visible);

    // Vertices: circles, numbered where there is room.
    QFont f = p.font();
    f.setPixelSize(r >= 10 ? 11 : 9);
    p.setFont(f);
    const bool numbers = r >= 10;
    const int32_t start = scene_.start(), picked = scene_.picked(), second = scene_.secondPicked();
    for (int32_t v : shown) {
        const QPointF c = toScreen(pos_[v]);
        if (!visible.contains(c)) continue;
        const bool unreached = !unreachedSet.empty() && unreachedSet[v];
        QColor fill = onPath[v] ? kPathFill : unreached ? kUnreachedFill : kVertexFill;
        if (thin && !onPath[v] && !unreached) fill = kVertexLine;
        p.setBrush(fill);
        p.setPen(QPen(unreached ? kUnreachedText : kVertexLine, 1));
        p.drawEllipse(c, r, r);
        if (v == start) {  // the start vertex: a second ring
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kTreeColor, 2));
            p.drawEllipse(c, r + 3, r + 3);
        }
        if (v == picked || v == second) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kPathColor, 2));
            p.drawEllipse(c, r + 3, r + 3);
        }
        if (v == stepVertex) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kStepColor, 3));
            p.drawEllipse(c, r + 4, r + 4);
        }
        if (v == focus_ && hasFocus()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawEllipse(c, r + 6, r + 6);
        }
        if (numbers) {
            p.setPen(unreached ? kUnreachedText : Qt::black);
            p.drawText(QRectF(c.x() - r - 8, c.y() - r, 2 * r + 16, 2 * r), Qt::AlignCenter, QString::number(v));
        }
    }
    // Names beside their vertices, where the graph has names and there is
    // room for numbers.
    const VertexNames& names = scene_.names();
    if (numbers && !names.empty()) {
        QFont nf = p.font();
        nf.setPixelSize(11);
        p.setFont(nf);
        const QFontMetrics fm(nf);
        for (int32_t v : shown) {
            const QString name = QString::fromStdString(names.name(v));
            const QPointF c = toScreen(pos_[v]);
            if (name.isEmpty() || !visible.contains(c)) continue;
            QRectF box = fm.boundingRect(name);
            box.moveTopLeft(QPointF(c.x() + r + 2, c.y() + r - 4));
            drawOnHalo(p, box, name, Qt::black);
        }
    }
    p.setBrush(Qt::NoBrush);
}

void GraphCanvas::drawOnHalo(QPainter& p, QRectF box, const QString& text, const QColor& colour)
{
    box.adjust(-2, -1, 2, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 3, 3);
    p.setBrush(Qt::NoBrush);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

void GraphCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    render(p, rect(), true);
}

void GraphCanvas::resizeEvent(QResizeEvent*)
{
    fitPending_ = true;
}

void GraphCanvas::showEvent(QShowEvent*)
{
    window_->refreshLabels();
}

int32_t GraphCanvas::vertexAt(const QPointF& pos)
{
    ensureLayout();
    if (fitPending_) fit();
    const double reach = radius() + 3;
    int32_t best = 0;
    double bestD = reach * reach;
    for (int32_t v : scene_.shown()) {
        const QPointF d = toScreen(pos_[v]) - pos;
        const double d2 = d.x() * d.x() + d.y() * d.y();
        if (d2 <= bestD) {
            bestD = d2;
            best = v;
        }
    }
    return best;
}

void GraphCanvas::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    pressPos_ = e->position().toPoint();
    moved_ = false;
    dragVertex_ = vertexAt(e->position());
    panning_ = dragVertex_ == 0;
    panStart_ = offset_;
}

void GraphCanvas::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPoint delta = e->position().toPoint() - pressPos_;
    if (!moved_ && delta.manhattanLength() < QApplication::startDragDistance()) return;
    moved_ = true;
    if (dragVertex_) {
        pos_[dragVertex_] = toLayout(e->position());
        ++edgeStamp_;
    } else if (panning_) {
        offset_ = panStart_ + delta;
    }
    update();
}

void GraphCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    if (!moved_ && dragVertex_) pick(dragVertex_);
    dragVertex_ = 0;
    panning_ = false;
}

void GraphCanvas::wheelEvent(QWheelEvent* e)
{
    const double notches = e->angleDelta().y() / 120.0;
    if (notches == 0) return;
    if (fitPending_) fit();
    const double factor = std::pow(1.2, notches);
    const QPointF at = e->position();
    offset_ = at - (at - offset_) * factor;
    scale_ *= factor;
    update();
}

void GraphCanvas::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focus_) pick(focus_);
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

bool GraphCanvas::focusNextPrevChild(bool next)
{
    moveFocus(next);
    return true;
}

void GraphCanvas::moveFocus(bool next)
{
    ensureLayout();
    const std::vector<int32_t>& shown = scene_.shown();
    if (shown.empty()) return;
    auto it = std::lower_bound(shown.begin(), shown.end(), focus_);
    if (focus_ == 0) {
        focus_ = next ? shown.front() : shown.back();
    } else if (next) {
        if (it != shown.end() && *it == focus_) ++it;
        focus_ = it == shown.end() ? shown.front() : *it;
    } else {
        focus_ = it == shown.begin() ? shown.back() : *(it - 1);
    }
    update();
    notifyFocus();
}

void GraphCanvas::notifyFocus()
{
    if (!QAccessible::isActive() || !focus_) return;
    const std::vector<int32_t>& shown = scene_.shown();
    const auto it = std::lower_bound(shown.begin(), shown.end(), focus_);
    QAccessibleEvent ev(this, QAccessible::Focus);
    ev.setChild(static_cast<int>(it - shown.begin()));
    QAccessible::updateAccessibility(&ev);
}

void GraphCanvas::pick(int32_t v)
{
    scene_.pick(v);
    choiceChanged();
}

void GraphCanvas::clearChoice()
{
    scene_.clearChoice();
    choiceChanged();
}

// ---------------------------------------------------------------- window

GraphWindow::GraphWindow(MatrixTables& tables, ResultPaths* paths, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    installGraphAccessibility();
    setObjectName(QStringLiteral("GraphWindow"));
    setWindowTitle(QStringLiteral("Graph"));
    resize(520, 420);

    pathLabel_ = new QLabel(this);
    pathLabel_->setObjectName(QStringLiteral("PathText"));
    pathLabel_->setWordWrap(true);
    pathLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pathLabel_->setAccessibleName(QStringLiteral("Path"));
    noticeLabel_ = new QLabel(this);
    noticeLabel_->setObjectName(QStringLiteral("Notice"));
    noticeLabel_->setWordWrap(true);
    fitButton_ = new QPushButton(QStringLiteral("Fit"), this);
    fitButton_->setToolTip(QStringLiteral("Whole graph in view (F)"));
    fitButton_->setFocusPolicy(Qt::ClickFocus);
    saveButton_ = new QPushButton(QStringLiteral("Save picture\u2026"), this);
    saveButton_->setToolTip(QStringLiteral("PNG, SVG or PDF, in the size you choose (Ctrl+S)"));
    saveButton_->setFocusPolicy(Qt::ClickFocus);
    exportButton_ = new QPushButton(QStringLiteral("Export graph\u2026"), this);
    exportButton_->setToolTip(QStringLiteral("GraphML or DOT, the path or tree marked"));
    exportButton_->setFocusPolicy(Qt::ClickFocus);
    canvas_ = new GraphCanvas(this, tables, paths);
    choosePictureWidth = &GraphWindow::askPictureWidth;

    auto* bar = new QHBoxLayout;
    bar->addWidget(pathLabel_, 1);
    bar->addWidget(fitButton_);
    bar->addWidget(saveButton_);
    bar->addWidget(exportButton_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addLayout(bar);
    column->addWidget(noticeLabel_);
    column->addWidget(canvas_, 1);

    connect(fitButton_, &QPushButton::clicked, this, &GraphWindow::fit);
    connect(saveButton_, &QPushButton::clicked, this, &GraphWindow::savePictureDialog);
    connect(exportButton_, &QPushButton::clicked, this, &GraphWindow::exportRequested);
    // Window-wide, so they work whichever part of the window has the focus.
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, &GraphWindow::savePictureDialog);
    auto* fitKey = new QShortcut(QKeySequence(Qt::Key_F), this);
    connect(fitKey, &QShortcut::activated, this, &GraphWindow::fit);
    auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
    auto* copyKey = new QShortcut(QKeySequence::Copy, this);
    connect(copyKey, &QShortcut::activated, this, [this] {
        // The path's own text; hints and notices are no path.
        if (shownPath().kind != GraphPath::Broken) QGuiApplication::clipboard()->setText(pathText());
    });
    canvas_->setFocus();
    refreshLabels();
}

void GraphWindow::keyPressEvent(QKeyEvent* e)
{
    // Escape first drops a half-made or made choice of two vertices, then
    // closes the window.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (canvas_->scene().picked()) clearChoice();
        else close();
        return;
    }
    QWidget::keyPressEvent(e);
}

GraphWindow::~GraphWindow() = default;

QWidget* GraphWindow::canvas() const { return canvas_; }

void GraphWindow::showBeside(QWidget* mainWindow)
{
    if (!placed_ && mainWindow) {
        placed_ = true;
        placeBeside(this, mainWindow);
    }
    show();
    raise();
    activateWindow();
}

GraphWindow::Regime GraphWindow::regime() const { return canvas_->scene().regime(); }
int32_t GraphWindow::vertexCount() const { return canvas_->n(); }
std::vector<int32_t> GraphWindow::shownVertices() const { return canvas_->scene().shown(); }
QPointF GraphWindow::vertexPosition(int32_t v) const { return canvas_->screenOf(v); }
const GraphPath& GraphWindow::shownPath() const { return canvas_->scene().path(); }
QString GraphWindow::pathText() const { return QString::fromStdString(canvas_->scene().pathText()); }
QString GraphWindow::noticeText() const { return QString::fromStdString(canvas_->scene().noticeText()); }
QString GraphWindow::vertexLabel(int32_t v) const { return QString::fromStdString(canvas_->scene().names().label(v)); }
void GraphWindow::pickVertex(int32_t v) { canvas_->pick(v); }
void GraphWindow::clearChoice() { canvas_->clearChoice(); }

void GraphWindow::showStep(int32_t vertex, const std::vector<std::pair<int32_t, int32_t>>& pairs)
{
    canvas_->stepVertex = vertex;
    canvas_->stepPairs = pairs;
    canvas_->update();
}

int32_t GraphWindow::stepVertex() const { return canvas_->stepVertex; }
const std::vector<std::pair<int32_t, int32_t>>& GraphWindow::stepPairs() const { return canvas_->stepPairs; }
int32_t GraphWindow::pickedVertex() const { return canvas_->scene().picked(); }
void GraphWindow::fit() { canvas_->fit(); }
int32_t GraphWindow::focusVertex() const { return canvas_->hasFocus() ? canvas_->focusVertex() : 0; }
int32_t GraphWindow::vertexAt(const QPointF& canvasPos) const { return canvas_->vertexAt(canvasPos); }
double GraphWindow::vertexRadius() const { return canvas_->radius(); }

void GraphWindow::refreshLabels()
{
    if (!isVisible()) return;  // the next showing catches up
    const QString text = pathText();
    if (pathLabel_->text() != text) {
        pathLabel_->setText(text);
        canvas_->setAccessibleDescription(text);
        if (QAccessible::isActive()) {
            QAccessibleEvent ev(pathLabel_, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&ev);
        }
    }
    const QString notice = noticeText();
    noticeLabel_->setText(notice);
    noticeLabel_->setVisible(!notice.isEmpty());
}

QString GraphWindow::caption() const
{
    if (shownPath().kind != GraphPath::Broken) return pathText();
    const int64_t edges = canvas_->scene().edgeCount();
    QString size = edges < 0 ? QStringLiteral("%1 vertices").arg(vertexCount())
                             : QStringLiteral("%1 vertices, %2 edges").arg(vertexCount()).arg(edges);
    if (const EdgeMarks m = exportMarks(); m.kind == EdgeMarks::Tree)
        return QStringLiteral("Shortest paths from vertex %1 (Deikstra); %2.")
            .arg(QString::fromStdString(canvas_->scene().names().label(canvas_->scene().start())), size);
    return QStringLiteral("Graph of %1.").arg(size);
}

EdgeMarks GraphWindow::exportMarks() const { return canvas_->scene().marks(); }

namespace {

QFont captionFont()
{
    QFont f;
    f.setPixelSize(13);
    return f;
}

}  // namespace

int GraphWindow::captionHeight() const
{
    const QFontMetrics fm(captionFont());
    const QRect text =
        fm.boundingRect(QRect(0, 0, std::max(1, canvas_->width() - 16), 100000), Qt::TextWordWrap, caption());
    return text.height() + 12;
}

QSize GraphWindow::pictureSize(int width) const
{
    const QSize base(canvas_->width(), canvas_->height() + captionHeight());
    if (width <= 0 || width == base.width()) return base;
    return QSize(width, std::max(1, static_cast<int>(std::lround(double(base.height()) * width / base.width()))));
}

void GraphWindow::drawPicture(QPainter& p, const QSize& size) const
{
    const double f = double(size.width()) / canvas_->width();
    p.fillRect(QRectF(0, 0, size.width(), size.height()), Qt::white);
    p.save();
    p.scale(f, f);
    const int top = captionHeight();
    p.setFont(captionFont());
    p.setPen(Qt::black);
    p.drawText(QRect(8, 6, canvas_->width() - 16, top - 6), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
               caption());
    p.translate(0, top);
    canvas_->render(p, QRect(0, 0, canvas_->width(), canvas_->height()));
    p.restore();
}

bool GraphWindow::savePicture(const QString& fileName, int width)
{
    if (width > kMaxPictureWidth) return false;
    const QSize size = pictureSize(width);
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setFileName(fileName);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("Graph"));
        svg.setDescription(caption());
        QPainter p;
        if (!p.begin(&svg)) return false;
        drawPicture(p, size);
        return p.end();
    }
    if (suffix == QLatin1String("pdf")) {
        // One page the picture's size, at 96 pixels an inch.
        QPdfWriter pdf(fileName);
        pdf.setResolution(96);
        pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / 96.0, QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(caption());
        pdf.setCreator(QStringLiteral("Velorn"));
        QPainter p;
        if (!p.begin(&pdf)) return false;
        drawPicture(p, QSize(pdf.width(), std::lround(double(pdf.width()) * size.height() / size.width())));
        return p.end();
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return false;  // no memory for it
    {
        QPainter p(&image);
        drawPicture(p, size);
    }
    return image.save(fileName, "PNG");
}

int GraphWindow::askPictureWidth(QWidget* parent, QSize window)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PictureSize"));
    dialog.setWindowTitle(QStringLiteral("Picture size"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* asWindow = new QRadioButton(
        QStringLiteral("The window's size, %1 \u00d7 %2 pixels").arg(window.width()).arg(window.height()), &dialog);
    asWindow->setObjectName(QStringLiteral("windowSize"));
    auto* twice = new QRadioButton(
        QStringLiteral("Twice that, %1 \u00d7 %2 pixels").arg(2 * window.width()).arg(2 * window.height()), &dialog);
    twice->setObjectName(QStringLiteral("twiceSize"));
    auto* own = new QRadioButton(QStringLiteral("A width in pixels (height in proportion):"), &dialog);
    own->setObjectName(QStringLiteral("ownWidth"));
    auto* width = new QSpinBox(&dialog);
    width->setObjectName(QStringLiteral("width"));
    width->setRange(16, GraphWindow::kMaxPictureWidth);
    width->setValue(std::min(2000, GraphWindow::kMaxPictureWidth));
    width->setSuffix(QStringLiteral(" px"));
    width->setAccessibleName(QStringLiteral("Width in pixels"));
    asWindow->setChecked(true);
    QObject::connect(width, &QSpinBox::valueChanged, own, [own] { own->setChecked(true); });
    auto* row = new QHBoxLayout;
    row->addWidget(own);
    row->addWidget(width);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(asWindow);
    layout->addWidget(twice);
    layout->addLayout(row);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return 0;
    return asWindow->isChecked() ? window.width() : twice->isChecked() ? 2 * window.width() : width->value();
}

void GraphWindow::savePictureDialog()
{
    const int width = choosePictureWidth(this, pictureSize());
    if (width <= 0) return;
    QString selected;
    QString name = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save picture"), QStringLiteral("graph.png"),
        QStringLiteral("PNG image (*.png);;SVG image (*.svg);;PDF document (*.pdf)"), &selected);
    if (name.isEmpty()) return;
    if (QFileInfo(name).suffix().isEmpty())
        name += selected.contains(QLatin1String("svg"))   ? ".svg"
                : selected.contains(QLatin1String("pdf")) ? ".pdf"
                                                          : ".png";
    if (!savePicture(name, width))
        QMessageBox::warning(this, windowTitle(), QStringLiteral("The picture could not be written to %1.").arg(name));
}

}  // namespace velorn

#include "graph_window.moc"
