// Long work of the windows (a search, a copy, a paste, opening or saving a
// file): run on a worker behind the progress dialog (search_progress.h),
// the tables it reads kept from every write meanwhile, and a lack of memory
// told in the action's own words. The worker reads; the window thread
// writes once it is done, so Cancel leaves the tables as they were.
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

#include "base/search_control.h"

class QWidget;

namespace velorn {

class TableAccess;

// Not enough memory for the work; what() is what the user is told.
struct OutOfMemory : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct BackgroundWork {
    QWidget* parent = nullptr;           // of the progress dialog
    QString what;                        // the dialog's text
    const TableAccess* reads = nullptr;  // the tables the job reads: leased to it while it runs
    QString outOfMemory;                 // the OutOfMemory text; empty: std::bad_alloc goes on as it is
};

// Runs job(control) on a worker and waits for it; false after Cancel.
// Rethrows what the job throws, std::bad_alloc as OutOfMemory where the
// work has words for it.
bool runInBackground(const BackgroundWork& work, const std::function<void(SearchControl& control)>& job);

}  // namespace velorn
