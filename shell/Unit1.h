// The main window: the input and result tables, the vertex-count control
// and the five buttons. Its handlers are thin: each hands the event to the
// table rules or a search over `tables`, the document the controls show.
#pragma once

#include <QWidget>

#include <memory>
#include <string>

#include "derived/exact_routes.h"
#include "document/matrix_tables.h"

class QFrame;
class QLabel;
class QPushButton;

namespace velorn {
class DataTransfer;
class GraphWindow;
class StepsWindow;
class ResultPaths;
class SpinEdit;
class StringGrid;
}  // namespace velorn

class TForm1 : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 569;
    static constexpr int ClientHeight = 305;

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    velorn::MatrixTables tables;
    // Exact routes behind "~" results; forgets them as the weights change.
    velorn::ExactRoutes exactRoutes{tables};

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
    velorn::ResultPaths* resultPaths = nullptr;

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
    velorn::GraphWindow* graphWindow() const { return graph_; }
    velorn::StepsWindow* stepsWindow() const { return steps_; }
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
    enum class SearchKind { SingleSource, AllPairs };

    // Both searches go through here: the one place that reads the count
    // text and starts a search.
    void runSearch(SearchKind kind);
    void bindClick(QPushButton* button, void (TForm1::*handler)(QObject*));

    void showTableMenu(velorn::StringGrid* grid, const QPoint& globalPos);
    bool undoKey(QKeyEvent* e);
    velorn::GraphWindow* ensureGraphWindow();
    velorn::StepsWindow* ensureStepsWindow();
    void refreshStartHint();

    bool placed_ = false;  // centred once, on the first showing
    velorn::GraphWindow* graph_ = nullptr;
    velorn::StepsWindow* steps_ = nullptr;
    velorn::Subscription hintSubscription_;
    velorn::Subscription stepsSubscription_;
    std::unique_ptr<velorn::DataTransfer> transfer_;
};

// The program's main window.
extern TForm1* Form1;
