#include "shell/Unit1.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMimeData>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <optional>
#include <type_traits>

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
#include "widgets/accessibility.h"
#include "widgets/background_work.h"
#include "widgets/error_box.h"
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

TForm1::TForm1(QWidget* parent) : MainWindowBase(parent)
{
    velorn::installAccessibility();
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
    paths_ = std::make_unique<velorn::ResultPaths>(tables, exactRoutes, StringGrid1, StringGrid2);
    resultPaths = paths_.get();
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
    // The start is seen where it is chosen: its row header, in both tables.
    for (velorn::StringGrid* grid : {StringGrid1, StringGrid2}) grid->setMarkedRow(tables.SelectedRow);
    const QString hint = startHint(tables);
    if (Deikstra->toolTip() == hint) return;
    Deikstra->setToolTip(hint);
    Deikstra->setAccessibleDescription(hint);
}

TForm1::~TForm1() = default;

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

template <class Compute, class Commit>
void TForm1::runSearch(velorn::ResultOrigin::Kind kind, const QString& what, Compute compute, Commit commit)
{
    const std::string count = SpinEdit1->text().toStdString();
    // Read before the search: what its result is the result of.
    velorn::ResultOrigin origin;
    origin.kind = kind;
    origin.start = tables.SelectedRow;
    // The worker reads the tables under a lease that keeps every write out;
    // the results are written here, on this thread, once it is done.
    // Cancel therefore leaves both tables as they were.
    std::optional<std::invoke_result_t<Compute&, const std::string&, velorn::SearchControl&>> outcome;
    const velorn::BackgroundWork work{
        .parent = this,
        .what = what,
        .reads = &tables.access(),
        .outOfMemory = QStringLiteral("Not enough memory for this search. The tables are unchanged.")};
    // After Cancel, the user's own choice: nothing to report, nothing changed.
    const auto search = [&](velorn::SearchControl& control) { outcome.emplace(compute(count, control)); };
    if (!velorn::runInBackground(work, search)) return;
    origin.n = outcome->n;
    {
        // One operation: the results and where they came from are heard of
        // together. A commit that fails part way leaves a result that
        // explains no path; a failure before it leaves the result table as
        // it was.
        velorn::MatrixTables::Operation op(tables);
        try {
            commit(tables, std::move(*outcome));
        } catch (...) {
            tables.setResults({});
            throw;
        }
        tables.setResults(origin);
    }
    if (steps_) steps_->searchDone();
}

void TForm1::DeikstraClick(QObject*)
{
    runSearch(
        velorn::ResultOrigin::SingleSource, QStringLiteral("Deikstra: searching from the start vertex..."),
        [this](const std::string& count, velorn::SearchControl& control) {
            return velorn::computeSingleSource(tables, count, &control);
        },
        velorn::commitSingleSource);
}

void TForm1::FloidClick(QObject*)
{
    runSearch(
        velorn::ResultOrigin::AllPairs, QStringLiteral("Floid: searching all pairs..."),
        [this](const std::string& count, velorn::SearchControl& control) {
            return velorn::computeAllPairs(tables, count, &control);
        },
        velorn::commitAllPairs);
}

void TForm1::HelpClick(QObject*)
{
    showHelpPage(false);
}

void TForm1::showHelpPage(bool english)
{
    if (!help_) {
        ownHelp_ = std::make_unique<TForm2>();
        help_ = ownHelp_.get();
    }
    help_->showPage(english ? TForm2::Page::English : TForm2::Page::Russian);
    help_->exec();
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
        graph_ = std::make_unique<velorn::GraphWindow>(tables, resultPaths, this);
        connect(graph_.get(), &velorn::GraphWindow::exportRequested, this, &TForm1::exportGraph);
    }
    return graph_.get();
}

QRect TForm1::keptInView() const
{
    QRect kept = Panel1->geometry() | Panel2->geometry() | SpinEdit1->parentWidget()->geometry();
    for (const velorn::StringGrid* grid : {StringGrid1, StringGrid2}) {
        // The header corner and the first cell in view, wherever scrolled.
        const QPoint end(grid->colWidth(0) + grid->colWidth(grid->leftCol()),
                         grid->rowHeight(0) + grid->rowHeight(grid->topRow()));
        kept |= QRect(grid->pos(), grid->viewport()->mapTo(this, end));
    }
    return kept;
}

void TForm1::showGraph()
{
    velorn::setKeptInView(this, keptInView());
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
        steps_ = std::make_unique<velorn::StepsWindow>(source, this);
        connect(steps_.get(), &velorn::StepsWindow::stepShown, this, [this](const velorn::StepMarks& marks) {
            if (graph_) graph_->showStep(marks);
        });
        stepsSubscription_ = tables.subscribe(velorn::Rank::Pictures, [this](const velorn::DocumentChange&) {
            if (steps_) steps_->followChanges();
        });
    }
    return steps_.get();
}

void TForm1::showSteps()
{
    velorn::setKeptInView(this, keptInView());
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
    placement_.setVisible(this, visible);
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
    extras.showEnglishHelp = [this] { showHelpPage(true); };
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
