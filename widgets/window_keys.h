// Keyboard ways out of the tables. The tables keep Tab and Shift+Tab for
// their cells, so without these a keyboard-only user who enters one can
// never reach another control: F6 and Shift+F6 move the focus along the
// window's tab order from wherever it is (a table's open editor included),
// F1 opens the help.
#pragma once

#include <functional>
#include <vector>

class QWidget;

namespace velorn {

// `order` is the window's tab order. The control holding the focus (or the
// one whose part holds it) hands it to the next (forward) or previous one
// that can take it, wrapping around; with the focus elsewhere, forward
// starts at the first control and backward at the last.
void moveFocusAlong(const std::vector<QWidget*>& order, bool forward);

// F6 / Shift+F6 and F1 on `window`, active while it is the active window.
void bindWindowKeys(QWidget* window, std::vector<QWidget*> order, std::function<void()> help);

}  // namespace velorn
