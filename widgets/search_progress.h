// Keeps the window alive during a long search. The search runs on a worker
// thread; past about half a second a modal dialog shows the share done,
// the time so far and left, and Cancel, and blocks input to the other
// windows, so that
// from the user's side one handler still runs to completion before the
// next event. Shorter searches show nothing.
#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

#include "base/search_control.h"

class QWidget;

namespace velorn {

inline constexpr const char* kProgressName = "velornProgress";

// How long a job runs before the dialog shows: half a second.
std::chrono::milliseconds progressDelay();

// A test's own delay for as long as it lives; the one before comes back
// however the test ends.
class ScopedProgressDelay {
public:
    explicit ScopedProgressDelay(std::chrono::milliseconds delay);
    ~ScopedProgressDelay();
    ScopedProgressDelay(const ScopedProgressDelay&) = delete;
    ScopedProgressDelay& operator=(const ScopedProgressDelay&) = delete;

private:
    std::chrono::milliseconds previous_;
};

// How many jobs have ended, their outcome ready to be taken: a test that
// holds this thread while a job runs waits on it instead of on a guess of
// how long the job takes.
int64_t progressJobsEnded();

// Runs job on a worker thread and waits for it; rethrows what it throws
// (Cancelled after Cancel). The job must honour control.cancel.
void runWithProgress(QWidget* parent, const QString& what, SearchControl& control, const std::function<void()>& job);

}  // namespace velorn
