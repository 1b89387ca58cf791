// Data in and out of the main window: copy and paste of cell ranges, the
// weight files (open, save, save results), dropped files and the prompt
// before closing with unsaved weights. The text rules live in
// tables/graph_text.h; this is the part that talks to the clipboard, the
// file dialogs, the message boxes and the count control. It works on the
// document and the two grids, and knows nothing else of the window.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QKeyEvent;
class QWidget;

namespace velorn {

class ExactRoutes;
class MatrixTables;
class StringGrid;
struct EdgeMarks;
struct ResultSource;

// A path chosen in a file dialog; empty when the user cancelled.
struct FileChoice {
    QString path;
    bool edgeList = false;  // saving weights: the edge-list file type
    int type = 0;           // other saves: the index of the file type chosen
};

// The file dialogs; a test answers them in their place. `what` is the
// dialog's title. Saving results offers "numbers" (type 0), "as shown"
// (type 1), the distances as a NumPy .npy (type 2) and with the
// predecessors as .npz (type 3); a name ending in .npy or .npz also
// chooses those. `saveAs` offers `types` (name filters; the first is the
// default).
struct FileDialogs {
    std::function<FileChoice(QWidget* parent, const QString& what)> open;
    std::function<FileChoice(QWidget* parent, const QString& what, bool weights)> save;
    std::function<FileChoice(QWidget* parent, const QString& what, const QStringList& types)> saveAs;
    static FileDialogs native();
};

class DataTransfer {
public:
    // What it needs of the window: the document, its exact routes, its two grids, the window
    // (parent of the dialogs and boxes), and the count control, whose
    // `setCount` sets the count as if typed.
    struct Window {
        MatrixTables& tables;
        ExactRoutes& exact;
        StringGrid* input;
        StringGrid* result;
        QWidget* widget;
        std::function<void(int32_t count)> setCount;
    };
    explicit DataTransfer(Window window) : w_(std::move(window)), dialogs_(FileDialogs::native()) {}

    FileDialogs& dialogs() { return dialogs_; }

    // One of the window's data keys, when no cell editor is open: handles
    // it and returns true; otherwise false and the key goes on.
    bool keyPress(QKeyEvent* e);

    // The table a data key or the menu works on: the one with the focus.
    StringGrid* focusedGrid() const;

    void copy(StringGrid* grid);
    void selectAll(StringGrid* grid);
    void paste();  // into the input table at its current cell

    void openWeights();  // asks for a file first
    // Opens `path` over the input table; asks before replacing weights
    // when `ask`. False when nothing changed.
    bool openFile(const QString& path, bool ask = true);
    bool saveWeights();  // false when cancelled or failed
    bool saveResults();
    // The routes from the last "Deikstra"'s start, or after "Floid" from
    // the row of the result table's current cell.
    bool saveRoutes();
    // The graph as GraphML or DOT, `marks` on its edges.
    bool exportGraph(const EdgeMarks& marks);

    // Asks before results go out whose weights have changed since the
    // search: true when they may.
    bool mayUseResults();

    // The close prompt: true when the window may close.
    bool mayClose();

    // Weights as last opened or saved count as unchanged.
    void markSaved();
    bool unsavedWeights() const;

private:
    int32_t vertexCount() const;
    ResultSource resultSource() const;
    bool writeFile(const QString& path, const QString& what,
                   const std::function<void(class TextSink&, struct SearchControl&)>& write);

    Window w_;
    FileDialogs dialogs_;
    std::optional<uint64_t> saved_;  // fingerprint of the weights last opened or saved
};

}  // namespace velorn
