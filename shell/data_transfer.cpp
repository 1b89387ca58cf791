/*
 * Moves weights, results and routes between the tables and the clipboard or files, for both the
 * keyboard and the context menu. File choices come from the replaceable functions in FileDialogs,
 * and the long work goes through runInBackground, which can be cancelled and is given the tables'
 * access object. Anything that changes the weights is worked out or read in full first and then
 * applied inside one History::Step, so a cancelled or failed start leaves the table alone. The
 * save methods share writeFile. markSaved records a fingerprint of the weights on opening and
 * saving, and mayClose relies on it to decide whether to ask.
 */
#include "shell/data_transfer.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>
#include <stdexcept>

#include "document/input_block.h"
#include "document/paste.h"
#include "exports/graph_export.h"
#include "exports/results_arrays.h"
#include "exports/results_file.h"
#include "exports/routes_file.h"
#include "exports/table_text.h"
#include "graph/read_notes.h"
#include "formats/graph_reader.h"
#include "shell/read_boxes.h"
#include "text/file_output.h"
#include "text/int_text.h"
#include "text/text_sink.h"
#include "widgets/background_work.h"
#include "widgets/error_box.h"
#include "widgets/message_boxes.h"
#include "widgets/string_grid.h"

namespace velorn {

namespace {

// These are filters for the dialog and also keys: the filter the dialog hands back is compared
// with them, and suffixOf takes the default suffix from the first pattern in the brackets.
const QString kMatrixType = QStringLiteral("Weight matrix (*.csv *.tsv *.txt)");
const QString kEdgeListType = QStringLiteral("Edge list (*.csv *.txt)");
const QString kNumbersType = QStringLiteral("Results as numbers (*.csv)");
const QString kAsShownType = QStringLiteral("Results as shown, ~ included (*.csv)");
const QString kNpyType = QStringLiteral("Distances as a NumPy array (*.npy)");
const QString kNpzType = QStringLiteral("Distances and predecessors, NumPy (*.npz)");
const QString kRoutesType = QStringLiteral("Routes (*.csv)");
const QString kGraphMLType = QStringLiteral("GraphML (*.graphml)");
const QString kDotType = QStringLiteral("DOT, Graphviz (*.gv *.dot)");
const QString kAnyType = QStringLiteral("All files (*)");

// A cancelled dialog gives an empty path, which the callers take as "do nothing"; the same holds
// for the two save dialogs.
FileChoice nativeOpen(QWidget* parent, const QString& what)
{
    return {QFileDialog::getOpenFileName(parent, what, QString(),
                                         QStringLiteral("Graphs (*.csv *.tsv *.txt *.mtx *.gr *.graphml *.gml *.net *.ncol *.npy *.npz *.lgl *.adjlist);;") + kAnyType)};
}

// The suffix of a name filter's first pattern: "GraphML (*.graphml)" gives "graphml".
QString suffixOf(const QString& type)
{
    const qsizetype star = type.indexOf(QLatin1String("*."));
    // "All files (*)" has no "*." and so gives no suffix.
    if (star < 0) return {};
    // Stops at the first character that is neither letter nor digit: "DOT, Graphviz (*.gv *.dot)"
    // gives "gv".
    qsizetype end = star + 2;
    while (end < type.size() && type[end].isLetterOrNumber()) ++end;
    return type.mid(star + 2, end - star - 2);
}

FileChoice nativeSave(QWidget* parent, const QString& what, bool weights)
{
    QString type;
    // The order fixes the meaning of FileChoice's `type` in saveResults: 0 numbers, 1 as shown, 2
    // NumPy distances, 3 NumPy with predecessors. Change both together.
    const QStringList results{kNumbersType, kAsShownType, kNpyType, kNpzType};
    const QString types = weights ? kMatrixType + QStringLiteral(";;") + kEdgeListType : results.join(QStringLiteral(";;"));
    QString path = QFileDialog::getSaveFileName(parent, what, QString(), types, &type);
    // indexOf gives -1 when the dialog names no known filter; the first type then stands in. For
    // weights the index stays 0, and the edge list is told by the flag returned below.
    const int index = weights ? 0 : std::max<int>(0, static_cast<int>(results.indexOf(type)));
    // Only a name without a suffix is completed: "out" becomes "out.npy" for type 2 and "out.csv"
    // for types 0 and 1 and for weights. A suffix the user typed is kept.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".") + (index >= 2 ? suffixOf(results[index]) : QStringLiteral("csv"));
    return {path, type == kEdgeListType, index};
}

FileChoice nativeExport(QWidget* parent, const QString& what, const QStringList& types)
{
    QString type;
    QString path = QFileDialog::getSaveFileName(parent, what, QString(), types.join(QStringLiteral(";;")), &type);
    // The index is the position in the caller's `types`, so a caller reads it against the order of
    // its own list.
    const int index = std::max<int>(0, static_cast<int>(types.indexOf(type)));
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += u'.' + suffixOf(types.value(index));
    return {path, false, index};
}

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Sink that keeps the text for the clipboard as it comes.
class ByteArraySink : public TextSink {
public:
    void write(std::string_view text) override { bytes.append(text.data(), static_cast<qsizetype>(text.size())); }
    QByteArray bytes;
};

// "3 pairs" / "1 pair".
QString count(int64_t n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

}  // namespace

FileDialogs FileDialogs::native()
{
    // Filled by position, in the order open, save, saveAs.
    return {nativeOpen, nativeSave, nativeExport};
}

StringGrid* DataTransfer::focusedGrid() const
{
    for (StringGrid* grid : {w_.input, w_.result})
        if (grid->hasFocus()) return grid;
    return nullptr;
}

// Returns true when the key was used up and false when the caller should go on with it. Opening
// and saving work wherever the focus is; the copy, select and paste keys need one of the two
// tables to have it.
bool DataTransfer::keyPress(QKeyEvent* e)
{
    // While a cell is being edited, keys such as Ctrl+C belong to the editor's own text.
    if (w_.input->editorOpen() || w_.result->editorOpen()) return false;
    // Keys on the number pad carry an extra modifier, which would make the exact comparisons below
    // fail, for instance for Ctrl+Insert typed there.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();
    StringGrid* grid = focusedGrid();
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_O:
            runGuarded([this] { openWeights(); });
            return true;
        case Qt::Key_S:
            runGuarded([this] { saveWeights(); });
            return true;
        default:
            break;
        }
    }
    // Ctrl+Shift+S does not equal plain Ctrl, so the switch above has let it through to here.
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_S) {
        runGuarded([this] { saveResults(); });
        return true;
    }
    if (!grid) return false;
    if ((mods == Qt::ControlModifier && key == Qt::Key_C) || (mods == Qt::ControlModifier && key == Qt::Key_Insert)) {
        runGuarded([&] { copy(grid); });
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_A) {
        selectAll(grid);
        return true;
    }
    if ((mods == Qt::ControlModifier && key == Qt::Key_V) || (mods == Qt::ShiftModifier && key == Qt::Key_Insert)) {
        // The result table takes no paste.
        if (grid == w_.input) runGuarded([this] { paste(); });
        else QApplication::beep();
        return true;
    }
    return false;
}

int32_t DataTransfer::vertexCount() const
{
    return w_.tables.vertexCount();
}

// Puts the selected cells on the clipboard as tab-separated text. The text is complete before the
// clipboard is touched, so cancelling keeps what was there.
void DataTransfer::copy(StringGrid* grid)
{
    if (grid == w_.result && !mayUseResults()) return;
    const QRect sel = grid->selection();
    ByteArraySink sink;
    const Table& table = grid->table();
    // The count is widened before the product: 50000 by 50000 cells is 2500000000, more than a
    // 32-bit int holds.
    const BackgroundWork work{.parent = w_.widget,
                              .what = QStringLiteral("Copying %1 cells...").arg(int64_t(sel.width()) * sel.height()),
                              .reads = &w_.tables.access(),
                              .outOfMemory = QStringLiteral("Not enough memory to copy these cells.")};
    if (!runInBackground(work, [&](SearchControl& control) {
            writeCells(table, sel.x(), sel.y(), sel.width(), sel.height(), '\t', sink, &control);
        }))
        return;
    // The clipboard takes ownership of this object. The same UTF-8 bytes go under both type names;
    // paste looks for the one with the charset first.
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/plain;charset=utf-8"), sink.bytes);
    mime->setData(QStringLiteral("text/plain"), sink.bytes);
    QGuiApplication::clipboard()->setMimeData(mime);
}

void DataTransfer::selectAll(StringGrid* grid)
{
    grid->selectAll();
}

// Works in stages: read the text, measure the block, prepare its tiles in the background, and only
// then grow the count and put the tiles in. Each return before the History::Step leaves table and
// history as they were.
void DataTransfer::paste()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasText()) return;
    QByteArray bytes = mime->data(QStringLiteral("text/plain;charset=utf-8"));
    // Other programs may offer plain text only, so the text Qt decodes is the fallback.
    if (bytes.isEmpty()) bytes = mime->text().toUtf8();
    // Only a view: `bytes` has to stay alive and unchanged as long as `text` refers to it.
    std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
    StringGrid* grid = w_.input;
    // A block with a label row and column goes where its labels say.
    const std::optional<PasteReading> reading = readPasteAsking(text);
    if (!reading) return;
    // The labels are already read, so only the plain block goes on, and it starts at row 1, column
    // 1 wherever the current cell is. An unlabelled block starts at the current cell.
    if (reading->labelled) text = reading->plain;
    const int32_t col = reading->labelled ? 1 : grid->Col(), row = reading->labelled ? 1 : grid->Row();
    StagedPaste staged(text, col, row);
    const PasteBlock block = staged.measure();
    if (block.rows == 0 || block.cols == 0) return;
    // Kept in 64 bits until it is checked against MaxVertices, which makes the narrowing cast for
    // setCount further down sound.
    const int64_t needed = verticesNeeded(block, col, row);
    if (needed > MaxVertices)
        throw std::runtime_error(QStringLiteral("The pasted block of %1 and %2 needs %3 vertices from row %4, "
                                                "column %5; %6. Nothing was pasted")
                                     .arg(count(block.rows, "row", "rows"), count(block.cols, "column", "columns"))
                                     .arg(needed)
                                     .arg(row)
                                     .arg(col)
                                     .arg(QString::fromStdString(atMostVertices()))
                                     .toStdString());
    // Worked out on a worker, in whole tiles beside the table, so Cancel
    // leaves it as it was; then the count grows and the tiles go in.
    const BackgroundWork work{
        .parent = w_.widget,
        .what = QStringLiteral("Pasting %1 rows...").arg(block.rows),
        .reads = &w_.tables.access(),
        .outOfMemory = QStringLiteral("Not enough memory to paste this block. The table is unchanged.")};
    // Reads the table's cells but builds the new tiles in `staged`; the table itself changes only
    // at commit.
    const auto prepare = [&](SearchControl& control) { staged.prepare(w_.tables.StringGrid1.cells(), &control); };
    if (!runInBackground(work, prepare)) return;
    // One step to undo, the count it grew included. Grown through the
    // count control, exactly as if the count were typed.
    History::Step step(w_.tables.history(), "Paste");
    if (needed > vertexCount()) w_.setCount(static_cast<int32_t>(needed));
    if (needed > vertexCount()) return;  // the count control did not take it
    const PasteOutcome outcome = staged.commit(w_.tables.StringGrid1);
    // Comes after commit, when the tiles that were replaced are known: undo needs those, redo the
    // new ones.
    step.adoptTiles(staged.takeReplaced(), staged.tiles());
    // A block without names leaves the present names alone, unlike openFile, which sets the names
    // in every case.
    if (!reading->names.empty()) w_.tables.setNames(reading->names);
    std::vector<std::string> notes = reading->notes;
    for (std::string& note : pasteNotes(outcome)) notes.push_back(std::move(note));
    showReadNotes(notes, "block");
}

void DataTransfer::openWeights()
{
    const FileChoice choice = dialogs_.open(w_.widget, QStringLiteral("Open weights"));
    if (!choice.path.isEmpty()) openFile(choice.path);
}

// Returns true only once the weights are in the table. The question and the reading come first, so
// a refusal, a bad file or a cancelled read changes nothing. Callers that pass askFirst as false,
// as main does at start, replace the weights without asking.
bool DataTransfer::openFile(const QString& path, bool askFirst)
{
    // An empty table is replaced without a question. No is the default button, so pressing Enter
    // keeps the weights.
    if (askFirst && holdsWeights(w_.tables.StringGrid1, vertexCount()) &&
        askQuestion(QStringLiteral("The table holds weights. Replace them by those of %1?").arg(shownPath(path)),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return false;
    std::optional<ReadOutcome> read;
    // These two kinds of error get their box here, the first with the file's path in front; other
    // exceptions go on to the caller's runGuarded.
    try {
        read = readFileAsking(w_.widget, path);
    } catch (const GraphFileError& e) {
        showErrorBox(shownPath(path) + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return false;
    } catch (const OutOfMemory& e) {
        showErrorBox(QString::fromStdString(e.what()));
        return false;
    }
    // No outcome and no exception means the reading was called off, so there is nothing to report.
    if (!read) return false;
    const Graph& graph = read->graph;
    // As if the count were typed, then the weights, then a cleared result;
    // one step to undo, the names included.
    History::Step step(w_.tables.history(), "Open");
    w_.setCount(graph.n);
    if (vertexCount() != graph.n) return false;  // the count control did not take it
    // Has to come before loadGraph, which overwrites these cells: undo needs their old contents.
    // The range starts at row and column 1 and covers n by n cells.
    step.keepTiles(1, 1, graph.n, graph.n);
    loadGraph(w_.tables.StringGrid1, graph);
    // The old results belong to the weights just replaced.
    ClearTable(w_.tables, ResultTable);
    w_.tables.setNames(std::move(read->names));
    // Taken after the load, so that closing the window straight after opening a file asks nothing.
    markSaved();
    showReadNotes(read->notes, "file");
    return true;
}

// Common path of all saves and exports. `write` runs as the background work and gets the sink and
// the control through which it can be cancelled. Returns true only when the file is in place;
// false covers both a cancel and an output error, the latter already shown in a box.
bool DataTransfer::writeFile(const QString& path, const QString& what,
                             const std::function<void(TextSink&, SearchControl&)>& write)
{
    // Written beside the target and renamed over it: a failure leaves the
    // old file as it was.
    try {
        AtomicFile file(QFile::encodeName(path).toStdString());
        // Out of memory is told in the general words.
        if (!runInBackground({.parent = w_.widget, .what = what, .reads = &w_.tables.access(), .outOfMemory = {}},
                             [&](SearchControl& control) { write(file, control); }))
            return false;
        // The target is replaced here and not before, so a cancel above leaves it untouched.
        file.commit();
    } catch (const FileOutputError& e) {
        showErrorBox(QStringLiteral("Could not save %1: %2").arg(shownPath(path), QString::fromLocal8Bit(e.what())));
        return false;
    }
    return true;
}

// mayClose lets the window close on this result, so a cancelled dialog has to give false just as a
// failed write does.
bool DataTransfer::saveWeights()
{
    const FileChoice choice = dialogs_.save(w_.widget, QStringLiteral("Save weights"), true);
    if (choice.path.isEmpty()) return false;
    const int32_t n = vertexCount();
    const Table& input = w_.tables.StringGrid1;
    const VertexNames& names = w_.tables.names();
    const bool ok = writeFile(choice.path, QStringLiteral("Saving %1...").arg(shownPath(choice.path)),
                              [&](TextSink& out, SearchControl& control) {
                                  if (choice.edgeList) writeEdgeList(input, n, out, &control, names);
                                  else writeWeightMatrix(input, n, out, &control, names);
                              });
    // Only a finished file counts: after a failure the weights must still be seen as unsaved.
    if (ok) markSaved();
    return ok;
}

ResultSource DataTransfer::resultSource() const
{
    const MatrixTables& t = w_.tables;
    // Once the weights have changed, routes worked out from them would not fit the results still
    // shown, so stale results go without the exact routes.
    return {t.StringGrid1, t.StringGrid2, t.resultOrigin(), t.names(), t.resultsStale() ? nullptr : &w_.exact};
}

// Shared by copying, saving results and saving routes. Fresh results pass without a question; for
// stale ones No is the default.
bool DataTransfer::mayUseResults()
{
    if (!w_.tables.resultsStale()) return true;
    return askQuestion(QStringLiteral("The weights changed after these results. Save them anyway?"),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

bool DataTransfer::saveResults()
{
    // Checked before the dialog, so nobody picks a file name for results that do not exist.
    if (w_.tables.resultOrigin().kind == ResultOrigin::None) throw ResultsError(kNoResultsMessage);
    if (!mayUseResults()) return false;
    const FileChoice choice = dialogs_.save(w_.widget, QStringLiteral("Save results"), false);
    if (choice.path.isEmpty()) return false;
    const ResultSource source = resultSource();
    const ResultsType type = choice.type == 1 ? ResultsType::AsShown : ResultsType::Numbers;
    // NumPy arrays by the type chosen or by the name's suffix.
    const QString suffix = QFileInfo(choice.path).suffix().toLower();
    // A NumPy type chosen in the dialog wins over the suffix: type 2 with "r.npz" still writes the
    // plain distance array. With types 0 and 1 the suffix decides, so "r.npz" gives both arrays,
    // "r.npy" the distances and any other name text.
    const bool npz = choice.type == 3 || (choice.type != 2 && suffix == QLatin1String("npz"));
    const bool npy = !npz && (choice.type == 2 || suffix == QLatin1String("npy"));
    return writeFile(choice.path, QStringLiteral("Saving %1...").arg(shownPath(choice.path)),
                     [&](TextSink& out, SearchControl& control) {
                         if (npy || npz) writeResultArrays(source, npz ? ResultArrays::Npz : ResultArrays::Npy, out, &control);
                         else writeResults(source, type, out, &control);
                     });
}

bool DataTransfer::saveRoutes()
{
    const ResultSource source = resultSource();
    // The start comes from the results and the current row of the result table; 0 means there is
    // no start to write routes from, which is reported before any question or dialog.
    const int32_t start = routesStart(source, w_.result->Row());
    if (start == 0) throw ResultsError(kNoRoutesMessage);
    if (!mayUseResults()) return false;
    const QString from = QString::fromStdString(w_.tables.names().label(start));
    const FileChoice choice = dialogs_.saveAs(w_.widget, QStringLiteral("Save routes from %1").arg(from), {kRoutesType});
    if (choice.path.isEmpty()) return false;
    return writeFile(choice.path, QStringLiteral("Saving %1...").arg(shownPath(choice.path)),
                     [&](TextSink& out, SearchControl& control) { writeRoutes(source, start, out, &control); });
}

bool DataTransfer::exportGraph(const EdgeMarks& marks)
{
    const FileChoice choice = dialogs_.saveAs(w_.widget, QStringLiteral("Export graph"), {kGraphMLType, kDotType});
    if (choice.path.isEmpty()) return false;
    const int32_t n = vertexCount();
    // Follows the order of the list just passed to saveAs: 0 is GraphML, 1 is DOT.
    const ExportFormat format = choice.type == 1 ? ExportFormat::Dot : ExportFormat::GraphML;
    const Table& input = w_.tables.StringGrid1;
    const VertexNames& names = w_.tables.names();
    return writeFile(choice.path, QStringLiteral("Exporting %1...").arg(shownPath(choice.path)),
                     [&](TextSink& out, SearchControl& control) {
                         writeGraph(input, n, names, marks, format, out, &control);
                     });
}

void DataTransfer::markSaved()
{
    // Keeps a fingerprint in place of a copy of the weights, so remembering the saved state costs
    // little even for a large table.
    saved_ = weightsFingerprint(w_.tables.StringGrid1, vertexCount());
}

// An empty table has nothing to lose and counts as saved. Without an earlier open or save, any
// weights count as unsaved. Since contents are compared, weights changed and then put back count
// as saved again.
bool DataTransfer::unsavedWeights() const
{
    const int32_t n = vertexCount();
    if (!holdsWeights(w_.tables.StringGrid1, n)) return false;
    return !saved_ || *saved_ != weightsFingerprint(w_.tables.StringGrid1, n);
}

// Returns whether the window may close; only unsaved weights lead to a question.
bool DataTransfer::mayClose()
{
    if (!unsavedWeights()) return true;
    switch (askQuestion(QStringLiteral("The weights have changed since they were last opened or saved. Save them "
                                       "before closing?"),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
    case QMessageBox::Save: {
        // Starts as false, so a save that throws keeps the window open, as a cancelled one does.
        bool saved = false;
        runGuarded([&] { saved = saveWeights(); });
        return saved;
    }
    case QMessageBox::Discard:
        return true;
    // Cancel ends here, and so does any other answer: in doubt the window stays open.
    default:
        return false;
    }
}

}  // namespace velorn
