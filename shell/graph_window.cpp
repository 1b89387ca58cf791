/*
 * Sets the graph canvas in a top-level window and joins it to labels, buttons, shortcuts and the
 * saving of pictures. The window keeps no graph data of its own: queries and picks are passed to
 * the canvas or its scene. When the canvas reports changed texts the labels are rewritten, but
 * only while the window is visible. Saving asks for a width, then for a file name, and gives a
 * GraphPicture the caption that fits the scene at that moment. Export is only signalled;
 * exportMarks() supplies the path or tree to mark.
 */
#include "shell/graph_window.h"

#include <QAccessible>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "shell/graph_accessible.h"
#include "shell/graph_canvas.h"
#include "shell/graph_picture.h"
#include "widgets/window_placement.h"

namespace velorn {

GraphWindow::GraphWindow(MatrixTables& tables, ResultPaths* paths, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    installGraphAccessibility();
    setObjectName(QStringLiteral("GraphWindow"));
    setWindowTitle(QStringLiteral("Graph"));
    resize(520, 420);

    pathLabel_ = new QLabel(this);
    pathLabel_->setObjectName(QStringLiteral("PathText"));
    pathLabel_->setWordWrap(true);
    pathLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pathLabel_->setAccessibleName(QStringLiteral("Path"));
    noticeLabel_ = new QLabel(this);
    noticeLabel_->setObjectName(QStringLiteral("Notice"));
    noticeLabel_->setWordWrap(true);
    fitButton_ = new QPushButton(QStringLiteral("Fit"), this);
    fitButton_->setToolTip(QStringLiteral("Whole graph in view (F)"));
    // Click focus keeps the button out of the Tab order; the same goes for the two below.
    fitButton_->setFocusPolicy(Qt::ClickFocus);
    saveButton_ = new QPushButton(QStringLiteral("Save picture\u2026"), this);
    saveButton_->setToolTip(QStringLiteral("PNG, SVG or PDF, in the size you choose (Ctrl+S)"));
    saveButton_->setFocusPolicy(Qt::ClickFocus);
    exportButton_ = new QPushButton(QStringLiteral("Export graph\u2026"), this);
    exportButton_->setToolTip(QStringLiteral("GraphML or DOT, the path or tree marked"));
    exportButton_->setFocusPolicy(Qt::ClickFocus);
    canvas_ = new GraphCanvas(tables, paths, this);
    // savePictureDialog() calls this without testing it, so a replacement must never be an empty
    // function.
    choosePictureWidth = &askPictureWidth;

    auto* bar = new QHBoxLayout;
    bar->addWidget(pathLabel_, 1);
    bar->addWidget(fitButton_);
    bar->addWidget(saveButton_);
    bar->addWidget(exportButton_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addLayout(bar);
    column->addWidget(noticeLabel_);
    column->addWidget(canvas_, 1);

    connect(fitButton_, &QPushButton::clicked, this, &GraphWindow::fit);
    connect(saveButton_, &QPushButton::clicked, this, &GraphWindow::savePictureDialog);
    // The window only passes the click on as a signal; whoever is connected does the export.
    connect(exportButton_, &QPushButton::clicked, this, &GraphWindow::exportRequested);
    connect(canvas_, &GraphCanvas::textsChanged, this, &GraphWindow::refreshLabels);
    // Window-wide, so they work whichever part of the window has the focus.
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, &GraphWindow::savePictureDialog);
    auto* fitKey = new QShortcut(QKeySequence(Qt::Key_F), this);
    connect(fitKey, &QShortcut::activated, this, &GraphWindow::fit);
    auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
    auto* copyKey = new QShortcut(QKeySequence::Copy, this);
    connect(copyKey, &QShortcut::activated, this, [this] {
        // The path's own text; hints and notices are no path.
        if (shownPath().kind != GraphPath::Broken) QGuiApplication::clipboard()->setText(pathText());
    });
    canvas_->setFocus();
    refreshLabels();
}

void GraphWindow::keyPressEvent(QKeyEvent* e)
{
    // Escape first drops a half-made or made choice of two vertices, then
    // closes the window.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // With a vertex picked, Escape is used up by clearing the choice and the window stays
        // open. Escape with a modifier held goes to the base class like other keys.
        if (canvas_->scene().picked()) clearChoice();
        else close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// The canvas, labels, buttons and shortcuts are children of the window, so Qt deletes them with
// it.
GraphWindow::~GraphWindow() = default;

QWidget* GraphWindow::canvas() const { return canvas_; }

void GraphWindow::showBeside(QWidget* mainWindow)
{
    // Placed once only, so later showings leave the window where the user moved it. A call without
    // a main window does not use up the placement: the next call that has one still does it.
    if (!placed_ && mainWindow) {
        placed_ = true;
        // The texts decide the window's least width.
        writeLabels();
        // The labels were written directly because refreshLabels() does nothing while the window
        // is hidden, and placing needs their final texts.
        placeBeside(this, mainWindow);
    }
    show();
    // Needed when the window is already open, perhaps behind others: show() alone would not bring
    // it forward.
    raise();
    activateWindow();
}

GraphWindow::Regime GraphWindow::regime() const { return canvas_->scene().regime(); }
int32_t GraphWindow::vertexCount() const { return canvas_->vertexCount(); }
std::vector<int32_t> GraphWindow::shownVertices() const { return canvas_->scene().shown(); }
QPointF GraphWindow::vertexPosition(int32_t v) const { return canvas_->vertexPosition(v); }
// A reference into the scene, not a copy: take a copy to keep the path across a change of the
// scene.
const GraphPath& GraphWindow::shownPath() const { return canvas_->scene().path(); }
// The scene's texts are std::string; fromStdString reads them as UTF-8.
QString GraphWindow::pathText() const { return QString::fromStdString(canvas_->scene().pathText()); }
QString GraphWindow::noticeText() const { return QString::fromStdString(canvas_->scene().noticeText()); }
QString GraphWindow::vertexLabel(int32_t v) const { return QString::fromStdString(canvas_->scene().names().label(v)); }
void GraphWindow::pickVertex(int32_t v) { canvas_->pick(v); }
void GraphWindow::clearChoice() { canvas_->clearChoice(); }

void GraphWindow::showStep(const StepMarks& marks) { canvas_->showStep(marks); }
const StepMarks& GraphWindow::stepMarks() const { return canvas_->stepMarks(); }
const std::vector<QRectF>& GraphWindow::weightBoxes() const { return canvas_->weightBoxes(); }
int32_t GraphWindow::pickedVertex() const { return canvas_->scene().picked(); }
void GraphWindow::fit() { canvas_->fit(); }
int32_t GraphWindow::focusVertex() const { return canvas_->focusVertex(); }
int32_t GraphWindow::vertexAt(const QPointF& canvasPos) const { return canvas_->vertexAt(canvasPos); }
double GraphWindow::vertexRadius() const { return canvas_->vertexRadius(); }

void GraphWindow::refreshLabels()
{
    if (isVisible()) writeLabels();  // else the next showing catches up
}

void GraphWindow::writeLabels()
{
    const QString text = pathText();
    // Rewriting only on a real change keeps a screen reader from being told of the same text again
    // each time the canvas signals.
    if (pathLabel_->text() != text) {
        pathLabel_->setText(text);
        canvas_->setAccessibleDescription(text);
        // The event is built only when some assistive tool is listening.
        if (QAccessible::isActive()) {
            QAccessibleEvent ev(pathLabel_, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&ev);
        }
    }
    const QString notice = noticeText();
    noticeLabel_->setText(notice);
    // Hidden when empty, so the line takes no height from the canvas.
    noticeLabel_->setVisible(!notice.isEmpty());
}

QString GraphWindow::caption() const
{
    // A drawn path comes first: its text is the whole caption, and the counts below are used only
    // when there is none.
    if (shownPath().kind != GraphPath::Broken) return pathText();
    const int64_t edges = canvas_->scene().edgeCount();
    // A negative edge count means there is no number to give, so the edges are left out. With 5
    // vertices and 7 edges the text is "5 vertices, 7 edges", and the plain caption "Graph of 5
    // vertices, 7 edges."
    QString size = edges < 0 ? QStringLiteral("%1 vertices").arg(vertexCount())
                             : QStringLiteral("%1 vertices, %2 edges").arg(vertexCount()).arg(edges);
    if (const EdgeMarks m = exportMarks(); m.kind == EdgeMarks::Tree)
        return QStringLiteral("Shortest paths from vertex %1 (Deikstra); %2.")
            .arg(QString::fromStdString(canvas_->scene().names().label(canvas_->scene().start())), size);
    return QStringLiteral("Graph of %1.").arg(size);
}

EdgeMarks GraphWindow::exportMarks() const { return canvas_->scene().marks(); }

bool GraphWindow::savePicture(const QString& fileName, int width)
{
    // The picture lives for this one call, so its reference to the canvas cannot outlast the
    // window.
    return GraphPicture(*canvas_, caption()).save(fileName, width);
}

QSize GraphWindow::pictureSize(int width) const { return GraphPicture(*canvas_, caption()).size(width); }

void GraphWindow::savePictureDialog()
{
    // Called with no width, pictureSize() gives the canvas's size plus the caption's height, so
    // the dialog shows the dimensions the file will have.
    const int width = choosePictureWidth(this, pictureSize());
    // Cancelling the size question ends here, before any file is asked for.
    if (width <= 0) return;
    QString selected;
    QString name = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save picture"), QStringLiteral("graph.png"),
        QStringLiteral("PNG image (*.png);;SVG image (*.svg);;PDF document (*.pdf)"), &selected);
    if (name.isEmpty()) return;
    // The format is chosen by the name's suffix, so a bare name takes one from the selected
    // filter: "graph" under the SVG filter becomes "graph.svg". A suffix the user typed is kept
    // whatever the filter; "graph.svg" under the PNG filter is still written as SVG.
    if (QFileInfo(name).suffix().isEmpty())
        name += selected.contains(QLatin1String("svg"))   ? ".svg"
                : selected.contains(QLatin1String("pdf")) ? ".pdf"
                                                          : ".png";
    if (!savePicture(name, width))
        QMessageBox::warning(this, windowTitle(), QStringLiteral("The picture could not be written to %1.").arg(name));
}

}  // namespace velorn
