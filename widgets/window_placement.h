// Where the program's own windows open and how they close: the main window
// and the help window centred on the screen, the others beside the main
// window where the screen has room, otherwise over it, and always wholly on
// the screen; Escape and Ctrl+W close them.
#pragma once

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

// Moves `window` (not yet shown, or shown) to the right of `mainWindow`,
// else to its left, else over it, and shrinks it where the screen is
// smaller than the window, so that every edge is on the screen.
void placeBeside(QWidget* window, const QWidget* mainWindow);

// Escape and Ctrl+W close `window` (closing hides it unless it deletes
// itself on close).
void bindCloseKeys(QWidget* window);

}  // namespace velorn
