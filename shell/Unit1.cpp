#include "shell/Unit1.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <new>
#include <stdexcept>

#include "derived/search_commands.h"
#include "document/random_fill.h"
#include "document/weight_rule.h"
#include "shell/Unit2.h"
#include "shell/app_icon.h"
#include "shell/context_menu.h"
#include "shell/data_transfer.h"
#include "shell/graph_window.h"
#include "shell/result_paths.h"
#include "shell/steps_window.h"
#include "widgets/error_box.h"
#include "widgets/search_progress.h"
#include "widgets/shell_accessible.h"
#include "widgets/spin_edit.h"
#include "widgets/string_grid.h"
#include "widgets/window_keys.h"

TForm1* Form1 = nullptr;

namespace {

// The window was drawn with Windows fonts; Liberation has the same metrics
// ("Arial", "MS Sans Serif" -> Sans; "Times New Roman" -> Serif).
QFont sansFont(int pixels, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFrame* makePanel(QWidget* parent, const QRect& geometry)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setGeometry(geometry);
    return panel;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFont(sansFont(13, true));
    button->setGeometry(geometry);
    // Enter on a focused button clicks it as the key goes down.
    button->setAutoDefault(true);
    return button;
}

velorn::StringGrid* makeGrid(QWidget* parent, velorn::MatrixTables& tables, velorn::Table& table, const QString& name,
                             const QString& accessible, bool editing, int left)
{
    auto* grid = new velorn::StringGrid(tables, table, parent);
    grid->setObjectName(name);
    grid->setAccessibleName(accessible);
    grid->setEditing(editing);
    grid->setDefaultColWidth(32);
    grid->setDefaultRowHeight(24);
    grid->setGeometry(left, 40, 281, 265);
    return grid;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    velorn::installShellAccessibility();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Velorn v1.0"));
    setWindowIcon(velorn::appIcon());
    setFont(sansFont(11));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    resize(ClientWidth, ClientHeight);
    setMaximumWidth(ClientWidth);

    StringGrid1 =
        makeGrid(this, tables, tables.StringGrid1, QStringLiteral("StringGrid1"), QStringLiteral("Weights"), true, 0);

    QFrame* countPanel = makePanel(this, QRect(0, 0, 185, 33));
    StaticText1 = new QLabel(QStringLiteral("Amount of units"), countPanel);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFont(sansFont(13, true, true));
    StaticText1->setGeometry(74, 8, 104, 20);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SpinEdit1 = new velorn::SpinEdit(countPanel);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setAccessibleName(QStringLiteral("Amount of units"));
    SpinEdit1->setGeometry(8, 5, 65, 22);
    SpinEdit1->setText(QStringLiteral("5"));

    Panel2 = makePanel(this, QRect(192, 0, 169, 33));
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Deikstra = makeButton(Panel2, QStringLiteral("Deikstra"), QStringLiteral("Deikstra"), QRect(6, 5, 75, 22));
    Floid = makeButton(Panel2, QStringLiteral("Floid"), QStringLiteral("Floid"), QRect(86, 5, 75, 22));

    StringGrid2 = makeGrid(this, tables, tables.StringGrid2, QStringLiteral("StringGrid2"), QStringLiteral("Results"),
                           false, 288);

    Panel1 = makePanel(this, QRect(368, 0, 201, 33));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    RandomSet = makeButton(Panel1, QStringLiteral("RandomSet"), QStringLiteral("Random"), QRect(6, 5, 59, 22));
    Clear = makeButton(Panel1, QStringLiteral("Clear"), QStringLiteral("Clear"), QRect(70, 5, 59, 22));
    Help = makeButton(Panel1, QStringLiteral("Help"), QStringLiteral("Help"), QRect(134, 5, 59, 22));

    QWidget* order[] = {StringGrid1, SpinEdit1, Deikstra, Floid, StringGrid2, RandomSet, Clear, Help};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    StringGrid1->setFocus();
    velorn::bindWindowKeys(this, {std::begin(order), std::end(order)},
                           [this] { velorn::runGuarded([this] { HelpClick(Help); }); });

    // Bound only now: setting the initial count above raised no change.
    SpinEdit1->OnChange = velorn::guarded([this](velorn::SpinEdit* sender) { SpinEdit1Change(sender); });
    for (velorn::StringGrid* grid : {StringGrid1, StringGrid2}) {
        grid->OnSelectCell = velorn::guarded([this](velorn::StringGrid* sender, int col, int row, bool& canSelect) {
            StringGrid1SelectCell(sender, col, row, canSelect);
        });
        grid->OnSetEditText = velorn::guarded(
            [this](velorn::StringGrid* sender, int col, int row, const std::string& value) {
                StringGrid1SetEditText(sender, col, row, value);
            });
    }
    bindClick(RandomSet, &TForm1::RandomSetClick);
    bindClick(Clear, &TForm1::ClearClick);
    bindClick(Deikstra, &TForm1::DeikstraClick);
    bindClick(Floid, &TForm1::FloidClick);
    bindClick(Help, &TForm1::HelpClick);
    resultPaths = new velorn::ResultPaths(tables, exactRoutes, StringGrid1, StringGrid2, this);
    auto* graphKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
    connect(graphKey, &QShortcut::activated, this, &TForm1::showGraph);

    // Counts set by a paste, an open or an undo go through the count
    // control, as if typed.
    auto setCount = [this](int32_t n) { SpinEdit1->setText(QString::number(n)); };
    transfer_ = std::make_unique<velorn::DataTransfer>(
        velorn::DataTransfer::Window{tables, exactRoutes, StringGrid1, StringGrid2, this, setCount});
    setAcceptDrops(true);

    // A typed weight is one step from the editor's opening to its close.
    connect(StringGrid1, &velorn::StringGrid::editingStarted, this,
            [this](int col, int row) { tables.history().beginTyping(col, row); });
    connect(StringGrid1, &velorn::StringGrid::editingFinished, this, [this] { tables.history().endTyping(); });
    tables.history().setCountSetter(setCount);

    velorn::runGuarded([this] { FormCreate(this); });
    // Names come with the weights of a file or a paste.
    hintSubscription_ = tables.subscribe(velorn::Rank::Pictures, [this](const velorn::DocumentChange& c) {
        if (c.names) refreshStartHint();
    });
    refreshStartHint();
}

QString TForm1::startHint(const velorn::MatrixTables& t)
{
    const std::string& name = t.SelectedRow >= 1 ? t.names().name(t.SelectedRow) : std::string();
    return QStringLiteral("Start: vertex %1%2, the row of the cell chosen last")
        .arg(t.SelectedRow)
        .arg(name.empty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromStdString(name)));
}

void TForm1::refreshStartHint()
{
    const QString hint = startHint(tables);
    if (Deikstra->toolTip() == hint) return;
    Deikstra->setToolTip(hint);
    Deikstra->setAccessibleDescription(hint);
}

TForm1::~TForm1()
{
    // The controls and windows watch `tables`, so they go before it, last
    // made first, as members would. Unbound first, so that a closing
    // editor changes no cell on the way.
    for (velorn::StringGrid* grid : {StringGrid1, StringGrid2}) {
        grid->OnSelectCell = nullptr;
        grid->OnSetEditText = nullptr;
    }
    tables.history().setCountSetter(nullptr);
    while (!children().isEmpty()) delete children().last();
    StringGrid1 = StringGrid2 = nullptr;
    graph_ = nullptr;
    steps_ = nullptr;
    resultPaths = nullptr;
}

void TForm1::bindClick(QPushButton* button, void (TForm1::*handler)(QObject*))
{
    connect(button, &QPushButton::clicked, this, [this, button, handler] {
        // Modality keeps the mouse and keys away while a worker reads the
        // tables, but not a screen reader's "press".
        if (tables.access().leased()) {
            QApplication::beep();
            return;
        }
        velorn::runGuarded([&] { (this->*handler)(button); });
    });
}

void TForm1::FormCreate(QObject*)
{
    velorn::startUp(tables);
}

void TForm1::SpinEdit1Change(QObject*)
{
    if (tables.access().leased()) {
        // Only a screen reader reaches the count while a worker reads the
        // tables: its value is refused, as a press on a button is.
        QApplication::beep();
        SpinEdit1->setText(QString::number(tables.vertexCount()));
        return;
    }
    velorn::applyVertexCount(tables, SpinEdit1->text().toStdString());
}

void TForm1::StringGrid1SelectCell(velorn::StringGrid*, int ACol, int ARow, bool&)
{
    velorn::selectCell(tables, ACol, ARow);
    refreshStartHint();
}

void TForm1::StringGrid1SetEditText(velorn::StringGrid* Sender, int ACol, int ARow, const std::string&)
{
    // The cell being edited is the one to check, whichever cell (in either
    // table) was selected last.
    if (Sender == StringGrid1) velorn::checkWeight(tables.StringGrid1, ACol, ARow);
}

void TForm1::RandomSetClick(QObject*)
{
    velorn::fillRandomWeights(tables, velorn::clockSeed());
}

void TForm1::ClearClick(QObject*)
{
    velorn::ClearTable(tables, velorn::InputTable);
}

void TForm1::DeikstraClick(QObject*)
{
    runSearch(SearchKind::SingleSource);
}

void TForm1::FloidClick(QObject*)
{
    runSearch(SearchKind::AllPairs);
}

void TForm1::HelpClick(QObject*)
{
    if (!Form2) Form2 = new TForm2;
    Form2->exec();
}

void TForm1::runSearch(SearchKind kind)
{
    const std::string count = SpinEdit1->text().toStdString();
    velorn::SearchControl control;
    // The worker reads the tables under a lease that keeps every write out;
    // the results are written here, on this thread, once it is done.
    // Cancel therefore leaves both tables as they were.
    auto compute = [&](auto job, const QString& what) {
        velorn::ReadLease lease(tables.access());
        try {
            return velorn::runWithProgress<decltype(job())>(this, what, control, job);
        } catch (const std::bad_alloc&) {
            throw std::runtime_error("Not enough memory for this search. The tables are unchanged.");
        }
    };
    // Read before the search: what its result is the result of.
    velorn::ResultOrigin origin;
    origin.start = tables.SelectedRow;
    // One operation: the results and where they came from are heard of
    // together. A commit that fails part way leaves a result that explains
    // no path; a failure before it leaves the result table as it was.
    auto commit = [&](auto write) {
        velorn::MatrixTables::Operation op(tables);
        try {
            write();
        } catch (...) {
            tables.setResults({});
            throw;
        }
        tables.setResults(origin);
    };
    try {
        switch (kind) {
        case SearchKind::SingleSource: {
            auto outcome = compute([&] { return velorn::computeSingleSource(tables, count, &control); },
                                   QStringLiteral("Deikstra: searching from the start vertex..."));
            origin.kind = velorn::ResultOrigin::SingleSource;
            origin.n = outcome.n;
            commit([&] { velorn::commitSingleSource(tables, std::move(outcome)); });
            if (steps_) steps_->searchDone();
            break;
        }
        case SearchKind::AllPairs: {
            auto outcome = compute([&] { return velorn::computeAllPairs(tables, count, &control); },
                                   QStringLiteral("Floid: searching all pairs..."));
            origin.kind = velorn::ResultOrigin::AllPairs;
            origin.n = outcome.n;
            commit([&] { velorn::commitAllPairs(tables, std::move(outcome)); });
            if (steps_) steps_->searchDone();
            break;
        }
        }
    } catch (const velorn::Cancelled&) {
        // The user's own choice: nothing to report, nothing changed.
    }
}

void TForm1::undo()
{
    tables.history().undo();
}

void TForm1::redo()
{
    tables.history().redo();
}

velorn::GraphWindow* TForm1::ensureGraphWindow()
{
    if (!graph_) {
        graph_ = new velorn::GraphWindow(tables, resultPaths, this);
        connect(graph_, &velorn::GraphWindow::exportRequested, this, &TForm1::exportGraph);
    }
    return graph_;
}

void TForm1::showGraph()
{
    ensureGraphWindow()->showBeside(this);
    // Opened while the steps play: it follows them from the shown step.
    if (steps_ && steps_->isVisible()) steps_->repeatStep();
}

velorn::StepsWindow* TForm1::ensureStepsWindow()
{
    if (!steps_) {
        velorn::StepsWindow::Source source;
        source.origin = [this] { return tables.resultOrigin(); };
        source.stale = [this] { return tables.resultsStale(); };
        source.input = [this]() -> const velorn::Table& { return tables.StringGrid1; };
        source.names = [this]() -> const velorn::VertexNames& { return tables.names(); };
        steps_ = new velorn::StepsWindow(source, this);
        connect(steps_, &velorn::StepsWindow::stepShown, this,
                [this](int32_t vertex, const std::vector<std::pair<int32_t, int32_t>>& pairs) {
                    if (graph_) graph_->showStep(vertex, pairs);
                });
        stepsSubscription_ = tables.subscribe(velorn::Rank::Pictures, [this](const velorn::DocumentChange&) {
            if (steps_) steps_->followChanges();
        });
    }
    return steps_;
}

void TForm1::showSteps()
{
    ensureStepsWindow()->showBeside(this);
}

void TForm1::exportGraph()
{
    // The window need not be shown: its path and tree follow the tables.
    velorn::GraphWindow* graph = ensureGraphWindow();
    velorn::runGuarded([&] { transfer_->exportGraph(graph->exportMarks()); });
}

void TForm1::setVisible(bool visible)
{
    if (visible && !placed_) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // Centre the whole window, frame included where it is known.
            const QSize outer = frameGeometry().size().expandedTo(size());
            const QRect area = screen->geometry();
            move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                 area.y() + std::max(0, (area.height() - outer.height()) / 2));
        }
        placed_ = true;
    }
    QWidget::setVisible(visible);
}

void TForm1::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Anchored left, top and bottom: only the height follows the window.
    for (velorn::StringGrid* grid : {StringGrid1, StringGrid2})
        grid->setGeometry(grid->x(), grid->y(), grid->width(), std::max(0, height() - grid->y()));
}

void TForm1::keyPressEvent(QKeyEvent* e)
{
    // Keys the focused control left alone arrive here.
    if (undoKey(e)) return;
    if (transfer_->keyPress(e)) return;
    if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier && e->key() == Qt::Key_T &&
        !StringGrid1->editorOpen() && !StringGrid2->editorOpen()) {
        velorn::runGuarded([this] { showSteps(); });
        return;
    }
    if (velorn::StringGrid* grid = transfer_->focusedGrid();
        grid && !grid->editorOpen() &&
        (e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier))) {
        // At the current cell, or the grid's corner when it is out of view.
        const QRect cell = grid->cellRect(grid->Col(), grid->Row());
        showTableMenu(grid, grid->viewport()->mapToGlobal(cell.isNull() ? QPoint(0, 0) : cell.center()));
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TForm1::undoKey(QKeyEvent* e)
{
    // An open editor keeps its own Ctrl+Z.
    if (StringGrid1->editorOpen() || StringGrid2->editorOpen()) return false;
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_Z) {
        velorn::runGuarded([this] { undo(); });
        return true;
    }
    if ((mods == (Qt::ControlModifier | Qt::ShiftModifier) && e->key() == Qt::Key_Z) ||
        (mods == Qt::ControlModifier && e->key() == Qt::Key_Y)) {
        velorn::runGuarded([this] { redo(); });
        return true;
    }
    return false;
}

void TForm1::contextMenuEvent(QContextMenuEvent* e)
{
    for (velorn::StringGrid* grid : {StringGrid1, StringGrid2}) {
        if (grid->isVisible() && grid->rect().contains(grid->mapFrom(this, e->pos()))) {
            showTableMenu(grid, e->globalPos());
            return;
        }
    }
    e->ignore();
}

void TForm1::showTableMenu(velorn::StringGrid* grid, const QPoint& globalPos)
{
    velorn::TableMenuExtras extras;
    extras.history = &tables.history();
    extras.showGraph = [this] { showGraph(); };
    extras.exportGraph = [this] { exportGraph(); };
    extras.showSteps = [this] { showSteps(); };
    velorn::showTableMenu(grid, grid == StringGrid1, globalPos, *transfer_, extras);
}

void TForm1::closeEvent(QCloseEvent* e)
{
    bool close = true;
    velorn::runGuarded([&] { close = transfer_->mayClose(); });
    if (close) e->accept();
    else e->ignore();
}

namespace {

// The one local file of a drag, or "".
QString droppedFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().front().isLocalFile()) return {};
    return mime->urls().front().toLocalFile();
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* e)
{
    if (!droppedFile(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* e)
{
    const QString path = droppedFile(e->mimeData());
    if (path.isEmpty()) return;
    e->acceptProposedAction();
    velorn::runGuarded([&] { transfer_->openFile(path); });
}
