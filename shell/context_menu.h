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

// Fills `menu` for `grid`: "Undo Random" and "Redo Clear" (what they would
// act on) while `history` has something to undo or redo, then Copy, Paste
// (input table only), Select all, then the file entries, then "Show graph"
// when `showGraph` is set, each with its shortcut.
void buildTableMenu(QMenu& menu, StringGrid* grid, bool inputTable, DataTransfer& transfer,
                    const std::function<void()>& showGraph = {}, History* history = nullptr);

// Shows the menu at `globalPos` and runs the chosen entry. Raises none of
// the grid's own events.
void showTableMenu(StringGrid* grid, bool inputTable, const QPoint& globalPos, DataTransfer& transfer,
                   const std::function<void()>& showGraph = {}, History* history = nullptr);

}  // namespace velorn
