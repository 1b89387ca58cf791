// The graph window's drawing surface: it lays the scene out
// (derived/graph_scene.h), paints it, and takes the mouse and the keys
// (picking, dragging a vertex, panning, the wheel's zoom, Tab from vertex
// to vertex). Vertex positions live in layout units; the view maps them to
// pixels with one scale and offset. It follows every change of the tables
// and the results.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <utility>
#include <vector>

#include "derived/graph_scene.h"
#include "document/matrix_tables.h"
#include "shell/step_marks.h"

namespace velorn {

class ResultPaths;

class GraphCanvas : public QWidget {
    Q_OBJECT
public:
    // `tables` and `paths` outlive the canvas.
    GraphCanvas(MatrixTables& tables, ResultPaths* paths, QWidget* parent);
    ~GraphCanvas() override;

    GraphScene& scene() { return scene_; }
    int32_t vertexCount() const { return scene_.vertexCount(); }
    // Centre of vertex v in canvas coordinates; (-1, -1) when v is not drawn.
    QPointF vertexPosition(int32_t v);
    // The vertex under a canvas point (0: none).
    int32_t vertexAt(const QPointF& pos);
    // The drawn vertices' radius.
    double vertexRadius();
    // The vertex that has the keyboard focus (0: none, or the canvas has not).
    int32_t focusVertex() const { return hasFocus() ? focus_ : 0; }

    // Whole graph in view.
    void fit();
    void pick(int32_t v);
    void clearChoice();

    // The step the steps window shows (step_marks.h); cleared when the
    // weights change, since it belongs to the graph it was recorded on.
    void showStep(StepMarks marks);
    const StepMarks& stepMarks() const { return step_; }
    // The boxes of the weights as last drawn, halo included, in canvas
    // coordinates.
    const std::vector<QRectF>& weightBoxes() const { return weightBoxes_; }

    // The graph over `area`, white beneath. `onScreen`: the edges may come
    // from the layer kept for the screen.
    void drawGraph(QPainter& p, const QRect& area, bool onScreen = false);

signals:
    // The scene's path text or notice may read otherwise.
    void textsChanged();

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
    // A label on an opaque rounded box: no line shows through it.
    static void drawOnHalo(QPainter& p, QRectF box, const QString& text, const QColor& colour);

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

    StepMarks step_;
    std::vector<QRectF> weightBoxes_;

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

}  // namespace velorn
