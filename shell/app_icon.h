// The program's icon (a small weighted graph), built in so that the window
// shows it even when the program runs from its build folder.
#pragma once

#include <QIcon>

namespace velorn {

QIcon appIcon();

}  // namespace velorn
