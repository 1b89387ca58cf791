// Threads kept for parallelFor between calls. Starting a thread cost 60 to
// 75 us on a 2-core virtual machine, and Floyd-Warshall starts up to four
// rounds of work a pivot block: 64 at 2000 vertices, about 4 ms of a 37 ms
// closure, none of it in the threads' CPU time the plan predicts from.
#pragma once

#include <functional>

namespace velorn {

// Runs `work` on the calling thread and on up to `helpers` kept threads
// at once, and returns once every run of it has returned. `work` takes
// pieces until none is left, so a helper that wakes only after the
// caller's run has returned need not run it at all, and does not. False,
// running nothing, when the kept threads are busy (another parallelFor,
// or one nested in this one): the caller then starts threads of its own.
// What the caller's run throws is thrown once the helpers are done; a
// helper's run must not throw.
bool runOnKeptThreads(int helpers, const std::function<void()>& work);

}  // namespace velorn
