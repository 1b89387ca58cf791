/*
 * Draws the scene and turns mouse and key input into picks, moves and zoom. Changes to the
 * weights, results or choice mark the layout dirty; the next paint, hit test or position query
 * goes through ensureLayout, which makes new positions if their key differs and then leaves a fit
 * pending. Positions stay in layout units, and scale_ and offset_ take them to pixels. Edges and
 * weights are kept as two images for the screen, redrawn when edgeStamp_, the view or the size
 * differs. So code that reads pos_ must run ensureLayout first, and code that changes pos_ must
 * bump edgeStamp_.
 */
#include "shell/graph_canvas.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "shell/graph_layout.h"
#include "shell/label_placement.h"
#include "shell/result_paths.h"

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

GraphCanvas::GraphCanvas(MatrixTables& tables, ResultPaths* paths, QWidget* parent)
    : QWidget(parent), paths_(paths), scene_(tables, paths ? &paths->exactRoutes() : nullptr)
{
    setObjectName(QStringLiteral("GraphCanvas"));
    setAccessibleName(QStringLiteral("Graph"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 120);
    // Qt then leaves out clearing the background, so each paint has to cover the whole widget;
    // drawGraph's white fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    subscription_ = tables.subscribe(Rank::Pictures, [this](const DocumentChange& c) {
        // Changes that leave the input weights alone are passed over here; new results arrive
        // through the signal connected below.
        if (c.input.any()) graphChanged();
    });
    connect(paths_, &ResultPaths::changed, this, [this] { resultChanged(); });
}

GraphCanvas::~GraphCanvas() = default;

// In pixels and independent of scale_: zooming in spreads the vertices without enlarging them. The
// value 11 also switches on numbers and names in drawGraph, which ask for at least 10.
double GraphCanvas::vertexRadius()
{
    if (scene_.regime() == GraphScene::Regime::ThinEdges) return 3.5;
    return scene_.shown().size() <= static_cast<size_t>(GraphScene::kAllEdgesLimit) ? 11 : 4;
}

void GraphCanvas::graphChanged()
{
    // Only marked: the next paint or question reads the graph again.
    scene_.graphChanged();
    // Needs its own update(), since the early return below skips the other one when the layout is
    // already dirty.
    if (!step_.empty()) {
        step_ = {};
        update();
    }
    // The flag stays set until ensureLayout runs, so a burst of edits before the next paint costs
    // one update and one signal.
    if (layoutDirty_) return;
    layoutDirty_ = true;
    if (isVisible()) {
        update();
        // Queued, so that listeners read the scene after the current change has been handed round,
        // not in the middle of it. A hidden canvas sends nothing; showEvent makes up for it.
        QMetaObject::invokeMethod(this, [this] { emit textsChanged(); }, Qt::QueuedConnection);
    }
}

void GraphCanvas::resultChanged()
{
    const QPoint chosen = paths_->chosenCell();
    scene_.resultsChanged(chosen.x(), chosen.y());
    // Even if the positions turn out the same, the dirty flag makes ensureLayout bump edgeStamp_,
    // which gets the kept layers redrawn.
    layoutDirty_ = true;
    update();
    emit textsChanged();
}

void GraphCanvas::choiceChanged()
{
    layoutDirty_ = true;
    update();
    emit textsChanged();
}

void GraphCanvas::ensureLayout()
{
    if (!layoutDirty_) return;
    layoutDirty_ = false;
    // Bumped before the key is compared: a weight changed from 5 to 7 keeps the positions, but its
    // label has to be drawn again.
    ++edgeStamp_;
    const int32_t count = vertexCount();
    // A focused number belongs to a graph of one size, so another count drops it. focusN_ starts
    // at -1, which no count equals.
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
    // The sign keeps the two kinds of layout apart: 12 vertices drawn whole start the key with 12,
    // a path among 12 with -12. Weights are not part of the key, so editing the weight of an
    // existing edge leaves dragged vertices where the user put them.
    std::vector<int32_t> key{whole ? count : -count};
    if (!whole) key.insert(key.end(), shown.begin(), shown.end());
    if (!whole || count > kCircleLayoutLimit)
        for (const GraphScene::Edge& e : edges) key.insert(key.end(), {e.u, e.v});
    if (key == layoutKey_ && pos_.size() == static_cast<size_t>(count) + 1) return;
    layoutKey_ = std::move(key);
    std::vector<LayoutEdge> le;
    le.reserve(edges.size());
    for (const GraphScene::Edge& e : edges) le.push_back({e.u, e.v});
    // Vertices that are not shown keep the origin as their position, so callers test shows()
    // before using an entry.
    pos_.assign(static_cast<size_t>(count) + 1, QPointF());
    if (whole) {
        const std::vector<LayoutPoint> p = layoutGraph(count, std::move(le));
        for (int32_t v = 1; v <= count; ++v) pos_[v] = QPointF(p[v].x, p[v].y);
    } else {
        // Indexed by place in `shown`, unlike layoutGraph's result, which is indexed by vertex
        // number.
        const std::vector<LayoutPoint> p = layoutVertices(shown, std::move(le));
        for (size_t i = 0; i < shown.size(); ++i) pos_[shown[i]] = QPointF(p[i].x, p[i].y);
    }
    // Left pending because fit() itself calls ensureLayout; whoever needs pixels next runs it.
    fitPending_ = true;
}

QPointF GraphCanvas::vertexPosition(int32_t v)
{
    ensureLayout();
    if (!scene_.shows(v)) return {-1, -1};
    if (fitPending_) fit();
    return toScreen(pos_[v]);
}

void GraphCanvas::fit()
{
    ensureLayout();
    // Cleared after ensureLayout, which may set it. The other way round, a second fit would stay
    // pending and undo the user's next zoom or pan.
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
    // At least one pixel, so that the scale stays positive when the margins take up the whole
    // widget.
    const double availW = std::max(1, width() - 2 * kMargin), availH = std::max(1, height() - 2 * kMargin);
    const double spanX = maxX - minX, spanY = maxY - minY;
    // The smaller scale lets both directions fit: spans of 2 by 1 in 800 by 300 free pixels give
    // 400 and 300, so 300 is used. A span near zero, as with a single vertex, takes 100 instead of
    // a division by zero.
    scale_ = std::min(spanX > 1e-9 ? availW / spanX : 100.0, spanY > 1e-9 ? availH / spanY : 100.0);
    offset_ = QPointF(width() / 2.0, height() / 2.0) - QPointF((minX + maxX) / 2, (minY + maxY) / 2) * scale_;
    update();
}

void GraphCanvas::drawLayer(QPainter& p, Layer& layer, void (GraphCanvas::*draw)(QPainter&, const QRectF&))
{
    const qreal dpr = devicePixelRatioF();
    // A pan or zoom shows up in the offset or scale and a resize or new pixel ratio in the image
    // size; changes to edges or positions show up through the stamp alone.
    if (layer.stamp != edgeStamp_ || layer.scale != scale_ || layer.offset != offset_ ||
        layer.image.size() != size() * dpr) {
        layer.image = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        layer.image.setDevicePixelRatio(dpr);
        // A new QImage holds undefined pixels, and the weight layer must let the lines beneath
        // show through.
        layer.image.fill(Qt::transparent);
        QPainter q(&layer.image);
        // A painter on an image does not take over the widget's font.
        q.setFont(font());
        const double r = vertexRadius();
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
    // Width 0 is Qt's cosmetic pen: one pixel wide at any scale.
    p.setPen(QPen(kEdgeColor, thin ? 0 : 1.2));
    if (thin) {
        const size_t stride = scene_.edgeStride();
        QVector<QLineF> lines;
        // Room for every line taken: 10 edges with a stride of 4 take edges 0, 4 and 8, and 10 / 4
        // + 1 is 3. The stride must be at least 1, or the loop would not advance.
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
    // Each weight on its own edge where no other weight or vertex covers it
    // (two diameters of a circle share their middle); one that finds no
    // such place waits for the zoom to make room.
    std::vector<LineLabel> labels;
    std::vector<QString> texts;
    std::vector<QRectF> boxes;
    for (const GraphScene::Edge& e : scene_.edges()) {
        const QPointF a = toScreen(pos_[e.u]), b = toScreen(pos_[e.v]);
        // An edge whose middle is out of view gets no label, which spares the placement work.
        if (!visible.contains((a + b) / 2)) continue;
        texts.push_back(QString::number(e.w));
        QRectF box = fm.boundingRect(texts.back()).adjusted(-2, -1, 2, 1);  // the halo's
        boxes.push_back(box);
        labels.push_back({{a.x(), a.y()}, {b.x(), b.y()}, box.width(), box.height()});
    }
    std::vector<LayoutPoint> discs;
    for (int32_t v : scene_.shown()) {
        const QPointF c = toScreen(pos_[v]);
        if (visible.contains(c)) discs.push_back({c.x(), c.y()});
    }
    const std::vector<std::optional<LayoutPoint>> at = placeLineLabels(labels, discs, vertexRadius());
    // A repaint from the kept layer does not come through here, so the boxes stay those of the
    // drawing still on the screen.
    weightBoxes_.clear();
    for (size_t k = 0; k < labels.size(); ++k) {
        if (!at[k]) continue;
        boxes[k].moveCenter(QPointF(at[k]->x, at[k]->y));
        // Shrunk by the margin that drawOnHalo adds again. Text of 20 by 12 is placed as 24 by 14,
        // passed on as 20 by 12 and painted as 24 by 14, so the halo fills just the space reserved
        // for it.
        drawOnHalo(p, boxes[k].adjusted(2, 1, -2, -1), texts[k], kWeightColor);
        weightBoxes_.push_back(boxes[k]);
    }
}

void GraphCanvas::drawGraph(QPainter& p, const QRect& area, bool onScreen)
{
    ensureLayout();
    // Must come before the layers, which are compared and drawn with the scale and offset set
    // here.
    if (fitPending_) fit();
    p.fillRect(area, Qt::white);
    const double r = vertexRadius();
    const QRectF visible = QRectF(area).adjusted(-r, -r, r, r);
    // The layer is an image of the widget's size; another painter gets real lines, at its own
    // resolution.
    if (onScreen) drawLayer(p, edgeLayer_, &GraphCanvas::drawEdges);
    else drawEdges(p, visible);
    const GraphScene::Regime mode = scene_.regime();
    const std::vector<int32_t>& shown = scene_.shown();
    const GraphPath& path = scene_.path();
    const std::vector<int32_t>& treeFrom = scene_.treeFrom();
    const std::vector<bool>& unreachedSet = scene_.unreached();
    const bool thin = mode == GraphScene::Regime::ThinEdges;
    p.setRenderHint(QPainter::Antialiasing, true);

    // The tree after "Deikstra" (or of the labels at the shown step), then
    // the path over everything.
    const double wide = thin ? 2.0 : 3.0;
    // A step's tree counts only if it has an entry for each vertex of this graph plus the unused
    // index 0; otherwise the scene's own tree is drawn.
    const bool stepTree = step_.tree.size() == static_cast<size_t>(vertexCount()) + 1;
    const std::vector<int32_t>& tree = stepTree ? step_.tree : treeFrom;
    if (!tree.empty()) {
        p.setPen(QPen(kTreeColor, wide, Qt::SolidLine, Qt::RoundCap));
        for (int32_t v = 1; v < static_cast<int32_t>(tree.size()); ++v)
            if (tree[v] > 0 && scene_.shows(v) && scene_.shows(tree[v]))
                p.drawLine(QLineF(toScreen(pos_[tree[v]]), toScreen(pos_[v])));
    }
    std::vector<bool> onPath(static_cast<size_t>(vertexCount()) + 1, false);
    if (path.kind == GraphPath::Found) {
        p.setPen(QPen(kPathColor, wide, Qt::SolidLine, Qt::RoundCap));
        for (size_t i = 0; i + 1 < path.vertices.size(); ++i)
            p.drawLine(QLineF(toScreen(pos_[path.vertices[i]]), toScreen(pos_[path.vertices[i + 1]])));
        for (int32_t v : path.vertices) onPath[v] = true;
    }

    // The shown step of the steps window, over the path: its pairs dashed.
    if (!step_.pairs.empty()) {
        QVector<QLineF> lines;
        // The range test comes first so that shows() and pos_ are not asked about a vertex beyond
        // this graph.
        for (const auto& [a, b] : step_.pairs)
            if (a <= vertexCount() && b <= vertexCount() && scene_.shows(a) && scene_.shows(b))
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
        // With a step's tree, "unreached" means not reached at that step; otherwise the scene's
        // set decides, and an empty set marks nobody.
        const bool unreached = stepTree ? step_.tree[v] == StepMarks::kNotReached
                                        : !unreachedSet.empty() && unreachedSet[v];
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
        // Same radius as the start ring, so on a picked start vertex this one covers it. The step
        // ring at r + 4 and the focus ring at r + 6 lie further out, which leaves the focus
        // visible around any of them.
        if (v == picked || v == second) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kPathColor, 2));
            p.drawEllipse(c, r + 3, r + 3);
        }
        if (v == step_.vertex) {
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
        // A second pass after all the discs, so that no vertex drawn later covers a name.
        for (int32_t v : shown) {
            const QString name = QString::fromStdString(names.name(v));
            const QPointF c = toScreen(pos_[v]);
            if (name.isEmpty() || !visible.contains(c)) continue;
            QRectF box = fm.boundingRect(name);
            // Right of the disc and a little below its centre: for a vertex at (100, 100) with
            // radius 11 the box starts at (113, 107).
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
    drawGraph(p, rect(), true);
}

void GraphCanvas::resizeEvent(QResizeEvent*)
{
    // The next paint fits the graph to the new size, which replaces the user's zoom and pan.
    fitPending_ = true;
}

void GraphCanvas::showEvent(QShowEvent*)
{
    emit textsChanged();
}

// Finds the nearest shown vertex within the radius plus 3 pixels, comparing squared distances. At
// radius 11 the limit is 14 squared, 196: a point 9 and 10 pixels off (181) hits, one 10 and 10
// off (200) misses. On a tie the later vertex wins, the one drawGraph paints on top.
int32_t GraphCanvas::vertexAt(const QPointF& pos)
{
    ensureLayout();
    if (fitPending_) fit();
    const double reach = vertexRadius() + 3;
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
    // Moves are measured from the press, not added up, so rounding cannot build up during a pan.
    panStart_ = offset_;
}

void GraphCanvas::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPoint delta = e->position().toPoint() - pressPos_;
    // A small tremble still counts as a click. Once past the distance moved_ stays true, so
    // dragging back to the start does not turn into a pick on release.
    if (!moved_ && delta.manhattanLength() < QApplication::startDragDistance()) return;
    moved_ = true;
    if (dragVertex_) {
        pos_[dragVertex_] = toLayout(e->position());
        // The layers cannot see a change in pos_, hence the bump; panning needs none because the
        // offset is compared.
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
    // Qt reports 120 units for one notch of a usual wheel; finer devices give fractions, which pow
    // handles.
    const double notches = e->angleDelta().y() / 120.0;
    if (notches == 0) return;
    // A fit still pending would otherwise run at the next paint and throw this zoom away.
    if (fitPending_) fit();
    const double factor = std::pow(1.2, notches);
    const QPointF at = e->position();
    // Keeps the point under the pointer still. With offset 100, scale 100 and the pointer at 300,
    // that point is 2 in layout units; a factor of 1.2 gives offset 60 and scale 120, and 60 + 2 *
    // 120 is 300 again.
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
    // Tells Qt the key is used up, so Tab moves among the vertices instead of on to the next
    // widget.
    return true;
}

void GraphCanvas::moveFocus(bool next)
{
    ensureLayout();
    const std::vector<int32_t>& shown = scene_.shown();
    if (shown.empty()) return;
    // Steps through the ascending shown list and wraps round: with 2, 5, 9 shown, next from 9 is 2
    // and back from 2 is 9. With no focus yet it starts at the first or the last.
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
    // The event wants the position in the list, as the accessible list's child() counts it, not
    // the vertex number.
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

void GraphCanvas::showStep(StepMarks marks)
{
    // The marks touch neither layer, so moving from step to step redraws the tree, pairs and
    // vertices over the kept edges.
    step_ = std::move(marks);
    update();
}

}  // namespace velorn
