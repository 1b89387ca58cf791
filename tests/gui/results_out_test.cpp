// What leaves the windows: results, routes and graph files read by the
// tools users bring (pandas, SciPy, NetworkX, Graphviz, through
// tests/python/results_check.py), the question before stale results go
// out, true path texts for far pairs, the Deikstra button's start, and the
// graph window's pictures, placement and keys. Runs on a 1280 x 1024
// offscreen screen.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "exports/graph_export.h"
#include "shell/Unit1.h"
#include "shell/Unit2.h"
#include "shell/data_transfer.h"
#include "shell/graph_picture.h"
#include "shell/graph_window.h"
#include "shell/result_paths.h"
#include "widgets/string_grid.h"
#include "window_fixture.h"

using velorn::FileChoice;
using velorn::GraphWindow;

namespace {

const QString kArrow = QString::fromUtf8(" \u2192 ");
// Compared with pixels of the saved picture, so both have to follow the colours in which the graph
// draws a chosen path and its weight labels.
const QColor kPathColor(220, 80, 10);
const QColor kWeightColor(0, 100, 0);

// Writes the weight at (u, v) and at (v, u), so the undirected edge stays symmetric. It goes
// straight to the table and needs no focus or active window, unlike typing through the fixture.
void setWeight(velorn::MatrixTables& t, int u, int v, int w)
{
    t.StringGrid1.setText(u, v, std::to_string(w));
    t.StringGrid1.setText(v, u, std::to_string(w));
}

// 1 .. 12 a chain of 9999 (1 to 12 is 109989, shown as "~"); 13 alone.
void typeChain(Fixture& f)
{
    // The loop ends at k = 11 with the edge 11 - 12, which makes eleven edges: 11 * 9999 = 109989.
    // The thirteenth vertex counts in the table but gets no edge, so it serves as the unreachable
    // one.
    f.typeCount("13");
    for (int k = 1; k < 12; ++k) setWeight(f.t, k, k + 1, 9999);
}

// Opens the graph window the way a user does, with Ctrl+G on the main window, so that window
// should be active when this is called. The result can be null, and a window that does not become
// active gives just a warning; the caller's own checks decide. Pending events are run before the
// return, so the window has handled its first ones.
GraphWindow* openGraph(Fixture& f)
{
    QTest::keyClick(f.form.get(), Qt::Key_G, Qt::ControlModifier);
    GraphWindow* g = f.form->graphWindow();
    if (g && !QTest::qWaitForWindowActive(g)) qWarning("graph window not active");
    QCoreApplication::processEvents();
    return g;
}

// Each channel may differ by up to 39, which lets softened edges of drawn text still count. The
// two colours above cannot be mistaken for each other: a path pixel has red 181 or more, a weight
// pixel 39 or less.
bool colourNear(const QColor& c, const QColor& color)
{
    return std::abs(c.red() - color.red()) < 40 && std::abs(c.green() - color.green()) < 40 &&
           std::abs(c.blue() - color.blue()) < 40;
}

}  // namespace

// The tests share one temporary folder, removed with the object, and nothing is cleared between
// them. A file name must therefore be used by one test alone wherever a test checks that the file
// does not exist.
class ResultsOutTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filesReadBackAsTheSameGraphAndDistances();
    void staleResultsAskBeforeTheyLeave();
    void farPairsTellTheirRouteAndLength();
    void deikstraButtonNamesItsStart();
    void pictureOf2000PixelsHasItsCaptionAndClearLabels();
    void sizeDialogThenFile();
    void graphWindowOpensOnTheScreenAndClosesWithKeys();
    void ctrlCCopiesThePathText();

private:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
};

void ResultsOutTest::initTestCase()
{
    // Qt Test runs none of the tests when this function fails, so a missing folder or another
    // screen size stops everything here. The window placement test counts on this width.
    QVERIFY(dir_.isValid());
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 1024));
}

void ResultsOutTest::filesReadBackAsTheSameGraphAndDistances()
{
    Boxes boxes;
    Fixture f;
    // Two parts and a vertex alone; the chain 1 .. 13 runs past "~".
    f.typeCount("30");
    // Twelve edges this time, up to 12 - 13, so vertex 13 is 12 * 9999 = 119988 away from vertex
    // 1.
    for (int k = 1; k < 13; ++k) setWeight(f.t, k, k + 1, 9999);
    // Detours compete with direct ways, so a wrong route shows in the distances. From 26 to 29 the
    // three steps 6 + 9 + 12 = 27 beat the edge of 30; from 13 to 19 the way over 14, 15 and 16
    // takes 7 + 120 + 3 + 8 = 138, against 9000 + 4 + 50 = 9054 over 17 and 18. Vertex 30 appears
    // in no edge.
    const int more[][3] = {{13, 14, 7},  {14, 15, 120}, {15, 16, 3},   {13, 17, 9000}, {17, 18, 4},
                           {18, 19, 50}, {16, 19, 8},   {19, 20, 2},   {20, 21, 9999}, {21, 22, 1},
                           {22, 23, 17}, {23, 24, 5},   {24, 25, 9998}, {14, 25, 640}, {26, 27, 6},
                           {27, 28, 9},  {28, 29, 12},  {26, 29, 30}};
    for (const auto& e : more) setWeight(f.t, e[0], e[1], e[2]);
    QString next;
    int nextType = 0;
    // Both file dialogs are replaced by functions that answer at once. They hold references to
    // next and nextType and read them when called, so every step below must set the name, and the
    // type where it matters, before it saves.
    f.form->transfer().dialogs().save = [&](QWidget*, const QString&, bool) { return FileChoice{next, false, nextType}; };
    f.form->transfer().dialogs().saveAs = [&](QWidget*, const QString&, const QStringList&) { return FileChoice{next, false, nextType}; };
    next = path("weights.csv");
    QVERIFY(f.form->transfer().saveWeights());

    f.click(f.form->Floid);
    next = path("floid.csv");
    f.form->StringGrid1->setFocus();
    // The shortcut is pressed with the focus in the input table, and still it has to save the
    // results rather than the weights.
    f.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // NumPy arrays by the type chosen and by the name alone.
    next = path("floid.npz");
    nextType = 3;
    QVERIFY(f.form->transfer().saveResults());
    next = path("floid.npy");
    nextType = 0;
    QVERIFY(f.form->transfer().saveResults());

    // The row gives the start, not the column: column 2, row 1 means vertex 1. The click must come
    // before the button, and the same number goes into start.txt below.
    f.clickCell(f.form->StringGrid1, 2, 1);  // start: vertex 1
    f.click(f.form->Deikstra);
    next = path("deikstra.csv");
    QVERIFY(f.form->transfer().saveResults());
    next = path("routes.csv");
    QVERIFY(f.form->transfer().saveRoutes());
    QFile start(path("start.txt"));
    QVERIFY(start.open(QIODevice::WriteOnly));
    start.write("1");
    start.close();

    // The tree of the last search is marked.
    next = path("graph.graphml");
    nextType = 0;
    f.form->exportGraph();
    next = path("graph.gv");
    nextType = 1;
    f.form->exportGraph();
    // Read after the exports with no search or pick in between, so these are the marks that the
    // two graph files should carry.
    const velorn::EdgeMarks marks = f.form->graphWindow()->exportMarks();
    QCOMPARE(marks.kind, velorn::EdgeMarks::Tree);
    QFile marked(path("marked.txt"));
    QVERIFY(marked.open(QIODevice::WriteOnly));
    // One edge per line with the smaller vertex first, so the direction in which the tree runs
    // along an edge makes no difference to a comparison.
    for (auto [u, v] : marks.edges) marked.write(QByteArray::number(std::min(u, v)) + ' ' + QByteArray::number(std::max(u, v)) + '\n');
    marked.close();
    // The save by shortcut and the two graph exports have no result checked above; a failure they
    // report in an error box is caught here.
    QVERIFY(boxes.errors.isEmpty());

    QProcess check;
    check.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(VELORN_SOURCE_DIR "/tests/python/results_check.py"), QStringLiteral("window"), dir_.path()});
    // False also when Python cannot be started, or when the script takes longer than two minutes.
    // A script that ends with another code than 0 fails the next check, with its error output as
    // the message.
    QVERIFY(check.waitForFinished(120000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
}

void ResultsOutTest::staleResultsAskBeforeTheyLeave()
{
    Boxes boxes;
    Fixture f;
    typeChain(f);
    f.click(f.form->Floid);
    int asked = 0;
    // Counts how often the file dialog would open. That tells a save stopped by the question from
    // one stopped later, after a file was chosen.
    f.form->transfer().dialogs().save = [&](QWidget*, const QString&, bool) {
        ++asked;
        return FileChoice{path("stale.csv"), false, 0};
    };
    // A direct edge 1 - 3 of 5 undercuts the old 9999 + 9999, so the shown results no longer fit
    // the weights.
    setWeight(f.t, 3, 1, 5);  // the weights change after the search
    f.form->StringGrid1->setFocus();
    const QString question = "The weights changed after these results. Save them anyway?";
    f.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(boxes.questions, QStringList{question});
    QCOMPARE(asked, 0);  // No: nothing chosen, nothing written
    // Yes: as numbers the "~" cannot be told any more; it says so.
    boxes.answers = {QMessageBox::Yes};
    f.reactivate();
    f.form->StringGrid1->setFocus();
    f.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // With Yes the save gets as far as the file dialog and then fails with one error, leaving no
    // file behind.
    QCOMPARE(asked, 1);
    QCOMPARE(boxes.errors.size(), 1);
    QVERIFY2(boxes.errors[0].contains("Run the search again, or save the results as shown"), qPrintable(boxes.errors[0]));
    QVERIFY(!QFile::exists(path("stale.csv")));
    // Copy from the result table asks too; from the input table it does not.
    QGuiApplication::clipboard()->setText("before");
    f.reactivate();
    f.clickCell(f.form->StringGrid2, 1, 1);
    f.key(Qt::Key_C, Qt::ControlModifier);
    // Two saves and this copy make three questions. The count must stay at three from here on,
    // because neither the input table nor fresh results call for one.
    QCOMPARE(boxes.questions.size(), 3);
    f.reactivate();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
    f.clickCell(f.form->StringGrid1, 2, 1);
    f.key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(boxes.questions.size(), 3);
    // The cell in column 2, row 1 holds the weight between 1 and 2, and the copied text ends with
    // a line break.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("9999\n"));
    // A new search: no question.
    f.click(f.form->Floid);
    f.form->StringGrid1->setFocus();
    f.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(boxes.questions.size(), 3);
    // The same name was refused above, so the file can only come from this last save.
    QVERIFY(QFile::exists(path("stale.csv")));
}

void ResultsOutTest::farPairsTellTheirRouteAndLength()
{
    Boxes boxes;
    Fixture f;
    typeChain(f);
    QString chain = "1";
    QString sum = "9999";
    for (int k = 2; k <= 12; ++k) chain += kArrow + QString::number(k);
    // Ten more terms after the first make eleven, one for each step from 1 to 12, and their sum is
    // 109989.
    for (int k = 2; k <= 11; ++k) sum += " + 9999";
    const QString far = chain + ": " + sum + " = 109989 (shown as ~, 100000 or more)";
    f.click(f.form->Floid);
    velorn::ResultPaths* paths = f.form->resultPaths;
    // The cell itself keeps no number, so the length in the text has to come from somewhere other
    // than the shown result.
    QCOMPARE(f.t.StringGrid2.text(12, 1), "~");
    QCOMPARE(paths->cellText(12, 1), far);
    QCOMPARE(f.form->StringGrid2->cellDescription(12, 1), far);  // screen readers
    QCOMPARE(paths->cellText(13, 1), QString("No path from 1 to 13"));
    // The graph window, between two picked vertices.
    GraphWindow* g = openGraph(f);
    g->pickVertex(1);
    g->pickVertex(12);
    QCOMPARE(g->pathText(), far);
    g->clearChoice();
    // After Deikstra: the row of the far vertex, and the tree reaches it.
    f.form->activateWindow();
    // The main window was made active again first, since the graph window had taken over. Row 1
    // makes vertex 1 the start.
    f.clickCell(f.form->StringGrid1, 2, 1);
    f.click(f.form->Deikstra);
    // The layout differs from Floid's: here the row is the target, and columns 1 and 2 both tell
    // the route from the start. Before, column 12 of row 1 told the same route.
    QCOMPARE(paths->cellText(1, 12), far);
    QCOMPARE(paths->cellText(2, 13), QString("No path from 1 to 13"));
    const velorn::EdgeMarks tree = g->exportMarks();
    QCOMPARE(tree.kind, velorn::EdgeMarks::Tree);
    QCOMPARE(tree.edges.size(), size_t(11));  // 1 .. 12, far ones included
    // Names where the graph has them.
    f.t.setNames(velorn::VertexNames({"Start"}));
    // The list names vertex 1 alone; vertex 2 has no name and keeps its number in the same text.
    QVERIFY(paths->cellText(2, 2).startsWith("Start" + kArrow + "2: 9999"));
}

void ResultsOutTest::deikstraButtonNamesItsStart()
{
    Fixture f;
    QPushButton* button = f.form->Deikstra;
    // Nothing has been clicked yet, so vertex 1 is the start by default.
    QCOMPARE(button->toolTip(), QString("Start: vertex 1, the row of the cell chosen last"));
    f.clickCell(f.form->StringGrid1, 2, 4);
    QCOMPARE(button->toolTip(), QString("Start: vertex 4, the row of the cell chosen last"));
    QCOMPARE(button->accessibleDescription(), button->toolTip());
    f.clickCell(f.form->StringGrid2, 1, 3);  // the result table counts too
    QCOMPARE(button->toolTip(), QString("Start: vertex 3, the row of the cell chosen last"));
    // Moving by keyboard counts like a click: from row 3 of the result table the cursor goes to
    // row 4.
    f.key(Qt::Key_Down);
    QCOMPARE(button->toolTip(), QString("Start: vertex 4, the row of the cell chosen last"));
    f.t.setNames(velorn::VertexNames({"a", "b", "c", "Dover"}));
    f.t.StringGrid1.setText(2, 1, "3");  // names come with the weights
    QCOMPARE(button->toolTip(), QString("Start: vertex 4 (Dover), the row of the cell chosen last"));
}

void ResultsOutTest::pictureOf2000PixelsHasItsCaptionAndClearLabels()
{
    Fixture f;
    f.typeWeight(2, 1, "4");
    f.typeWeight(3, 2, "5");
    f.typeWeight(5, 3, "13");
    f.typeWeight(3, 1, "20");
    f.t.setNames(velorn::VertexNames({"Alpha"}));
    f.click(f.form->Floid);
    GraphWindow* g = openGraph(f);
    // Picking two vertices chooses the path between them. From 1 to 5 it runs over 2 and 3 with 4
    // + 5 + 13 = 22, as the edge 1 - 3 would make it 20 + 13 = 33.
    g->pickVertex(1);
    g->pickVertex(5);
    const QString png = path("wide.png");
    QVERIFY(g->savePicture(png, 2000));
    QImage image;
    QVERIFY(image.load(png, "PNG"));
    QCOMPARE(image.width(), 2000);
    QCOMPARE(image.size(), g->pictureSize(2000));
    QCOMPARE(g->caption(), "Alpha" + kArrow + "2" + kArrow + "3" + kArrow + "5: 4 + 5 + 13 = 22");
    const double scale = 2000.0 / g->canvas()->width();
    // The picture is taller than the canvas by the caption's band. Both heights are in window
    // pixels, so the band must be multiplied by scale before it is used on the image.
    const int band = g->pictureSize().height() - g->canvas()->height();
    // The caption: dark text in the band above the graph.
    int dark = 0;
    // Every second column is enough to find the text, so the count covers about half of the dark
    // pixels.
    for (int y = 0; y < band * scale; ++y)
        for (int x = 0; x < image.width(); x += 2) dark += qGray(image.pixel(x, y)) < 100;
    QVERIFY2(dark > 200, qPrintable(QString::number(dark)));
    // Each weight label of the path: its colour, and none of the path's.
    auto at = [&](QPointF canvasPoint) { return ((canvasPoint + QPointF(0, band)) * scale).toPoint(); };
    for (auto [u, v] : {std::pair{1, 2}, {2, 3}, {3, 5}}) {
        // The label is expected at the middle of its edge, which is also where the path's line
        // would cross it.
        const QPoint mid = at((g->vertexPosition(u) + g->vertexPosition(v)) / 2);
        int label = 0, path = 0;
        // Looks at 4 canvas pixels to either side and 3 up and down, enlarged with the picture, so
        // the same part of the label is searched at any scale. A single pixel in the path's colour
        // fails the check, because the line must not show through the digits.
        for (int dx = -int(4 * scale); dx <= int(4 * scale); ++dx)
            for (int dy = -int(3 * scale); dy <= int(3 * scale); ++dy) {
                const QColor c = image.pixelColor(mid + QPoint(dx, dy));
                label += colourNear(c, kWeightColor);
                path += colourNear(c, kPathColor);
            }
        QVERIFY2(label > 20 && path == 0, qPrintable(QString("edge %1-%2: %3 label, %4 path pixels").arg(u).arg(v).arg(label).arg(path)));
    }
    // The name beside its vertex, and in what screen readers hear.
    QCOMPARE(QAccessible::queryAccessibleInterface(g->canvas())->child(0)->text(QAccessible::Name), QString("Alpha"));
    // SVG and PDF of the same picture.
    QVERIFY(g->savePicture(path("wide.svg"), 2000));
    QVERIFY(g->savePicture(path("wide.pdf"), 2000));
    QFile pdf(path("wide.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with these five characters.
    QVERIFY(pdf.read(5) == "%PDF-");
    // One pixel more than the limit is refused, and savePicture says so by returning false.
    QVERIFY(!g->savePicture(path("too.png"), velorn::kMaxPictureWidth + 1));
}

void ResultsOutTest::sizeDialogThenFile()
{
    Fixture f;
    f.typeWeight(2, 1, "4");
    GraphWindow* g = openGraph(f);
    int width = -1;
    QString title;
    {
        // The answer has to be set up before the dialog is asked for, because askPictureWidth
        // returns only once the dialog is closed. Each answer lives in its own block and is gone
        // before the next dialog opens.
        const WhenShown answer(WhenShown::Modal, [&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            QVERIFY(dialog && dialog->objectName() == "PictureSize");
            title = dialog->windowTitle();
            QVERIFY(dialog->findChild<QRadioButton*>("windowSize")->text().contains(
                QString("%1 \u00d7 %2").arg(g->pictureSize().width()).arg(g->pictureSize().height())));
            QSpinBox* spin = dialog->findChild<QSpinBox*>("width");
            QCOMPARE(spin->maximum(), 8000);
            spin->setFocus();
            // Selects the number already there, so that the typed digits replace it instead of
            // joining it.
            QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(spin, "3000");
            // Typing a width must choose its radio button by itself; otherwise Return would accept
            // another size.
            QVERIFY(dialog->findChild<QRadioButton*>("ownWidth")->isChecked());
            QTest::keyClick(spin, Qt::Key_Return);
        });
        width = velorn::askPictureWidth(g, g->pictureSize());
    }
    QCOMPARE(title, QString("Picture size"));
    QCOMPARE(width, 3000);
    {
        const WhenShown answer(WhenShown::Modal, [&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            QVERIFY(dialog);
            dialog->findChild<QRadioButton*>("twiceSize")->click();
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        // Twice the given width of 500; the window's real size plays no part here.
        QCOMPARE(velorn::askPictureWidth(g, QSize(500, 400)), 1000);
    }
    {
        const WhenShown answer(WhenShown::Modal, [&](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        // Zero stands for a cancelled dialog, so a caller must not take it as a width.
        QCOMPARE(velorn::askPictureWidth(g, QSize(500, 400)), 0);
    }
}

void ResultsOutTest::graphWindowOpensOnTheScreenAndClosesWithKeys()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // At 0 the graph window must open wholly to the right of the main window, at 700 wholly to its
    // left; with -1 the main window is not moved. Each round starts with a new fixture, so no
    // earlier placement carries over.
    for (int left : {-1, 0, 700}) {  // centred (no room either side), at the left edge, at the right
        Fixture f;
        if (left >= 0) f.form->move(left, 300);
        GraphWindow* g = openGraph(f);
        QVERIFY(g && g->isVisible());
        QVERIFY2(screen.contains(g->frameGeometry()), qPrintable(QString("main at %1: graph %2,%3 %4x%5")
                                                                    .arg(f.form->x()).arg(g->frameGeometry().x())
                                                                    .arg(g->frameGeometry().y()).arg(g->frameGeometry().width())
                                                                    .arg(g->frameGeometry().height())));
        if (left == 0) QVERIFY(g->frameGeometry().left() > f.form->frameGeometry().right());
        if (left == 700) QVERIFY(g->frameGeometry().right() < f.form->frameGeometry().left());
        // Escape drops a picked vertex first, then closes.
        g->pickVertex(2);
        QTest::keyClick(g->canvas(), Qt::Key_Escape);
        QVERIFY(g->isVisible());
        QCOMPARE(g->pickedVertex(), 0);
        QTest::keyClick(g->canvas(), Qt::Key_Escape);
        QVERIFY(!g->isVisible());
        // The shortcut for opening goes to the main window, which has to be active again after the
        // graph window closed.
        f.reactivate();
        g = openGraph(f);
        QVERIFY(g->isVisible());
        // Ctrl+W closes at once with no vertex picked, where Escape needed a second press after a
        // pick.
        QTest::keyClick(g->canvas(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!g->isVisible());
    }
}

void ResultsOutTest::ctrlCCopiesThePathText()
{
    Fixture f;
    f.typeWeight(2, 1, "4");
    f.typeWeight(3, 2, "5");
    f.click(f.form->Floid);
    GraphWindow* g = openGraph(f);
    QGuiApplication::clipboard()->setText("before");
    QTest::keyClick(g->canvas(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));  // a hint is no path
    g->pickVertex(1);
    g->pickVertex(3);
    // The same keys copy now that two vertices are picked and a path is shown: 4 + 5 = 9 over
    // vertex 2, as 1 and 3 have no edge of their own.
    QTest::keyClick(g->canvas(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), "1" + kArrow + "2" + kArrow + "3: 4 + 5 = 9");
}

QTEST_MAIN(ResultsOutTest)
#include "results_out_test.moc"
