// The graph window, opened from the main window with Ctrl+G and driven with
// real events: where the vertices are, which pixels the path and the tree
// colour, picking two vertices, the three size regimes, both picture
// formats read back, a failed save that keeps the old file, the same layout
// for the same graph, and closing that loses nothing.
#include <QtTest>

#include <QAccessible>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTableView>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <sys/resource.h>

#include <csignal>
#include <optional>
#include <random>

#include "shell/graph_layout.h"
#include "shell/label_placement.h"
#include "shell/graph_picture.h"
#include "shell/graph_window.h"
#include "shell/result_paths.h"
#include "shell/steps_window.h"
#include "window_fixture.h"

using velorn::GraphWindow;

namespace {

const QString kArrow = QString::fromUtf8(" \u2192 ");
const QColor kPathColor(220, 80, 10);
const QColor kTreeColor(30, 110, 210);
const QColor kUnreachedFill(200, 200, 200);
const QColor kVertexFill(245, 245, 245);
const QColor kWeightColor(0, 100, 0);

// True when some pixel within 2 of `at` is drawn on (not near white).
bool inked(const QImage& image, QPointF at)
{
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const QPoint p = at.toPoint() + QPoint(dx, dy);
            if (image.rect().contains(p) && qGray(image.pixel(p)) < 220) return true;
        }
    return false;
}

// 1 -4- 2 -5- 3 -13- 5, and 1 -20- 3; vertex 4 alone.
void typeGraph(Fixture& f)
{
    f.typeWeight(2, 1, "4");
    f.typeWeight(3, 2, "5");
    f.typeWeight(5, 3, "13");
    f.typeWeight(3, 1, "20");
}

GraphWindow* openGraph(Fixture& f)
{
    f.key(Qt::Key_G, Qt::ControlModifier);
    GraphWindow* g = f.form->graphWindow();
    if (g) {
        if (!QTest::qWaitForWindowActive(g)) qWarning("graph window not active");
        QCoreApplication::processEvents();
    }
    return g;
}

// The main window active again (the offscreen platform activates windows
// late, so wait for it to say so).
void backToMain(Fixture& f)
{
    f.form->activateWindow();
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == f.form.get(); }, 2000))
        qWarning("main window did not become active");
}

// Ctrl+T from the main window; the steps window shown and asked to be
// active (the offscreen platform activates windows late), or null.
velorn::StepsWindow* openSteps(Fixture& f)
{
    backToMain(f);
    f.key(Qt::Key_T, Qt::ControlModifier);
    velorn::StepsWindow* steps = f.form->stepsWindow();
    if (!steps || !steps->isVisible()) return nullptr;
    steps->activateWindow();
    return steps;
}

QImage picture(GraphWindow* g)
{
    return g->canvas()->grab().toImage();
}

// True when some pixel within 2 of `at` is within 40 of `color` per channel.
bool colourNear(const QImage& image, QPointF at, const QColor& color)
{
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const QPoint p = at.toPoint() + QPoint(dx, dy);
            if (!image.rect().contains(p)) continue;
            const QColor c = image.pixelColor(p);
            if (std::abs(c.red() - color.red()) < 40 && std::abs(c.green() - color.green()) < 40
                && std::abs(c.blue() - color.blue()) < 40)
                return true;
        }
    return false;
}

// A point a quarter of the way along the edge (clear of weight labels and
// vertex circles).
QPointF alongEdge(GraphWindow* g, int u, int v)
{
    const QPointF a = g->vertexPosition(u), b = g->vertexPosition(v);
    return a + (b - a) * 0.35;
}

void clickVertex(GraphWindow* g, int v)
{
    QTest::mouseClick(g->canvas(), Qt::LeftButton, {}, g->vertexPosition(v).toPoint());
}

// While it lives no file of this process grows past `bytes`: a write beyond
// fails part way (EFBIG), as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool set() const { return set_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool set_ = false;
};

QByteArray contents(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class GraphWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensBesideWithCtrlGAndFollowsChanges();
    void circleLayoutPutsVerticesInOrder();
    void chosenResultCellPathIsDrawn();
    void treeAfterSingleSource();
    void twoPickedVerticesShowTheirPath();
    void staleResultShowsNoPath();
    void regimes_data();
    void regimes();
    void pathOnlyRegimeShowsPathAndNeighbours();
    void layoutIsTheSameForTheSameGraph();
    void savedPicturesReadBack();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void ctrlSAsksForTheFile();
    void accessibleVertices();
    void closingKeepsTheLayout();
    void followsTheStepsWindow();
    void stepTreeAndMarksGoWithTheGraph();
    void weightsDoNotCoverEachOther();
};

void GraphWindowTest::opensBesideWithCtrlGAndFollowsChanges()
{
    Fixture f;
    GraphWindow* g = openGraph(f);
    QVERIFY(g);
    QVERIFY(g->isVisible());
    QCOMPARE(g->windowTitle(), QString("Graph"));
    QVERIFY(!g->isModal());
    // Wholly on the screen; beside the main window only where there is
    // room (results_out_test has a screen with room).
    QVERIFY(g->screen()->availableGeometry().contains(g->frameGeometry()));
    QCOMPARE(g->vertexCount(), 5);
    // The main window keeps working, and the picture follows it.
    backToMain(f);
    f.typeWeight(2, 1, "4");
    QCoreApplication::processEvents();
    QVERIFY(g->isVisible());
    QVERIFY(inked(picture(g), alongEdge(g, 1, 2)));
    QVERIFY(!inked(picture(g), alongEdge(g, 1, 3)));
    f.typeCount("7");
    QCOMPARE(g->vertexCount(), 7);
    QCOMPARE(g->shownVertices().size(), size_t(7));
}

void GraphWindowTest::circleLayoutPutsVerticesInOrder()
{
    Fixture f;
    GraphWindow* g = openGraph(f);
    const QPointF c1 = g->vertexPosition(1), c2 = g->vertexPosition(2), c5 = g->vertexPosition(5);
    // Vertex 1 on top, then clockwise: 2 to its right, 5 to its left.
    for (int v = 2; v <= 5; ++v) QVERIFY(g->vertexPosition(v).y() > c1.y());
    QVERIFY(c2.x() > c1.x());
    QVERIFY(c5.x() < c1.x());
    QVERIFY(qAbs((c2.x() - c1.x()) + (c5.x() - c1.x())) < 2);  // symmetric
    // Drawn where the layout says: the circle's fill beside the number.
    const QImage image = picture(g);
    for (int v = 1; v <= 5; ++v)
        QVERIFY(colourNear(image, g->vertexPosition(v) + QPointF(-7, 0), kVertexFill));
    QCOMPARE(g->vertexPosition(6), QPointF(-1, -1));
}

void GraphWindowTest::chosenResultCellPathIsDrawn()
{
    Fixture f;
    typeGraph(f);
    f.click(f.form->Floid);
    GraphWindow* g = openGraph(f);
    backToMain(f);
    f.clickCell(f.form->StringGrid2, 5, 1);
    QCoreApplication::processEvents();
    const QString text = "1" + kArrow + "2" + kArrow + "3" + kArrow + "5: 4 + 5 + 13 = 22";
    QCOMPARE(g->pathText(), text);
    QCOMPARE(g->findChild<QLabel*>("PathText")->text(), text);
    const QImage image = picture(g);
    for (auto [u, v] : {std::pair{1, 2}, {2, 3}, {3, 5}}) QVERIFY(colourNear(image, alongEdge(g, u, v), kPathColor));
    QVERIFY(!colourNear(image, alongEdge(g, 1, 3), kPathColor));
    QVERIFY(colourNear(image, g->vertexPosition(3) + QPointF(-7, 0), QColor(255, 200, 90)));
}

void GraphWindowTest::treeAfterSingleSource()
{
    Fixture f;
    typeGraph(f);
    f.clickCell(f.form->StringGrid1, 1, 2);
    f.click(f.form->Deikstra);  // the focus stays on the button: no result cell chosen
    GraphWindow* g = openGraph(f);
    QCOMPARE(g->pathText(), QString("Shortest paths from vertex 2 (Deikstra)."));
    const QImage image = picture(g);
    for (auto [u, v] : {std::pair{1, 2}, {2, 3}, {3, 5}}) QVERIFY(colourNear(image, alongEdge(g, u, v), kTreeColor));
    QVERIFY(!colourNear(image, alongEdge(g, 1, 3), kTreeColor));
    QVERIFY(colourNear(image, g->vertexPosition(4) + QPointF(-7, 0), kUnreachedFill));
    QVERIFY(colourNear(image, g->vertexPosition(2) + QPointF(0, 13), kTreeColor));  // the start's ring
}

void GraphWindowTest::twoPickedVerticesShowTheirPath()
{
    Fixture f;
    typeGraph(f);
    f.click(f.form->Floid);
    GraphWindow* g = openGraph(f);
    clickVertex(g, 5);
    QCOMPARE(g->pickedVertex(), 5);
    QCOMPARE(g->pathText(), QString("From 5: pick another vertex."));
    clickVertex(g, 1);
    QCOMPARE(g->pathText(), "5" + kArrow + "3" + kArrow + "2" + kArrow + "1: 13 + 5 + 4 = 22");
    QVERIFY(colourNear(picture(g), alongEdge(g, 2, 3), kPathColor));
    QTest::keyClick(g->canvas(), Qt::Key_Escape);
    QCOMPARE(g->pickedVertex(), 0);
    QCOMPARE(g->shownPath().kind, velorn::GraphPath::Broken);

    // The keyboard: Tab through the vertices, Enter picks.
    g->canvas()->setFocus();
    QTest::keyClick(g->canvas(), Qt::Key_Tab);
    QTest::keyClick(g->canvas(), Qt::Key_Tab);
    QTest::keyClick(g->canvas(), Qt::Key_Return);
    QCOMPARE(g->pickedVertex(), 2);
    QTest::keyClick(g->canvas(), Qt::Key_Backtab);
    QTest::keyClick(g->canvas(), Qt::Key_Return);
    QCOMPARE(g->pathText(), "2" + kArrow + "1: 4");
    QVERIFY(g->canvas()->hasFocus());
}

void GraphWindowTest::staleResultShowsNoPath()
{
    Fixture f;
    typeGraph(f);
    f.click(f.form->Floid);
    GraphWindow* g = openGraph(f);
    g->pickVertex(1);
    g->pickVertex(5);
    QCOMPARE(g->shownPath().kind, velorn::GraphPath::Found);
    backToMain(f);
    f.typeWeight(4, 5, "1");
    QCoreApplication::processEvents();
    QCOMPARE(g->pathText(), velorn::ResultPaths::staleText());
    QCOMPARE(g->shownPath().kind, velorn::GraphPath::Broken);
    QVERIFY(!colourNear(picture(g), alongEdge(g, 2, 3), kPathColor));
}

void GraphWindowTest::regimes_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("regime");
    QTest::newRow("150: every edge and weight") << 150 << int(GraphWindow::Regime::AllEdges);
    QTest::newRow("200: every edge and weight") << 200 << int(GraphWindow::Regime::AllEdges);
    QTest::newRow("201: thin edges") << 201 << int(GraphWindow::Regime::ThinEdges);
    QTest::newRow("1000: thin edges") << 1000 << int(GraphWindow::Regime::ThinEdges);
    QTest::newRow("2001: path only") << 2001 << int(GraphWindow::Regime::PathOnly);
}

void GraphWindowTest::regimes()
{
    QFETCH(int, count);
    QFETCH(int, regime);
    Fixture f;
    f.typeCount(QString::number(count));
    // A sparse random graph: three edges a vertex, weights 1 .. 9.
    std::mt19937 rng(count);
    for (int v = 1; v <= count; ++v)
        for (int k = 0; k < 3; ++k) {
            const int u = 1 + static_cast<int>(rng() % count);
            if (u == v) continue;
            const std::string w = std::to_string(1 + rng() % 9);
            f.t.StringGrid1.setText(u, v, w);
            f.t.StringGrid1.setText(v, u, w);
        }
    GraphWindow* g = openGraph(f);
    // At its default size, whatever room the screen left it beside the main window.
    g->resize(520, 420);
    QCOMPARE(int(g->regime()), regime);
    const QImage image = picture(g);
    if (regime == int(GraphWindow::Regime::PathOnly)) {
        QVERIFY(g->noticeText().contains("only the current path"));
        QVERIFY(g->findChild<QLabel*>("Notice")->isVisible());
        QVERIFY(g->shownVertices().empty());
        return;
    }
    QCOMPARE(g->noticeText(), QString());
    QCOMPARE(g->shownVertices().size(), size_t(count));
    // Every vertex inside the picture.
    for (int v = 1; v <= count; ++v) QVERIFY(image.rect().contains(g->vertexPosition(v).toPoint()));
    // Weight labels only in the first regime: pixels of their colour.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            dark += std::abs(c.red() - kWeightColor.red()) < 12 && std::abs(c.green() - kWeightColor.green()) < 12
                && std::abs(c.blue() - kWeightColor.blue()) < 12;
        }
    if (regime == int(GraphWindow::Regime::AllEdges)) QVERIFY(dark > 0);
    else QCOMPARE(dark, 0);
}

void GraphWindowTest::pathOnlyRegimeShowsPathAndNeighbours()
{
    Fixture f;
    f.typeCount("2500");
    // A chain 1 - 2 - ... - 6 with a side edge to 2400 at 3; 7 and 8 apart.
    for (int k = 1; k < 6; ++k) {
        f.t.StringGrid1.setText(k, k + 1, "2");
        f.t.StringGrid1.setText(k + 1, k, "2");
    }
    f.t.StringGrid1.setText(3, 2400, "9");
    f.t.StringGrid1.setText(2400, 3, "9");
    f.t.StringGrid1.setText(7, 8, "1");
    f.t.StringGrid1.setText(8, 7, "1");
    f.click(f.form->Deikstra);  // from vertex 1
    GraphWindow* g = openGraph(f);
    QCOMPARE(g->regime(), GraphWindow::Regime::PathOnly);
    QCOMPARE(g->shownVertices(), (std::vector<int32_t>{1, 2}));  // the start and its neighbour
    backToMain(f);
    f.clickCell(f.form->StringGrid2, 1, 1);
    f.key(Qt::Key_Down, {});
    f.key(Qt::Key_Down, {});
    f.key(Qt::Key_Down, {});  // row 4: 1 -> 2 -> 3 -> 4
    QCoreApplication::processEvents();
    QCOMPARE(g->pathText(), "1" + kArrow + "2" + kArrow + "3" + kArrow + "4: 2 + 2 + 2 = 6");
    QCOMPARE(g->shownVertices(), (std::vector<int32_t>{1, 2, 3, 4, 5, 2400}));
    QVERIFY(colourNear(picture(g), alongEdge(g, 2, 3), kPathColor));
    QVERIFY(g->noticeText().startsWith("2500 vertices: only the current path"));
}

void GraphWindowTest::layoutIsTheSameForTheSameGraph()
{
    std::mt19937 rng(3);
    std::vector<velorn::LayoutEdge> edges;
    for (int k = 0; k < 80; ++k) {
        const int u = 1 + rng() % 40, v = 1 + rng() % 40;
        if (u != v) edges.push_back({u, v});
    }
    std::vector<velorn::LayoutEdge> shuffled = edges;
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    for (auto& e : shuffled)
        if (rng() % 2) std::swap(e.u, e.v);
    const auto a = velorn::layoutGraph(40, edges);
    const auto b = velorn::layoutGraph(40, shuffled);
    QCOMPARE(a.size(), size_t(41));
    int apart = 0;
    for (int v = 1; v <= 40; ++v) {
        QCOMPARE(a[v].x, b[v].x);
        QCOMPARE(a[v].y, b[v].y);
        QVERIFY(std::abs(a[v].x) <= 1.0 + 1e-9 && std::abs(a[v].y) <= 1.0 + 1e-9);
        for (int u = 1; u < v; ++u) apart += std::hypot(a[u].x - a[v].x, a[u].y - a[v].y) > 1e-3;
    }
    QCOMPARE(apart, 40 * 39 / 2);  // no two vertices on one spot
    // Another edge set, another picture.
    edges.push_back({1, 40});
    const auto c = velorn::layoutGraph(40, edges);
    bool moved = false;
    for (int v = 1; v <= 40; ++v) moved = moved || a[v].x != c[v].x;
    QVERIFY(moved);

    // Two windows over the same tables draw the same positions.
    QPointF first;
    for (int round = 0; round < 2; ++round) {
        Fixture f;
        f.typeCount("30");
        for (int k = 1; k < 30; ++k) {
            f.t.StringGrid1.setText(k, k + 1, "1");
            f.t.StringGrid1.setText(k + 1, k, "1");
        }
        GraphWindow* g = openGraph(f);
        if (round == 0) first = g->vertexPosition(17);
        else QCOMPARE(g->vertexPosition(17), first);
    }
}

void GraphWindowTest::savedPicturesReadBack()
{
    Fixture f;
    typeGraph(f);
    f.click(f.form->Floid);
    GraphWindow* g = openGraph(f);
    g->pickVertex(1);
    g->pickVertex(5);
    QTemporaryDir dir;
    const QString png = dir.filePath("graph.png"), svg = dir.filePath("graph.svg");
    QVERIFY(g->savePicture(png));
    QVERIFY(g->savePicture(svg));
    QImage image;
    QVERIFY(image.load(png, "PNG"));
    QCOMPARE(image.size(), g->pictureSize());
    // The caption goes above the graph.
    const QPointF below(0, g->pictureSize().height() - g->canvas()->height());
    QVERIFY(colourNear(image, alongEdge(g, 2, 3) + below, kPathColor));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int elements = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement) ++elements;
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(elements > 10);
    QVERIFY(!g->savePicture(dir.filePath("missing/graph.png")));
}

void GraphWindowTest::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("PNG, the write fails") << "graph.png" << 0 << true;
    QTest::newRow("SVG, the write fails") << "graph.svg" << 0 << true;
    QTest::newRow("PDF, the write fails") << "graph.pdf" << 0 << true;
    QTest::newRow("too wide") << "graph.png" << velorn::kMaxPictureWidth + 1 << false;
}

void GraphWindowTest::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(bool, diskFull);
    Fixture f;
    typeGraph(f);
    f.click(f.form->Floid);
    GraphWindow* g = openGraph(f);
    QTemporaryDir dir;
    const QString target = dir.filePath(name);
    const QByteArray old("the picture saved before\n");
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    const rlim_t limit = 64;
    bool saved = true, limited = true;
    {
        std::optional<FileSizeLimit> full;
        if (diskFull) full.emplace(limit);
        limited = !full || full->set();
        saved = g->savePicture(target, width);
    }  // the checks report after the limit is lifted
    QVERIFY(limited);
    QVERIFY(!saved);
    QCOMPARE(contents(target), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});  // no leftovers
    // The same save with room replaces the file, and it is longer than the
    // limit, so the write above did fail part way.
    if (diskFull) {
        QVERIFY(g->savePicture(target, width));
        QVERIFY(contents(target).size() > qsizetype(limit));
    }
}

void GraphWindowTest::ctrlSAsksForTheFile()
{
    Fixture f;
    typeGraph(f);
    GraphWindow* g = openGraph(f);
    QTemporaryDir dir;
    const QString name = dir.filePath("picture");  // no suffix: the chosen type adds it
    QString title;
    QTimer answer;
    answer.setInterval(50);
    int ticks = 0;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // Choose on one tick, accept a few later: the dialog reads its
        // directory in the background.
        if (ticks++ == 0) {
            title = dialog->windowTitle();
            dialog->setDirectory(dir.path());
            dialog->selectNameFilter("SVG image (*.svg)");  // also retypes the suffix of the proposed name
        } else if (ticks == 3) {
            // Typed over the proposed name, as a user would.
            if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) edit->setText(name);
        } else if (ticks == 6) {
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    answer.start();
    // The size is asked first (results_out_test answers that dialog).
    g->choosePictureWidth = [](QWidget*, QSize window) { return window.width(); };
    QTest::keyClick(g->canvas(), Qt::Key_S, Qt::ControlModifier);
    answer.stop();
    QCOMPARE(title, QString("Save picture"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"picture.svg"});
    QVERIFY(QSvgRenderer(name + ".svg").isValid());
}

void GraphWindowTest::accessibleVertices()
{
    Fixture f;
    typeGraph(f);
    f.click(f.form->Floid);
    GraphWindow* g = openGraph(f);
    g->pickVertex(1);
    g->pickVertex(3);
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(g->canvas());
    QVERIFY(canvas);
    QCOMPARE(canvas->childCount(), 5);
    QCOMPARE(canvas->text(QAccessible::Description), "1" + kArrow + "2" + kArrow + "3: 4 + 5 = 9");
    for (int i = 0; i < 5; ++i) {
        QAccessibleInterface* item = canvas->child(i);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), QString::number(i + 1));
        QCOMPARE(canvas->indexOfChild(item), i);
        QCOMPARE(item->parent(), canvas);
    }
    QCOMPARE(canvas->child(1)->text(QAccessible::Description), QString("On the path"));
    QCOMPARE(canvas->child(3)->text(QAccessible::Description), QString());
    QCOMPARE(g->findChild<QLabel*>("PathText")->text(), canvas->text(QAccessible::Description));
}

void GraphWindowTest::closingKeepsTheLayout()
{
    Fixture f;
    f.typeCount("20");
    for (int k = 1; k < 20; ++k) {
        f.t.StringGrid1.setText(k, k + 1, "3");
        f.t.StringGrid1.setText(k + 1, k, "3");
    }
    GraphWindow* g = openGraph(f);
    // Drag vertex 7 to a free spot.
    const QPoint from = g->vertexPosition(7).toPoint();
    const QPoint to = from + QPoint(40, 25);
    QTest::mousePress(g->canvas(), Qt::LeftButton, {}, from);
    QTest::mouseMove(g->canvas(), from + QPoint(20, 12));
    QTest::mouseMove(g->canvas(), to);
    QTest::mouseRelease(g->canvas(), Qt::LeftButton, {}, to);
    QCOMPARE(g->vertexPosition(7).toPoint(), to);
    QCOMPARE(g->pickedVertex(), 0);  // a drag is no pick
    // Zoom with the wheel, then close and reopen: same picture.
    QWheelEvent wheel(QPointF(100, 100), g->canvas()->mapToGlobal(QPointF(100, 100)), {}, QPoint(0, 120),
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g->canvas(), &wheel);
    const QPointF zoomed = g->vertexPosition(7);
    QVERIFY(zoomed != QPointF(to));
    g->close();
    QVERIFY(!g->isVisible());
    backToMain(f);
    QCOMPARE(openGraph(f), g);
    QCOMPARE(g->vertexPosition(7), zoomed);
    // Fit (F) brings every vertex back into view.
    QTest::keyClick(g->canvas(), Qt::Key_F);
    const QRect area = g->canvas()->rect();
    for (int v = 1; v <= 20; ++v) QVERIFY(area.contains(g->vertexPosition(v).toPoint()));
}

// Ctrl+T opens the steps of the last search (not while a cell editor is
// open); their last step is the result table; the graph window rings the
// step's vertex and dashes its improvements, and stops when the steps
// window closes.
void GraphWindowTest::followsTheStepsWindow()
{
    Fixture f;
    typeGraph(f);  // the last weight's editor is still open
    f.key(Qt::Key_T, Qt::ControlModifier);
    QVERIFY(!f.form->stepsWindow() || !f.form->stepsWindow()->isVisible());
    f.click(f.form->Floid);
    GraphWindow* g = openGraph(f);
    velorn::StepsWindow* steps = openSteps(f);
    QVERIFY(steps);
    QTRY_VERIFY(QApplication::activeWindow() == steps);
    QCOMPARE(steps->stepCount(), 6);
    QTest::keyClick(steps->view(), Qt::Key_End);
    for (int row = 1; row <= 5; ++row)
        for (int col = 1; col <= 5; ++col)
            QCOMPARE(steps->cellText(row - 1, col - 1).section(kArrow, -1), at(f.t.StringGrid2, col, row));

    // Pivot 2 lowers 1-3 (20 to 9): the ring on 2, the pair dashed.
    QTest::keyClick(steps->view(), Qt::Key_Home);
    QTest::keyClick(steps->view(), Qt::Key_Right);
    QTest::keyClick(steps->view(), Qt::Key_Right);
    QCOMPARE(steps->step(), 2);
    QCOMPARE(g->stepMarks().vertex, 2);
    QVERIFY(!g->stepMarks().pairs.empty());
    const QColor stepColor(150, 40, 170);
    QImage image = picture(g);
    const double r = g->vertexRadius();
    QVERIFY(colourNear(image, g->vertexPosition(2) + QPointF(r + 4, 0), stepColor));
    QVERIFY(colourNear(image, alongEdge(g, 1, 3), stepColor));
    QVERIFY(!colourNear(image, g->vertexPosition(4) + QPointF(r + 4, 0), stepColor));

    // A graph window opened after the step was shown follows it too.
    g->hide();
    g->showStep({});
    f.form->showGraph();
    QCOMPARE(g->stepMarks().vertex, 2);

    QTest::keyClick(steps->view(), Qt::Key_Escape);
    QVERIFY(!steps->isVisible());
    QCOMPARE(g->stepMarks().vertex, 0);
    QVERIFY(!colourNear(picture(g), g->vertexPosition(2) + QPointF(r + 4, 0), stepColor));

    // A new search replaces the steps: "Deikstra" from vertex 2, scans.
    backToMain(f);
    f.clickCell(f.form->StringGrid1, 1, 2);
    f.click(f.form->Deikstra);
    f.form->showSteps();
    QVERIFY(steps->isVisible());
    QVERIFY(steps->caption().startsWith("Start: vertex 2"));
    steps->last();
    for (int row = 1; row <= 5; ++row)
        QCOMPARE(steps->cellText(row - 1, 0).section(kArrow, -1), at(f.t.StringGrid2, 1, row));
}

void GraphWindowTest::stepTreeAndMarksGoWithTheGraph()
{
    Fixture f;
    // 1 -5- 2, 1 -1- 3 -1- 2, 2 -1- 4: the scan reaches 2 through 1 first.
    f.typeWeight(2, 1, "5");
    f.typeWeight(3, 1, "1");
    f.typeWeight(3, 2, "1");
    f.typeWeight(4, 2, "1");
    f.clickCell(f.form->StringGrid1, 1, 1);
    f.click(f.form->Deikstra);
    GraphWindow* g = openGraph(f);
    velorn::StepsWindow* steps = openSteps(f);
    QVERIFY(steps);
    QTRY_VERIFY(QApplication::activeWindow() == steps);

    // After the first scan 4 is not yet reached; after the second (of 2,
    // which reaches 4) the tree is 1-2, 1-3 and 2-4.
    QTest::keyClick(steps->view(), Qt::Key_Right);
    QImage image = picture(g);
    QVERIFY(colourNear(image, g->vertexPosition(4) + QPointF(-7, 0), kUnreachedFill));
    QTest::keyClick(steps->view(), Qt::Key_Right);
    image = picture(g);
    QVERIFY(colourNear(image, alongEdge(g, 1, 2), kTreeColor));
    QVERIFY(colourNear(image, alongEdge(g, 1, 3), kTreeColor));
    QVERIFY(!colourNear(image, alongEdge(g, 3, 2), kTreeColor));
    QVERIFY(!colourNear(image, g->vertexPosition(4) + QPointF(-7, 0), kUnreachedFill));
    // At the end, the final tree: 2 through 3.
    QTest::keyClick(steps->view(), Qt::Key_End);
    image = picture(g);
    QVERIFY(!colourNear(image, alongEdge(g, 1, 2), kTreeColor));
    QVERIFY(colourNear(image, alongEdge(g, 3, 2), kTreeColor));
    QVERIFY(colourNear(image, alongEdge(g, 2, 4), kTreeColor));
    // Textbook Dijkstra settles 3 second and moves 2 under it at once (the
    // dashed improvement), while 4 waits for 2 to settle.
    steps->setMode(velorn::StepsMode::Textbook);
    QTest::keyClick(steps->view(), Qt::Key_Home);
    QTest::keyClick(steps->view(), Qt::Key_Right);
    QTest::keyClick(steps->view(), Qt::Key_Right);
    image = picture(g);
    QVERIFY(!colourNear(image, alongEdge(g, 1, 2), kTreeColor));
    QVERIFY(colourNear(image, g->vertexPosition(4) + QPointF(-7, 0), kUnreachedFill));
    QTest::keyClick(steps->view(), Qt::Key_Right);
    image = picture(g);
    QVERIFY(colourNear(image, alongEdge(g, 3, 2), kTreeColor));
    QVERIFY(!colourNear(image, g->vertexPosition(4) + QPointF(-7, 0), kUnreachedFill));
    steps->setMode(velorn::StepsMode::Scan);

    // A new graph pasted: the old step's marks are gone, also on the next step.
    QTest::keyClick(steps->view(), Qt::Key_Home);
    QTest::keyClick(steps->view(), Qt::Key_Right);
    QVERIFY(!g->stepMarks().empty());
    backToMain(f);
    f.clickCell(f.form->StringGrid1, 1, 1);
    QApplication::clipboard()->setText(QStringLiteral("\t7\n7\t\n"));  // 5 vertices, only 1-2
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QVERIFY(g->stepMarks().empty());
    QTest::keyClick(steps->view(), Qt::Key_Right);
    QVERIFY(g->stepMarks().empty());
    const QColor stepColor(150, 40, 170);
    image = picture(g);
    QVERIFY(!colourNear(image, alongEdge(g, 1, 3), stepColor));
    QVERIFY(!colourNear(image, g->vertexPosition(1) + QPointF(g->vertexRadius() + 4, 0), stepColor));
}

void GraphWindowTest::weightsDoNotCoverEachOther()
{
    // On a circle of 6, edges 1-4, 2-5 and 3-6 are diameters: their middles
    // meet at the centre.
    const std::vector<velorn::LayoutPoint> c = velorn::layoutGraph(6, {});
    std::vector<velorn::LineLabel> labels;
    for (int u = 1; u <= 3; ++u) labels.push_back({c[u], c[u + 3], 0.2, 0.1});
    const std::vector<std::optional<velorn::LayoutPoint>> at =
        velorn::placeLineLabels(labels, std::vector<velorn::LayoutPoint>(c.begin() + 1, c.end()), 0.1);
    QVERIFY(at[0] && at[1] && at[2]);
    QCOMPARE(at[0]->x, (c[1].x + c[4].x) / 2);  // the first keeps the middle
    for (size_t a = 0; a < at.size(); ++a) {
        for (size_t b = a + 1; b < at.size(); ++b)
            QVERIFY2(std::abs(at[a]->x - at[b]->x) >= 0.2 || std::abs(at[a]->y - at[b]->y) >= 0.1,
                     qPrintable(QStringLiteral("%1 and %2").arg(a).arg(b)));
        for (int v = 1; v <= 6; ++v)
            QVERIFY(std::abs(at[a]->x - c[v].x) >= 0.2 || std::abs(at[a]->y - c[v].y) >= 0.15);
    }
    // Where a line has no free place, its label is left out, not stacked.
    const velorn::LineLabel shortLine{{0, 0}, {0.3, 0}, 0.2, 0.1};
    const std::vector<std::optional<velorn::LayoutPoint>> same = velorn::placeLineLabels({shortLine, shortLine}, {}, 0.1);
    QVERIFY(same[0] && !same[1]);

    // In the window: weights of 2-5 and 3-6 (and of every other edge) apart.
    Fixture f;
    f.typeCount("6");
    f.typeWeight(5, 2, "7");
    f.typeWeight(6, 3, "8");
    f.typeWeight(2, 1, "3");
    f.typeWeight(4, 1, "9");
    GraphWindow* g = openGraph(f);
    picture(g);
    const std::vector<QRectF>& boxes = g->weightBoxes();
    QCOMPARE(boxes.size(), size_t(4));
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b) QVERIFY(!boxes[a].intersects(boxes[b]));

    // Every pair of 9 vertices joined, in a small window: crowded, still apart.
    QString rows;
    for (int i = 1; i <= 9; ++i) {
        QStringList row;
        for (int j = 1; j <= 9; ++j) row << (i == j ? QString() : QString::number(100 + i * j));
        rows += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    backToMain(f);
    f.typeCount("9");
    f.clickCell(f.form->StringGrid1, 1, 1);
    QApplication::clipboard()->setText(rows);
    // A symmetric first row of integers around an empty corner could be
    // labels: the paste asks, and "No" keeps them weights.
    Boxes asked;
    asked.answers = {QMessageBox::No};
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(asked.questions.size(), 1);
    g->resize(g->minimumSize());
    g->fit();
    picture(g);
    QCOMPARE(::at(f.t.StringGrid1, 9, 8), QStringLiteral("172"));
    const std::vector<QRectF>& crowded = g->weightBoxes();
    QVERIFY(!crowded.empty());
    for (size_t a = 0; a < crowded.size(); ++a) {
        for (size_t b = a + 1; b < crowded.size(); ++b) QVERIFY(!crowded[a].intersects(crowded[b]));
        for (int v = 1; v <= 9; ++v) {
            const double r = g->vertexRadius();
            QVERIFY(!crowded[a].intersects(QRectF(g->vertexPosition(v) - QPointF(r, r), QSizeF(2 * r, 2 * r))));
        }
    }
}

QTEST_MAIN(GraphWindowTest)
#include "graph_window_test.moc"
