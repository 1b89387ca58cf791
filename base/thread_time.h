// CPU seconds of the calling thread: what a piece of work cost, whatever
// else the machine runs at the same time. The all-pairs plan compares its
// measurements in it.
#pragma once

#include <time.h>

namespace velorn {

inline double threadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace velorn
