// The path behind the result cells in the main window: tooltip, screen
// reader description, the tint of its edges in the input table, and the
// greyed, pathless result once the weights change after a search.
#include <QtTest>

#include <QAccessible>
#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>

#include "shell/result_paths.h"
#include "window_fixture.h"

namespace {

const QString kArrow = QString::fromUtf8(" \u2192 ");

// 1 -4- 2 -5- 3 -13- 5, and 1 -20- 3; vertex 4 alone.
void typeGraph(Fixture& f)
{
    f.typeWeight(2, 1, "4");
    f.typeWeight(3, 2, "5");
    f.typeWeight(5, 3, "13");
    f.typeWeight(3, 1, "20");
}

QString tooltipAt(StringGrid* grid, int col, int row)
{
    QToolTip::hideText();  // it fades: wait until it is gone
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) return QStringLiteral("<tooltip stuck>");
    const QPoint pos = grid->cellRect(col, row).center();
    QHelpEvent help(QEvent::ToolTip, pos, grid->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(grid->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QString descriptionOf(StringGrid* grid, int col, int row)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
    QAccessibleInterface* cell = iface->tableInterface()->cellAt(row, col);
    return cell ? cell->text(QAccessible::Description) : QStringLiteral("<no cell>");
}

QSet<QPoint> mirrored(std::initializer_list<std::pair<int, int>> edges)
{
    QSet<QPoint> s;
    for (auto [a, b] : edges) s << QPoint(a, b) << QPoint(b, a);
    return s;
}

// A pixel of cell (col, row) clear of its text: the bottom right corner.
QColor cellBackground(StringGrid* grid, int col, int row)
{
    const QImage image = grid->viewport()->grab().toImage();
    const QRect r = grid->cellRect(col, row);
    return image.pixelColor(r.right() - 2, r.bottom() - 2);
}

}  // namespace

class ResultPathsTest : public QObject {
    Q_OBJECT
private slots:
    void allPairsTooltipAndDescription();
    void singleSourceTooltipAndDescription();
    void chosenResultCellTintsItsEdges();
    void staleAfterAnyChange_data();
    void staleAfterAnyChange();
    void failedSearchExplainsNothing();
};

void ResultPathsTest::allPairsTooltipAndDescription()
{
    Fixture f;
    typeGraph(f);
    f.click(f.form->Floid);
    StringGrid* out = f.form->StringGrid2;
    const QString longPath = "1" + kArrow + "2" + kArrow + "3" + kArrow + "5: 4 + 5 + 13 = 22";
    struct Expect { int col, row; QString text; };
    for (const Expect& e : {Expect{5, 1, longPath},
                            Expect{2, 1, "1" + kArrow + "2: 4"},
                            Expect{3, 3, "3: 0"},
                            Expect{4, 2, "No path from 2 to 4"},
                            Expect{0, 2, ""},    // header
                            Expect{3, 0, ""}}) {
        QCOMPARE(tooltipAt(out, e.col, e.row), e.text);
        QCOMPARE(descriptionOf(out, e.col, e.row), e.text);
    }
    // The input table's cells carry no path.
    QCOMPARE(tooltipAt(f.form->StringGrid1, 2, 1), QString());
}

void ResultPathsTest::singleSourceTooltipAndDescription()
{
    Fixture f;
    typeGraph(f);
    f.clickCell(f.form->StringGrid1, 1, 2);  // start vertex 2
    f.click(f.form->Deikstra);
    StringGrid* out = f.form->StringGrid2;
    QCOMPARE(at(f.t.StringGrid2, 1, 5), QString("18"));
    const QString toFive = "2" + kArrow + "3" + kArrow + "5: 5 + 13 = 18";
    QCOMPARE(tooltipAt(out, 1, 5), toFive);
    QCOMPARE(tooltipAt(out, 2, 5), toFive);  // the predecessor column tells the same path
    QCOMPARE(descriptionOf(out, 2, 5), toFive);
    QCOMPARE(tooltipAt(out, 1, 2), QString("2: 0"));
    QCOMPARE(tooltipAt(out, 1, 4), QString("No path from 2 to 4"));
    QCOMPARE(tooltipAt(out, 3, 1), QString());  // a column the search leaves empty
    QCOMPARE(descriptionOf(out, 3, 1), QString());
}

void ResultPathsTest::chosenResultCellTintsItsEdges()
{
    Fixture f;
    typeGraph(f);
    f.click(f.form->Floid);
    StringGrid* in = f.form->StringGrid1;
    QVERIFY(in->tintedCells().isEmpty());  // no result cell chosen yet
    const int left = in->leftCol(), top = in->topRow();

    f.clickCell(f.form->StringGrid2, 5, 1);
    QCOMPARE(in->tintedCells(), mirrored({{1, 2}, {2, 3}, {3, 5}}));
    QCOMPARE(cellBackground(in, 2, 1), StringGrid::tintColor());
    QCOMPARE(cellBackground(in, 5, 3), StringGrid::tintColor());
    QVERIFY(cellBackground(in, 3, 1) != StringGrid::tintColor());  // the heavier edge 1 - 3
    QCOMPARE(in->leftCol(), left);
    QCOMPARE(in->topRow(), top);

    f.key(Qt::Key_Left);  // (4, 1): no path
    QVERIFY(in->tintedCells().isEmpty());
    f.key(Qt::Key_Left);  // (3, 1): 1 -> 2 -> 3
    QCOMPARE(in->tintedCells(), mirrored({{1, 2}, {2, 3}}));

    // Another window being active keeps the choice; a click into the input
    // table ends it.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(in->tintedCells(), mirrored({{1, 2}, {2, 3}}));
    f.reactivate();
    f.clickCell(in, 4, 4);
    QVERIFY(in->tintedCells().isEmpty());
}

void ResultPathsTest::staleAfterAnyChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("typed weight") << "type";
    QTest::newRow("deleted weight") << "delete";
    QTest::newRow("pasted weight") << "paste";
    QTest::newRow("Random") << "random";
    QTest::newRow("Clear") << "clear";
    QTest::newRow("count") << "count";
}

void ResultPathsTest::staleAfterAnyChange()
{
    QFETCH(QString, change);
    Fixture f;
    typeGraph(f);
    f.click(f.form->Floid);
    StringGrid* in = f.form->StringGrid1;
    StringGrid* out = f.form->StringGrid2;
    f.clickCell(out, 5, 1);
    QVERIFY(!in->tintedCells().isEmpty());
    QVERIFY(!out->textDimmed());
    const QImage fresh = out->viewport()->grab().toImage();

    if (change == "type") {
        f.typeWeight(4, 5, "7");
    } else if (change == "delete") {
        f.clickCell(in, 3, 5);
        f.key(Qt::Key_Backspace);
    } else if (change == "paste") {
        f.clickCell(in, 4, 1);
        QGuiApplication::clipboard()->setText("9");
        f.key(Qt::Key_Return);
        f.key(Qt::Key_V, Qt::ControlModifier);
    } else if (change == "random") {
        f.click(f.form->RandomSet);
    } else if (change == "clear") {
        f.click(f.form->Clear);
    } else {
        f.typeCount("6");
    }
    // The result texts stay as they were, greyed, and explain no path.
    QCOMPARE(at(f.t.StringGrid2, 5, 1), QString("22"));
    QVERIFY(out->textDimmed());
    QVERIFY(out->viewport()->grab().toImage() != fresh);
    QCOMPARE(tooltipAt(out, 5, 1), velorn::ResultPaths::staleText());
    QCOMPARE(descriptionOf(out, 2, 1), velorn::ResultPaths::staleText());
    QCOMPARE(descriptionOf(out, 0, 1), QString());
    f.clickCell(out, 2, 1);
    QVERIFY(in->tintedCells().isEmpty());

    // The next search makes it current again.
    f.click(f.form->Floid);
    QVERIFY(!out->textDimmed());
    QVERIFY(tooltipAt(out, 2, 2) == "2: 0");
}

void ResultPathsTest::failedSearchExplainsNothing()
{
    WatchedFixture f;
    typeGraph(f);
    f.click(f.form->Floid);
    QCOMPARE(tooltipAt(f.form->StringGrid2, 2, 1), "1" + kArrow + "2: 4");
    // A count that does not convert: Floid changes nothing, the paths stay.
    f.typeCount("");
    f.click(f.form->Floid);
    QCOMPARE(f.boxes.texts.size(), 1);
    f.reactivate();
    QCOMPARE(tooltipAt(f.form->StringGrid2, 2, 1), "1" + kArrow + "2: 4");
    // Deikstra empties the result table first: nothing left to explain.
    f.click(f.form->Deikstra);
    QCOMPARE(f.boxes.texts.size(), 2);
    f.reactivate();
    QCOMPARE(tooltipAt(f.form->StringGrid2, 2, 1), QString());
    QVERIFY(!f.form->StringGrid2->textDimmed());
}

QTEST_MAIN(ResultPathsTest)
#include "result_paths_test.moc"
