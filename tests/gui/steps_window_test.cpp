// The steps window on tables driven as the buttons drive them.
#include <QtTest>

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QScreen>
#include <QTableView>

#include <random>

#include "derived/search_commands.h"
#include "exports/step_captions.h"
#include "document/matrix_tables.h"
#include "shell/steps_window.h"
#include "text/int_text.h"

using namespace velorn;

// The test plays the main window: it holds the tables, the origin of the last search and the stale
// flag, and the steps window reads them through the callbacks set in init(). A test fills the
// graph with setGraph(), runs floid() or deikstra(), then moves through the steps and compares
// what is shown. Rows and columns of cellText() count from 0, while vertices and table cells count
// from 1.
class StepsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MatrixTables> tables;
    MatrixTables& t() { return *tables; }
    ResultOrigin origin;
    // Whether the weights were edited after the search. Tests set it by hand, because setGraph()
    // leaves it alone; a new search clears it.
    bool stale = false;
    std::unique_ptr<StepsWindow> window;

    // Starts the tables over, sets the vertex count and writes each weight on both sides of the
    // diagonal, so the graph is undirected: {1, 2, 4} puts 4 in both cells of the pair 1 and 2.
    // The window is not told, and the origin stays that of the previous search.
    void setGraph(int n, std::initializer_list<std::array<int, 3>> edges)
    {
        startUp(t());
        applyVertexCount(t(), FormatInt(n));
        for (const auto& e : edges) {
            t().StringGrid1.setText(e[0], e[1], FormatInt(e[2]));
            t().StringGrid1.setText(e[1], e[0], FormatInt(e[2]));
        }
    }
    // searchDone() takes no arguments, so the results, the origin and the cleared flag must all be
    // in place before it is called.
    void floid(int n)
    {
        runAllPairs(t(), FormatInt(n));
        origin = {ResultOrigin::AllPairs, n, 0};
        stale = false;
        window->searchDone();
    }
    void deikstra(int n, int start)
    {
        // The start vertex is not passed to the search but taken from the selected row, so this
        // must come before the run.
        t().SelectedRow = start;
        runSingleSource(t(), FormatInt(n));
        origin = {ResultOrigin::SingleSource, n, start};
        stale = false;
        window->searchDone();
    }
    // Every shown cell of the last step against the result table's text
    // (after the arrow, where the last pivot lowered it); a From of 0 in
    // the result table, no predecessor, reads "—" in the steps.
    void expectLastStepIsTheResult(int n, bool allPairs)
    {
        window->last();
        // All pairs compares an n by n matrix. A single source search compares two columns,
        // distance and predecessor; the third column of the steps, the state, has no counterpart
        // in the result table.
        for (int row = 1; row <= n; ++row)
            for (int col = 1; col <= (allPairs ? n : 2); ++col) {
                QString want = QString::fromStdString(t().StringGrid2.text(col, row));
                if (!allPairs && col == 2 && want == QLatin1String("0")) want = QStringLiteral("\u2014");
                // Section -1 is the text after the last arrow: "~ → 9" gives "9", and a cell
                // without an arrow is compared whole.
                QCOMPARE(window->cellText(row - 1, col - 1).section(QStringLiteral(" \u2192 "), -1), want);
            }
    }

private slots:
    // Runs before each test. The callbacks capture this and read the members when called, so a
    // test can change origin, stale or the tables after the window is built.
    void init()
    {
        tables = std::make_unique<MatrixTables>();
        origin = {};
        stale = false;
        StepsWindow::Source source;
        source.origin = [this] { return origin; };
        source.stale = [this] { return stale; };
        // The return type is written out because a lambda would otherwise return a copy of the
        // table and not a reference to it.
        source.input = [this]() -> const Table& { return t().StringGrid1; };
        source.names = [this]() -> const VertexNames& { return t().names(); };
        window = std::make_unique<StepsWindow>(source);
    }
    void cleanup()
    {
        // The window goes first, since its callbacks reach into the tables.
        window.reset();
        tables.reset();
    }

    void stepsOfFloidAndTheirCaptions()
    {
        setGraph(4, {{1, 2, 4}, {2, 3, 5}});
        window->show();
        floid(4);
        // The start and one step for each of the four pivots.
        QCOMPARE(window->stepCount(), 5);
        QCOMPARE(window->step(), 0);
        QCOMPARE(window->caption(), QStringLiteral("Start: the weights, 0 on the diagonal, ~ for no edge"));
        QCOMPARE(window->cellText(0, 1), QStringLiteral("4"));
        QCOMPARE(window->cellText(0, 2), QStringLiteral("~"));
        window->setStep(2);
        // The path 1-2-3 costs 4 + 5 = 9 where 1 and 3 had no edge. The matrix holds the pair in
        // both directions, hence two improvements.
        QCOMPARE(window->caption(), QStringLiteral("Pivot 2 of 4: 2 distances improved through vertex 2"));
        QCOMPARE(window->cellText(0, 2), QStringLiteral("~ \u2192 9"));
        QCOMPARE(window->cellText(2, 0), QStringLiteral("~ \u2192 9"));
        QVERIFY(window->view()->accessibleDescription().contains(QStringLiteral("1 and 3: ~ to 9")));
        expectLastStepIsTheResult(4, true);
    }

    void stepsOfDeikstraEndAtTheResult()
    {
        // Vertex 2 first gets 5 over its own edge and is scanned, giving 4 the distance 6.
        // Scanning 3 then lowers 2 to 1 + 1 = 2, so 2 must be scanned again and 4 ends at 3.
        setGraph(4, {{1, 2, 5}, {1, 3, 1}, {3, 2, 1}, {2, 4, 1}});  // a rescan
        window->show();
        deikstra(4, 1);
        window->setStep(1);
        QCOMPARE(window->caption(), QStringLiteral("Pass 1: 1 is the start, so it is scanned first; 2 gets 5 "
                                                   "through 1 (was unreached), 3 gets 1 through 1 (was unreached)"));
        QCOMPARE(window->cellText(1, 0), QStringLiteral("~ \u2192 5"));
        QCOMPARE(window->cellText(1, 2), QStringLiteral("pending"));
        QCOMPARE(window->cellText(0, 2), QStringLiteral("scanned"));
        expectLastStepIsTheResult(4, false);
        QVERIFY(window->caption().endsWith(QStringLiteral("so no vertex is pending: the search ends")));

        // A random graph of 40 vertices, both searches.
        std::mt19937 rng(3);
        // The generator has a fixed seed, so the graph is the same in every run.
        startUp(t());
        applyVertexCount(t(), "40");
        // With r below c each of the 780 pairs is visited once. About a quarter get an edge, of
        // weight 1 to 30, written on both sides.
        for (int c = 2; c <= 40; ++c)
            for (int r = 1; r < c; ++r)
                if (rng() % 4 == 0) {
                    const std::string w = FormatInt(1 + static_cast<int>(rng() % 30));
                    t().StringGrid1.setText(c, r, w);
                    t().StringGrid1.setText(r, c, w);
                }
        deikstra(40, 7);
        expectLastStepIsTheResult(40, false);
        floid(40);
        expectLastStepIsTheResult(40, true);
    }

    void keyboardAloneStepsAndCloses()
    {
        setGraph(4, {{1, 2, 4}, {2, 3, 5}});
        // The search runs while the window is still hidden; its steps must be there once it is
        // shown.
        floid(4);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->view()->setFocus();
        QTest::keyClick(window->view(), Qt::Key_Right);
        QCOMPARE(window->step(), 1);
        QTest::keyClick(window->view(), Qt::Key_End);
        // Four pivots make the steps 0 to 4.
        QCOMPARE(window->step(), 4);
        QTest::keyClick(window->view(), Qt::Key_Left);
        QCOMPARE(window->step(), 3);
        QTest::keyClick(window->view(), Qt::Key_Home);
        QCOMPARE(window->step(), 0);
        QTest::keyClick(window->view(), Qt::Key_Left);  // stays at the first
        QCOMPARE(window->step(), 0);
        QTest::keyClick(window->view(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window->view(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!window->isVisible());
    }

    void playRunsToTheEndAndStops()
    {
        setGraph(3, {{1, 2, 1}});
        window->show();
        floid(3);
        window->togglePlay();
        QVERIFY(window->playing());
        QTRY_COMPARE_WITH_TIMEOUT(window->step(), 3, 5000);
        // Waited for separately, as playing may end a moment after the last step appears.
        QTRY_VERIFY_WITH_TIMEOUT(!window->playing(), 2000);
    }

    // Goes through the cases with nothing to show, then one where steps exist but no longer match
    // the weights. The notices differ in wording: "the last search" when nothing was recorded,
    // "this search" when its steps are still on view.
    void saysWhyNothingIsShown()
    {
        window->show();
        QVERIFY(window->notice().contains(QStringLiteral("Run \"Deikstra\" or \"Floid\"")));
        QCOMPARE(window->stepCount(), 0);

        // One vertex more than the limit of 200. The graph needs no edges, because its size alone
        // decides.
        setGraph(201, {});
        floid(201);
        QVERIFY(window->notice().startsWith(QStringLiteral("Steps are shown for graphs of up to 200 vertices; "
                                                           "this search ran on 201.")));
        QCOMPARE(window->stepCount(), 0);

        // A search while hidden, then a change before the window shows.
        window->hide();
        setGraph(4, {{1, 2, 4}});
        deikstra(4, 1);
        // Set after deikstra(), which clears the flag. On being shown the window finds the weights
        // changed and has no steps for that search.
        stale = true;
        window->show();
        QVERIFY(window->notice().startsWith(QStringLiteral("The weights changed after the last search")));
        QCOMPARE(window->stepCount(), 0);

        // Recorded, then the weights change: the steps stay, with a word.
        stale = false;
        // The window is visible now, so the steps are recorded while the weights still fit.
        deikstra(4, 1);
        QVERIFY(window->notice().isEmpty());
        stale = true;
        window->followChanges();
        QVERIFY(window->notice().startsWith(QStringLiteral("The weights changed after this search")));
        // The start, the scans of 1 and 2, and the closing step; 3 and 4 are not reached and get
        // no scan.
        QCOMPARE(window->stepCount(), 4);
    }

    void savesCsvAndHtml()
    {
        setGraph(3, {{1, 2, 4}, {2, 3, 5}});
        window->show();
        floid(3);
        QTemporaryDir dir;
        const QString csv = dir.filePath("steps.csv");
        QVERIFY(window->saveSteps(csv));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Pivot 2 lowers the pair 1 and 3 in both directions to 4 + 5 = 9. The file has the number
        // 100000 where the window shows "~".
        QCOMPARE(f.readAll(), QByteArray("pivot,row,column,before,after\n2,1,3,100000,9\n2,3,1,100000,9\n"));
        f.close();
        const QString html = dir.filePath("steps.html");
        // Stands in for the file dialog, which would wait for a user, so that Ctrl+S can be tested
        // through to the written file.
        window->chooseFile = [&](QWidget*) { return html; };
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        QFile h(html);
        QVERIFY(h.open(QIODevice::ReadOnly));
        // As many tables as the search has steps: the start and three pivots.
        QCOMPARE(h.readAll().count("<table>"), 4);
        h.close();

        // "Deikstra" saves the way it is shown.
        deikstra(3, 1);
        window->setMode(StepsMode::Textbook);
        QVERIFY(window->saveSteps(csv));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Settling 1 at 0 gives 2 the distance 4, and settling 2 gives 3 the distance 4 + 5 = 9.
        // The before field is empty for a vertex not reached until then. Settling 3 lowers
        // nothing, but still has its line with the last three fields empty.
        QCOMPARE(f.readAll(), QByteArray("step,settled,distance,vertex,before,after\n1,1,0,2,,4\n2,2,4,3,,9\n"
                                         "3,3,9,,,\n"));
        f.close();
        QVERIFY(window->saveSteps(html));
        QVERIFY(h.open(QIODevice::ReadOnly));
        QVERIFY(h.readAll().contains("textbook Dijkstra from vertex 1"));
        h.close();
        window->setMode(StepsMode::Scan);
        QVERIFY(window->saveSteps(csv));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The vertices are improved in the order they are scanned, so one pass is enough and no
        // vertex comes twice.
        QCOMPARE(f.readAll(), QByteArray("pass,scanned,vertex,before,after\n1,1,2,,4\n1,2,3,,9\n1,3,,,\n"));
        f.close();
        QVERIFY(window->saveSteps(html));
        QVERIFY(h.open(QIODevice::ReadOnly));
        QVERIFY(h.readAll().contains("scan from vertex 1"));
        h.close();
        QString error;
        // The directory does not exist, so the file cannot be opened; the call must return false
        // and fill in the message.
        QVERIFY(!window->saveSteps(dir.filePath("missing/steps.csv"), &error));
        QVERIFY(error.contains(QStringLiteral("could not be written")));
    }

    // 1 reaches 2, 4 and 5 directly, but the chain 1-8-7-6-5-4-2 of
    // weight 1 edges is cheaper: the scan rescans, the textbook does not.
    void lateCheapChain()
    {
        // The final distances are 8: 1, 7: 2, 6: 3, 5: 4, 4: 5 and 2: 6. The edge to 3 costs 4,
        // which makes 3 tie with 5.
        setGraph(8, {{1, 2, 8}, {1, 3, 4}, {1, 4, 7}, {1, 5, 9}, {1, 8, 1},
                     {8, 7, 1}, {7, 6, 1}, {6, 5, 1}, {5, 4, 1}, {4, 2, 1}});
        deikstra(8, 1);
    }

    void bothModesWalkByKeyboardAndSayWhy()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        lateCheapChain();
        QCOMPARE(window->windowTitle(), QStringLiteral("Steps: Deikstra from vertex 1"));
        QCOMPARE(window->mode(), StepsMode::Scan);
        window->view()->setFocus();
        // Pass 1 scans all eight vertices, so the ninth step opens pass 2. In pass 1 vertex 7 was
        // scanned at 10 and only then lowered to 2 through 8, which is why it comes first; 6 falls
        // from 9 to 2 + 1 = 3.
        for (int k = 0; k < 9; ++k) QTest::keyClick(window->view(), Qt::Key_Right);
        QCOMPARE(window->caption(),
                 QStringLiteral("Pass 2: 7 improved since its last scan, so it is scanned again; 6 gets 3 through 7 "
                                "(was 9)"));
        QCOMPARE(window->cellText(5, 0), QStringLiteral("9 \u2192 3"));
        QVERIFY(window->ruleText().contains(QStringLiteral("\u25b6 ") + QString::fromStdString(scanRule().lines[5])));
        QTest::keyClick(window->view(), Qt::Key_End);
        // The final distances of 1, 2 and 8, kept to compare with those of the other mode.
        const QStringList scanEnd = {window->cellText(0, 0), window->cellText(1, 0), window->cellText(7, 0)};

        // Alt+M reaches the mode, Down picks textbook Dijkstra.
        QTest::keyClick(window.get(), Qt::Key_M, Qt::AltModifier);
        QWidget* mode = QApplication::focusWidget();
        QVERIFY(mode && mode->objectName() == QStringLiteral("StepsMode"));
        QTest::keyClick(mode, Qt::Key_Down);
        QCOMPARE(window->mode(), StepsMode::Textbook);
        // From the last step to the other way's last: the same distances.
        QCOMPARE(window->step(), window->stepCount() - 1);
        QCOMPARE((QStringList{window->cellText(0, 0), window->cellText(1, 0), window->cellText(7, 0)}), scanEnd);
        QVERIFY(window->caption().startsWith(QStringLiteral("The queue is empty: the search ends")));
        // With the focus on the mode list, Home and Right still walk the steps, while Up and Down
        // choose the mode.
        QTest::keyClick(mode, Qt::Key_Home);
        QVERIFY(window->caption().contains(QStringLiteral("the only vertex in the queue")));
        QCOMPARE(window->stepCount(), 10);  // the start, 8 settles, the empty queue
        // The first four settle 1, 8, 7 and 6 along the chain; the fifth is the tie at 4 between 3
        // and 5.
        for (int k = 0; k < 5; ++k) QTest::keyClick(mode, Qt::Key_Right);
        QCOMPARE(window->caption(), QStringLiteral("Settle 3 (smallest label 4 among 2, 3, 4, 5; 5 ties, the smaller "
                                                   "number goes first); no label of an unsettled neighbour goes down"));
        // The queue is listed by label, not by vertex number.
        QCOMPARE(window->lists(), QStringLiteral("Settled: 1, 8, 7, 6, 3. Queue: 5 (4), 4 (7), 2 (8)."));
        QCOMPARE(window->cellText(2, 2), QStringLiteral("settled"));
        QCOMPARE(window->cellText(4, 2), QStringLiteral("in queue"));
        QVERIFY(window->ruleText().contains(QStringLiteral("\u25b6 ") +
                                           QString::fromStdString(textbookRule().lines[2])));
        QTest::keyClick(mode, Qt::Key_Right);
        QVERIFY(window->caption().endsWith(QStringLiteral("4 gets 5 through 5 (was 7)")));
        QCOMPARE(window->cellText(3, 0), QStringLiteral("7 \u2192 5"));

        // Back to the scan, from its start; Floid has one way.
        QTest::keyClick(mode, Qt::Key_Up);
        QCOMPARE(window->mode(), StepsMode::Scan);
        // Switching in the middle of a search goes to the start; switching from the last step, as
        // above, goes to the last.
        QCOMPARE(window->step(), 0);
        QVERIFY(window->lists().isEmpty());
        floid(8);
        // Floid has a single way of being shown, so the mode list is hidden.
        QVERIFY(!mode->isVisible());
        QCOMPARE(window->stepCount(), 9);
        QCOMPARE(window->windowTitle(), QStringLiteral("Steps: Floid, all pairs"));
    }

    void copiesTheStepOrTheSelectionWithHeaders()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        setGraph(3, {{1, 2, 4}, {2, 3, 5}});
        deikstra(3, 1);
        window->setStep(1);
        window->view()->setFocus();
        // Nothing is selected yet, so the whole step is copied. Fields are parted by tabs, and the
        // header line opens with an empty field above the vertex numbers.
        QTest::keyClick(window->view(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("\tDistance\tFrom\tState\n1\t0\t\u2014\tscanned\n2\t~ \u2192 4\t1\tpending\n"
                                "3\t~\t\u2014\tunreached\n"));
        // A click on the first cell, Shift+Down: two cells of the first column.
        QTableView* view = window->view();
        // Mouse events must go to the viewport, whose coordinates visualRect() uses.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(0, 0)).center());
        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(window->view(), Qt::Key_C, Qt::ControlModifier);
        // A selection narrows the copy to its own cells, but the column header and the row numbers
        // still come along.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("\tDistance\n1\t0\n2\t~ \u2192 4\n"));
    }

    void escapeOnAnOpenListClosesTheListAlone()
    {
        setGraph(3, {{1, 2, 1}});
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // This search has two modes, so the mode list is visible and can be opened; after "Floid"
        // it would be hidden.
        deikstra(3, 1);
        for (QComboBox* list : window->findChildren<QComboBox*>()) {
            list->showPopup();
            QTRY_VERIFY(list->view()->isVisible());
            // The key goes to the open list itself. It must be used up there, because the same key
            // on the window closes it, as the end of the test shows.
            QTest::keyClick(list->view(), Qt::Key_Escape);
            QTRY_VERIFY(!list->view()->isVisible());
            QVERIFY2(window->isVisible(), qPrintable(list->accessibleName()));
        }
        QTest::keyClick(window->view(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    void columnsFitTheirText()
    {
        // The large weights make for wide texts: 3 is reached at 4 + 50000, shown as "~ → 50004".
        setGraph(4, {{1, 2, 4}, {2, 3, 50000}, {3, 4, 50000}});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        deikstra(4, 1);
        window->setMode(StepsMode::Textbook);
        const QFontMetrics fm = window->view()->fontMetrics();
        // Every cell of every step fits its column.
        const auto columnsFit = [&](int cols) {
            // The texts change from step to step, so a width that fits one step proves nothing for
            // the others.
            for (int s = 0; s < window->stepCount(); ++s) {
                window->setStep(s);
                for (int row = 0; row < 4; ++row)
                    for (int col = 0; col < cols; ++col)
                        QVERIFY2(window->view()->columnWidth(col) >= fm.horizontalAdvance(window->cellText(row, col)),
                                 qPrintable(window->cellText(row, col)));
            }
        };
        columnsFit(3);
        // A failed check inside the lambda returns from the lambda alone, so the test has to look
        // for the failure itself before going on.
        if (QTest::currentTestFailed()) return;
        floid(4);
        // All pairs has one column per vertex, here four, against distance, predecessor and state
        // before.
        columnsFit(4);
    }

    void marksTheGraphOnlyWhileTheWeightsAreThoseOfTheSearch()
    {
        std::vector<StepMarks> marks;
        // Collects the marks sent for the graph window; the last entry is what the graph would
        // show now.
        connect(window.get(), &StepsWindow::stepShown, this, [&](const StepMarks& m) { marks.push_back(m); });
        setGraph(4, {{1, 2, 5}, {1, 3, 1}, {3, 2, 1}, {2, 4, 1}});
        window->show();
        deikstra(4, 1);
        window->setStep(3);  // scan 3: 2 gets 2 (was 5)
        QVERIFY(!marks.empty());
        QCOMPARE(marks.back().vertex, 3);
        QCOMPARE(marks.back().pairs, (std::vector<std::pair<int32_t, int32_t>>{{3, 2}}));
        // The tree of the labels at the step: 4 still through 2, 2 now through 3.
        QCOMPARE(marks.back().tree, (std::vector<int32_t>{StepMarks::kNotReached, 0, 3, 1, 2}));
        window->setMode(StepsMode::Textbook);
        window->setStep(1);
        // The index is the vertex number, with entry 0 unused, and the value is the predecessor, 0
        // for the start. After settling 1, both 2 and 3 hang on 1, and 4 is not reached yet.
        QCOMPARE(marks.back().tree, (std::vector<int32_t>{StepMarks::kNotReached, 0, 1, 1, StepMarks::kNotReached}));
        stale = true;
        window->followChanges();
        // The window has to send empty marks on its own here, without a move, so that those on the
        // graph go away.
        QVERIFY(marks.back().empty());
        window->setStep(2);
        // The steps can still be walked, but moving must not bring the marks back.
        QVERIFY(marks.back().empty());
    }

    void opensWhollyOnTheScreen()
    {
        QWidget main;
        main.setGeometry(600, 300, 577, 339);
        main.show();
        window->showBeside(&main);
        // The frame around the window is known once the window system has shown it, so the
        // position is checked after that.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QRect area = window->screen()->availableGeometry();
        // frameGeometry() includes the title bar and borders, and availableGeometry() leaves out
        // panels and task bars, so no edge of the window may lie beneath them.
        QVERIFY2(area.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1 %2 %3 %4 in %5 x %6")
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(area.width())
                                .arg(area.height())));
    }
};

QTEST_MAIN(StepsWindowTest)
#include "steps_window_test.moc"
