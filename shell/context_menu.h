// The context menu of both tables (right button, the Menu key, Shift+F10).
// Every entry is built in buildTableMenu, in the order it shows.
#pragma once

#include <functional>

class QMenu;
class QPoint;

namespace velorn {

class DataTransfer;
class StringGrid;

inline constexpr const char* kTableMenuName = "velornTableMenu";

// Fills `menu` for `grid`: Copy, Paste (input table only), Select all, then
// the file entries (Save routes… among them), then "Show graph" when
// `showGraph` is set and "Export graph…" when `exportGraph` is, each with
// its shortcut where it has one.
void buildTableMenu(QMenu& menu, StringGrid* grid, bool inputTable, DataTransfer& transfer,
                    const std::function<void()>& showGraph = {}, const std::function<void()>& exportGraph = {});

// Shows the menu at `globalPos` and runs the chosen entry. Raises none of
// the grid's own events.
void showTableMenu(StringGrid* grid, bool inputTable, const QPoint& globalPos, DataTransfer& transfer,
                   const std::function<void()>& showGraph = {}, const std::function<void()>& exportGraph = {});

}  // namespace velorn
