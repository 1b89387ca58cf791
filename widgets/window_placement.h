// Where the program's own windows open and how they close: beside the main
// window where the screen has room, otherwise over it, and always wholly on
// the screen; Escape and Ctrl+W close them.
#pragma once

class QWidget;

namespace velorn {

// Moves `window` (not yet shown, or shown) to the right of `mainWindow`,
// else to its left, else over it, and shrinks it where the screen is
// smaller than the window, so that every edge is on the screen.
void placeBeside(QWidget* window, const QWidget* mainWindow);

// Escape and Ctrl+W close `window` (closing hides it unless it deletes
// itself on close).
void bindCloseKeys(QWidget* window);

}  // namespace velorn
