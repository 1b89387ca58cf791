// The main window driven like a user drives it: count typed, pasted and
// stepped; weights typed cell by cell; every button; failures in the error
// box; the help window opened from the keyboard; tab order.
#include <QtTest>

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QPushButton>
#include <QThread>
#include <QToolButton>

#include "shell/Unit1.h"
#include "shell/Unit2.h"
#include "shell/result_paths.h"
#include "text/int_text.h"
#include "widgets/search_progress.h"
#include "widgets/spin_edit.h"
#include "widgets/string_grid.h"

#include "window_fixture.h"

// Simulates keys and clicks on the main window and compares what lands in the document behind its
// two tables. Each test builds its own Fixture, where `f.form` holds the controls, `f.t` the
// tables with the remembered cell, and `f.help` the help window. Cells are addressed column first,
// then row, and index 0 is the header, so a count of n gives tables of size n + 1. A click that
// opens a modal window returns only after that window has closed, so those tests arm timers or
// watchers before the click and check their findings after it.
class Form1Test : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its `_data` slot by name and runs it once per row, so the two must
    // be renamed together.
    void windowAndControls_data();
    void windowAndControls();
    void startUpState();
    void widthIsCappedTablesGrowInHeight();
    void centredOnTheScreenOnItsFirstShowingOnly();
    void tabOrder();

    void typedCount_data();
    void typedCount();
    void countTypedKeyByKey();
    void pastedAndSteppedCount();
    void shrinkAndRegrow();
    void shrinkMovesRememberedCell();

    void weightEntryPerKeystroke_data();
    void weightEntryPerKeystroke();
    void pastedWeightKeepsItsForm();
    void typingChecksTheEditedCellAfterResultTableClick();
    void startRowMarkedInBothTables();

    void randomFillsSymmetricGraph();
    void clearEmptiesInputData();
    void searchesOnTypedGraph();
    void buttonClickLeavesCountFirst();
    void emptyCountShowsErrorBox();
    void longSearchShowsProgressAndCancelLeavesTables();
    void progressShowsShareDoneAndTimeLeft();
    void searchFinishingUnderTheDialogWritesResults();
    void searchFinishingWhileTheDialogIsBuiltClosesIt();

    void helpOpensByMouseSpaceAndEnter_data();
    void helpOpensByMouseSpaceAndEnter();
    void helpInEnglishFromEitherTableByKeyboard_data();
    void helpInEnglishFromEitherTableByKeyboard();

    void destroyedWhileEditingWithItsWindowsShown_data();
    void destroyedWhileEditingWithItsWindowsShown();
};

// An empty parent marks a control whose parent is checked by geometry instead of by name. The
// geometries are relative to the parent, so moving a panel changes only the panel's own row.
void Form1Test::windowAndControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("input") << "StringGrid1" << "Form1" << QRect(0, 40, 281, 265) << "";
    QTest::newRow("label") << "StaticText1" << "" << QRect(74, 8, 104, 20) << "Amount of units";
    QTest::newRow("count") << "SpinEdit1" << "" << QRect(8, 5, 65, 22) << "5";
    QTest::newRow("Panel2") << "Panel2" << "Form1" << QRect(192, 0, 169, 33) << "";
    QTest::newRow("Deikstra") << "Deikstra" << "Panel2" << QRect(6, 5, 75, 22) << "Deikstra";
    QTest::newRow("Floid") << "Floid" << "Panel2" << QRect(86, 5, 75, 22) << "Floid";
    QTest::newRow("result") << "StringGrid2" << "Form1" << QRect(288, 40, 281, 265) << "";
    QTest::newRow("Panel1") << "Panel1" << "Form1" << QRect(368, 0, 201, 33) << "";
    QTest::newRow("Random") << "RandomSet" << "Panel1" << QRect(6, 5, 59, 22) << "Random";
    QTest::newRow("Clear") << "Clear" << "Panel1" << QRect(70, 5, 59, 22) << "Clear";
    QTest::newRow("Help") << "Help" << "Panel1" << QRect(134, 5, 59, 22) << "Help";
}

void Form1Test::windowAndControls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    Fixture f;
    QCOMPARE(f.form->windowTitle(), QString("Velorn v1.0"));
    QCOMPARE(f.form->size(), QSize(569, 305));
    auto* w = f.form->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), geometry);
    // The count panel is recognised by its rectangle alone, so a change to its size has to be
    // repeated here.
    if (!parent.isEmpty()) QCOMPARE(w->parentWidget()->objectName(), parent);
    else QCOMPARE(w->parentWidget()->geometry(), QRect(0, 0, 185, 33));  // the count panel
    // The caption column is compared only for buttons, labels and line edits; for the grids and
    // panels it is just a filler.
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->font().pixelSize(), 13);
        QVERIFY(button->font().bold());
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        QCOMPARE(label->text(), caption);
        QVERIFY(label->font().bold() && label->font().italic());
        // The caption fits its box.
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(caption) <= geometry.width());
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        QCOMPARE(edit->text(), caption);
        QCOMPARE(edit->maxLength(), 4);
    }
}

// Five units at the start make tables of size 6, with indices 0 to 5, so column 6 is the first one
// past the edge and must have no header yet.
void Form1Test::startUpState()
{
    Fixture f;
    f.expectSize(6);
    f.expectHeaders(5);
    QCOMPARE(at(f.t.StringGrid1, 6, 0), QString());
    // `block` joins cells with blanks and rows with slashes, so five empty cells read as four
    // blanks.
    QCOMPARE(block(f.t.StringGrid1, 5, 5), QString("    /    /    /    /    "));
    QCOMPARE(block(f.t.StringGrid2, 5, 5), QString("    /    /    /    /    "));
    QCOMPARE(f.t.SelectedCol, 1);
    QCOMPARE(f.t.SelectedRow, 1);
    QCOMPARE(f.t.NumberedUpTo, 6);
    QCOMPARE(f.form->StringGrid1->Col(), 1);
    QCOMPARE(f.form->StringGrid1->Row(), 1);
    QVERIFY(f.form->StringGrid1->editing());
    QVERIFY(!f.form->StringGrid2->editing());
    QCOMPARE(f.form->StringGrid1->accessibleName(), QString("Weights"));
    QCOMPARE(f.form->StringGrid2->accessibleName(), QString("Results"));
    QCOMPARE(f.form->StringGrid1->colWidth(1), 32);
    QCOMPARE(f.form->StringGrid2->rowHeight(1), 24);
}

// The width stops at 569, just where the second table ends (288 + 281). All extra height goes to
// the tables: 405 less the 40 above them leaves 365.
void Form1Test::widthIsCappedTablesGrowInHeight()
{
    Fixture f;
    f.form->resize(700, 405);
    QCOMPARE(f.form->width(), 569);
    QCOMPARE(f.form->StringGrid1->geometry(), QRect(0, 40, 281, 365));
    QCOMPARE(f.form->StringGrid2->geometry(), QRect(288, 40, 281, 365));
}

void Form1Test::centredOnTheScreenOnItsFirstShowingOnly()
{
    Fixture f;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Integer division drops the half pixel: a 1920 x 1080 screen gives x = 1351 / 2 = 675 and y =
    // 775 / 2 = 387.
    QCOMPARE(f.form->pos(), QPoint((screen.width() - 569) / 2, (screen.height() - 305) / 2));
    // Hiding, moving and showing again proves that a later showing keeps the place the window was
    // given.
    f.form->hide();
    f.form->move(10, 20);
    f.form->show();
    QCOMPARE(f.form->pos(), QPoint(10, 20));
}

// The order is a ring: count, Deikstra, Floid, result table, Random, Clear, Help, input table, and
// back to the count. As the tables keep Tab for themselves, the ring can't be walked in one go:
// two forward runs cover the stretches between the tables, and Shift+Tab covers the step out of
// each table.
void Form1Test::tabOrder()
{
    Fixture f;
    TForm1& w = *f.form;
    w.SpinEdit1->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> fromCount = {w.Deikstra, w.Floid, w.StringGrid2};
    for (QWidget* next : fromCount) {
        f.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // The table keeps Tab for its cells.
    f.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.StringGrid2);

    w.RandomSet->setFocus(Qt::TabFocusReason);
    // The casts give the braced list one element type; a range-for can't deduce one from a mix of
    // widget pointer types.
    for (QWidget* next : {static_cast<QWidget*>(w.Clear), static_cast<QWidget*>(w.Help), static_cast<QWidget*>(w.StringGrid1)}) {
        f.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // Shift+Tab from the control that follows a table must land on that table, which closes the
    // two gaps the forward runs leave.
    w.SpinEdit1->setFocus(Qt::TabFocusReason);
    f.key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w.StringGrid1);
    w.RandomSet->setFocus(Qt::TabFocusReason);
    f.key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w.StringGrid2);
}

// Each row gives the size while the count still has the focus and the size after Tab has left it.
// A count below 2 is not applied while typing, so the size stays 6, and it turns into 2 on
// leaving, which gives size 3. Text that converts keeps its form: "09" stays "09" and means 9.
void Form1Test::typedCount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("sizeWhileTyping");
    QTest::addColumn<QString>("textAfterLeaving");
    QTest::addColumn<int>("sizeAfterLeaving");
    QTest::newRow("1 becomes 2 on leaving") << "1" << 6 << "2" << 3;
    QTest::newRow("0 becomes 2 on leaving") << "0" << 6 << "2" << 3;
    QTest::newRow("plus sign stays") << "+7" << 8 << "+7" << 8;
    QTest::newRow("leading zero stays") << "09" << 10 << "09" << 10;
    QTest::newRow("lone sign ignored") << "-" << 6 << "-" << 6;
    QTest::newRow("maximum") << "9999" << 10000 << "9999" << 10000;
}

void Form1Test::typedCount()
{
    QFETCH(QString, typed);
    QFETCH(int, sizeWhileTyping);
    QFETCH(QString, textAfterLeaving);
    QFETCH(int, sizeAfterLeaving);
    Fixture f;
    f.typeCount(typed);
    f.expectSize(sizeWhileTyping);
    f.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.form->Deikstra);
    QCOMPARE(f.form->SpinEdit1->text(), textAfterLeaving);
    f.expectSize(sizeAfterLeaving);
    // At most 20 headers are compared, so the row with 9999 does not have to walk through
    // thousands of them.
    f.expectHeaders(std::min(sizeAfterLeaving - 1, 20));
}

void Form1Test::countTypedKeyByKey()
{
    Fixture f;
    f.click(f.form->SpinEdit1);
    f.key(Qt::Key_End);
    // Removes the 5 the window starts with, so that the keys below build the count 12 from an
    // empty text.
    f.key(Qt::Key_Backspace);
    f.expectSize(6);  // empty text: nothing happens
    f.type("1");
    f.expectSize(6);  // below 2: nothing happens
    QCOMPARE(at(f.t.StringGrid1, 6, 0), QString());
    // The text is now "12", so the tables jump from size 6 straight to 13 and the headers in
    // between must be filled in.
    f.type("2");
    f.expectSize(13);
    f.expectHeaders(12);
    QCOMPARE(f.t.NumberedUpTo, 13);
}

void Form1Test::pastedAndSteppedCount()
{
    Fixture f;
    f.click(f.form->SpinEdit1);
    f.key(Qt::Key_A, Qt::ControlModifier);
    // The count takes four characters, so the paste is cut to "1234" and the size becomes 1235.
    QGuiApplication::clipboard()->setText("12345");
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.form->SpinEdit1->text(), QString("1234"));
    f.expectSize(1235);

    f.key(Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText("xy");
    f.key(Qt::Key_V, Qt::ControlModifier);
    f.expectSize(1235);  // pasted but not a count

    f.key(Qt::Key_Up);  // value 2 when the text does not convert
    QCOMPARE(f.form->SpinEdit1->text(), QString("3"));
    f.expectSize(4);
    // From 3 the first Down gives 2 and the second finds the lower limit, so the text stays "2".
    f.key(Qt::Key_Down);
    f.key(Qt::Key_Down);
    QCOMPARE(f.form->SpinEdit1->text(), QString("2"));
    f.expectSize(3);

    f.click(f.form->SpinEdit1->upButton());
    f.expectSize(4);
    f.typeCount("9999");
    // The upper limit holds in the same way: Up at 9999 changes neither text nor size.
    f.key(Qt::Key_Up);
    QCOMPARE(f.form->SpinEdit1->text(), QString("9999"));
    f.expectSize(10000);
}

// Shrinking hides cells but does not erase them. Cells (8, 2), (2, 8) and (10, 10) lie outside a
// table of size 4, so their texts must survive both the shrink and a Clear and be back once the
// count is 10 again.
void Form1Test::shrinkAndRegrow()
{
    Fixture f;
    f.typeCount("10");
    f.t.StringGrid1.setText(8, 2, "7");
    f.t.StringGrid1.setText(2, 8, "7");
    f.t.StringGrid2.setText(10, 10, "0");
    f.typeCount("3");
    f.expectSize(4);
    f.click(f.form->Clear);  // reaches the visible cells only
    QCOMPARE(at(f.t.StringGrid1, 8, 2), QString("7"));
    f.typeCount("10");
    f.expectSize(11);
    f.expectHeaders(10);
    QCOMPARE(at(f.t.StringGrid1, 8, 2), QString("7"));
    QCOMPARE(at(f.t.StringGrid1, 2, 8), QString("7"));
    QCOMPARE(at(f.t.StringGrid2, 10, 10), QString("0"));
}

// Cell (5, 4) does not exist at count 3, where the last index is 3, so both coordinates are pulled
// in to (3, 3). The grid's current cell and the one remembered in the document must move together,
// because the remembered row is the start vertex of Deikstra.
void Form1Test::shrinkMovesRememberedCell()
{
    Fixture f;
    f.clickCell(f.form->StringGrid1, 5, 4);
    QCOMPARE(f.t.SelectedCol, 5);
    QCOMPARE(f.t.SelectedRow, 4);
    f.typeCount("3");
    QCOMPARE(f.form->StringGrid1->Col(), 3);
    QCOMPARE(f.form->StringGrid1->Row(), 3);
    QCOMPARE(f.t.SelectedCol, 3);
    QCOMPARE(f.t.SelectedRow, 3);
}

// `afterEachKey` needs one entry per character of `keys`, since the test indexes it by key
// position. A text that is no weight is emptied at once, not on leaving: "12x" goes "1", "12", "".
// In "05" the 0 is wiped as it is typed, so the 5 then stands alone.
void Form1Test::weightEntryPerKeystroke_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("afterEachKey");  // the cell and its mirror
    QTest::newRow("weight") << 2 << 4 << "37" << QStringList{"3", "37"};
    QTest::newRow("first key 0") << 2 << 4 << "05" << QStringList{"", "5"};
    QTest::newRow("first key minus") << 3 << 1 << "-" << QStringList{""};
    QTest::newRow("first key letter") << 3 << 1 << "a" << QStringList{""};
    QTest::newRow("first key blank") << 3 << 1 << " " << QStringList{""};
    QTest::newRow("letter after digits") << 3 << 1 << "12x" << QStringList{"1", "12", ""};
    QTest::newRow("above 9999") << 5 << 2 << "10000" << QStringList{"1", "10", "100", "1000", ""};
    QTest::newRow("backspace to empty") << 3 << 1 << "5\b" << QStringList{"5", ""};
    QTest::newRow("diagonal") << 3 << 3 << "57" << QStringList{"", ""};
}

void Form1Test::weightEntryPerKeystroke()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, keys);
    QFETCH(QStringList, afterEachKey);
    Fixture f;
    f.clickCell(f.form->StringGrid1, col, row);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        f.type(keys.mid(i, 1));
        QCOMPARE(at(f.t.StringGrid1, col, row), afterEachKey[i]);
        // The mirror cell has column and row swapped. It must follow after every key, so that the
        // graph is symmetric even in the middle of an entry.
        QCOMPARE(at(f.t.StringGrid1, row, col), afterEachKey[i]);
        QVERIFY(f.form->StringGrid1->editorOpen());
        // The open editor must show the corrected text as well; otherwise the next key would be
        // added to a text the cell no longer holds.
        QCOMPARE(f.form->StringGrid1->inplaceEditor()->text(), afterEachKey[i]);
    }
    // Leaving the cell by mouse changes nothing more.
    f.clickCell(f.form->StringGrid1, 1, 1);
    QCOMPARE(at(f.t.StringGrid1, col, row), afterEachKey.last());
    QCOMPARE(at(f.t.StringGrid1, row, col), afterEachKey.last());
}

// A paste arrives as one change, so "05" is judged as a whole and kept. Typed key by key, the same
// text would lose its 0 before the 5 came.
void Form1Test::pastedWeightKeepsItsForm()
{
    Fixture f;
    f.clickCell(f.form->StringGrid1, 4, 1);
    f.key(Qt::Key_F2);
    QGuiApplication::clipboard()->setText("05");
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(at(f.t.StringGrid1, 4, 1), QString("05"));
    QCOMPARE(at(f.t.StringGrid1, 1, 4), QString("05"));
}

// The remembered cell and the cell being edited can differ: a click in the result table moves the
// first but not the input table's current cell. Checking and mirroring have to follow the edited
// cell (2, 4), while the start vertex follows the remembered row 2.
void Form1Test::typingChecksTheEditedCellAfterResultTableClick()
{
    Fixture f;
    f.typeWeight(2, 4, "8");
    f.clickCell(f.form->StringGrid2, 3, 2);
    QCOMPARE(f.t.SelectedCol, 3);
    QCOMPARE(f.t.SelectedRow, 2);
    // Written straight into the document as markers: if typing worked on the remembered cell (3,
    // 2) by mistake, these sixes would change.
    f.t.StringGrid1.setText(3, 2, "6");
    f.t.StringGrid1.setText(2, 3, "6");

    // Back into the input table's current cell, without selecting another.
    f.clickCell(f.form->StringGrid1, 2, 4);
    QCOMPARE(f.t.SelectedRow, 2);
    f.type("0");
    QCOMPARE(at(f.t.StringGrid1, 2, 4), QString());
    QCOMPARE(at(f.t.StringGrid1, 4, 2), QString());
    f.type("7");
    QCOMPARE(at(f.t.StringGrid1, 2, 4), QString("7"));
    QCOMPARE(at(f.t.StringGrid1, 4, 2), QString("7"));
    // The cell chosen in the result table is neither checked nor mirrored.
    QCOMPARE(at(f.t.StringGrid1, 3, 2), QString("6"));
    QCOMPARE(at(f.t.StringGrid1, 2, 3), QString("6"));

    // ... but it still chose the start vertex: row 2.
    f.click(f.form->Deikstra);
    // Column 1 holds the distance and column 2 the vertex before it on the path, 0 for the start
    // itself. Row 4 shows 7, the weight just typed between vertices 2 and 4.
    QCOMPARE(at(f.t.StringGrid2, 1, 2), QString("0"));
    QCOMPARE(at(f.t.StringGrid2, 2, 2), QString("0"));
    QCOMPARE(at(f.t.StringGrid2, 1, 4), QString("7"));
}

// The pixel colour at the middle of row `row`'s header, as painted.
static QColor headerColour(StringGrid* grid, int row)
{
    // The sample is taken one pixel in from the cell's top left corner, and the row must be within
    // the visible part of the grid, as only the viewport is grabbed.
    const QRect cell = grid->cellRect(0, row);
    return grid->viewport()->grab().toImage().pixelColor(cell.left() + 1, cell.top() + 1);
}

void Form1Test::startRowMarkedInBothTables()
{
    Fixture f;
    StringGrid* grids[] = {f.form->StringGrid1, f.form->StringGrid2};
    // Taken from row 3 while row 1 is the start, this is the colour of an unmarked header. It is
    // kept as a value, so it still serves once row 3 itself is marked.
    const QColor plain = headerColour(grids[0], 3);
    // A failed check inside the lambda leaves only the lambda; the slot is still reported as
    // failed but runs on.
    const auto expectStart = [&](int row) {
        for (StringGrid* grid : grids) {
            QCOMPARE(grid->markedRow(), row);
            QVERIFY(headerColour(grid, row) != plain);
            // Compares a row that is not the start: row 2 when the start is row 1, row 1
            // otherwise. This catches a mark that was left behind.
            QCOMPARE(headerColour(grid, row == 1 ? 2 : 1), plain);
            // By style only: the header's text stays the vertex number.
            QCOMPARE(QString::fromStdString(grid->table().text(0, row)), QString::number(row));
        }
    };
    expectStart(1);
    // A result cell read with the mouse moves the start, and both marks.
    f.clickCell(f.form->StringGrid2, 3, 4);
    expectStart(4);
    f.clickCell(f.form->StringGrid1, 2, 2);
    expectStart(2);
    f.key(Qt::Key_Down);
    expectStart(3);
    // A shrink that moves the chosen cell moves the start with it.
    f.clickCell(f.form->StringGrid1, 1, 5);
    f.typeCount("3");
    expectStart(3);
    // The tip on the button must be the hint for the document as it is now, after the shrink has
    // moved the start to 3.
    QCOMPARE(f.form->Deikstra->toolTip(), TForm1::startHint(f.t));
}

void Form1Test::randomFillsSymmetricGraph()
{
    Fixture f;
    // A text no random weight can equal, so that any write to the diagonal would show.
    f.t.StringGrid1.setText(3, 3, "x");  // the diagonal is never written
    f.t.StringGrid2.setText(1, 1, "r");
    bool sawEdge = false;
    for (int click = 0; click < 5; ++click) {
        f.click(f.form->RandomSet);
        for (int c = 1; c <= 5; ++c) {
            for (int r = 1; r <= 5; ++r) {
                if (c == r) continue;
                const QString text = at(f.t.StringGrid1, c, r);
                QCOMPARE(text, at(f.t.StringGrid1, r, c));
                // An empty cell means no edge, and emptiness on both sides has already been
                // compared above.
                if (text.isEmpty()) continue;
                sawEdge = true;
                // Converting the number back and comparing rules out forms such as "05" or "+5",
                // which would pass the range check alone.
                QVERIFY2(text.toInt() >= 1 && text.toInt() <= 10 && text == QString::number(text.toInt()),
                         qPrintable(text));
            }
        }
    }
    // Without at least one edge in the five fills, the checks on the weights would have passed
    // without testing anything.
    QVERIFY(sawEdge);
    QCOMPARE(at(f.t.StringGrid1, 3, 3), QString("x"));
    QCOMPARE(at(f.t.StringGrid1, 1, 1), QString());
    QCOMPARE(at(f.t.StringGrid2, 1, 1), QString("r"));
    QCOMPARE(at(f.t.StringGrid1, 6, 1), QString());  // beyond the size
}

void Form1Test::clearEmptiesInputData()
{
    Fixture f;
    f.click(f.form->RandomSet);
    // Unlike Random, Clear also empties the diagonal, so this text has to go, while the "r" in the
    // result table has to stay.
    f.t.StringGrid1.setText(1, 1, "x");
    f.t.StringGrid2.setText(2, 3, "r");
    f.click(f.form->Clear);
    QCOMPARE(block(f.t.StringGrid1, 5, 5), QString("    /    /    /    /    "));
    f.expectHeaders(5);
    QCOMPARE(at(f.t.StringGrid2, 2, 3), QString("r"));
}

// The graph is 1-2 with weight 4 and 2-3 with weight 5; vertex 4 has no edge. From vertex 1 the
// distances are 0, 4 and 4 + 5 = 9, and "~" stands for a vertex that can't be reached.
void Form1Test::searchesOnTypedGraph()
{
    Fixture f;
    f.typeCount("4");
    f.typeWeight(2, 1, "4");
    f.typeWeight(3, 2, "5");
    // The last weight was typed in row 2, which made 2 the start vertex; this click makes it 1.
    f.clickCell(f.form->StringGrid1, 1, 1);
    f.click(f.form->Deikstra);
    QCOMPARE(block(f.t.StringGrid2, 2, 4), QString("0 0/4 1/9 2/~ 0"));
    QCOMPARE(block(f.t.StringGrid1, 4, 4), QString(" 4  /4  5 / 5  /   "));

    f.click(f.form->Floid);
    QCOMPARE(block(f.t.StringGrid2, 4, 4), QString("0 4 9 ~/4 0 5 ~/9 5 0 ~/~ ~ ~ 0"));
    f.click(f.form->Floid);  // again: the same table
    QCOMPARE(block(f.t.StringGrid2, 4, 4), QString("0 4 9 ~/4 0 5 ~/9 5 0 ~/~ ~ ~ 0"));

    f.clickCell(f.form->StringGrid2, 2, 3);  // start vertex 3
    f.click(f.form->Deikstra);
    // The whole 4 x 4 block is compared to show that Deikstra empties the table before it writes:
    // columns 3 and 4 hold nothing of the table Floid left there.
    QCOMPARE(block(f.t.StringGrid2, 4, 4), QString("9 2  /5 3  /0 0  /~ 0  "));
}

void Form1Test::buttonClickLeavesCountFirst()
{
    Fixture f;
    f.typeCount("1");
    f.expectSize(6);
    f.click(f.form->Floid);  // the focus leaves first: count 2, then the search
    QCOMPARE(f.form->SpinEdit1->text(), QString("2"));
    f.expectSize(3);
    QCOMPARE(block(f.t.StringGrid2, 2, 2), QString("0 ~/~ 0"));
}

// The two searches fail at different points. Floid reads the count before it touches the result
// table, so the old results stay; Deikstra empties the table first, so it is blank when the error
// comes.
void Form1Test::emptyCountShowsErrorBox()
{
    Fixture f;
    f.click(f.form->Floid);
    const QString results = block(f.t.StringGrid2, 5, 5);
    f.typeCount("");

    ErrorBoxes boxes;
    boxes.during([&] { f.click(f.form->Floid); });
    QCOMPARE(boxes.texts, QStringList{"'' is not a valid integer value."});
    // The box carries the application's name, which Qt takes from the executable, so renaming the
    // test program changes this text.
    QCOMPARE(boxes.titles, QStringList{"form1_test"});
    QCOMPARE(block(f.t.StringGrid2, 5, 5), results);  // nothing changed

    boxes.during([&] { f.click(f.form->Deikstra); });
    // `boxes` keeps collecting from one `during` to the next, so the second message is at index 1.
    QCOMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts[1], QString("'' is not a valid integer value."));
    QCOMPARE(block(f.t.StringGrid2, 5, 5), QString("    /    /    /    /    "));  // emptied first
    f.expectHeaders(5);

    // The program goes on.
    QVERIFY(f.form->isVisible());
    f.reactivate();
    f.typeCount("3");
    f.click(f.form->Floid);
    QCOMPARE(block(f.t.StringGrid2, 3, 3), QString("0 ~ ~/~ 0 ~/~ ~ 0"));
}

// Cancel pressed on the progress dialog as soon as it shows.
struct CancelOnShow {
    bool seen = false;
    QTimer watch;
    // The click that starts a search does not return while the dialog is open, so Cancel must come
    // from a timer, which the dialog's own event loop keeps running. `seen` is set before the
    // click so that a later tick can't press Cancel twice.
    CancelOnShow()
    {
        watch.setInterval(2);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != velorn::kProgressName || seen) return;
            seen = true;
            QVERIFY(modal->findChild<QProgressBar*>());
            QTest::mouseClick(modal->findChild<QPushButton*>("cancel"), Qt::LeftButton);
        });
        watch.start();
    }
};

void Form1Test::longSearchShowsProgressAndCancelLeavesTables()
{
    Fixture f;
    // With no delay the dialog comes up as soon as it can, and the former delay is back when this
    // object goes out of scope.
    const velorn::ScopedProgressDelay quick(std::chrono::milliseconds(0));
    // Large enough that the closure is still running when Cancel comes a
    // few milliseconds in (the single-source search is too quick to catch;
    // its cancel is covered by the core tests).
    f.typeCount("5000");
    f.click(f.form->RandomSet);
    // A marker in the result table: a cancelled search that had begun to write would overwrite it
    // and change the fingerprint.
    f.t.StringGrid2.setText(7, 7, "kept");
    // One number stands for the tables' contents, as comparing 5000 x 5000 cells as text would be
    // far too slow.
    const uint64_t before = fingerprint(f.t, 5000);

    CancelOnShow cancel;
    ErrorBoxes boxes;
    boxes.during([&] { f.click(f.form->Floid); });
    QVERIFY(cancel.seen);
    // Cancelling is not an error, so no box may appear.
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(fingerprint(f.t, 5000), before);
}

void Form1Test::progressShowsShareDoneAndTimeLeft()
{
    Fixture f;
    const velorn::ScopedProgressDelay quick(std::chrono::milliseconds(0));
    // The most vertices: the estimate needs 0.3 s of progress, and with
    // AVX-512 the closure of a random graph takes about 1 s at 9999 but
    // only 0.35 s at 7000 (there it ended before the estimate, now and then).
    f.typeCount("9999");
    f.click(f.form->RandomSet);
    const uint64_t before = fingerprint(f.t, 9999);
    // Watches until the dialog tells a share and a time left, then cancels.
    int shownShare = -1;
    QString shownText;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Once a text has been caught, later ticks do nothing, so Cancel is pressed only for the
        // first estimate.
        if (!modal || modal->objectName() != velorn::kProgressName || !shownText.isEmpty()) return;
        const auto* bar = modal->findChild<QProgressBar*>();
        // A maximum of 0 is Qt's busy bar, which tells no share, so such a moment is passed over
        // even if a time is shown.
        for (const QLabel* label : modal->findChildren<QLabel*>())
            if (label->text().endsWith(QStringLiteral(" s left")) && bar->maximum() > 0) {
                shownShare = bar->value();
                shownText = label->text();
                QTest::mouseClick(modal->findChild<QPushButton*>("cancel"), Qt::LeftButton);
            }
    });
    watch.start();
    f.click(f.form->Floid);
    watch.stop();
    // Had the search ended before an estimate appeared, nothing would have been cancelled; this
    // says so before the other checks fail with less telling messages.
    QVERIFY2(!shownText.isEmpty(), "no estimate of the time left before the search ended");
    QVERIFY(shownShare > 0 && shownShare < 1000);
    // Matches a text such as "1.2 s, about 3 s left": the time spent with one decimal, the time
    // left in whole seconds.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d s, about \\d+ s left$")).match(shownText).hasMatch(),
             qPrintable(shownText));
    QCOMPARE(fingerprint(f.t, 9999), before);
}

// Follows a search that is not cancelled through to its results, for both buttons, with the delay
// at zero. The graph is small, so the expected tables can be checked by hand: 9 is 4 + 5 by way of
// vertex 2.
void Form1Test::searchFinishingUnderTheDialogWritesResults()
{
    Fixture f;
    const velorn::ScopedProgressDelay quick(std::chrono::milliseconds(0));
    f.typeCount("4");
    f.typeWeight(2, 1, "4");
    f.typeWeight(3, 2, "5");
    f.click(f.form->Floid);
    QCOMPARE(block(f.t.StringGrid2, 4, 4), QString("0 4 9 ~/4 0 5 ~/9 5 0 ~/~ ~ ~ 0"));
    f.reactivate();
    f.clickCell(f.form->StringGrid1, 1, 1);
    f.click(f.form->Deikstra);
    QCOMPARE(block(f.t.StringGrid2, 2, 4), QString("0 0/4 1/9 2/~ 0"));
}

// Holds the GUI thread as the progress dialog gets its first child, until
// the search it was built for has ended: whatever the machine or the build,
// the search ends while the dialog is being built. Tells whether the search
// was still running when the stall began, and whether it ended during it.
class StallProgressBuild : public QObject {
public:
    bool stalled = false;
    bool runningAtStall = false;
    bool endedInStall = false;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // As a filter on the application it sees events of all widgets, so it picks the dialog by
        // name. The name must already be set when the first child is added, or the stall never
        // happens.
        if (!stalled && e->type() == QEvent::ChildAdded && watched->objectName() == velorn::kProgressName) {
            stalled = true;
            // The count of ended searches still being the old one means that this search is
            // running. If it has ended already, the loop below falls through at once and both
            // flags stay false.
            runningAtStall = velorn::progressJobsEnded() == endedBefore_;
            const QDeadlineTimer deadline(std::chrono::seconds(60));
            while (velorn::progressJobsEnded() == endedBefore_ && !deadline.hasExpired()) QThread::msleep(1);
            endedInStall = runningAtStall && velorn::progressJobsEnded() != endedBefore_;
        }
        // The event is only watched, so it goes on to the dialog.
        return false;
    }

private:
    // Read when the filter is created, so it must be created after any earlier search has ended
    // and before the click that starts the one under test.
    const int64_t endedBefore_ = velorn::progressJobsEnded();
};

void Form1Test::searchFinishingWhileTheDialogIsBuiltClosesIt()
{
    // Regression: a search that ended after the dialog was decided on but
    // before it was shown left it open for good, Cancel included.
    Fixture f;
    const velorn::ScopedProgressDelay quick(std::chrono::milliseconds(0));
    // Large enough that the search is still running when the dialog is
    // decided on: a 4-vertex one could end before that, and no dialog would
    // be built.
    f.typeCount("500");
    f.click(f.form->RandomSet);
    StallProgressBuild stall;
    qApp->installEventFilter(&stall);
    bool hung = false;
    // If the dialog stays open, the click below would never return. This timer hides it after 3 s
    // and records that in `hung`, so the test fails instead of hanging.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->objectName() == velorn::kProgressName) {
            hung = true;
            modal->hide();  // ends its modal loop
        }
    });
    rescue.start(3000);
    f.click(f.form->Floid);
    rescue.stop();
    qApp->removeEventFilter(&stall);
    // These three come before `hung`, because a dialog that was never built, or a search that
    // ended too early or too late, would also leave `hung` false and pass for a success.
    QVERIFY(stall.stalled);
    QVERIFY2(stall.runningAtStall, "the search ended before the dialog was built: nothing was tested");
    QVERIFY2(stall.endedInStall, "the search did not end while the dialog was built");
    QVERIFY2(!hung, "the progress dialog stayed open after its search had ended");
    QCOMPARE(at(f.t.StringGrid2, 1, 1), QString("0"));
    // The last diagonal cell exists only at count 500, so the 0 here shows that the table was
    // written to its end.
    QCOMPARE(at(f.t.StringGrid2, 500, 500), QString("0"));
}

void Form1Test::helpOpensByMouseSpaceAndEnter_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("Space") << "Space";
    QTest::newRow("Enter") << "Enter";
}

// The window is modal, so the click or key that opens it returns only when it has closed. What
// happens meanwhile is recorded in flags by a zero timer that runs inside the window's event loop,
// and the flags are checked at the end.
void Form1Test::helpOpensByMouseSpaceAndEnter()
{
    QFETCH(QString, how);
    Fixture f;
    QPushButton* help = f.form->Help;
    help->setFocus(Qt::TabFocusReason);

    TForm2& window = f.help;
    bool openAfterRelease = false;
    bool memoHadFocus = false;
    bool mainDisabled = false;
    QTimer::singleShot(0, &window, [&] {
        (void)QTest::qWaitFor([&] { return window.Memo1->hasFocus(); }, 2000);
        memoHadFocus = window.Memo1->hasFocus();
        mainDisabled = !f.form->isEnabled() || QApplication::activeModalWidget() == &window;
        // The release of the key that clicked the button reaches the memo.
        if (how == "Enter") QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
        // Lets a close caused by the key release take effect before the window is checked for
        // being open.
        QCoreApplication::processEvents();
        openAfterRelease = window.isVisible();
        QTest::keyClick(window.Memo1, Qt::Key_Escape);
    });
    // With the window as its context, the call is dropped by Qt once the window is destroyed, so
    // it can't outlive what it refers to.
    QTimer::singleShot(5000, &window, [&] { window.hide(); });  // no hang on failure

    if (how == "mouse") {
        QTest::mouseClick(help, Qt::LeftButton);
    } else if (how == "Space") {
        QTest::keyPress(help, Qt::Key_Space);
        QVERIFY(!openAfterRelease && !window.isVisible());  // clicks on release
        QTest::keyRelease(help, Qt::Key_Space);
    } else {
        QTest::keyPress(help, Qt::Key_Return);  // clicks as the key goes down
    }
    QVERIFY(memoHadFocus);
    QVERIFY(mainDisabled);
    QVERIFY(openAfterRelease);
    QVERIFY(!window.isVisible());
    f.reactivate();
    // After closing, the focus must be back on the button, so that a keyboard user can go on from
    // there.
    QCOMPARE(QApplication::focusWidget(), help);
}

void Form1Test::helpInEnglishFromEitherTableByKeyboard_data()
{
    QTest::addColumn<bool>("input");
    QTest::newRow("weights") << true;
    QTest::newRow("results") << false;
}

void Form1Test::helpInEnglishFromEitherTableByKeyboard()
{
    QFETCH(bool, input);
    Fixture f;
    f.clickCell(input ? f.form->StringGrid1 : f.form->StringGrid2, 2, 2);
    QString chosen;
    // The menu's last entry: Up from the top wraps to it.
    const WhenShown choose(WhenShown::Popup, [&](QWidget* menu) {
        QTest::keyClick(menu, Qt::Key_Up);
        // The entry is read before Return, as the menu closes then and has no active entry any
        // more.
        chosen = static_cast<QMenu*>(menu)->activeAction()->text();
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Starts as the page not expected first, so the check for English can pass only if the handler
    // has run. The second check works the same way: `shown` is English by then and must be set
    // back to Russian.
    TForm2::Page shown = TForm2::Page::Russian;
    const auto readAndClose = [&](QWidget* help) {
        QCOMPARE(help, &f.help);
        (void)QTest::qWaitFor([&] { return f.help.isActiveWindow(); }, 2000);
        shown = f.help.page();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    };
    QTimer::singleShot(5000, &f.help, [&] { f.help.hide(); });  // no hang on failure
    {
        const WhenShown help(WhenShown::Modal, readAndClose);
        f.key(Qt::Key_Menu);
        QTRY_VERIFY(!f.help.isVisible());
    }
    QCOMPARE(chosen, QString::fromUtf8("Help in English\u2026"));
    QCOMPARE(shown, TForm2::Page::English);

    // The "Help" button still opens the Russian page.
    f.reactivate();
    const WhenShown help(WhenShown::Modal, readAndClose);
    f.click(f.form->Help);
    QCOMPARE(shown, TForm2::Page::Russian);
}

void Form1Test::destroyedWhileEditingWithItsWindowsShown_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("input editor") << "input editor";
    QTest::newRow("result cell") << "result cell";
}

void Form1Test::destroyedWhileEditingWithItsWindowsShown()
{
    // The document outlives the controls and windows that watch it, the
    // result paths and the graph and steps windows go before the grids
    // they watch, and the open editor closes on no cell on the way.
    QFETCH(QString, focus);
    // Held by pointer so that the test can destroy everything at a chosen moment, with the editor
    // open and the extra windows still shown.
    auto f = std::make_unique<Fixture>();
    f->click(f->form->RandomSet);
    f->click(f->form->Floid);
    f->form->showGraph();
    f->form->showSteps();
    f->reactivate();
    if (focus == "input editor") {
        f->typeWeight(2, 1, "7");
        QVERIFY(f->form->StringGrid1->editorOpen());
    } else {
        f->clickCell(f->form->StringGrid2, 2, 1);
        // Makes sure that a path is really chosen, so the result paths have something to let go of
        // during the destruction.
        QCOMPARE(f->form->resultPaths->chosenCell(), QPoint(2, 1));
    }
    bool finished = false;
    // Connected only after the editor has been opened, so it hears just what the destruction
    // sends. The flag is a local of the test and stays valid after the fixture is gone.
    QObject::connect(f->form->StringGrid1, &StringGrid::editingFinished, [&] { finished = true; });
    f.reset();
    QVERIFY(!finished);
}

// Supplies `main` with the application object and runs the slots. The moc output is included below
// because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
