// The graph of the input table as a picture, in a window of its own beside
// the main window: numbered vertices, edges with their weights, and the
// path of the chosen result cell (or, after "Deikstra", the whole tree of
// predecessors) drawn over it. The canvas (graph_canvas.h) lays the scene
// out, paints it and takes the mouse; the window holds it with the path
// text above, its buttons and keys, and saves it as a picture
// (graph_picture.h). Closing it only hides it, so reopening shows the same
// layout.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "derived/graph_scene.h"
#include "document/matrix_tables.h"
#include "graph/edge_marks.h"
#include "search/paths.h"
#include "shell/step_marks.h"

class QLabel;
class QPushButton;

namespace velorn {

class GraphCanvas;
class ResultPaths;

class GraphWindow : public QWidget {
    Q_OBJECT
public:
    using Regime = GraphScene::Regime;

    // `tables` and `paths` outlive the window.
    GraphWindow(MatrixTables& tables, ResultPaths* paths, QWidget* parent = nullptr);
    ~GraphWindow() override;

    // First showing: wholly on the screen, beside `mainWindow` where the
    // screen has room, else over it.
    void showBeside(QWidget* mainWindow);

    Regime regime() const;
    int32_t vertexCount() const;
    // Shown vertices, ascending.
    std::vector<int32_t> shownVertices() const;
    // Centre of vertex v on the canvas, in canvas coordinates; (-1, -1) when
    // v is not drawn.
    QPointF vertexPosition(int32_t v) const;
    // The path drawn over the graph (Broken when none).
    const GraphPath& shownPath() const;
    // The line above the picture: the path text, the stale notice or a hint.
    QString pathText() const;
    // The second line: what the picture leaves out, if anything.
    QString noticeText() const;
    QWidget* canvas() const;

    // What a person calls vertex v: its name, else its number.
    QString vertexLabel(int32_t v) const;

    // Two vertices picked in turn show the path between them.
    void pickVertex(int32_t v);
    void clearChoice();
    // The step the steps window shows, drawn over the graph: a ring on its
    // vertex, the pairs it improved dashed, and for "Deikstra" the tree of
    // the labels at that step in place of the final one. The marks go when
    // the weights change.
    void showStep(const StepMarks& marks);
    const StepMarks& stepMarks() const;
    // Where the weights were last drawn (their boxes, on the canvas).
    const std::vector<QRectF>& weightBoxes() const;
    int32_t pickedVertex() const;

    // Whole graph in view.
    void fit();
    // The vertex that has the keyboard focus on the canvas (0: none), the
    // vertex under a canvas point (0: none), the drawn vertices' radius.
    int32_t focusVertex() const;
    int32_t vertexAt(const QPointF& canvasPos) const;
    double vertexRadius() const;
    // The picture as saved: the caption above the graph, `width` pixels
    // across (the canvas's width when 0), in proportion. PNG, or SVG or
    // PDF for a name ending in ".svg" or ".pdf"; false when it cannot be
    // written, any old file then left as it was.
    bool savePicture(const QString& fileName, int width = 0);
    // Size of that picture.
    QSize pictureSize(int width = 0) const;
    // The caption: the path's text, or the tree's start and the graph's size.
    QString caption() const;
    // The shown path or tree, for an export.
    EdgeMarks exportMarks() const;

    // The size question of Save picture…: the width in pixels, 0 when
    // cancelled; `window` is the picture's size at the window's own.
    // Replaceable so tests can answer it; askPictureWidth by default.
    std::function<int(QWidget* parent, QSize window)> choosePictureWidth;

signals:
    void exportRequested();

public slots:
    // Asks for the size, then the file.
    void savePictureDialog();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void refreshLabels();
    void writeLabels();

    GraphCanvas* canvas_;
    QLabel* pathLabel_;
    QLabel* noticeLabel_;
    QPushButton* fitButton_;
    QPushButton* saveButton_;
    QPushButton* exportButton_;
    bool placed_ = false;
};

}  // namespace velorn
