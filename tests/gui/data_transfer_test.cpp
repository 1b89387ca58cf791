// Data in and out of the main window with real keys, mouse and boxes:
// copy and paste of blocks, select all, the information and error boxes,
// weight files opened, saved, dropped and given at start, the close prompt
// and the context menu of both tables.
#include <QtTest>

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

#include "exports/table_text.h"
#include "shell/Unit1.h"
#include "shell/Unit2.h"
#include "shell/context_menu.h"
#include "shell/data_transfer.h"
#include "text/text_sink.h"
#include "widgets/search_progress.h"
#include "widgets/spin_edit.h"
#include "widgets/string_grid.h"

#include "window_fixture.h"

namespace {

// Every OnSelectCell and OnSetEditText the window's grids raise.
class GridEvents {
public:
    // Running totals over both tables. Tests reset them to 0 or note their values after the set-up
    // clicks, because those clicks raise events as well.
    int selects = 0, edits = 0;
    // Each handler is wrapped: the old one is copied into the new lambda and called after the
    // count, so the window still reacts as usual. The lambdas keep the address of this object, so
    // it must stay in place while the grids raise events.
    explicit GridEvents(TForm1& form)
    {
        for (StringGrid* grid : {form.StringGrid1, form.StringGrid2}) {
            auto select = grid->OnSelectCell;
            grid->OnSelectCell = [this, select](StringGrid* g, int c, int r, bool& can) {
                ++selects;
                select(g, c, r, can);
            };
            auto edit = grid->OnSetEditText;
            grid->OnSetEditText = [this, edit](StringGrid* g, int c, int r, const std::string& v) {
                ++edits;
                edit(g, c, r, v);
            };
        }
    }
};

// Reads the clipboard as plain text, tabs and line ends included, so that tests can compare a
// copied block exactly.
QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// Fills weights straight into the input table's cells, with no keys and no check of the text.
// Coordinates are column first, then row. Each weight is written to both mirrored cells, since the
// table is symmetric: {2, 1, "7"} sets row 1, column 2 and row 2, column 1.
void setWeights(velorn::MatrixTables& t, std::initializer_list<std::tuple<int, int, const char*>> weights)
{
    for (auto [c, r, w] : weights) {
        t.StringGrid1.setText(c, r, w);
        t.StringGrid1.setText(r, c, w);
    }
}

// Cancel pressed on the progress dialog as soon as it shows.
struct CancelOnShow {
    // Set just before Cancel is clicked. Tests check it afterwards, because a job that ended
    // before its dialog was found would prove nothing about cancelling.
    bool seen = false;
    QTimer watch;
    CancelOnShow()
    {
        // The job under test blocks the test function, so Cancel has to come from a timer that
        // fires in the event loop running meanwhile. Every 2 ms it looks for a modal widget with
        // the progress dialog's name.
        watch.setInterval(2);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != velorn::kProgressName || seen) return;
            // Set before the click, because the click may run further events, and a second tick
            // must not press the button again.
            seen = true;
            QTest::mouseClick(modal->findChild<QPushButton*>("cancel"), Qt::LeftButton);
        });
        watch.start();
    }
};

// An unreadable file gives a marker text, not empty bytes, so a missing file cannot pass for an
// empty one in a comparison.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "(unreadable)";
    return f.readAll();
}

// Replaces the whole file. It is opened without text translation, so the bytes on disk are exactly
// those given, and the destructor closes it before the caller goes on. A failed QVERIFY marks the
// test as failed but returns only from this helper.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// Each test builds its own window and answers the window's boxes through a Boxes object. Files
// pass through hooks that stand in for the open and save dialogs, so the shortcuts run the real
// command while the test picks the path.
class DataTransferTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void copyRangeOrCurrentCell();
    void copyResultTableAsShown();
    void selectAllKeepsCurrentCell();
    void pasteBlocks_data();
    void pasteBlocks();
    void pasteGrowsTheCountAsIfTyped();
    void pasteTooLargeShowsErrorAndChangesNothing();
    void pasteReportsDisagreementsAndFailures();
    void resultTableTakesNoPaste();
    void keysStayTheEditorsWhileItIsOpen();

    void openGoodAndBadFiles();
    void openOverWeightsAsksFirst();
    void openAsksWhereLabelsAreInDoubtAndSaysWhatItDid();
    void namesFromAFileAreKeptAndSavedBack();
    void pastedBlockWithVertexNumbersGoesWhereItsLabelsSay();
    void saveWeightsBothFormsAndResults();
    void saveFailureKeepsTheOldFile();
    void resultsOverTheOpenedFileAskFirst();
    void closePromptSaveDiscardCancel();
    void dropOneFileOpensIt();

    void cancelledLongWorkLeavesNoTrace();

    void contextMenuEntriesAndKeys_data();
    void contextMenuEntriesAndKeys();
    void contextMenuRaisesNoGridEvents();

private:
    // One folder serves all tests of the class and is removed with it. File names therefore differ
    // between tests, and some tests list the folder by pattern to find leftovers: a new file named
    // like "keep*" or "cancelled*" would break them.
    QTemporaryDir dir_;
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
};

void DataTransferTest::initTestCase()
{
    QVERIFY(dir_.isValid());
}

void DataTransferTest::cleanup()
{
}

void DataTransferTest::copyRangeOrCurrentCell()
{
    // Here and below declared before the fixture, so it is destroyed after the window and is still
    // there for a box raised while the window goes.
    Boxes boxes;
    Fixture f;
    setWeights(f.t, {{2, 1, "7"}, {3, 2, "05"}});
    f.clickCell(f.form->StringGrid1, 2, 1);
    f.key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboardText(), QString("7\n"));
    // Shift+arrows extend the range from the current cell.
    f.key(Qt::Key_Down, Qt::ShiftModifier);
    f.key(Qt::Key_Right, Qt::ShiftModifier);
    // The range is now columns 2 to 3 of rows 1 to 2. Row 1 gives "7" and an empty cell, row 2 an
    // empty cell and "05", hence "7\t\n\t05\n". Ctrl+Insert must do the same as Ctrl+C, and "05"
    // keeps its leading zero.
    f.key(Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(clipboardText(), QString("7\t\n\t05\n"));
    QCOMPARE(f.t.StringGrid1.text(2, 1), "7");  // copy changes nothing
}

void DataTransferTest::copyResultTableAsShown()
{
    Boxes boxes;
    Fixture f;
    // A path 1-2-3 with weights 4 and 5, so the distance from 1 to 3 is 9. Vertices 4 and 5 have
    // no edges: they show "~" towards all others and 0 on the diagonal.
    setWeights(f.t, {{1, 2, "4"}, {2, 3, "5"}});
    f.click(f.form->Floid);
    // The click gives the result table the focus. The shortcuts that follow act on the focused
    // table.
    f.clickCell(f.form->StringGrid2, 1, 1);
    f.key(Qt::Key_A, Qt::ControlModifier);
    f.key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboardText(), QString("0\t4\t9\t~\t~\n4\t0\t5\t~\t~\n9\t5\t0\t~\t~\n~\t~\t~\t0\t~\n~\t~\t~\t~\t0\n"));
}

void DataTransferTest::selectAllKeepsCurrentCell()
{
    Boxes boxes;
    Fixture f;
    GridEvents events(*f.form);
    f.clickCell(f.form->StringGrid1, 3, 4);
    // The click above raised a select event of its own, so counting starts after it.
    events.selects = 0;
    f.key(Qt::Key_A, Qt::ControlModifier);
    // The rectangle holds column, row, width and height. It starts at 1, 1 because row 0 and
    // column 0 are headings, which are not part of the selection.
    QCOMPARE(f.form->StringGrid1->selection(), QRect(1, 1, 5, 5));
    QCOMPARE(f.form->StringGrid1->Col(), 3);
    QCOMPARE(f.form->StringGrid1->Row(), 4);
    QCOMPARE(events.selects, 0);
    QVERIFY(!f.form->StringGrid1->editorOpen());
    f.key(Qt::Key_Right);  // a move ends it
    QCOMPARE(f.form->StringGrid1->selection(), QRect(4, 4, 1, 1));
}

// The expected block writes a row's cells with one space between them and a slash between rows. An
// empty cell leaves only its spaces, so "  3  2" is a row with 3 in column 3 and 2 in column 5.
void DataTransferTest::pasteBlocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("block");  // rows 1..5 of the input table afterwards
    QTest::addColumn<bool>("shiftInsert");
    // The table holds 1-5 (2) and 4-5 (3) before each paste.
    QTest::newRow("tabs, spreadsheet form") << "\t3\n3\t\n" << 1 << 2 << "  3  2/    /3    /    3/2   3 " << false;
    // Pasted at column 2, row 1: 1 and 2 go to columns 2 and 3 of row 1, and 9 to column 3 of row
    // 2. Every weight also appears mirrored, so 9 shows in row 3, column 2 too.
    QTest::newRow("commas, crlf") << "1,2\r\n,9\r\n" << 2 << 1 << " 1 2  2/1  9  /2 9   /    3/2   3 " << true;
    // The 7 lands on the pair 1-5 and replaces its 2 in both halves, while the pair 4-5 outside
    // the block keeps its 3.
    QTest::newRow("semicolons, cr") << "8;7\r" << 4 << 1 << "   8 7/    /    /8    3/7   3 " << false;
    // Leading blanks make no empty field and a run of blanks is one separator, so 6 and 05 go to
    // columns 3 and 4. The second row is shorter, and its 4 goes to column 3 of row 2.
    QTest::newRow("blank runs, ragged") << "  6   05\n4\n" << 3 << 1
                                         << "  6 05 2/  4  /6 4   /05    3/2   3 " << false;
    // Row 5 is overwritten with words that mean no edge. They clear the pairs 1-5 and 4-5 in both
    // halves and are not reported as bad fields.
    QTest::newRow("no-edge words") << "~\t0\t-\tinf\t\xE2\x88\x9E" << 1 << 5 << "    /    /    /    /    "
                                   << false;
    QTest::newRow("keeps hex as written") << "$A" << 5 << 4 << "    2/    /    /    $A/2   $A " << false;
}

void DataTransferTest::pasteBlocks()
{
    QFETCH(QString, text);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, block);
    QFETCH(bool, shiftInsert);
    Boxes boxes;
    Fixture f;
    setWeights(f.t, {{1, 5, "2"}, {4, 5, "3"}});
    GridEvents events(*f.form);
    if (col != 1 || row != 1) f.clickCell(f.form->StringGrid1, col, row);  // a click on the current cell edits it
    // Drops the events of the click, so that the sum checked below belongs to the paste alone.
    events.selects = events.edits = 0;
    QGuiApplication::clipboard()->setText(text);
    if (shiftInsert) f.key(Qt::Key_Insert, Qt::ShiftModifier);
    else f.key(Qt::Key_V, Qt::ControlModifier);
    // The fetched column named block hides the helper of the same name, so the helper needs the
    // leading "::".
    QCOMPARE(::block(f.t.StringGrid1, 5, 5), block);
    QCOMPARE(f.form->SpinEdit1->text(), QString("5"));
    QCOMPARE(f.form->StringGrid1->Col(), col);  // the current cell stays
    // The paste writes its cells without the grid's select and edit events. A sum of 0 proves that
    // both counts are 0, as neither can go below it.
    QCOMPARE(events.selects + events.edits, 0);
    QCOMPARE(boxes.infos, QStringList());
    QCOMPARE(boxes.errors, QStringList());
}

void DataTransferTest::pasteGrowsTheCountAsIfTyped()
{
    Boxes boxes;
    Fixture f;
    f.clickCell(f.form->StringGrid1, 4, 3);
    // The last row has one field only. The fields it lacks are not taken as empty ones: the 6 in
    // row 5, column 6 is mirrored to row 6, column 5 and stays. 5 and 7 each occur in both halves
    // and agree, so nothing is reported.
    QGuiApplication::clipboard()->setText("1\t2\t3\n\t5\t7\n5\t\t6\n7\n");
    f.key(Qt::Key_V, Qt::ControlModifier);
    // Columns 4..6 and rows 3..6: six vertices.
    QCOMPARE(f.form->SpinEdit1->text(), QString("6"));
    // Six vertices plus the heading row and column make tables of size 7.
    f.expectTables(7);
    QCOMPARE(::block(f.t.StringGrid1, 6, 6), QString("     /     /   1 2 3/  1  5 7/  2 5  6/  3 7 6 "));
    QCOMPARE(boxes.infos, QStringList());
}

void DataTransferTest::pasteTooLargeShowsErrorAndChangesNothing()
{
    Boxes boxes;
    Fixture f;
    setWeights(f.t, {{2, 1, "7"}});
    const uint64_t before = fingerprint(f.t, 6);
    f.clickCell(f.form->StringGrid1, 2, 3);
    QString text;
    // Starting at row 3, 9998 rows end at row 3 + 9998 - 1 = 10000, one more than the limit of
    // 9999. One row less would fit.
    for (int k = 0; k < 9998; ++k) text += "1\n";
    QGuiApplication::clipboard()->setText(text);
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(boxes.errors, QStringList{"The pasted block of 9998 rows and 1 column needs 10000 vertices from row 3, "
                                       "column 2; at most 9999 are possible. Nothing was pasted."});
    // The size is checked before any cell is written, so even the rows that would have fitted are
    // not pasted.
    QCOMPARE(fingerprint(f.t, 6), before);
    QCOMPARE(f.form->SpinEdit1->text(), QString("5"));
}

void DataTransferTest::pasteReportsDisagreementsAndFailures()
{
    Boxes boxes;
    Fixture f;
    // The input table has the focus, no editor open.
    QGuiApplication::clipboard()->setText(",5,x,4\n6,,,\n4,abc,,\n12000\n");
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(boxes.infos.size(), 1);
    QCOMPARE(boxes.infos.front(),
             QString("3 pairs of the pasted block gave two different weights; the later one was kept (first at row 2, "
                     "column 1).\n\n3 fields held no weight from 1 to 9999 and left each cell empty (first at row 1, "
                     "column 3: \"x\").\n\nIf the block means something else, correct it and paste it again."));
    // The later field wins even when it is bad: 12000 came after the 4 for pair 1-4, so that pair
    // ends empty in both halves.
    QCOMPARE(::block(f.t.StringGrid1, 4, 4), QString(" 6 4 /6   /4   /   "));
    QCOMPARE(boxes.errors, QStringList());
}

void DataTransferTest::resultTableTakesNoPaste()
{
    Boxes boxes;
    Fixture f;
    f.clickCell(f.form->StringGrid2, 1, 1);
    QGuiApplication::clipboard()->setText("1\t2\n3\t4\n");
    f.key(Qt::Key_V, Qt::ControlModifier);
    f.key(Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(::block(f.t.StringGrid2, 5, 5), QString("    /    /    /    /    "));
    // The input table is checked too, so a paste aimed at the result table is not passed on to it.
    QCOMPARE(::block(f.t.StringGrid1, 5, 5), QString("    /    /    /    /    "));
}

void DataTransferTest::keysStayTheEditorsWhileItIsOpen()
{
    Boxes boxes;
    Fixture f;
    // The typed weight is left uncommitted with the cell editor open, which is the state this test
    // is about.
    f.typeWeight(2, 1, "12");
    QVERIFY(f.form->StringGrid1->editorOpen());
    QGuiApplication::clipboard()->setText("3\t4\n5\n");
    f.key(Qt::Key_A, Qt::ControlModifier);
    f.key(Qt::Key_V, Qt::ControlModifier);
    // The editor pasted the text into its one cell; the weight rule emptied it.
    QVERIFY(f.form->StringGrid1->editorOpen());
    QCOMPARE(::block(f.t.StringGrid1, 3, 2), QString("  /  "));
    f.type("34");
    f.key(Qt::Key_A, Qt::ControlModifier);
    f.key(Qt::Key_C, Qt::ControlModifier);
    // The text has no line end. A copy made by the grid would have given "34\n", so this shows
    // that the editor handled the keys. The selection below likewise stays one cell, not the whole
    // table.
    QCOMPARE(clipboardText(), QString("34"));
    QCOMPARE(f.form->StringGrid1->selection(), QRect(2, 1, 1, 1));
}

void DataTransferTest::openGoodAndBadFiles()
{
    Boxes boxes;
    Fixture f;
    // A stale result is planted so that the check after opening can show that the result table was
    // emptied.
    f.t.StringGrid2.setText(1, 1, "0");
    const QString good = path("good.csv"), bad = path("bad.csv");
    writeFile(good, "# a path\n,4,,\n4,,5,\n,5,,\n,,,\n");
    writeFile(bad, "u,v,w\n1,2,5\n2,3,12000\n");
    // The hook returns the path at once, so no dialog opens. It refers to local variables of the
    // test and must not be called after they are gone.
    f.form->transfer().dialogs().open = [&](QWidget*, const QString&) { return velorn::FileChoice{good}; };
    // The input table has the focus, no editor open.
    f.key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f.form->SpinEdit1->text(), QString("4"));
    f.expectTables(5);
    QCOMPARE(::block(f.t.StringGrid1, 4, 4), QString(" 4  /4  5 / 5  /   "));
    QCOMPARE(::block(f.t.StringGrid2, 4, 4), QString("   /   /   /   "));
    QCOMPARE(boxes.questions, QStringList());

    const uint64_t before = fingerprint(f.t, 5);
    // The table holds weights from here on, so opening may ask before replacing them. Yes lets
    // both attempts go on to the file itself.
    boxes.answers = {QMessageBox::Yes, QMessageBox::Yes};
    f.form->transfer().dialogs().open = [&](QWidget*, const QString&) { return velorn::FileChoice{bad}; };
    f.key(Qt::Key_O, Qt::ControlModifier);
    // The boxes took the keyboard away. The window is made active again and the input table
    // focused, otherwise the next shortcut would not reach it. Later tests do the same between two
    // shortcuts.
    f.reactivate();
    f.form->StringGrid1->setFocus();
    f.form->transfer().dialogs().open = [&](QWidget*, const QString&) { return velorn::FileChoice{path("missing.csv")}; };
    f.key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(boxes.errors,
             (QStringList{bad + ": line 3, field 3: \"12000\" is not a weight from 1 to 9999 (read as an edge list).",
                          path("missing.csv") + ": cannot be read: No such file or directory."}));
    // Both failed attempts must leave the cells as they were, although the user had agreed to
    // replace them.
    QCOMPARE(fingerprint(f.t, 5), before);
    QCOMPARE(f.form->SpinEdit1->text(), QString("4"));
}

void DataTransferTest::openOverWeightsAsksFirst()
{
    Boxes boxes;
    Fixture f;
    setWeights(f.t, {{2, 1, "7"}});
    const QString file = path("two.csv");
    writeFile(file, "u v w\n1 2 3\n");
    f.form->transfer().dialogs().open = [&](QWidget*, const QString&) { return velorn::FileChoice{file}; };
    boxes.answers = {QMessageBox::No};
    // The input table has the focus, no editor open.
    f.key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(boxes.questions, QStringList{"The table holds weights. Replace them by those of " + file + "?"});
    QCOMPARE(f.t.StringGrid1.text(2, 1), "7");
    f.reactivate();
    f.form->StringGrid1->setFocus();
    boxes.answers = {QMessageBox::Yes};
    f.key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f.t.StringGrid1.text(2, 1), "3");
    QCOMPARE(f.form->SpinEdit1->text(), QString("2"));
}

void DataTransferTest::openAsksWhereLabelsAreInDoubtAndSaysWhatItDid()
{
    Boxes boxes;
    Fixture f;
    // NetworkX's adjacency in the order edges were read: 2, 1, 3 could be
    // labels or the weights of a fourth vertex.
    const QString file = path("order.csv");
    writeFile(file, ",2,1,3\n2,0,4,5\n1,4,0,0\n3,5,0,0\n");
    f.form->transfer().dialogs().open = [&](QWidget*, const QString&) { return velorn::FileChoice{file}; };
    boxes.answers = {QMessageBox::Cancel};
    f.key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(boxes.questions.size(), 1);
    QVERIFY2(boxes.questions[0].startsWith("Read the first row and column as vertex labels 1 \u2026 3?"),
             qPrintable(boxes.questions[0]));
    QCOMPARE(f.form->SpinEdit1->text(), QString("5"));  // cancelled: nothing changed
    f.reactivate();
    f.form->StringGrid1->setFocus();
    // The table is still empty, so the only question is the one about labels, and Yes answers
    // that.
    boxes.answers = {QMessageBox::Yes};
    f.key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f.form->SpinEdit1->text(), QString("3"));
    // With the labels 2, 1, 3, the row labelled 2 gives 4 to vertex 1 and 5 to vertex 3. So pair
    // 1-2 has weight 4 and pair 2-3 has weight 5, and the zeros become empty cells.
    QCOMPARE(::block(f.t.StringGrid1, 3, 3), QString(" 4 /4  5/ 5 "));
    QCOMPARE(boxes.infos.size(), 1);
    QVERIFY2(boxes.infos[0].contains("in another order; each weight went to the pair its labels name.") &&
                 boxes.infos[0].endsWith("If the file means something else, correct it and open it again."),
             qPrintable(boxes.infos[0]));
    // A plain file opens without a box.
    f.reactivate();
    f.form->StringGrid1->setFocus();
    writeFile(file, ",4\n4,\n");
    boxes.answers = {QMessageBox::Yes};
    f.key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f.form->SpinEdit1->text(), QString("2"));
    // Still the one message from the previous opening: a file that needs no interpretation adds
    // none.
    QCOMPARE(boxes.infos.size(), 1);
    QCOMPARE(boxes.errors, QStringList());
}

void DataTransferTest::namesFromAFileAreKeptAndSavedBack()
{
    Boxes boxes;
    Fixture f;
    const QString file = path("names.csv");
    writeFile(file, ",Oslo,Bergen,\"Mo i Rana\"\nOslo,,463,\nBergen,463,,\n\"Mo i Rana\",,,\n");
    QVERIFY(f.form->transfer().openFile(file, false));
    QCOMPARE(f.t.names().label(1), std::string("Oslo"));
    // Labels are counted from 1, like the vertices. The quotes around the third name belong to the
    // file's syntax and are not kept.
    QCOMPARE(f.t.names().label(3), std::string("Mo i Rana"));
    QCOMPARE(boxes.infos.size(), 1);  // the names are a reading worth saying
    f.form->transfer().dialogs().save = [&](QWidget*, const QString&, bool) { return velorn::FileChoice{path("saved.csv")}; };
    f.reactivate();
    f.form->StringGrid1->setFocus();
    f.key(Qt::Key_S, Qt::ControlModifier);
    // With names present, the matrix is saved with a heading row and column. "Mo i Rana" is
    // written without quotes because it holds no comma.
    QCOMPARE(readAll(path("saved.csv")), QByteArray("vertex,Oslo,Bergen,Mo i Rana\nOslo,,463,\nBergen,463,,\nMo i Rana,,,\n"));
}

void DataTransferTest::pastedBlockWithVertexNumbersGoesWhereItsLabelsSay()
{
    Boxes boxes;
    Fixture f;
    // The misread of before: a spreadsheet block with its vertex-number row
    // and column became N + 1 vertices.
    f.clickCell(f.form->StringGrid1, 2, 3);
    // The block has labels 1 to 3, and the click was at column 2, row 3. Read as plain weights,
    // its four rows would reach row 6 and raise the count to 6. Read by its labels, it sets 1-2 to
    // 5 and 2-3 to 7 and ignores where the cursor is.
    QGuiApplication::clipboard()->setText("\t1\t2\t3\n1\t\t5\t\n2\t5\t\t7\n3\t\t7\t\n");
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.form->SpinEdit1->text(), QString("5"));
    QCOMPARE(::block(f.t.StringGrid1, 5, 5), QString(" 5   /5  7  / 7   /    /    "));
    QCOMPARE(boxes.infos.size(), 1);
    QVERIFY2(boxes.infos[0].startsWith("The block's first row and column hold the vertex numbers 1 to 3"),
             qPrintable(boxes.infos[0]));
}

void DataTransferTest::saveWeightsBothFormsAndResults()
{
    Boxes boxes;
    Fixture f;
    setWeights(f.t, {{2, 1, "7"}, {3, 2, "05"}});
    f.click(f.form->Floid);
    velorn::FileChoice choice{path("m.csv"), false};
    // The hook holds choice by reference, so each later assignment to it changes what the next
    // save is told. For weights, false as the second value gives a matrix and true an edge list.
    f.form->transfer().dialogs().save = [&](QWidget*, const QString&, bool) { return choice; };
    // The input table has the focus, no editor open.
    f.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readAll(path("m.csv")), QByteArray(",7,,,\n7,,05,,\n,05,,,\n,,,,\n,,,,\n"));
    choice = {path("e.csv"), true};
    f.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readAll(path("e.csv")), QByteArray("u,v,w\n1,2,7\n2,3,05\n4\n5\n"));  // a line for each vertex without edges
    choice = {path("r.csv"), false};
    f.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // The distance from 1 to 3 is 7 + 5 = 12, so "05" is read as 5 although the weights file keeps
    // its zero. In this form an unreachable pair is an empty field, and in the one below it is the
    // "~" shown in the table.
    QCOMPARE(readAll(path("r.csv")),
             QByteArray("vertex,1,2,3,4,5\n1,0,7,12,,\n2,7,0,5,,\n3,12,5,0,,\n4,,,,0,\n5,,,,,0\n"));
    choice.type = 1;  // as shown
    f.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(readAll(path("r.csv")),
             QByteArray("vertex,1,2,3,4,5\n1,0,7,12,~,~\n2,7,0,5,~,~\n3,12,5,0,~,~\n4,~,~,~,0,~\n5,~,~,~,~,0\n"));
    // Nothing but the target is left in the folder.
    QCOMPARE(QDir(dir_.path()).entryList({"m.*", "e.*", "r.*"}, QDir::Files), (QStringList{"e.csv", "m.csv", "r.csv"}));
}

void DataTransferTest::saveFailureKeepsTheOldFile()
{
    Boxes boxes;
    Fixture f;
    const QString target = path("keep.csv");
    writeFile(target, "old");
    // A cell that weight entry did not check cannot be saved as a weight.
    f.t.StringGrid1.setText(3, 1, "0");
    f.t.StringGrid1.setText(1, 3, "0");
    f.form->transfer().dialogs().save = [&](QWidget*, const QString&, bool) { return velorn::FileChoice{target}; };
    // The input table has the focus, no editor open.
    f.key(Qt::Key_S, Qt::ControlModifier);
    f.reactivate();
    f.form->StringGrid1->setFocus();
    f.form->transfer().dialogs().save = [&](QWidget*, const QString&, bool) {
        return velorn::FileChoice{path("no/such/folder/x.csv")};
    };
    f.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(boxes.errors.size(), 2);
    // Both mirrored cells hold "0", and the message names the one below the diagonal.
    QCOMPARE(boxes.errors[0], QString("Row 3, column 1 holds \"0\", which is not a weight from 1 to 9999."));
    QVERIFY2(boxes.errors[1].startsWith("Could not save " + path("no/such/folder/x.csv") + ": "),
             qPrintable(boxes.errors[1]));
    QCOMPARE(readAll(target), QByteArray("old"));
    // The pattern would also match a temporary file with a name starting like the target's, so
    // this checks that the failed save left none behind.
    QCOMPARE(QDir(dir_.path()).entryList({"keep*"}, QDir::Files), QStringList{"keep.csv"});
}

void DataTransferTest::resultsOverTheOpenedFileAskFirst()
{
    Boxes boxes;
    Fixture f;
    const QString file = path("w.csv"), link = path("link.csv");
    writeFile(file, ",4\n4,\n");
    // A second path to the same file. The question must depend on which file is meant and not on
    // how its path is spelled.
    QVERIFY(QFile::link(file, link));
    f.form->transfer().dialogs().open = [&](QWidget*, const QString&) { return velorn::FileChoice{file}; };
    f.key(Qt::Key_O, Qt::ControlModifier);
    f.reactivate();
    f.form->StringGrid1->setFocus();
    f.click(f.form->Floid);
    // Through a link to it: asked, and No keeps the weights.
    f.form->transfer().dialogs().save = [&](QWidget*, const QString&, bool) { return velorn::FileChoice{link}; };
    boxes.answers = {QMessageBox::No};
    f.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // The question names the path that was chosen, here the link, not the path that was opened.
    QCOMPARE(boxes.questions, QStringList{link + " is the file the weights were opened from. Replace it by the "
                                                 "results? The weights it holds would be lost."});
    QCOMPARE(readAll(file), QByteArray(",4\n4,\n"));
    // Yes writes them; weights saved back ask nothing.
    f.reactivate();
    f.form->StringGrid1->setFocus();
    boxes.answers = {QMessageBox::Yes};
    f.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // Saving through the link has changed the content of the file it points to, so the results are
    // found under the original name.
    QCOMPARE(readAll(file), QByteArray("vertex,1,2\n1,0,4\n2,4,0\n"));
    f.reactivate();
    f.form->StringGrid1->setFocus();
    f.form->transfer().dialogs().save = [&](QWidget*, const QString&, bool) { return velorn::FileChoice{file}; };
    f.key(Qt::Key_S, Qt::ControlModifier);
    // Two questions in all, from No and from Yes above. Writing weights to the file they came from
    // adds no third one.
    QCOMPARE(boxes.questions.size(), 2);
    QCOMPARE(readAll(file), QByteArray(",4\n4,\n"));
}

void DataTransferTest::closePromptSaveDiscardCancel()
{
    Boxes boxes;
    Fixture f;
    // Empty: closes at once.
    QVERIFY(f.form->transfer().mayClose());
    setWeights(f.t, {{2, 1, "7"}});
    boxes.answers = {QMessageBox::Cancel};
    QVERIFY(!f.form->close());
    QVERIFY(f.form->isVisible());
    QCOMPARE(boxes.questions.size(), 1);
    QCOMPARE(boxes.questions[0], QString("The weights have changed since they were last opened or saved. Save them "
                                         "before closing?"));
    // Save, but the dialog is cancelled: the window stays.
    boxes.answers = {QMessageBox::Save};
    // This test has not set its save hook yet, so Save yields no file. A save that did not happen
    // must not count as one, or the weights would be lost with the window.
    QVERIFY(!f.form->close());
    f.form->transfer().dialogs().save = [&](QWidget*, const QString&, bool) { return velorn::FileChoice{path("c.csv")}; };
    boxes.answers = {QMessageBox::Save};
    QVERIFY(f.form->close());
    QCOMPARE(readAll(path("c.csv")), QByteArray(",7,,,\n7,,,,\n,,,,\n,,,,\n,,,,\n"));
    // Saved and unchanged: no question.
    f.form->show();
    QVERIFY(f.form->close());
    // The questions so far are those answered by Cancel, by Save without a file and by Save with
    // one. The last close raised none, since the weights equal those just saved.
    QCOMPARE(boxes.questions.size(), 3);
    f.form->show();
    // One changed cell after the save is enough to bring the question back.
    f.t.StringGrid1.setText(3, 1, "2");
    boxes.answers = {QMessageBox::Discard};
    QVERIFY(f.form->close());
    QCOMPARE(boxes.questions.size(), 4);
}

void DataTransferTest::dropOneFileOpensIt()
{
    Boxes boxes;
    Fixture f;
    const QString file = path("drop.txt");
    writeFile(file, "0\t9\n9\t0\n");
    QMimeData two;
    // The same good file twice, so a refusal can only come from the number of files. The events
    // keep pointers to the mime data, which therefore has to live as long as they are in use.
    two.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(file)});
    QDragEnterEvent refuse(QPoint(10, 100), Qt::CopyAction, &two, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.form.get(), &refuse);
    QVERIFY(!refuse.isAccepted());
    QMimeData one;
    one.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(10, 100), Qt::CopyAction, &one, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.form.get(), &enter);
    QVERIFY(enter.isAccepted());
    // The drop is sent after an accepted enter event, the order in which Qt delivers them in a
    // real drag.
    QDropEvent drop(QPointF(10, 100), Qt::CopyAction, &one, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.form.get(), &drop);
    QCOMPARE(f.form->SpinEdit1->text(), QString("2"));
    QCOMPARE(f.t.StringGrid1.text(2, 1), "9");
}

void DataTransferTest::cancelledLongWorkLeavesNoTrace()
{
    Boxes boxes;
    Fixture f;
    // With a delay of 0 the progress dialog does not wait before it appears, so the timer finds it
    // while the job is still young.
    const velorn::ScopedProgressDelay quick(std::chrono::milliseconds(0));
    // Large enough that each job still runs when Cancel comes a few
    // milliseconds in.
    const int n = 4000;
    f.typeCount(QString::number(n));
    f.click(f.form->RandomSet);
    f.reactivate();
    f.form->StringGrid1->setFocus();
    QVERIFY(!f.form->StringGrid1->editorOpen());
    const QString file = path("big.csv");
    {
        // The file is written from the table itself, which gives a valid input of full size
        // without building one by hand.
        velorn::StringSink out;
        velorn::writeWeightMatrix(f.t.StringGrid1, n, out);
        writeFile(file, QByteArray::fromStdString(out.text()));
    }
    const uint64_t before = fingerprint(f.t, n);

    {  // open
        CancelOnShow cancel;
        // The table is full of random weights, so the question about replacing them comes before
        // the long work, and Yes starts it.
        boxes.answers = {QMessageBox::Yes};
        f.form->transfer().dialogs().open = [&](QWidget*, const QString&) { return velorn::FileChoice{file}; };
        f.key(Qt::Key_O, Qt::ControlModifier);
        QVERIFY(cancel.seen);
    }
    QCOMPARE(fingerprint(f.t, n), before);
    f.reactivate();
    f.form->StringGrid1->setFocus();
    {  // paste of the whole block over cell (1, 1)
        // Every digit 1 is turned into 2, so the pasted weights differ from those in the table and
        // any that got through would change the fingerprint.
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(velorn::copyText(f.t.StringGrid1, 1, 1, n, n)).replace("1", "2"));
        // Each job has its own watcher in its own block, so seen starts as false again and the
        // timer stops when the job is done.
        CancelOnShow cancel;
        f.key(Qt::Key_V, Qt::ControlModifier);
        QVERIFY(cancel.seen);
    }
    QCOMPARE(fingerprint(f.t, n), before);
    f.reactivate();
    f.form->StringGrid1->setFocus();
    {  // save
        CancelOnShow cancel;
        f.form->transfer().dialogs().save = [&](QWidget*, const QString&, bool) { return velorn::FileChoice{path("cancelled.csv")}; };
        f.key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(cancel.seen);
    }
    // Neither the target nor any file whose name begins like it may remain.
    QVERIFY(!QFile::exists(path("cancelled.csv")));
    QCOMPARE(QDir(dir_.path()).entryList({"cancelled*"}, QDir::Files), QStringList());
    // Cancelling is the user's own choice, so none of the three jobs reports it as an error or a
    // message.
    QCOMPARE(boxes.errors, QStringList());
    QCOMPARE(boxes.infos, QStringList());
}

void DataTransferTest::contextMenuEntriesAndKeys_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("how");  // 0 right button, 1 Menu key, 2 Shift+F10
    QTest::newRow("input, right button") << true << 0;
    QTest::newRow("input, Menu key") << true << 1;
    QTest::newRow("input, Shift+F10") << true << 2;
    QTest::newRow("result, right button") << false << 0;
    QTest::newRow("result, Shift+F10") << false << 2;
}

void DataTransferTest::contextMenuEntriesAndKeys()
{
    Boxes boxes;
    QFETCH(bool, input);
    QFETCH(int, how);
    Fixture f;
    StringGrid* grid = input ? f.form->StringGrid1 : f.form->StringGrid2;
    grid->table().setText(2, 2, input ? "" : "0");
    setWeights(f.t, {{2, 3, "8"}});
    f.clickCell(grid, 2, 3);
    QStringList entries;
    bool copied = false;
    // The callback works on the popup while it is open. A failed check inside it returns only from
    // the callback, leaves copied false and so also fails the wait below.
    const WhenShown choose(WhenShown::Popup, [&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QString(velorn::kTableMenuName));
        for (QAction* a : menu->actions())
            entries << (a->isSeparator() ? QString("-") : a->text());
        // The first entry is Copy: Enter on it.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        copied = true;
    });
    // Emptied first, so that text left from an earlier copy cannot satisfy the last check. The
    // result table's empty cell copies as "\n", which differs from an empty clipboard.
    QGuiApplication::clipboard()->clear();
    if (how == 0) {
        const QPoint pos = grid->cellRect(2, 3).center();
        QContextMenuEvent e(QContextMenuEvent::Mouse, pos, grid->viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(grid->viewport(), &e);
    } else if (how == 1) {
        f.key(Qt::Key_Menu);
    } else {
        f.key(Qt::Key_F10, Qt::ShiftModifier);
    }
    QTRY_VERIFY(copied);
    // Each text holds the label, a tab and the shortcut, if there is one. The two tables differ
    // only in Paste, which the result table does not offer.
    QStringList expected{"Copy\tCtrl+C"};
    if (input) expected << "Paste\tCtrl+V";
    expected << "Select all\tCtrl+A" << "-" << QString::fromUtf8("Open weights\u2026\tCtrl+O")
             << QString::fromUtf8("Save weights\u2026\tCtrl+S") << QString::fromUtf8("Save results\u2026\tCtrl+Shift+S")
             << QString::fromUtf8("Save routes\u2026") << "-" << "Show graph\tCtrl+G"
             << QString::fromUtf8("Export graph\u2026") << QString::fromUtf8("Show steps\u2026\tCtrl+T") << "-"
             << QString::fromUtf8("Help in English\u2026");
    QCOMPARE(entries, expected);
    // Waits for the text, because the copy may be carried out only after the callback has returned
    // and the menu has closed.
    QTRY_COMPARE(clipboardText(), QString(input ? "8\n" : "\n"));
}

void DataTransferTest::contextMenuRaisesNoGridEvents()
{
    Boxes boxes;
    Fixture f;
    GridEvents events(*f.form);
    f.typeWeight(2, 1, "3");
    QVERIFY(f.form->StringGrid1->editorOpen());
    // Taken after typing, which raises events of its own. Only what the right click adds is of
    // interest.
    const int selects = events.selects, edits = events.edits;
    // A right click on another cell while the editor is open: the menu shows
    // and goes; the editor stays open and no grid event is raised.
    bool shown = false;
    const WhenShown closeMenu(WhenShown::Popup, [&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        shown = menu != nullptr;
        if (menu) menu->close();
    });
    const QPoint pos = f.form->StringGrid1->cellRect(3, 3).center();
    // The full sequence of a right click: press, release and then the context menu event, sent to
    // the viewport in its own coordinates. The press is included because a mouse press is what
    // could move the current cell or close the editor.
    QTest::mousePress(f.form->StringGrid1->viewport(), Qt::RightButton, {}, pos);
    QTest::mouseRelease(f.form->StringGrid1->viewport(), Qt::RightButton, {}, pos);
    QContextMenuEvent e(QContextMenuEvent::Mouse, pos, f.form->StringGrid1->viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(f.form->StringGrid1->viewport(), &e);
    QTRY_VERIFY(shown);
    QVERIFY(f.form->StringGrid1->editorOpen());
    QCOMPARE(events.selects, selects);
    QCOMPARE(events.edits, edits);
    QCOMPARE(f.t.StringGrid1.text(2, 1), "3");
}

// Supplies main with a QApplication and runs initTestCase first, then the test slots in the order
// of their declaration. The generated moc code is included below because the class with Q_OBJECT
// is defined in a source file, not in a header.
QTEST_MAIN(DataTransferTest)
#include "data_transfer_test.moc"
