// What screen readers see of the program's own controls: the string grid
// as a table of cells (grid_accessible), the spin edit as a spin button,
// the main window and its panels (shell_accessible).
#pragma once

namespace velorn {

// Registers their factories, once however often it is called; before the
// first of those controls is made, since an interface once handed out is
// kept for the control's life.
void installAccessibility();

}  // namespace velorn
