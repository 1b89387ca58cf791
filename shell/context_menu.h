// The context menu of both tables (right button, the Menu key, Shift+F10).
// Every entry is built in buildTableMenu, in the order it shows.
#pragma once

#include <functional>

class QMenu;
class QPoint;

namespace velorn {

class DataTransfer;
class History;
class StringGrid;

inline constexpr const char* kTableMenuName = "velornTableMenu";

// The entries that need more than the data transfer; each is left out
// while unset.
struct TableMenuExtras {
    History* history = nullptr;
    std::function<void()> showGraph;
    std::function<void()> exportGraph;
    std::function<void()> showSteps;
    std::function<void()> showEnglishHelp;
};

// Fills `menu` for `grid`: "Undo Random" and "Redo Clear" (what they would
// act on) while the history has something to undo or redo, then Copy,
// Paste (input table only), Select all, then the file entries (Save routes…
// among them), then "Show graph", "Export graph…" and "Show steps…", each
// with its shortcut where it has one, then "Help in English…".
void buildTableMenu(QMenu& menu, StringGrid* grid, bool inputTable, DataTransfer& transfer,
                    const TableMenuExtras& extras = {});

// Shows the menu at `globalPos` and runs the chosen entry. Raises none of
// the grid's own events.
void showTableMenu(StringGrid* grid, bool inputTable, const QPoint& globalPos, DataTransfer& transfer,
                   const TableMenuExtras& extras = {});

}  // namespace velorn
