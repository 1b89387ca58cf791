// The main window at the edges of its range: two vertices and 9999, every
// four-character form a pasted count can take, a start vertex the tables
// no longer hold, searches repeated, and a search cancelled at once.
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <chrono>
#include <random>

#include "shell/Unit1.h"
#include "shell/Unit2.h"
#include "text/int_text.h"
#include "widgets/search_progress.h"
#include "widgets/spin_edit.h"
#include "widgets/string_grid.h"

#include "window_fixture.h"

// Each test slot builds its own WatchedFixture, drives the window through simulated clicks and
// keys, and compares the cells of the two tables afterwards. Table sizes include the header row
// and column, so expectTables(3) goes with a count of 2.
class LimitsTest : public QObject {
    Q_OBJECT
private slots:

    void twoVertices();
    void farCornerAtMaximum();
    void randomAtMaximumThenClear();
    // Qt Test calls the slot with the _data suffix first, then runs the like-named test once for
    // each row it added.
    void pastedCountForms_data();
    void pastedCountForms();
    void startVertexFollowsAShrink_data();
    void startVertexFollowsAShrink();
    void startBeyondCountReachesNothing();
    void repeatedSearchesGiveTheSameTables();
    void searchCancelledAtOnceLeavesTables_data();
    void searchCancelledAtOnceLeavesTables();
};

void LimitsTest::twoVertices()
{
    WatchedFixture f;
    f.typeCount("2");
    f.expectTables(3);
    // The lower bound holds against the arrows.
    f.click(f.form->SpinEdit1->downButton());
    f.key(Qt::Key_Down);
    QCOMPARE(f.form->SpinEdit1->text(), QString("2"));
    f.expectTables(3);

    f.clickCell(f.form->StringGrid1, 2, 1);
    f.type("7");
    // block() gives rows parted by slashes and cells parted by blanks. Typing 7 into column 2, row
    // 1 filled the mirror cell too, and both diagonal cells are empty, hence " 7/7 ".
    QCOMPARE(block(f.t.StringGrid1, 2, 2), QString(" 7/7 "));
    f.clickCell(f.form->StringGrid1, 1, 1);
    f.type("7");
    QCOMPARE(at(f.t.StringGrid1, 1, 1), QString());
    f.click(f.form->Floid);
    QCOMPARE(block(f.t.StringGrid2, 2, 2), QString("0 7/7 0"));
    f.click(f.form->Deikstra);
    // The last cell clicked lies in row 1, so vertex 1 is the start. Column 1 holds the distances
    // 0 and 7, column 2 the predecessors: 0 for the start itself and 1 for vertex 2.
    QCOMPARE(block(f.t.StringGrid2, 2, 2), QString("0 0/7 1"));

    // One pair drawn: both cells alike, no edge or a weight 1 .. 10.
    for (int click = 0; click < 10; ++click) {
        f.click(f.form->RandomSet);
        const QString text = at(f.t.StringGrid1, 2, 1);
        QCOMPARE(at(f.t.StringGrid1, 1, 2), text);
        QVERIFY2(text.isEmpty() || (text.toInt() >= 1 && text.toInt() <= 10), qPrintable(text));
        QCOMPARE(at(f.t.StringGrid1, 1, 1), QString());
    }
    QVERIFY(f.boxes.texts.isEmpty());
}

void LimitsTest::farCornerAtMaximum()
{
    WatchedFixture f;
    StringGrid* grid = f.form->StringGrid1;
    f.typeCount("9999");
    f.expectTables(10000);
    QCOMPARE(f.t.NumberedUpTo, 10000);

    f.clickCell(grid, 1, 1);
    f.key(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid->Col(), 9999);
    QCOMPARE(grid->Row(), 9999);
    QCOMPARE(f.t.SelectedRow, 9999);
    // A cell out of view has a null rectangle, so this shows that the move scrolled the corner
    // into view.
    QVERIFY(!grid->cellRect(9999, 9999).isNull());
    f.type("5");  // the diagonal stays empty
    QCOMPARE(at(f.t.StringGrid1, 9999, 9999), QString());
    // One row up is column 9999, row 9998, which is off the diagonal. The 42 typed there must also
    // appear at its mirror, column 9998, row 9999.
    f.key(Qt::Key_Up);
    f.type("42");
    QVERIFY(!grid->cellRect(9999, 9998).isNull());
    QCOMPARE(at(f.t.StringGrid1, 9999, 9998), QString("42"));
    QCOMPARE(at(f.t.StringGrid1, 9998, 9999), QString("42"));
    f.key(Qt::Key_Return);
    QVERIFY(!grid->editorOpen());

    // Down to two: the far cells are hidden, not erased, and come back.
    f.typeCount("2");
    f.expectTables(3);
    // The current cell stood at column 9999, row 9998. The shrink pulls both coordinates, and the
    // remembered row with them, back to the last vertex that is left.
    QCOMPARE(grid->Col(), 2);
    QCOMPARE(grid->Row(), 2);
    QCOMPARE(f.t.SelectedRow, 2);
    QCOMPARE(at(f.t.StringGrid1, 9999, 9998), QString("42"));
    f.typeCount("9999");
    f.expectTables(10000);
    QCOMPARE(at(f.t.StringGrid1, 9999, 9998), QString("42"));
    QCOMPARE(at(f.t.StringGrid1, 9998, 9999), QString("42"));
    QVERIFY(f.boxes.texts.isEmpty());
}

void LimitsTest::randomAtMaximumThenClear()
{
    WatchedFixture f;
    f.typeCount("9999");
    // A mark no search writes, put in the result table to show that neither Random nor Clear
    // touches that table.
    f.t.StringGrid2.setText(5000, 5000, "r");
    const auto start = std::chrono::steady_clock::now();
    f.click(f.form->RandomSet);
    const auto filled = std::chrono::steady_clock::now();

    // Sampled: symmetric pairs, weights 1 .. 10, about two thirds edges.
    std::mt19937 pick(7);
    // The generator has a fixed seed, so the same positions are sampled on every run even though
    // the weights in them differ.
    std::uniform_int_distribution<int> any(1, 9999);
    int edges = 0;
    constexpr int kSamples = 3000;
    for (int i = 0; i < kSamples; ++i) {
        int c = any(pick), r = any(pick);
        // Moves a diagonal pick to a neighbouring row within 1 .. 9999: (1, 1) becomes (1, 2) and
        // (500, 500) becomes (500, 499).
        if (c == r) r = c == 1 ? 2 : c - 1;
        const QString text = at(f.t.StringGrid1, c, r);
        QCOMPARE(at(f.t.StringGrid1, r, c), text);
        if (text.isEmpty()) continue;
        ++edges;
        // Comparing with the number written back refuses forms such as "07" or "+7", which would
        // pass the range check.
        QVERIFY2(text.toInt() >= 1 && text.toInt() <= 10 && text == QString::number(text.toInt()), qPrintable(text));
    }
    // Two thirds of 3000 is 2000 with a standard deviation of about 26. The limits 1800 and 2190
    // lie more than seven deviations away, so chance alone hardly ever fails this.
    QVERIFY2(edges > kSamples * 0.6 && edges < kSamples * 0.73, qPrintable(QString::number(edges)));
    for (int k : {1, 2, 5000, 9998, 9999}) QCOMPARE(at(f.t.StringGrid1, k, k), QString());
    QCOMPARE(at(f.t.StringGrid1, 9999, 9998), at(f.t.StringGrid1, 9998, 9999));
    QCOMPARE(at(f.t.StringGrid2, 5000, 5000), QString("r"));

    f.click(f.form->Clear);
    const auto cleared = std::chrono::steady_clock::now();
    for (int i = 0; i < kSamples; ++i) {
        // Diagonal picks may stay here, because after Clear every cell of the block has to be
        // empty.
        const int c = any(pick), r = any(pick);
        QCOMPARE(at(f.t.StringGrid1, c, r), QString());
    }
    for (int k : {1, 9999}) QCOMPARE(at(f.t.StringGrid1, 9999, k), QString());
    f.expectTables(10000);
    QCOMPARE(at(f.t.StringGrid2, 5000, 5000), QString("r"));
    using ms = std::chrono::milliseconds;
    // The times are logged and not compared, so a slow machine does not fail the test.
    qInfo("9999 vertices: Random %lld ms, Clear %lld ms",
          static_cast<long long>(std::chrono::duration_cast<ms>(filled - start).count()),
          static_cast<long long>(std::chrono::duration_cast<ms>(cleared - filled).count()));
}

void LimitsTest::pastedCountForms_data()
{
    // Pasted over the count 5, then the focus leaves by Tab.
    QTest::addColumn<QString>("pasted");
    // Both size columns hold the table size, which is the count plus one. A text that yields no
    // usable count leaves the tables at 6, the size for the count 5 they had before.
    QTest::addColumn<int>("sizeWhilePasted");
    QTest::addColumn<QString>("textAfterLeaving");
    QTest::addColumn<int>("sizeAfterLeaving");
    QTest::newRow("leading zeros") << "0009" << 10 << "0009" << 10;
    QTest::newRow("plus sign") << "+999" << 1000 << "+999" << 1000;
    // This converts, but to less than 2. The tables wait at 6 while it stands, and leaving the
    // control replaces it by the lower bound 2, so they shrink to 3.
    QTest::newRow("negative") << "-999" << 6 << "2" << 3;
    // Hex FFF is 4095, and the header line makes it 4096. The text keeps its hex form when the
    // focus leaves.
    QTest::newRow("dollar hex") << "$FFF" << 4096 << "$FFF" << 4096;
    QTest::newRow("x hex") << "x7FF" << 2048 << "x7FF" << 2048;
    QTest::newRow("0x hex") << "0x1F" << 32 << "0x1F" << 32;
    QTest::newRow("hex zero") << "$000" << 6 << "2" << 3;
    // A text that does not convert at all is left standing, unlike one that converts to a number
    // below 2.
    QTest::newRow("fraction") << "1.5" << 6 << "1.5" << 6;
    QTest::newRow("maximum") << "9999" << 10000 << "9999" << 10000;
    QTest::newRow("letters") << "abcd" << 6 << "abcd" << 6;
    QTest::newRow("blanks") << "    " << 6 << "    " << 6;
    QTest::newRow("blank before digits") << "  12" << 13 << "  12" << 13;
    QTest::newRow("exponent") << "1e3" << 6 << "1e3" << 6;
    QTest::newRow("five digits cut to four") << "12345" << 1235 << "1234" << 1235;
}

void LimitsTest::pastedCountForms()
{
    QFETCH(QString, pasted);
    QFETCH(int, sizeWhilePasted);
    QFETCH(QString, textAfterLeaving);
    QFETCH(int, sizeAfterLeaving);
    WatchedFixture f;
    f.pasteCount(pasted);
    QCOMPARE(f.form->SpinEdit1->text(), pasted.left(4));
    f.expectTables(sizeWhilePasted);
    f.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.form->Deikstra);
    QCOMPARE(f.form->SpinEdit1->text(), textAfterLeaving);
    f.expectTables(sizeAfterLeaving);

    // The search reads the same text: a count runs (from vertex 1, on no
    // edges), anything else is reported with the text as it stands.
    f.click(f.form->Deikstra);
    // The control's own correction has run by now: "-999" and "$000" have become "2" and take the
    // first branch, while "abcd" or "1.5" take the second.
    if (velorn::tryParseInt(textAfterLeaving.toStdString())) {
        QVERIFY(f.boxes.texts.isEmpty());
        QCOMPARE(at(f.t.StringGrid2, 1, 1), QString("0"));
        // With "0009" the size is 10: row 9 is the last vertex, unreachable without edges, and row
        // 10 lies outside the tables and must have stayed empty.
        QCOMPARE(at(f.t.StringGrid2, 1, sizeAfterLeaving - 1), QString("~"));
        QCOMPARE(at(f.t.StringGrid2, 1, sizeAfterLeaving), QString());
    } else {
        QCOMPARE(f.boxes.texts, QStringList{QStringLiteral("'%1' is not a valid integer value.").arg(textAfterLeaving)});
        QCOMPARE(at(f.t.StringGrid2, 1, 1), QString());
    }
}

void LimitsTest::startVertexFollowsAShrink_data()
{
    QTest::addColumn<QString>("selectedIn");
    QTest::newRow("input table") << "StringGrid1";
    QTest::newRow("result table") << "StringGrid2";
}

void LimitsTest::startVertexFollowsAShrink()
{
    QFETCH(QString, selectedIn);
    WatchedFixture f;
    // The data column holds the object name of the grid, so the same steps run against either
    // table.
    StringGrid* grid = f.form->findChild<StringGrid*>(selectedIn);
    f.typeCount("10");
    f.clickCell(grid, 3, 9);
    QCOMPARE(f.t.SelectedRow, 9);
    f.click(f.form->Clear);  // the focus elsewhere
    f.typeCount("5");
    // The table moved its current cell inside and said so: the remembered
    // row follows, so the start vertex is never left beyond the count.
    QCOMPARE(grid->Row(), 5);
    QCOMPARE(f.t.SelectedRow, 5);
    f.click(f.form->Deikstra);
    // Rows 1 to 4 cannot be reached and row 5 is the start at distance 0. The second column is 0
    // throughout, since no vertex has a predecessor.
    QCOMPARE(block(f.t.StringGrid2, 2, 5), QString("~ 0/~ 0/~ 0/~ 0/0 0"));
}

void LimitsTest::startBeyondCountReachesNothing()
{
    WatchedFixture f;
    f.typeCount("10");
    f.clickCell(f.form->StringGrid1, 2, 1);
    f.type("3");
    f.clickCell(f.form->StringGrid1, 3, 9);
    f.typeCount("5");
    // Not reachable by the user (see above); set as the last selection
    // would have left it, to show that the search takes it.
    f.t.SelectedRow = 9;
    f.click(f.form->Deikstra);
    QVERIFY(f.boxes.texts.isEmpty());
    // No row shows distance 0, because vertex 9 has no row among the five. The edge between 1 and
    // 2 changes nothing, as neither end is reached.
    QCOMPARE(block(f.t.StringGrid2, 2, 5), QString("~ 0/~ 0/~ 0/~ 0/~ 0"));
    QCOMPARE(at(f.t.StringGrid1, 2, 1), QString("3"));
    QCOMPARE(at(f.t.StringGrid1, 1, 1), QString());  // no placeholder left
}

void LimitsTest::repeatedSearchesGiveTheSameTables()
{
    WatchedFixture f;
    f.typeCount("30");
    f.click(f.form->RandomSet);
    // The click makes row 3 the start vertex, which the comparison with the all-pairs table below
    // relies on.
    f.clickCell(f.form->StringGrid1, 4, 3);
    const uint64_t input = fingerprint(f.t.StringGrid1, 30);

    f.click(f.form->Floid);
    const QString allPairs = block(f.t.StringGrid2, 30, 30);
    f.click(f.form->Floid);
    QCOMPARE(block(f.t.StringGrid2, 30, 30), allPairs);

    f.click(f.form->Deikstra);
    const QString singleSource = block(f.t.StringGrid2, 30, 30);
    f.click(f.form->Deikstra);
    QCOMPARE(block(f.t.StringGrid2, 30, 30), singleSource);
    // Its column of distances is row 3 of the all-pairs table.
    for (int k = 1; k <= 30; ++k) QCOMPARE(at(f.t.StringGrid2, 1, k), allPairs.split('/')[2].split(' ')[k - 1]);

    // The single-source search emptied most of the block, so this run has to write every cell anew
    // to match.
    f.click(f.form->Floid);  // over the single-source output
    QCOMPARE(block(f.t.StringGrid2, 30, 30), allPairs);
    f.click(f.form->Deikstra);
    QCOMPARE(block(f.t.StringGrid2, 30, 30), singleSource);

    // The input table as it was, header cells included.
    QCOMPARE(fingerprint(f.t.StringGrid1, 30), input);
    QVERIFY(f.boxes.texts.isEmpty());
}

void LimitsTest::searchCancelledAtOnceLeavesTables_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape") << true;
}

void LimitsTest::searchCancelledAtOnceLeavesTables()
{
    QFETCH(bool, byEscape);
    WatchedFixture f;
    // With no delay the progress window can come up at once, which gives the timer below something
    // to cancel.
    const velorn::ScopedProgressDelay quick(std::chrono::milliseconds(0));
    // Large enough for the search to be still running when the 2 ms timer looks for its window.
    f.typeCount("5000");
    f.click(f.form->RandomSet);
    f.t.StringGrid2.setText(7, 7, "kept");
    const uint64_t before = fingerprint(f.t, 5000);

    bool seen = false;
    QTimer watch;
    watch.setInterval(2);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The timer keeps firing while the click on Floid is being handled. Other windows are
        // passed over, and after the first hit seen prevents a second cancel.
        if (seen || !modal || modal->objectName() != velorn::kProgressName) return;
        seen = true;
        if (byEscape) QTest::keyClick(modal, Qt::Key_Escape);
        else QTest::mouseClick(modal->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    });
    watch.start();
    // This call comes back only when the search has ended, so the cancel must come from the timer.
    // The timer is stopped before the locals its handler refers to go away.
    f.click(f.form->Floid);
    watch.stop();

    QVERIFY(seen);
    QVERIFY(f.boxes.texts.isEmpty());
    // Equal fingerprints mean that no partial result was written, the mark at (7, 7) included.
    QCOMPARE(fingerprint(f.t, 5000), before);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(f.form->isEnabled());
}

QTEST_MAIN(LimitsTest)
#include "limits_test.moc"
