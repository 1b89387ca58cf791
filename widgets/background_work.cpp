/*
 * Runs a job behind the progress dialog and sorts its outcomes: true when done, false when
 * cancelled, an exception otherwise.
 */
#include "widgets/background_work.h"

#include <new>
#include <optional>

#include "document/table_access.h"
#include "widgets/search_progress.h"

namespace velorn {

bool runInBackground(const BackgroundWork& work, const std::function<void(SearchControl&)>& job)
{
    SearchControl control;
    try {
        // Outlives the run below, so the tables stay leased until runWithProgress() has returned
        // or thrown.
        std::optional<ReadLease> lease;
        if (work.reads) lease.emplace(*work.reads);
        runWithProgress(work.parent, work.what, control, [&] { job(control); });
    } catch (const Cancelled&) {
        return false;
    } catch (const std::bad_alloc&) {
        if (work.outOfMemory.isEmpty()) throw;
        throw OutOfMemory(work.outOfMemory.toStdString());
    }
    return true;
}

}  // namespace velorn
