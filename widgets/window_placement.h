// Where the program's own windows open and how they close: the main window
// and the help window centred on the screen; the others beside, below or
// above the main window where the screen has room (shrunk to that room down
// to their minimum), over the main window's lower part only when no side has
// room, never over each other, and always wholly on the screen; Escape and
// Ctrl+W close them.
#pragma once

#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

class QWidget;

namespace velorn {

// Centres a window on the primary screen as it first shows, its frame
// included where it is known; a window larger than the screen starts at
// its left or top edge. Later showings find it where it was left.
class CentredOnFirstShowing {
public:
    // From the window's setVisible, before the base class's.
    void setVisible(QWidget* window, bool visible);

private:
    bool placed_ = false;
};

// What a new window's place is chosen from; rectangles are frames, in
// screen coordinates.
struct PlacementRoom {
    QRect screen;                 // the screen's available area
    QRect mainWindow;             // may be empty: no main window
    QRect keptInView;             // the part of the main window nothing may cover
    std::vector<QRect> windows;   // the program's other windows now shown
    QSize size;                   // the window's frame at its default size
    QSize minimum;                // ... and at its minimum
};

// Where the window's frame goes: the first of these that has room, at the
// default size or else shrunk to the room down to the minimum, nearest the
// main window (right, left, below, above on a tie):
//   beside, below or above the main window, covering no other window;
//   over the main window, leaving `keptInView` and the other windows clear;
//   wholly on the screen at least, over whatever is there.
// A gap of 8 pixels is kept from the main window and the other windows.
QRect chooseWindowPlace(const PlacementRoom& room);

// The same without the last resort: unset where the window would cover
// another of the program's windows or the main window's kept part.
std::optional<QRect> findWindowRoom(const PlacementRoom& room);

// Several windows placed anew together, in turn, each kept clear of those
// before it: the earlier ones at their minimum sizes, the last at its
// default size shrunk to the room. For a window that finds no room while
// windows placed before it stand at their default sizes. Unset where even
// that leaves one of them no room.
struct WindowSizes {
    QSize size, minimum;  // frames
};
std::optional<std::vector<QRect>> findRoomForAll(const PlacementRoom& room, const std::vector<WindowSizes>& windows);

// The part of `mainWindow` (its own coordinates) that the windows placed
// beside it may never cover, even when the screen has no room elsewhere:
// its buttons and the corners where its tables start. Unset: all of it.
void setKeptInView(QWidget* mainWindow, const QRect& rect);

// Moves and sizes `window` (not yet shown, or shown) by chooseWindowPlace,
// with the program's other shown windows as they stand.
void placeBeside(QWidget* window, const QWidget* mainWindow);

// Escape and Ctrl+W close `window` (closing hides it unless it deletes
// itself on close).
void bindCloseKeys(QWidget* window);

}  // namespace velorn
