/*
 * Builds the context menu of the two tables anew each time it is shown, so its entries follow the
 * state of that moment: what the history offers, whether a cell editor is open, which extras are
 * set. Each entry goes through addEntry, which ties its action to a function run under runGuarded.
 * Those functions hold the grid, the transfer and the history by pointer or reference, so these
 * must outlive the menu.
 */
#include "shell/context_menu.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPoint>

#include "document/history.h"
#include "shell/data_transfer.h"
#include "widgets/error_box.h"
#include "widgets/string_grid.h"

namespace velorn {

namespace {

// The shortcut is shown, not bound: the window's key handler owns the keys
// and acts only while no cell editor is open.
QAction* addEntry(QMenu& menu, const QString& name, const QString& text, const QKeySequence& keys,
                  std::function<void()> run)
{
    // Qt sets what follows a tab in the shortcut column, so "Copy\tCtrl+C" shows the key without
    // making it active.
    QAction* action = menu.addAction(keys.isEmpty() ? text : text + u'\t' + keys.toString(QKeySequence::NativeText));
    action->setObjectName(name);
    // With the menu as context object, the connection ends when the menu is destroyed.
    QObject::connect(action, &QAction::triggered, &menu, [run = std::move(run)] { runGuarded(run); });
    return action;
}

}  // namespace

void buildTableMenu(QMenu& menu, StringGrid* grid, bool input, DataTransfer& transfer, const TableMenuExtras& extras)
{
    // Read once for the whole menu. Undo, redo, copy, paste and select all are greyed while a cell
    // editor is open; the file and graph entries stay enabled.
    const bool editing = grid->editorOpen();
    // The separator below is added only if at least one of the two entries is, so the menu does
    // not begin with a bare line.
    if (History* history = extras.history; history && (history->canUndo() || history->canRedo())) {
        if (history->canUndo())
            addEntry(menu, QStringLiteral("undo"), QStringLiteral("Undo ") + QString::fromStdString(history->undoLabel()),
                     QKeySequence(Qt::CTRL | Qt::Key_Z), [history] { history->undo(); })
                ->setEnabled(!editing);
        if (history->canRedo())
            addEntry(menu, QStringLiteral("redo"), QStringLiteral("Redo ") + QString::fromStdString(history->redoLabel()),
                     QKeySequence(Qt::CTRL | Qt::Key_Y), [history] { history->redo(); })
                ->setEnabled(!editing);
        menu.addSeparator();
    }
    addEntry(menu, QStringLiteral("copy"), QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
             [grid, &transfer] { transfer.copy(grid); })
        ->setEnabled(!editing);
    // The result table takes no paste, so there the entry is left out and not just greyed;
    // DataTransfer::keyPress answers the same key with a beep.
    if (input)
        addEntry(menu, QStringLiteral("paste"), QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                 [&transfer] { transfer.paste(); })
            ->setEnabled(!editing);
    addEntry(menu, QStringLiteral("selectAll"), QStringLiteral("Select all"), QKeySequence(Qt::CTRL | Qt::Key_A),
             [grid, &transfer] { transfer.selectAll(grid); })
        ->setEnabled(!editing);
    menu.addSeparator();
    addEntry(menu, QStringLiteral("openWeights"), QStringLiteral("Open weights\u2026"),
             QKeySequence(Qt::CTRL | Qt::Key_O), [&transfer] { transfer.openWeights(); });
    addEntry(menu, QStringLiteral("saveWeights"), QStringLiteral("Save weights\u2026"),
             QKeySequence(Qt::CTRL | Qt::Key_S), [&transfer] { transfer.saveWeights(); });
    addEntry(menu, QStringLiteral("saveResults"), QStringLiteral("Save results\u2026"),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [&transfer] { transfer.saveResults(); });
    addEntry(menu, QStringLiteral("saveRoutes"), QStringLiteral("Save routes\u2026"), QKeySequence(),
             [&transfer] { transfer.saveRoutes(); });
    // Asks for all three first, so that no separator appears without an entry after it.
    if (extras.showGraph || extras.exportGraph || extras.showSteps) menu.addSeparator();
    if (extras.showGraph)
        addEntry(menu, QStringLiteral("showGraph"), QStringLiteral("Show graph"), QKeySequence(Qt::CTRL | Qt::Key_G),
                 extras.showGraph);
    if (extras.exportGraph)
        addEntry(menu, QStringLiteral("exportGraph"), QStringLiteral("Export graph\u2026"), QKeySequence(),
                 extras.exportGraph);
    if (extras.showSteps)
        addEntry(menu, QStringLiteral("showSteps"), QStringLiteral("Show steps\u2026"),
                 QKeySequence(Qt::CTRL | Qt::Key_T), extras.showSteps);
    // Stands apart from the graph entries, with a separator of its own, so it shows properly even
    // when none of them is set.
    if (extras.showEnglishHelp) {
        menu.addSeparator();
        addEntry(menu, QStringLiteral("helpInEnglish"), QCoreApplication::translate("TableMenu", "Help in English\u2026"),
                 QKeySequence(), extras.showEnglishHelp);
    }
}

void showTableMenu(StringGrid* grid, bool inputTable, const QPoint& globalPos, DataTransfer& transfer,
                   const TableMenuExtras& extras)
{
    // exec blocks until the menu closes and runs the chosen action before it returns, so the menu
    // can live on the stack.
    QMenu menu(grid);
    menu.setObjectName(QString::fromLatin1(kTableMenuName));
    buildTableMenu(menu, grid, inputTable, transfer, extras);
    menu.exec(globalPos);
}

}  // namespace velorn
