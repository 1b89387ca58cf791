// The graph of the input table as a picture, in a window of its own beside
// the main window: numbered vertices, edges with their weights, and the
// path of the chosen result cell (or, after "Deikstra", the whole tree of
// predecessors) drawn over it. It follows every change of the tables and
// the results; closing it only hides it, so reopening shows the same layout.
//
// Cost follows the graph's size: up to kAllEdgesLimit vertices every edge
// and weight is drawn; up to kThinEdgesLimit thin edges without weights;
// beyond, only the current path, its vertices and their neighbours.
#pragma once

#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "search/paths.h"
#include "shell/graph_layout.h"
#include "tables/graph_export.h"
#include "tables/matrix_tables.h"

class QLabel;
class QPushButton;

namespace velorn {

class GraphCanvas;
class ResultPaths;

// The size question of Save picture…: the width in pixels, 0 when
// cancelled. Replaceable so tests can answer it. `window` is the
// picture's size at the window's own.
extern std::function<int(QWidget* parent, QSize window)> choosePictureWidth;

class GraphWindow : public QWidget {
    Q_OBJECT
public:
    enum class Regime { AllEdges, ThinEdges, PathOnly };
    static constexpr int32_t kAllEdgesLimit = 200;
    static constexpr int32_t kThinEdgesLimit = 2000;
    // Most edges a ThinEdges redraw draws; a denser graph shows an even
    // sample and says so. A long thin line costs about 2 us here (1.3
    // million lines of a 2000-vertex "Random" graph took 2.5 - 4.5 s; 20000
    // of them 70 - 98 ms with the vertices), so 12000 leave room.
    static constexpr int32_t kThinEdgeBudget = 12000;
    // Most vertices drawn in the PathOnly regime (the path comes first).
    static constexpr int32_t kPathOnlyLimit = 400;

    // `tables` and `paths` outlive the window.
    GraphWindow(MatrixTables& tables, ResultPaths* paths, QWidget* parent = nullptr);
    ~GraphWindow() override;

    // The most pixels across a saved picture.
    static constexpr int kMaxPictureWidth = 8000;

    // First showing: wholly on the screen, beside `mainWindow` (on its
    // right where the screen has room, else on its left), else over it.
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

    // Two vertices picked in turn show the path between them.
    void pickVertex(int32_t v);
    void clearChoice();
    int32_t pickedVertex() const;

    // Whole graph in view.
    void fit();
    // The picture as saved: the caption above the graph, `width` pixels
    // across (the canvas's width when 0), in proportion. PNG, or SVG or
    // PDF for a name ending in ".svg" or ".pdf"; false when it cannot be
    // written.
    bool savePicture(const QString& fileName, int width = 0);
    // Size of that picture.
    QSize pictureSize(int width = 0) const;
    // The caption: the path's text, or the tree's start and the graph's size.
    QString caption() const;
    // The shown path or tree, for an export.
    ExportMarks exportMarks() const;

signals:
    void exportRequested();

public slots:
    // Asks for the size, then the file.
    void savePictureDialog();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class GraphCanvas;
    void refreshLabels();
    void drawPicture(QPainter& p, const QSize& size) const;
    int captionHeight() const;  // in canvas pixels

    GraphCanvas* canvas_;
    QLabel* pathLabel_;
    QLabel* noticeLabel_;
    QPushButton* fitButton_;
    QPushButton* saveButton_;
    QPushButton* exportButton_;
    bool placed_ = false;
};

}  // namespace velorn
