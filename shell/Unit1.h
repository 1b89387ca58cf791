// The main window: the input and result tables, the vertex-count control
// and the five buttons. Its handlers are thin: each hands the event to the
// table rules or a search over `tables`, the document the controls show.
#pragma once

#include <QWidget>

#include <memory>
#include <string>

#include "derived/exact_routes.h"
#include "document/matrix_tables.h"
#include "widgets/window_placement.h"

class QFrame;
class QLabel;
class QPushButton;
class TForm2;

namespace velorn {
class DataTransfer;
class GraphWindow;
class StepsWindow;
class ResultPaths;
class SpinEdit;
class StringGrid;

// What the main window shows: the document, and the exact routes behind
// its "~" results, which forget them as the weights change. A base listed
// before QWidget, so it is made before the controls that watch it and
// outlives them all, however QWidget's destructor deletes them.
struct MainDocument {
    MatrixTables tables;
    ExactRoutes exactRoutes{tables};
};

// The document, then QWidget. moc takes the first base of a class with
// Q_OBJECT for its QObject base, so TForm1 cannot list the document first
// itself; this step, without Q_OBJECT, does it for it.
class MainWindowBase : public MainDocument, public QWidget {
protected:
    explicit MainWindowBase(QWidget* parent) : QWidget(parent) {}
};

}  // namespace velorn

class TForm1 : public velorn::MainWindowBase {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 569;
    static constexpr int ClientHeight = 305;

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The help window HelpClick shows, which outlives this window: main
    // gives the program's Form2, a test its own. Without one, the window
    // makes its own on first use.
    void setHelpWindow(TForm2* help) { help_ = help; }

    velorn::StringGrid* StringGrid1 = nullptr;
    velorn::SpinEdit* SpinEdit1;
    QLabel* StaticText1;
    QFrame* Panel2;
    QPushButton* Deikstra;
    QPushButton* Floid;
    velorn::StringGrid* StringGrid2 = nullptr;
    QFrame* Panel1;
    QPushButton* RandomSet;
    QPushButton* Clear;
    QPushButton* Help;
    // The path behind each result cell, and whether the result is stale.
    velorn::ResultPaths* resultPaths = nullptr;  // owned by paths_

    void FormCreate(QObject* Sender);
    void SpinEdit1Change(QObject* Sender);
    void StringGrid1SelectCell(velorn::StringGrid* Sender, int ACol, int ARow, bool& CanSelect);
    void StringGrid1SetEditText(velorn::StringGrid* Sender, int ACol, int ARow, const std::string& Value);
    void RandomSetClick(QObject* Sender);
    void ClearClick(QObject* Sender);
    void DeikstraClick(QObject* Sender);
    void FloidClick(QObject* Sender);
    void HelpClick(QObject* Sender);

    void setVisible(bool visible) override;

    // Copy, paste, weight files and the close prompt.
    velorn::DataTransfer& transfer() { return *transfer_; }

    // Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z), and the menu's Undo and Redo.
    void undo();
    void redo();

public slots:
    // The graph window (Ctrl+G): opened beside this window on first use,
    // hidden rather than closed, so it keeps its layout.
    void showGraph();

    // "Export graph…": the graph with the graph window's path or tree.
    void exportGraph();

    // The steps window (Ctrl+T while no cell editor is open): the steps of
    // the last search, beside this window.
    void showSteps();

public:
    velorn::GraphWindow* graphWindow() const { return graph_.get(); }
    velorn::StepsWindow* stepsWindow() const { return steps_.get(); }
    // What the windows opened beside this one leave uncovered, even where
    // the screen has no room beside it: the buttons, the count and the
    // tables' top-left cells (this window's coordinates).
    QRect keptInView() const;
    // The Deikstra button's tooltip and description: the start vertex the
    // next click will take.
    static QString startHint(const velorn::MatrixTables& tables);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // Both searches go through here: the one place that reads the count
    // text and starts a search. `compute` reads the tables on a worker,
    // `commit` writes its outcome on this thread.
    template <class Compute, class Commit>
    void runSearch(velorn::ResultOrigin::Kind kind, const QString& what, Compute compute, Commit commit);
    void bindClick(QPushButton* button, void (TForm1::*handler)(QObject*));

    void showTableMenu(velorn::StringGrid* grid, const QPoint& globalPos);
    bool undoKey(QKeyEvent* e);
    velorn::GraphWindow* ensureGraphWindow();
    velorn::StepsWindow* ensureStepsWindow();
    // The Deikstra button's hint and the marked row headers: the start.
    void refreshStartHint();
    // The help window, on its Russian page ("Help") or its English one.
    void showHelpPage(bool english);

    velorn::CentredOnFirstShowing placement_;
    // What watches the controls is owned here, not left to QWidget: members
    // go, last declared first, before QWidget's destructor deletes the
    // controls, in the order they were made.
    std::unique_ptr<velorn::ResultPaths> paths_;
    std::unique_ptr<velorn::GraphWindow> graph_;  // shows paths_
    std::unique_ptr<velorn::StepsWindow> steps_;  // its steps go to graph_
    velorn::Subscription hintSubscription_;
    velorn::Subscription stepsSubscription_;
    std::unique_ptr<velorn::DataTransfer> transfer_;
    TForm2* help_ = nullptr;
    std::unique_ptr<TForm2> ownHelp_;  // made when none was given
};

// The program's main window, while main runs.
extern TForm1* Form1;
