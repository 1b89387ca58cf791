#include "shell/graph_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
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
#include <QSpinBox>
#include <QScreen>
#include <QShortcut>
#include <QSvgGenerator>
#include <QThread>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

#include "shell/result_paths.h"
#include "tables/int_text.h"
#include "tables/table_paths.h"

namespace velorn {

namespace {

const QColor kEdgeColor(150, 150, 150);
const QColor kWeightColor(0, 100, 0);  // dark green: apart from every line and fill
const QColor kVertexFill(245, 245, 245);
const QColor kVertexLine(40, 40, 40);
const QColor kPathColor(220, 80, 10);
const QColor kPathFill(255, 200, 90);
const QColor kTreeColor(30, 110, 210);
const QColor kUnreachedFill(200, 200, 200);
const QColor kUnreachedText(130, 130, 130);
constexpr int kMargin = 24;  // pixels left around the graph by Fit

struct Edge {
    int32_t u, v, w;
};

}  // namespace

// ---------------------------------------------------------------- canvas

// Draws the graph and takes the mouse and the keys. Vertex positions live in
// layout units; the view maps them to pixels with one scale and offset.
class GraphCanvas : public QWidget {
    Q_OBJECT
public:
    GraphCanvas(GraphWindow* window, MatrixTables& tables, ResultPaths* paths);
    ~GraphCanvas() override;

    GraphWindow::Regime regime() const;
    int32_t n() const { return std::max(0, tables_.StringGrid1.colCount() - 1); }
    const std::vector<int32_t>& shown() { ensureGraph(); return shown_; }
    QPointF screenOf(int32_t v);
    void fit();
    void render(QPainter& p, const QRect& area);
    // A label on an opaque rounded box: no line shows through it.
    static void drawOnHalo(QPainter& p, QRectF box, const QString& text, const QColor& colour);
    // Edges of the whole graph as last read (a sample's full count), or -1
    // where only the path's surroundings are read.
    int64_t edgeCount();
    // The path's edges, or else the tree's, for an export.
    ExportMarks marks();
    void pick(int32_t v);
    void clearChoice();
    int32_t picked() const { return picked_; }
    const GraphPath& path() { ensurePath(); return path_; }
    QString pathText();
    QString noticeText();
    const MatrixTables& tables() const { return tables_; }
    const ResultPaths* paths() const { return paths_; }
    int32_t focusVertex() const { return focus_; }
    int32_t vertexAt(const QPointF& pos);
    double radius() const;
    // Thin regime: every stride-th edge is drawn.
    size_t edgeStride() const
    {
        const size_t budget = GraphWindow::kThinEdgeBudget;
        return regime() == GraphWindow::Regime::ThinEdges ? std::max<size_t>(1, (edges_.size() + budget - 1) / budget)
                                                          : 1;
    }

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
    void ensureGraph();
    void ensurePath();
    void layoutAll();
    void layoutAroundPath();
    QPointF toScreen(const QPointF& p) const { return offset_ + p * scale_; }
    QPointF toLayout(const QPointF& s) const { return (s - offset_) / scale_; }
    void moveFocus(bool next);
    void notifyFocus();

    GraphWindow* window_;
    MatrixTables& tables_;
    ResultPaths* paths_;
    int watcher_ = 0;

    // Graph as last read (dirty_ until read again).
    bool dirty_ = true;
    int32_t readN_ = -1;
    std::vector<Edge> edges_;             // u < v; all of them up to kThinEdgesLimit, else those shown
    std::vector<int32_t> shown_;          // ascending
    std::vector<QPointF> pos_;            // layout units, by vertex (index 0 unused)
    std::vector<int32_t> layoutKey_;      // edge set (or shown set) the layout was made for
    std::vector<bool> isShown_;
    bool cut_ = false;                    // PathOnly: neighbours left out

    // Highlight.
    bool pathDirty_ = true;
    GraphPath path_;
    QString pathText_;
    std::vector<int32_t> treeFrom_;       // after Deikstra, no cell chosen: predecessor or 0
    std::vector<bool> unreached_;
    int32_t start_ = 0;
    QPoint lastChosen_;
    int32_t picked_ = 0;
    int32_t second_ = 0;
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
    : QWidget(window), window_(window), tables_(tables), paths_(paths)
{
    setObjectName(QStringLiteral("GraphCanvas"));
    setAccessibleName(QStringLiteral("Graph"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 120);
    setAttribute(Qt::WA_OpaquePaintEvent);
    watcher_ = tables_.StringGrid1.addWatcher([this](const Table::Change&) {
        if (QThread::currentThread() != thread())
            QMetaObject::invokeMethod(this, [this] { graphChanged(); }, Qt::QueuedConnection);
        else
            graphChanged();
    });
    connect(paths_, &ResultPaths::changed, this, [this] { resultChanged(); });
}

GraphCanvas::~GraphCanvas()
{
    tables_.StringGrid1.removeWatcher(watcher_);
}

GraphWindow::Regime GraphCanvas::regime() const
{
    if (n() <= GraphWindow::kAllEdgesLimit) return GraphWindow::Regime::AllEdges;
    if (n() <= GraphWindow::kThinEdgesLimit) return GraphWindow::Regime::ThinEdges;
    return GraphWindow::Regime::PathOnly;
}

double GraphCanvas::radius() const
{
    if (regime() == GraphWindow::Regime::ThinEdges) return 3.5;
    return shown_.size() <= static_cast<size_t>(GraphWindow::kAllEdgesLimit) ? 11 : 4;
}

void GraphCanvas::graphChanged()
{
    // Bulk operations report once, single writes once per cell: only mark.
    if (dirty_ && pathDirty_) return;
    dirty_ = true;
    pathDirty_ = true;
    if (isVisible()) {
        update();
        QMetaObject::invokeMethod(window_, [w = window_] { w->refreshLabels(); }, Qt::QueuedConnection);
    }
}

void GraphCanvas::resultChanged()
{
    const QPoint chosen = paths_->chosenCell();
    if (chosen != lastChosen_ && !chosen.isNull()) {
        // A result cell chosen in the main window takes over from a pair.
        picked_ = second_ = 0;
    }
    lastChosen_ = chosen;
    pathDirty_ = true;
    if (regime() == GraphWindow::Regime::PathOnly) dirty_ = true;
    update();
    window_->refreshLabels();
}

void GraphCanvas::ensureGraph()
{
    if (!dirty_) return;
    dirty_ = false;
    const int32_t count = n();
    if (count != readN_) {
        picked_ = second_ = focus_ = 0;
        readN_ = count;
    }
    const Table& input = tables_.StringGrid1;
    if (regime() != GraphWindow::Regime::PathOnly) {
        edges_.clear();
        // Lower half of each column: every pair once.
        for (int32_t u = 1; u <= count; ++u)
            for (int32_t v = input.cells().nextFilledInColumn(u, u + 1, count + 1); v <= count;
                 v = input.cells().nextFilledInColumn(u, v + 1, count + 1))
                if (const Weight w = inputWeight(input, u, v); w != kNoEdge) edges_.push_back({u, v, static_cast<int32_t>(w)});
        shown_.resize(static_cast<size_t>(count));
        for (int32_t k = 0; k < count; ++k) shown_[k] = k + 1;
        cut_ = false;
        layoutAll();
    } else {
        ensurePath();
        layoutAroundPath();
    }
    isShown_.assign(static_cast<size_t>(count) + 1, false);
    for (int32_t v : shown_) isShown_[v] = true;
    if (focus_ > count || (focus_ && !isShown_[focus_])) focus_ = 0;
}

void GraphCanvas::layoutAll()
{
    const int32_t count = n();
    // Up to the circle limit the layout depends on the count only.
    std::vector<int32_t> key{count};
    if (count > kCircleLayoutLimit)
        for (const Edge& e : edges_) key.insert(key.end(), {e.u, e.v});
    if (key == layoutKey_ && pos_.size() == static_cast<size_t>(count) + 1) return;
    layoutKey_ = std::move(key);
    std::vector<LayoutEdge> le;
    le.reserve(edges_.size());
    for (const Edge& e : edges_) le.push_back({e.u, e.v});
    const std::vector<LayoutPoint> p = layoutGraph(count, std::move(le));
    pos_.assign(static_cast<size_t>(count) + 1, QPointF());
    for (int32_t v = 1; v <= count; ++v) pos_[v] = QPointF(p[v].x, p[v].y);
    fitPending_ = true;
}

void GraphCanvas::layoutAroundPath()
{
    const int32_t count = n();
    const Table& input = tables_.StringGrid1;
    std::vector<int32_t> core;
    if (path_.kind == GraphPath::Found) core = path_.vertices;
    else if (picked_) core = {picked_};
    else if (start_ >= 1 && start_ <= count) core = {start_};
    std::vector<int32_t> set = core;
    std::sort(set.begin(), set.end());
    cut_ = false;
    for (int32_t u : core) {
        for (int32_t v = input.cells().nextFilledInColumn(u, 1, count + 1); v <= count;
             v = input.cells().nextFilledInColumn(u, v + 1, count + 1)) {
            if (inputWeight(input, u, v) == kNoEdge || std::binary_search(set.begin(), set.end(), v)) continue;
            if (static_cast<int32_t>(set.size()) >= GraphWindow::kPathOnlyLimit) {
                cut_ = true;
                break;
            }
            set.insert(std::lower_bound(set.begin(), set.end(), v), v);
        }
        if (cut_) break;
    }
    shown_ = set;
    edges_.clear();
    for (int32_t u : shown_)
        for (int32_t v : shown_)
            if (u < v)
                if (const Weight w = inputWeight(input, u, v); w != kNoEdge) edges_.push_back({u, v, static_cast<int32_t>(w)});
    std::vector<int32_t> key{-count};
    key.insert(key.end(), shown_.begin(), shown_.end());
    for (const Edge& e : edges_) key.insert(key.end(), {e.u, e.v});
    if (key == layoutKey_ && pos_.size() == static_cast<size_t>(count) + 1) return;
    layoutKey_ = std::move(key);
    std::vector<LayoutEdge> le;
    for (const Edge& e : edges_) le.push_back({e.u, e.v});
    const std::vector<LayoutPoint> p = layoutVertices(shown_, std::move(le));
    pos_.assign(static_cast<size_t>(count) + 1, QPointF());
    for (size_t i = 0; i < shown_.size(); ++i) pos_[shown_[i]] = QPointF(p[i].x, p[i].y);
    fitPending_ = true;
}

void GraphCanvas::ensurePath()
{
    if (!pathDirty_) return;
    pathDirty_ = false;
    path_ = {};
    treeFrom_.clear();
    unreached_.clear();
    start_ = 0;
    const ResultOrigin& origin = paths_->origin();
    const Table& input = tables_.StringGrid1;
    const Table& result = tables_.StringGrid2;
    const bool current = origin.kind != ResultOrigin::None && !paths_->stale() && origin.n == n();
    if (origin.kind == ResultOrigin::SingleSource && current) start_ = origin.start;
    if (paths_->stale()) {
        pathText_ = ResultPaths::staleText();
        return;
    }
    if (picked_ && second_) {
        if (!current) {
            pathText_ = QStringLiteral("Run a search to see the path from %1 to %2.").arg(picked_).arg(second_);
        } else if (origin.kind == ResultOrigin::AllPairs) {
            path_ = resultPath(input, result, origin, second_, picked_, &paths_->exact());
        } else if (picked_ == origin.start || second_ == origin.start) {
            path_ = resultPath(input, result, origin, 1, picked_ == origin.start ? second_ : picked_, &paths_->exact());
        } else {
            pathText_ = QStringLiteral("Deikstra found the paths from vertex %1 only.").arg(origin.start);
            return;
        }
        if (current) pathText_ = QString::fromStdString(velorn::pathText(path_, paths_->labels()));
        return;
    }
    if (picked_) {
        pathText_ = QStringLiteral("From %1: pick another vertex.").arg(picked_);
        return;
    }
    const QPoint chosen = paths_->chosenCell();
    pathText_ = chosen.isNull() ? QString() : paths_->cellText(chosen.x(), chosen.y());
    path_ = paths_->chosenPath();
    if (path_.kind == GraphPath::Found && *std::max_element(path_.vertices.begin(), path_.vertices.end()) > n())
        path_ = {};  // a result of more vertices than the picture has
    if (path_.kind == GraphPath::Found || !pathText_.isEmpty() || !current) return;
    if (origin.kind == ResultOrigin::SingleSource) {
        // The whole tree: each vertex's edge from its predecessor, where the
        // tables agree with it.
        const int32_t count = n();
        treeFrom_.assign(static_cast<size_t>(count) + 1, 0);
        unreached_.assign(static_cast<size_t>(count) + 1, false);
        auto value = [&](int col, int32_t v) { return tryParseInt(result.text(col, v)); };
        for (int32_t v = 1; v <= count; ++v) {
            const std::optional<int32_t> d = value(1, v);
            const std::optional<int32_t> from = value(2, v);
            if (!d) {
                // "~" with a predecessor is far, not cut off.
                if (!from || *from < 1 || *from > count) unreached_[v] = true;
                else if (inputWeight(input, *from, v) != kNoEdge) treeFrom_[v] = *from;
                continue;
            }
            if (!from || *from < 1 || *from > count) continue;
            const std::optional<int32_t> dFrom = value(1, *from);
            const Weight w = inputWeight(input, *from, v);
            if (dFrom && w != kNoEdge && *dFrom + w == *d) treeFrom_[v] = *from;
        }
        pathText_ = QStringLiteral("Shortest paths from vertex %1 (Deikstra).").arg(origin.start);
    }
}

QString GraphCanvas::pathText()
{
    ensurePath();
    if (!pathText_.isEmpty()) return pathText_;
    if (n() > GraphWindow::kThinEdgesLimit)
        return QStringLiteral("Choose a result cell, or run a search and pick two vertices.");
    return QStringLiteral("Click two vertices, or choose a result cell, to see a path.");
}

QString GraphCanvas::noticeText()
{
    ensureGraph();
    if (const size_t stride = edgeStride(); stride > 1)
        return QStringLiteral("%1 edges: one in %2 is drawn.").arg(edges_.size()).arg(stride);
    if (regime() != GraphWindow::Regime::PathOnly) return {};
    QString s = QStringLiteral("%1 vertices: only the current path, its vertices and their neighbours are drawn.")
                    .arg(n());
    if (cut_) s += QStringLiteral(" Neighbours beyond %1 vertices are left out.").arg(GraphWindow::kPathOnlyLimit);
    return s;
}

int64_t GraphCanvas::edgeCount()
{
    ensureGraph();
    return regime() == GraphWindow::Regime::PathOnly ? -1 : static_cast<int64_t>(edges_.size());
}

ExportMarks GraphCanvas::marks()
{
    ensurePath();
    ExportMarks m;
    if (path_.kind == GraphPath::Found) {
        m.kind = ExportMarks::Path;
        for (size_t i = 0; i + 1 < path_.vertices.size(); ++i) m.edges.emplace_back(path_.vertices[i], path_.vertices[i + 1]);
    } else if (!treeFrom_.empty()) {
        m.kind = ExportMarks::Tree;
        for (int32_t v = 1; v < static_cast<int32_t>(treeFrom_.size()); ++v)
            if (treeFrom_[v]) m.edges.emplace_back(treeFrom_[v], v);
    }
    return m;
}

QPointF GraphCanvas::screenOf(int32_t v)
{
    ensureGraph();
    if (v < 1 || v > n() || !isShown_[v]) return {-1, -1};
    if (fitPending_) fit();
    return toScreen(pos_[v]);
}

void GraphCanvas::fit()
{
    ensureGraph();
    fitPending_ = false;
    if (shown_.empty()) return;
    double minX = pos_[shown_[0]].x(), maxX = minX, minY = pos_[shown_[0]].y(), maxY = minY;
    for (int32_t v : shown_) {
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

void GraphCanvas::render(QPainter& p, const QRect& area)
{
    ensureGraph();
    ensurePath();
    if (fitPending_) fit();
    p.fillRect(area, Qt::white);
    const GraphWindow::Regime mode = regime();
    const bool thin = mode == GraphWindow::Regime::ThinEdges;
    const double r = radius();
    const QRectF visible = QRectF(area).adjusted(-r, -r, r, r);

    // Edges: one batch of lines for the thin regime, else one by one.
    p.setRenderHint(QPainter::Antialiasing, !thin);
    p.setPen(QPen(kEdgeColor, thin ? 0 : 1.2));
    if (thin) {
        const size_t stride = edgeStride();
        QVector<QLineF> lines;
        lines.reserve(static_cast<qsizetype>(edges_.size() / stride + 1));
        for (size_t i = 0; i < edges_.size(); i += stride)
            lines.append(QLineF(toScreen(pos_[edges_[i].u]), toScreen(pos_[edges_[i].v])));
        p.drawLines(lines);
    } else {
        for (const Edge& e : edges_) p.drawLine(QLineF(toScreen(pos_[e.u]), toScreen(pos_[e.v])));
    }
    p.setRenderHint(QPainter::Antialiasing, true);

    // The tree after "Deikstra", then the path over everything.
    const double wide = thin ? 2.0 : 3.0;
    if (!treeFrom_.empty()) {
        p.setPen(QPen(kTreeColor, wide, Qt::SolidLine, Qt::RoundCap));
        for (int32_t v = 1; v < static_cast<int32_t>(treeFrom_.size()); ++v)
            if (treeFrom_[v] && isShown_[v] && isShown_[treeFrom_[v]])
                p.drawLine(QLineF(toScreen(pos_[treeFrom_[v]]), toScreen(pos_[v])));
    }
    std::vector<bool> onPath(static_cast<size_t>(n()) + 1, false);
    if (path_.kind == GraphPath::Found) {
        p.setPen(QPen(kPathColor, wide, Qt::SolidLine, Qt::RoundCap));
        for (size_t i = 0; i + 1 < path_.vertices.size(); ++i)
            p.drawLine(QLineF(toScreen(pos_[path_.vertices[i]]), toScreen(pos_[path_.vertices[i + 1]])));
        for (int32_t v : path_.vertices) onPath[v] = true;
    }

    // Weights, only where every edge is drawn with them, over every line
    // (the path's included) on a halo that no line crosses.
    if (mode == GraphWindow::Regime::AllEdges || (mode == GraphWindow::Regime::PathOnly && shown_.size() <= 40)) {
        QFont f = p.font();
        f.setPixelSize(10);
        p.setFont(f);
        const QFontMetrics fm(f);
        for (const Edge& e : edges_) {
            const QPointF mid = (toScreen(pos_[e.u]) + toScreen(pos_[e.v])) / 2;
            if (!visible.contains(mid)) continue;
            const QString text = QString::number(e.w);
            QRectF box = fm.boundingRect(text);
            box.moveCenter(mid);
            drawOnHalo(p, box, text, kWeightColor);
        }
    }

    // Vertices: circles, numbered where there is room.
    QFont f = p.font();
    f.setPixelSize(r >= 10 ? 11 : 9);
    p.setFont(f);
    const bool numbers = r >= 10;
    for (int32_t v : shown_) {
        const QPointF c = toScreen(pos_[v]);
        if (!visible.contains(c)) continue;
        const bool unreached = !unreached_.empty() && unreached_[v];
        QColor fill = onPath[v] ? kPathFill : unreached ? kUnreachedFill : kVertexFill;
        if (thin && !onPath[v] && !unreached) fill = kVertexLine;
        p.setBrush(fill);
        p.setPen(QPen(unreached ? kUnreachedText : kVertexLine, 1));
        p.drawEllipse(c, r, r);
        if (v == start_) {  // the start vertex: a second ring
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kTreeColor, 2));
            p.drawEllipse(c, r + 3, r + 3);
        }
        if (v == picked_ || v == second_) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kPathColor, 2));
            p.drawEllipse(c, r + 3, r + 3);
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
    if (numbers && !tables_.names.empty()) {
        QFont nf = p.font();
        nf.setPixelSize(11);
        p.setFont(nf);
        const QFontMetrics fm(nf);
        for (int32_t v : shown_) {
            const QString name = QString::fromStdString(tables_.names.name(v));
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
    render(p, rect());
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
    ensureGraph();
    if (fitPending_) fit();
    const double reach = radius() + 3;
    int32_t best = 0;
    double bestD = reach * reach;
    for (int32_t v : shown_) {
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
    ensureGraph();
    if (shown_.empty()) return;
    auto it = std::lower_bound(shown_.begin(), shown_.end(), focus_);
    if (focus_ == 0) {
        focus_ = next ? shown_.front() : shown_.back();
    } else if (next) {
        if (it != shown_.end() && *it == focus_) ++it;
        focus_ = it == shown_.end() ? shown_.front() : *it;
    } else {
        focus_ = it == shown_.begin() ? shown_.back() : *(it - 1);
    }
    update();
    notifyFocus();
}

void GraphCanvas::notifyFocus()
{
    if (!QAccessible::isActive() || !focus_) return;
    const auto it = std::lower_bound(shown_.begin(), shown_.end(), focus_);
    QAccessibleEvent ev(this, QAccessible::Focus);
    ev.setChild(static_cast<int>(it - shown_.begin()));
    QAccessible::updateAccessibility(&ev);
}

void GraphCanvas::pick(int32_t v)
{
    if (v < 1 || v > n()) return;
    if (picked_ == 0 || second_ != 0) {
        picked_ = v;
        second_ = 0;
    } else if (v != picked_) {
        second_ = v;
    }
    pathDirty_ = true;
    if (regime() == GraphWindow::Regime::PathOnly) dirty_ = true;
    update();
    window_->refreshLabels();
}

void GraphCanvas::clearChoice()
{
    picked_ = second_ = 0;
    pathDirty_ = true;
    if (regime() == GraphWindow::Regime::PathOnly) dirty_ = true;
    update();
    window_->refreshLabels();
}

// ---------------------------------------------------------------- accessibility

namespace {

class VertexAccessible;

// The canvas as a list whose items are the drawn vertices, named by number.
class CanvasAccessible : public QAccessibleWidget {
public:
    explicit CanvasAccessible(GraphCanvas* canvas) : QAccessibleWidget(canvas, QAccessible::List) {}
    GraphCanvas* canvas() const { return static_cast<GraphCanvas*>(widget()); }
    GraphWindow* graphWindow() const { return static_cast<GraphWindow*>(canvas()->parentWidget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description) return graphWindow()->pathText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return static_cast<int>(graphWindow()->shownVertices().size()); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int32_t v = canvas()->vertexAt(canvas()->mapFromGlobal(QPointF(x, y)));
        return v ? vertex(v) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        return canvas()->hasFocus() && canvas()->focusVertex() ? vertex(canvas()->focusVertex()) : nullptr;
    }
    QAccessibleInterface* vertex(int32_t v) const;

private:
    mutable QHash<int32_t, QAccessible::Id> items_;
};

class VertexAccessible : public QAccessibleInterface {
public:
    VertexAccessible(GraphCanvas* canvas, int32_t v) : canvas_(canvas), v_(v) {}
    bool isValid() const override { return !canvas_.isNull(); }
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
        if (t == QAccessible::Name) return QString::fromStdString(canvas_->tables().names.label(v_));
        if (t == QAccessible::Description) {
            const GraphPath& p = canvas_->path();
            if (p.kind == GraphPath::Found && std::find(p.vertices.begin(), p.vertices.end(), v_) != p.vertices.end())
                return QStringLiteral("On the path");
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!canvas_) return {};
        const QPointF c = canvas_->screenOf(v_);
        const int r = static_cast<int>(std::ceil(canvas_->radius()));
        return QRect(canvas_->mapToGlobal(c.toPoint()) - QPoint(r, r), QSize(2 * r, 2 * r));
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.focusable = true;
        s.selectable = true;
        s.focused = canvas_ && canvas_->hasFocus() && canvas_->focusVertex() == v_;
        s.selected = canvas_ && canvas_->picked() == v_;
        return s;
    }
    int32_t vertex() const { return v_; }

private:
    QPointer<GraphCanvas> canvas_;
    int32_t v_;
};

QAccessibleInterface* CanvasAccessible::vertex(int32_t v) const
{
    if (auto it = items_.constFind(v); it != items_.constEnd())
        if (QAccessibleInterface* item = QAccessible::accessibleInterface(*it)) return item;
    auto* item = new VertexAccessible(canvas(), v);
    items_.insert(v, QAccessible::registerAccessibleInterface(item));
    return item;
}

QAccessibleInterface* CanvasAccessible::child(int index) const
{
    const std::vector<int32_t> shown = graphWindow()->shownVertices();
    if (index < 0 || index >= static_cast<int>(shown.size())) return nullptr;
    return vertex(shown[index]);
}

int CanvasAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (auto it = items_.constBegin(); it != items_.constEnd(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child) {
            const std::vector<int32_t> shown = graphWindow()->shownVertices();
            const auto at = std::lower_bound(shown.begin(), shown.end(), it.key());
            return at != shown.end() && *at == it.key() ? static_cast<int>(at - shown.begin()) : -1;
        }
    return -1;
}

QAccessibleInterface* canvasFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("velorn::GraphCanvas") && object && object->isWidgetType())
        return new CanvasAccessible(static_cast<GraphCanvas*>(object));
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- window

GraphWindow::GraphWindow(MatrixTables& tables, ResultPaths* paths, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    static const bool accessible = [] {
        QAccessible::installFactory(canvasFactory);
        return true;
    }();
    (void)accessible;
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
        if (canvas_->picked()) clearChoice();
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
        const QRect main = mainWindow->frameGeometry();
        QRect area = main;
        if (const QScreen* screen = mainWindow->screen()) area = screen->availableGeometry();
        // This window's frame is not known before it shows: take the main
        // window's.
        const QMargins frame(mainWindow->geometry().left() - main.left(), mainWindow->geometry().top() - main.top(),
                             main.right() - mainWindow->geometry().right(),
                             main.bottom() - mainWindow->geometry().bottom());
        const QSize room = area.size().shrunkBy(frame);
        if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room));
        const QSize outer = size().grownBy(frame);
        constexpr int kGap = 8;
        int left;
        if (main.right() + kGap + outer.width() <= area.right() + 1) left = main.right() + 1 + kGap;
        else if (main.left() - kGap - outer.width() >= area.left()) left = main.left() - kGap - outer.width();
        else left = std::clamp(main.left(), area.left(), area.right() + 1 - outer.width());  // over it
        const int top = std::clamp(main.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
        move(left, top);
    }
    show();
    raise();
    activateWindow();
}

GraphWindow::Regime GraphWindow::regime() const { return canvas_->regime(); }
int32_t GraphWindow::vertexCount() const { return canvas_->n(); }
std::vector<int32_t> GraphWindow::shownVertices() const { return canvas_->shown(); }
QPointF GraphWindow::vertexPosition(int32_t v) const { return canvas_->screenOf(v); }
const GraphPath& GraphWindow::shownPath() const { return canvas_->path(); }
QString GraphWindow::pathText() const { return canvas_->pathText(); }
QString GraphWindow::noticeText() const { return canvas_->noticeText(); }
void GraphWindow::pickVertex(int32_t v) { canvas_->pick(v); }
void GraphWindow::clearChoice() { canvas_->clearChoice(); }
int32_t GraphWindow::pickedVertex() const { return canvas_->picked(); }
void GraphWindow::fit() { canvas_->fit(); }

void GraphWindow::refreshLabels()
{
    if (!isVisible()) return;  // the next showing catches up
    const QString text = canvas_->pathText();
    if (pathLabel_->text() != text) {
        pathLabel_->setText(text);
        canvas_->setAccessibleDescription(text);
        if (QAccessible::isActive()) {
            QAccessibleEvent ev(pathLabel_, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&ev);
        }
    }
    const QString notice = canvas_->noticeText();
    noticeLabel_->setText(notice);
    noticeLabel_->setVisible(!notice.isEmpty());
}

QString GraphWindow::caption() const
{
    if (shownPath().kind != GraphPath::Broken) return pathText();
    const int64_t edges = canvas_->edgeCount();
    QString size = edges < 0 ? QStringLiteral("%1 vertices").arg(vertexCount())
                             : QStringLiteral("%1 vertices, %2 edges").arg(vertexCount()).arg(edges);
    if (const ExportMarks m = exportMarks(); m.kind == ExportMarks::Tree) {
        const ResultOrigin& origin = canvas_->paths()->origin();
        return QStringLiteral("Shortest paths from vertex %1 (Deikstra); %2.")
            .arg(QString::fromStdString(canvas_->tables().names.label(origin.start)), size);
    }
    return QStringLiteral("Graph of %1.").arg(size);
}

ExportMarks GraphWindow::exportMarks() const { return canvas_->marks(); }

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
    const QRect text = fm.boundingRect(QRect(0, 0, std::max(1, canvas_->width() - 16), 100000), Qt::TextWordWrap, caption());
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
    p.drawText(QRect(8, 6, canvas_->width() - 16, top - 6), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, caption());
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

std::function<int(QWidget* parent, QSize window)> choosePictureWidth = [](QWidget* parent, QSize window) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PictureSize"));
    dialog.setWindowTitle(QStringLiteral("Picture size"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* asWindow = new QRadioButton(QStringLiteral("The window's size, %1 \u00d7 %2 pixels").arg(window.width()).arg(window.height()), &dialog);
    asWindow->setObjectName(QStringLiteral("windowSize"));
    auto* twice = new QRadioButton(QStringLiteral("Twice that, %1 \u00d7 %2 pixels").arg(2 * window.width()).arg(2 * window.height()), &dialog);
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
};

void GraphWindow::savePictureDialog()
{
    const int width = choosePictureWidth(this, pictureSize());
    if (width <= 0) return;
    QString selected;
    QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Save picture"), QStringLiteral("graph.png"),
                                                QStringLiteral("PNG image (*.png);;SVG image (*.svg);;PDF document (*.pdf)"),
                                                &selected);
    if (name.isEmpty()) return;
    if (QFileInfo(name).suffix().isEmpty())
        name += selected.contains(QLatin1String("svg")) ? ".svg" : selected.contains(QLatin1String("pdf")) ? ".pdf" : ".png";
    if (!savePicture(name, width))
        QMessageBox::warning(this, windowTitle(), QStringLiteral("The picture could not be written to %1.").arg(name));
}

}  // namespace velorn

#include "graph_window.moc"
