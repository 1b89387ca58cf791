// StringGrid driven by real key, mouse and wheel events. The window code
// depends on the exact sequence of OnSelectCell / OnSetEditText, so most
// tests record that sequence and compare it whole.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <string>
#include <stdexcept>
#include <thread>
#include <vector>

#include "document/table.h"
#include "widgets/accessibility.h"
#include "widgets/string_grid.h"

using velorn::StringGrid;
using velorn::Table;

// The events raised, in order: "select col,row", "edit col,row 'text'".
struct Events : std::vector<std::string> {
    using std::vector<std::string>::vector;
};

// Lets a failed comparison print both sequences.
char* toString(const Events& events)
{
    std::string out = "{";
    for (const std::string& e : events) out += (out.size() > 1 ? ", " : "") + e;
    // QCOMPARE releases the string it gets with delete[], which is how qstrdup allocates, so a
    // pointer into out would not do. Two events print as {select 1,2, clicked}.
    return qstrdup((out + "}").c_str());
}

namespace {

// A window with one grid over a numbered table and a button to take the
// focus elsewhere; every grid event (and the button's click) is recorded.
struct Fixture {
    // The count includes header row 0 and header column 0, so the default 6 gives data cells 1 to
    // 5 each way. The handlers are set after the grid is built but before the window is shown and
    // focused, so an event raised by showing or focusing is recorded.
    explicit Fixture(int count = 6, bool editing = true)
    {
        table.setColCount(count);
        table.setRowCount(count);
        // Labels run from 1 to count - 1 along both headers. The corner cell 0,0 and the data
        // cells stay empty.
        for (int k = 1; k < count; ++k) {
            table.setText(k, 0, std::to_string(k));
            table.setText(0, k, std::to_string(k));
        }
        // The window is the grid's parent and deletes it, so the raw pointer is valid just as long
        // as the window member.
        grid = new StringGrid(doc, table, &window);
        grid->setEditing(editing);
        grid->setDefaultColWidth(32);
        button = new QPushButton("Other", &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(button);
        window.resize(300, 300);
        QObject::connect(button, &QPushButton::clicked, [this] { events.push_back("clicked"); });
        // A failed QCOMPARE returns from this lambda only: the failure is reported, but the event
        // is not recorded and canSelect keeps the value it came with.
        grid->OnSelectCell = [this](StringGrid* sender, int col, int row, bool& canSelect) {
            QCOMPARE(sender, grid);
            events.push_back("select " + cell(col, row));
            canSelect = allowSelect;
        };
        grid->OnSetEditText = [this](StringGrid* sender, int col, int row, const std::string& value) {
            QCOMPARE(sender, grid);
            // The value must already be in the cell when the handler runs.
            const bool stored = table.text(col, row) == value;
            // The suffix turns a wrong order of store and notify into a different string, so every
            // test that compares an edit event checks that order too.
            events.push_back("edit " + cell(col, row) + " '" + value + "'" + (stored ? "" : " unstored"));
            // The extra handler runs after the event is recorded, so a write it makes to the cell
            // cannot alter the recorded text.
            if (onEdit) onEdit(col, row, value);
        };
        // Keys are sent to the application's focus widget, so the window has to be active and the
        // grid focused before a test presses one. A window that is not exposed gives a warning and
        // the test goes on.
        window.show();
        window.activateWindow();
        grid->setFocus();
        if (!QTest::qWaitForWindowExposed(&window)) qWarning("window not exposed");
    }

    static std::string cell(int col, int row) { return std::to_string(col) + "," + std::to_string(row); }

    // The point is in viewport coordinates. The cell has to be scrolled into view, since cellRect
    // gives a null rectangle for one that is not; the warning then explains why a later click
    // misses.
    QPoint centre(int col, int row) const
    {
        const QRect r = grid->cellRect(col, row);
        if (r.isNull()) qWarning("cell %d,%d not visible", col, row);
        return r.center();
    }
    void click(int col, int row) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(col, row)); }
    // The key goes to whichever widget has the focus, so with a cell editor open it reaches the
    // editor first, as a real key would.
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(QApplication::focusWidget(), k, m); }
    // The focus widget is looked up once per call, so all characters go to the widget that had the
    // focus at the start, even if the first one opens an editor. Split the text over two calls if
    // the second part must go to the new focus widget.
    void type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // The delta is in eighths of a degree, so 120 is one notch of a common wheel, and a negative
    // value scrolls down. The event is placed over the current cell, which therefore has to be
    // visible.
    void wheel(int delta)
    {
        const QPoint pos = centre(grid->Col(), grid->Row());
        QWheelEvent e(pos, grid->viewport()->mapToGlobal(pos), {}, {0, delta}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &e);
    }
    // An open cell editor counts as well, being a child of the grid. Tests that mean the grid
    // without its editor check editorOpen() too.
    bool gridHasFocus() const
    {
        QWidget* f = QApplication::focusWidget();
        return f == grid || grid->isAncestorOf(f);
    }
    // Swapping empties the record, so each comparison covers just what happened since the last
    // take(). A call whose result is dropped discards the events of the set-up steps.
    Events take()
    {
        Events out;
        out.swap(events);
        return out;
    }

    velorn::MatrixTables doc;  // outlives the window and its grid
    QWidget window;
    // Members are initialised in the order they are declared, so doc has to stay above this
    // reference.
    Table& table = doc.StringGrid1;
    StringGrid* grid = nullptr;
    QPushButton* button = nullptr;
    Events events;
    // The handler reads this at each question, so a test can change the answer halfway through.
    bool allowSelect = true;
    // Empty unless a test sets it; it stands in for a window that reacts to an edit.
    std::function<void(int, int, const std::string&)> onEdit;
};

}  // namespace

// Qt Test runs the private slots in the order declared, initTestCase first, and a slot ending in
// _data supplies the rows for the slot of the same name. Each test builds its own Fixture, so no
// table, focus or recorded event passes from one to the next.
class StringGridTest : public QObject {
    Q_OBJECT
private slots:
    // As the main window does before it makes its grids.
    void initTestCase() { velorn::installAccessibility(); }
    void startUpFocusAndHeaderClicksRaiseNothing();
    void clickOnDataCell_data();
    void clickOnDataCell();
    void doubleClickAsksOnce();
    void refusedSelectionKeepsCell();
    void typingReplacesTextOneEventPerKey();
    void enterTogglesF2AppendsEscapeKeeps();
    void deleteUndoAndPasteRaiseEdits();
    void notEditableGridIgnoresTyping();
    void leavingEditedCell_data();
    void leavingEditedCell();
    void focusChangeClosesBeforeButtonClick();
    void handlerWriteShowsInEditorSelected();
    void clicksThatMoveNothingKeepEditorOpen();
    void writesToOtherCellsLeaveEditorAlone();
    void keyboardMoves_data();
    void keyboardMoves();
    void tabWrapsAndKeepsFocus();
    void shrinkMovesCurrentCell();
    void shrinkWhileEditingClosesEditorAfterSelect();
    void farCornerOfHugeTable();
    void dragHeaderBorderResizes();
    void dragSelectsRange();
    void writesFromWorkerThreadOrDuringALeaseAreRefused();
    void accessibleTable();
};

// The grid starts on cell 1,1 without asking. Losing and regaining the focus, and clicks on the
// corner, a column header and a row header, must neither raise an event nor move that cell.
void StringGridTest::startUpFocusAndHeaderClicksRaiseNothing()
{
    Fixture f;
    QCOMPARE(f.grid->Col(), 1);
    QCOMPARE(f.grid->Row(), 1);
    f.button->setFocus();
    f.grid->setFocus();
    f.click(0, 0);
    f.click(3, 0);
    f.click(0, 2);
    QCOMPARE(f.take(), Events{});
    QCOMPARE(f.grid->Col(), 1);
    QCOMPARE(f.grid->Row(), 1);
    QVERIFY(!f.grid->editorOpen());
}

// The current cell is 1,1 at the start, so a click there is the case that moves nothing: the
// editable grid opens its editor without asking, while the read-only grid still asks. On any other
// cell both kinds ask and move, and the editor stays closed.
void StringGridTest::clickOnDataCell_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<Events>("expected");
    QTest::addColumn<bool>("editorOpen");
    QTest::newRow("editable current cell opens editor") << true << 1 << 1 << Events{} << true;
    QTest::newRow("editable other cell") << true << 3 << 2 << Events{"select 3,2"} << false;
    QTest::newRow("read-only current cell") << false << 1 << 1 << Events{"select 1,1"} << false;
    QTest::newRow("read-only other cell") << false << 3 << 2 << Events{"select 3,2"} << false;
}

void StringGridTest::clickOnDataCell()
{
    QFETCH(bool, editing);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(Events, expected);
    QFETCH(bool, editorOpen);
    Fixture f(6, editing);
    f.click(col, row);
    QCOMPARE(f.take(), expected);
    QCOMPARE(f.grid->Col(), col);
    QCOMPARE(f.grid->Row(), row);
    QCOMPARE(f.grid->editorOpen(), editorOpen);
    // A second click on the same cell: the read-only grid asks again, the
    // editable one has its editor there (or opens it) and stays quiet.
    f.click(col, row);
    QCOMPARE(f.take(), editing ? Events{} : Events{"select " + Fixture::cell(col, row)});
}

// The double-click event must not ask again although a second separate click on a read-only grid
// does. In the editable grid the first press moves to 3,2 and the double-click opens the editor
// there.
void StringGridTest::doubleClickAsksOnce()
{
    for (bool editing : {false, true}) {
        Fixture f(6, editing);
        // What a platform delivers: press, release, double-click, release.
        const QPoint pos = f.centre(3, 2);
        f.click(3, 2);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(pos),
                        QPointF(f.grid->viewport()->mapToGlobal(pos)), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(f.grid->viewport(), &dbl);
        QTest::mouseRelease(f.grid->viewport(), Qt::LeftButton, {}, pos);
        QCOMPARE(f.take(), Events{"select 3,2"});
        QCOMPARE(f.grid->editorOpen(), editing);
    }
}

// After each refusal the current cell is still 1,1, so the key and the wheel both ask for 1,2. Had
// the refused click moved the cell, the next question would be for 3,3.
void StringGridTest::refusedSelectionKeepsCell()
{
    Fixture f;
    f.allowSelect = false;
    f.click(3, 2);
    f.key(Qt::Key_Down);
    f.wheel(-120);
    QCOMPARE(f.take(), (Events{"select 3,2", "select 1,2", "select 1,2"}));
    QCOMPARE(f.grid->Col(), 1);
    QCOMPARE(f.grid->Row(), 1);
}

void StringGridTest::typingReplacesTextOneEventPerKey()
{
    Fixture f;
    f.table.setText(2, 1, "5");
    f.click(2, 1);
    f.take();
    f.type("37");
    // Each event carries the whole text so far, not the single key. The old 5 is gone with the
    // first key, and opening the editor adds no event of its own.
    QCOMPARE(f.take(), (Events{"edit 2,1 '3'", "edit 2,1 '37'"}));
    QVERIFY(f.grid->editorOpen());
    QCOMPARE(f.grid->inplaceEditor()->text(), QString("37"));
    QCOMPARE(f.table.text(2, 1), "37");

    // Backspace on a closed cell also replaces the whole text.
    f.key(Qt::Key_Return);
    // Drops the event raised by closing the editor, so the next comparison sees the Backspace
    // alone.
    f.take();
    f.key(Qt::Key_Backspace);
    QCOMPARE(f.take(), Events{"edit 2,1 ''"});
    QCOMPARE(f.table.text(2, 1), "");
}

void StringGridTest::enterTogglesF2AppendsEscapeKeeps()
{
    Fixture f;
    f.table.setText(1, 1, "12");
    // There is no editor object before the first opening, so a null result shows that none was
    // opened, and editorOpen() is the question to ask first.
    QVERIFY(f.grid->inplaceEditor() == nullptr);

    f.key(Qt::Key_Return);  // opens, loading raises nothing
    QVERIFY(f.grid->editorOpen());
    // Enter opens with the whole text selected, so the next key would replace it; F2 below opens
    // without a selection.
    QCOMPARE(f.grid->inplaceEditor()->selectedText(), QString("12"));
    QCOMPARE(f.take(), Events{});
    f.key(Qt::Key_Return);  // closes with the final text
    QVERIFY(!f.grid->editorOpen());
    QVERIFY(f.gridHasFocus());
    // Closing reports the cell's text even when nothing was typed, so a handler has to accept an
    // edit event that changes nothing.
    QCOMPARE(f.take(), Events{"edit 1,1 '12'"});

    f.key(Qt::Key_F2);  // caret at the end, so typing appends
    QVERIFY(f.grid->editorOpen());
    QCOMPARE(f.grid->inplaceEditor()->selectedText(), QString());
    QCOMPARE(f.grid->inplaceEditor()->cursorPosition(), 2);
    f.type("3");
    QCOMPARE(f.take(), Events{"edit 1,1 '123'"});

    f.grid->inplaceEditor()->selectAll();
    f.key(Qt::Key_F2);  // inside the editor: drops the selection, caret to the end
    QCOMPARE(f.grid->inplaceEditor()->selectedText(), QString());
    QCOMPARE(f.grid->inplaceEditor()->cursorPosition(), 3);

    f.key(Qt::Key_Escape);  // neither closes nor restores
    QVERIFY(f.grid->editorOpen());
    QCOMPARE(f.grid->inplaceEditor()->text(), QString("123"));
    QCOMPARE(f.take(), Events{});
    QCOMPARE(f.table.text(1, 1), "123");
}

void StringGridTest::deleteUndoAndPasteRaiseEdits()
{
    Fixture f;
    f.table.setText(1, 1, "45");
    f.key(Qt::Key_F2);
    f.key(Qt::Key_Home);  // caret moves inside the text, the cell stays
    // From 45 with the caret at the start, Delete removes the 4 and leaves 5.
    f.key(Qt::Key_Delete);
    QCOMPARE(f.take(), Events{"edit 1,1 '5'"});
    QCOMPARE(f.grid->Col(), 1);

    // The editor has the focus, so this is its own undo. It reaches the handler as an ordinary
    // edit event with the full restored text.
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.take(), Events{"edit 1,1 '45'"});

    QApplication::clipboard()->setText("05");
    f.grid->inplaceEditor()->selectAll();
    f.key(Qt::Key_V, Qt::ControlModifier);
    // Skips only what is left: where the clipboard works, the event is compared next, and the
    // Delete and undo checks above have already run. The whole text was selected, so a working
    // paste leaves exactly 05.
    if (f.grid->inplaceEditor()->text() != "05") QSKIP("no clipboard on this platform");
    QCOMPARE(f.take(), Events{"edit 1,1 '05'"});
}

// A null editor at the end shows that none of the four ways to start editing, a character, Enter,
// F2 or Backspace, created one.
void StringGridTest::notEditableGridIgnoresTyping()
{
    Fixture f(6, false);
    f.table.setText(1, 1, "7");
    f.type("3");
    f.key(Qt::Key_Return);
    f.key(Qt::Key_F2);
    f.key(Qt::Key_Backspace);
    QVERIFY(f.grid->inplaceEditor() == nullptr);
    QCOMPARE(f.take(), Events{});
    QCOMPARE(f.table.text(1, 1), "7");
}

void StringGridTest::leavingEditedCell_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<Events>("expected");
    // By keyboard or wheel the new cell is asked first; a click closes first.
    QTest::newRow("down arrow") << "down" << Events{"select 1,2", "edit 1,1 '4'"};
    // From row 1 a page reaches past the end of this small table, so the move stops at the last
    // row, 5.
    QTest::newRow("page down") << "pagedown" << Events{"select 1,5", "edit 1,1 '4'"};
    QTest::newRow("tab") << "tab" << Events{"select 2,1", "edit 1,1 '4'"};
    QTest::newRow("wheel") << "wheel" << Events{"select 1,2", "edit 1,1 '4'"};
    QTest::newRow("click") << "click" << Events{"edit 1,1 '4'", "select 3,3"};
}

// The text 4 is reported twice: once for the key and once more when the editor closes. The first
// take() removes the event of the key, so expected holds just the closing event and the question
// for the new cell, in the order they come.
void StringGridTest::leavingEditedCell()
{
    QFETCH(QString, how);
    QFETCH(Events, expected);
    Fixture f;
    f.type("4");
    QCOMPARE(f.take(), Events{"edit 1,1 '4'"});
    // Left and Right belong to the text while the editor is open.
    f.key(Qt::Key_Left);
    f.key(Qt::Key_Right);
    QVERIFY(f.grid->editorOpen());
    QCOMPARE(f.take(), Events{});
    if (how == "pagedown") f.key(Qt::Key_PageDown);
    if (how == "down") f.key(Qt::Key_Down);
    if (how == "tab") f.key(Qt::Key_Tab);
    if (how == "wheel") f.wheel(-120);
    if (how == "click") f.click(3, 3);
    QCOMPARE(f.take(), expected);
    QVERIFY(!f.grid->editorOpen());
    QVERIFY(f.gridHasFocus());
}

// The button takes the focus on the press and emits clicked on the release, so the final edit
// event comes before the click is handled. A button that reads the table therefore finds the
// edited cell already reported.
void StringGridTest::focusChangeClosesBeforeButtonClick()
{
    Fixture f;
    f.type("9");
    QCOMPARE(f.take(), Events{"edit 1,1 '9'"});
    QTest::mouseClick(f.button, Qt::LeftButton);
    QCOMPARE(f.take(), (Events{"edit 1,1 '9'", "clicked"}));
    QVERIFY(!f.grid->editorOpen());
    QCOMPARE(QApplication::focusWidget(), f.button);
}

void StringGridTest::handlerWriteShowsInEditorSelected()
{
    Fixture f;
    // Like the weight check: anything but a digit 1-9 first empties the cell.
    f.onEdit = [&](int col, int row, const std::string& value) {
        // Only the first character is tested. Typing 0 empties the cell; typing 77 passes as 7,
        // then as 77, which the second line turns into 70.
        if (value.empty() || value[0] < '1' || value[0] > '9') f.table.setText(col, row, "");
        if (value == "77") f.table.setText(col, row, "70");
    };
    f.click(2, 2);
    f.take();
    f.type("0");
    // A write made inside the edit handler must raise no second event, or a handler that corrects
    // its own cell would call itself again.
    QCOMPARE(f.take(), Events{"edit 2,2 '0'"});  // the handler's write does not re-enter
    QVERIFY(f.grid->editorOpen());
    QCOMPARE(f.grid->inplaceEditor()->text(), QString());
    QCOMPARE(f.table.text(2, 2), "");

    f.type("77");
    // The editor was left open and empty by the handler, so the two keys build up 7 and 77. The
    // second event shows 77, the text as typed, since it is recorded before the handler writes 70.
    QCOMPARE(f.take(), (Events{"edit 2,2 '7'", "edit 2,2 '77'"}));
    QCOMPARE(f.grid->inplaceEditor()->text(), QString("70"));
    QCOMPARE(f.grid->inplaceEditor()->selectedText(), QString("70"));
    QVERIFY(f.grid->editorOpen());

    f.type("5");  // the selected text is replaced
    QCOMPARE(f.take(), Events{"edit 2,2 '5'"});
    f.key(Qt::Key_Return);
    QCOMPARE(f.take(), Events{"edit 2,2 '5'"});
}

// Two header clicks and a right click on another cell leave the current cell alone, so they must
// neither close the editor nor take its focus. The 4 typed afterwards is appended to the 3, which
// shows that the caret and text were kept as well.
void StringGridTest::clicksThatMoveNothingKeepEditorOpen()
{
    Fixture f;
    f.type("3");
    f.take();
    f.click(2, 0);
    f.click(0, 2);
    QTest::mouseClick(f.grid->viewport(), Qt::RightButton, {}, f.centre(3, 3));
    QCOMPARE(f.take(), Events{});
    QVERIFY(f.grid->editorOpen());
    QCOMPARE(QApplication::focusWidget(), f.grid->inplaceEditor());
    f.type("4");
    f.key(Qt::Key_Return);
    // The two equal events are the key and the closing of the editor.
    QCOMPARE(f.take(), (Events{"edit 1,1 '34'", "edit 1,1 '34'"}));
}

void StringGridTest::writesToOtherCellsLeaveEditorAlone()
{
    Fixture f;
    f.key(Qt::Key_F2);
    f.type("12");
    f.take();
    // A write to another cell must not touch the open editor; a write to the edited cell replaces
    // its text and selects it. Neither raises an event, since events report the user's edits and
    // not the program's.
    f.table.setText(3, 3, "x");
    f.table.setText(1, 1, "8");  // outside the editor's own events: reloads
    QCOMPARE(f.grid->inplaceEditor()->text(), QString("8"));
    QCOMPARE(f.grid->inplaceEditor()->selectedText(), QString("8"));
    QCOMPARE(f.take(), Events{});
}

void StringGridTest::keyboardMoves_data()
{
    QTest::addColumn<int>("startCol");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    // The columns are declared as int, and Qt Test checks that each value has exactly the declared
    // type, so keys and modifiers are converted to int here.
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    // A 6 x 6 table: data cells 1..5.
    QTest::newRow("right") << 2 << 2 << int(Qt::Key_Right) << none << 3 << 2;
    QTest::newRow("left at first column stays") << 1 << 2 << int(Qt::Key_Left) << none << 1 << 2;
    QTest::newRow("up at first row stays") << 2 << 1 << int(Qt::Key_Up) << none << 2 << 1;
    QTest::newRow("down at last row stays") << 2 << 5 << int(Qt::Key_Down) << none << 2 << 5;
    QTest::newRow("home") << 4 << 3 << int(Qt::Key_Home) << none << 1 << 3;
    QTest::newRow("end") << 2 << 3 << int(Qt::Key_End) << none << 5 << 3;
    QTest::newRow("ctrl home") << 4 << 3 << int(Qt::Key_Home) << ctrl << 1 << 1;
    QTest::newRow("ctrl end") << 2 << 3 << int(Qt::Key_End) << ctrl << 5 << 5;
    QTest::newRow("page down clamps") << 2 << 2 << int(Qt::Key_PageDown) << none << 2 << 5;
    QTest::newRow("page up clamps") << 2 << 4 << int(Qt::Key_PageUp) << none << 2 << 1;
    // The view may scroll but the current cell stays, so the row expects no event.
    QTest::newRow("ctrl down only scrolls") << 2 << 2 << int(Qt::Key_Down) << ctrl << 2 << 2;
    QTest::newRow("shift right extends") << 2 << 2 << int(Qt::Key_Right) << shift << 3 << 2;
    // Going back from the first column wraps to the last column of the row above: 1,2 to 5,1. The
    // same step is tested as Tab with Shift and as Backtab, because either key code may arrive.
    QTest::newRow("shift tab") << 1 << 2 << int(Qt::Key_Tab) << shift << 5 << 1;
    QTest::newRow("backtab") << 1 << 2 << int(Qt::Key_Backtab) << shift << 5 << 1;
}

void StringGridTest::keyboardMoves()
{
    QFETCH(int, startCol);
    QFETCH(int, startRow);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, col);
    QFETCH(int, row);
    Fixture f;
    // Setting the cell from code raises no event; otherwise the comparison below would find an
    // extra select.
    f.grid->setCurrentCell(startCol, startRow);
    f.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const bool moved = col != startCol || row != startRow;
    // The expected event follows from the data: one question if the cell changes, none if the move
    // is stopped at the edge.
    QCOMPARE(f.take(), moved ? Events{"select " + Fixture::cell(col, row)} : Events{});
    QCOMPARE(f.grid->Col(), col);
    QCOMPARE(f.grid->Row(), row);
    // Shift with a moving key extends the selection from the start cell to the new current cell:
    // from 2,2 to 3,2 it covers two cells. Shift with Tab only reverses the direction, so the
    // selection is the single new cell.
    if (modifiers == Qt::ShiftModifier && key != Qt::Key_Tab && key != Qt::Key_Backtab)
        QCOMPARE(f.grid->selection(), QRect(QPoint(startCol, startRow), QPoint(col, row)).normalized());
    else
        QCOMPARE(f.grid->selection(), QRect(col, row, 1, 1));
}

// Tab walks along a row, then on to the next, and from the last cell back to the first. The button
// is next in the window's focus order, so a Tab that the grid failed to consume would move the
// focus there.
void StringGridTest::tabWrapsAndKeepsFocus()
{
    Fixture f(4);  // data cells 1..3
    f.key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(f.take(), Events{"select 3,3"});
    f.key(Qt::Key_Tab);
    QCOMPARE(f.take(), Events{"select 1,1"});
    f.key(Qt::Key_Tab);
    f.key(Qt::Key_Tab);
    f.key(Qt::Key_Tab);
    QCOMPARE(f.take(), (Events{"select 2,1", "select 3,1", "select 1,2"}));
    QVERIFY(f.gridHasFocus());
    // From inside the editor too.
    f.type("1");
    f.key(Qt::Key_Tab);
    QCOMPARE(f.take(), (Events{"edit 1,2 '1'", "select 2,2", "edit 1,2 '1'"}));
    QVERIFY(f.gridHasFocus());
    QVERIFY(!f.button->hasFocus());
}

void StringGridTest::shrinkMovesCurrentCell()
{
    Fixture f;
    f.grid->setCurrentCell(5, 4);
    f.grid->setColCount(6);  // same count: nothing
    // With 4 columns the last one is 3, so 5,4 moves to 3,4; with 3 rows the last one is 2, so it
    // moves on to 3,2. Each setter corrects the cell by itself, hence two events.
    f.grid->setColCount(4);
    f.grid->setRowCount(3);
    QCOMPARE(f.take(), (Events{"select 3,4", "select 3,2"}));
    QCOMPARE(f.grid->Col(), 3);
    QCOMPARE(f.grid->Row(), 2);
    f.allowSelect = false;  // a shrink moves whatever the handler answers
    f.grid->setColCount(3);
    QCOMPARE(f.take(), Events{"select 2,2"});
    QCOMPARE(f.grid->Col(), 2);
    // Growing leaves the current cell valid, so nothing is asked.
    f.grid->setColCount(8);
    f.grid->setRowCount(8);
    QCOMPARE(f.take(), Events{});
    QVERIFY(!f.grid->cellRect(7, 7).isNull() || f.grid->horizontalScrollBar()->maximum() > 0);
}

void StringGridTest::shrinkWhileEditingClosesEditorAfterSelect()
{
    Fixture f;
    f.grid->setCurrentCell(5, 2);
    f.type("6");
    f.take();
    f.grid->setColCount(4);
    // The current cell moves first and the editor closes second. The closing event still names
    // column 5, which no longer exists in a table of 4 columns, so a handler has to cope with a
    // column past the end.
    QCOMPARE(f.take(), (Events{"select 3,2", "edit 5,2 '6'"}));
    QVERIFY(!f.grid->editorOpen());
    QCOMPARE(f.table.text(5, 2), "6");  // hidden, not erased
}

// With 10000 rows and columns this checks that the far end can be reached and painted, and that
// cellRect and cellAt are each other's inverse there.
void StringGridTest::farCornerOfHugeTable()
{
    Fixture f(10000, false);
    f.table.setText(9999, 9999, "far");
    QVERIFY(f.grid->cellRect(9999, 9999).isNull());
    f.key(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(f.take(), Events{"select 9999,9999"});
    const QRect far = f.grid->cellRect(9999, 9999);
    QVERIFY(!far.isNull());
    // The last cell has to be wholly visible, not cut off at the edge of the viewport.
    QVERIFY(f.grid->viewport()->rect().contains(far));
    QCOMPARE(f.grid->cellAt(far.center()), QPoint(9999, 9999));
    // Headers stay in view while the data cells scroll.
    QCOMPARE(f.grid->cellAt(f.grid->cellRect(0, 9999).center()), QPoint(0, 9999));
    QCOMPARE(f.grid->cellRect(9999, 0).top(), 0);
    QVERIFY(f.grid->cellRect(1, 1).isNull());
    // Grabbing paints the viewport at once, so the painting code runs at this scroll position
    // without waiting for a paint event.
    QVERIFY(!f.grid->viewport()->grab().isNull());
    // Back to the start by keyboard and by scroll bar.
    f.key(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(f.grid->leftCol(), 1);
    QCOMPARE(f.grid->topRow(), 1);
    // The scroll bar counts rows, not pixels, and starts at 0 for row 1, so value 5000 puts row
    // 5001 on top.
    f.grid->verticalScrollBar()->setValue(5000);
    QCOMPARE(f.grid->topRow(), 5001);
    QVERIFY(!f.grid->cellRect(1, 5001).isNull());
    // Painting again after the window has grown checks the view from the middle of the table with
    // more cells in it.
    f.window.resize(500, 500);
    QVERIFY(!f.grid->viewport()->grab().isNull());
}

void StringGridTest::dragHeaderBorderResizes()
{
    Fixture f;
    const QRect c2 = f.grid->cellRect(2, 0);
    // The border is the one-pixel line just after the column's last pixel, and the press has to
    // land on it to start a resize.
    const QPoint border(c2.right() + 1, c2.center().y());
    QTest::mousePress(f.grid->viewport(), Qt::LeftButton, {}, border);
    // A drag move names no changed button but has Left among the held ones, so the event is built
    // by hand with both values.
    QMouseEvent move(QEvent::MouseMove, QPointF(border + QPoint(20, 0)),
                     QPointF(f.grid->viewport()->mapToGlobal(border + QPoint(20, 0))), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(f.grid->viewport(), &move);
    QTest::mouseRelease(f.grid->viewport(), Qt::LeftButton, {}, border + QPoint(20, 0));
    QCOMPARE(f.grid->colWidth(2), 52);
    QCOMPARE(f.grid->colWidth(3), 32);
    // Column 2 now ends 20 pixels further right, its line takes one pixel and column 3 starts
    // after that. The width is 32 + 20 = 52, and column 3 keeps its 32.
    QCOMPARE(f.grid->cellRect(3, 1).left(), c2.right() + 1 + 20 + 1);

    const QRect r1 = f.grid->cellRect(0, 1);
    const QPoint rowBorder(r1.center().x(), r1.bottom() + 1);
    QTest::mousePress(f.grid->viewport(), Qt::LeftButton, {}, rowBorder);
    QMouseEvent up(QEvent::MouseMove, QPointF(rowBorder - QPoint(0, 10)),
                   QPointF(f.grid->viewport()->mapToGlobal(rowBorder - QPoint(0, 10))), Qt::NoButton,
                   Qt::LeftButton, {});
    QApplication::sendEvent(f.grid->viewport(), &up);
    QTest::mouseRelease(f.grid->viewport(), Qt::LeftButton, {}, rowBorder - QPoint(0, 10));
    QCOMPARE(f.grid->rowHeight(1), 14);
    QCOMPARE(f.take(), Events{});

    // The new default applies to columns only: the dragged width of column 2 is lost, while the
    // dragged height of row 1 stays.
    f.grid->setDefaultColWidth(40);  // a new default resets every column
    QCOMPARE(f.grid->colWidth(2), 40);
    QCOMPARE(f.grid->rowHeight(1), 14);
}

void StringGridTest::dragSelectsRange()
{
    Fixture f(6, false);
    const QPoint from = f.centre(2, 2);
    const QPoint to = f.centre(4, 3);
    QTest::mousePress(f.grid->viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(f.grid->viewport()->mapToGlobal(to)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(f.grid->viewport(), &move);
    QTest::mouseRelease(f.grid->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(f.take(), Events{"select 2,2"});  // the range itself moves no current cell
    QCOMPARE(f.grid->Col(), 2);
    // QRect built from two points includes both, so this is columns 2 to 4 by rows 2 to 3, six
    // cells.
    QCOMPARE(f.grid->selection(), QRect(QPoint(2, 2), QPoint(4, 3)));
}

void StringGridTest::writesFromWorkerThreadOrDuringALeaseAreRefused()
{
    Fixture f;
    f.key(Qt::Key_Return);
    // The worker appends to this first and the main thread only after the join, so the two need no
    // lock and the order of the messages is fixed.
    std::vector<std::string> refused;
    // Within this scope a violation is thrown as an exception, which a test can catch. It has to
    // be caught inside the worker, since an exception leaving a thread's function ends the
    // program.
    const velorn::ScopedAccessViolationHandler handler([](const char* what) { throw std::logic_error(what); });
    std::thread worker([&] {
        try {
            f.table.setText(1, 1, "8");
        } catch (const std::logic_error& e) {
            refused.push_back(e.what());
        }
    });
    worker.join();
    {
        // A search reads on a worker: the window must not write meanwhile.
        const velorn::ReadLease lease(f.doc.access());
        try {
            f.table.setText(1, 1, "9");
        } catch (const std::logic_error& e) {
            refused.push_back(e.what());
        }
    }
    // Lets any queued update run, so that a refused write that still reached the editor or raised
    // an event would show in the checks below.
    QCoreApplication::processEvents();
    QCOMPARE(refused, (std::vector<std::string>{"a table was written off its owner's thread",
                                                "a table was written while a worker reads it"}));
    // The refusal has to come before the cell is changed: the text is still empty, not 8 or 9.
    QCOMPARE(f.table.text(1, 1), "");
    QCOMPARE(f.grid->inplaceEditor()->text(), QString());
    QCOMPARE(f.take(), Events{});
    f.table.setText(1, 1, "8");  // the lease has ended
    QCOMPARE(f.grid->inplaceEditor()->text(), QString("8"));
}

void StringGridTest::accessibleTable()
{
    Fixture f;
    f.grid->setAccessibleName("Weights");
    f.table.setText(2, 1, "37");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(f.grid);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Table);
    QCOMPARE(iface->text(QAccessible::Name), QString("Weights"));
    QAccessibleTableInterface* table = iface->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 6);
    QCOMPARE(table->columnCount(), 6);

    // The accessible interface takes row before column, the reverse of the grid and the table, so
    // the text set at 2,1 is found at row 1, column 2.
    struct Expect { int row, col; QAccessible::Role role; const char* text; };
    for (const Expect& e : {Expect{1, 2, QAccessible::Cell, "37"}, Expect{0, 2, QAccessible::ColumnHeader, "2"},
                            Expect{3, 0, QAccessible::RowHeader, "3"}, Expect{4, 4, QAccessible::Cell, ""}}) {
        QAccessibleInterface* cell = table->cellAt(e.row, e.col);
        QVERIFY(cell);
        QCOMPARE(cell->role(), e.role);
        QCOMPARE(cell->text(QAccessible::Name), QString(e.text));
        QAccessibleTableCellInterface* ci = cell->tableCellInterface();
        QVERIFY(ci);
        QCOMPARE(ci->rowIndex(), e.row);
        QCOMPARE(ci->columnIndex(), e.col);
        // Children are numbered row by row with the headers included: row 1, column 2 is child 1 *
        // 6 + 2 = 8. The next check needs the same interface object for the same cell, not an
        // equal copy.
        QCOMPARE(iface->indexOfChild(cell), e.row * 6 + e.col);
        QCOMPARE(iface->child(e.row * 6 + e.col), cell);
        QCOMPARE(cell->parent(), iface);
    }
    QCOMPARE(table->cellAt(1, 2)->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name),
             QString("2"));
    // The current cell counts as selected even though no range was chosen.
    QVERIFY(table->cellAt(1, 1)->tableCellInterface()->isSelected());
    // Rows run from 0 to 5, so 6 is the first one outside and gives null.
    QVERIFY(table->cellAt(6, 1) == nullptr);
}

// The test class is declared in this source file, so its generated moc code has to be included
// here, after the class, for the slots to be found.
QTEST_MAIN(StringGridTest)
#include "string_grid_test.moc"
