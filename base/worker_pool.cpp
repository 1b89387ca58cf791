#include "base/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace velorn {

namespace {

constexpr std::chrono::microseconds kSpin{200};

inline void pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

class WorkerPool {
public:
    bool run(int helpers, const std::function<void()>& work)
    {
        bool idle = false;
        if (!busy_.compare_exchange_strong(idle, true, std::memory_order_acquire)) return false;
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            // Kept for the rest of the process, detached: nothing waits for
            // them at exit.
            for (; started_ < helpers; ++started_) {
                try {
                    std::thread([this] { serve(); }).detach();
                } catch (const std::system_error&) {
                    break;  // the caller runs it with fewer
                }
            }
            job_ = &work;
            open_ = std::min(helpers, started_);
            generation_.fetch_add(1, std::memory_order_relaxed);
        }
        wake_.notify_all();
        // The helpers may still be running it: wait for them whatever
        // the caller's run did.
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::unique_lock<std::mutex> hold(mutex_);
            open_ = 0;
            idle_.wait(hold, [&] { return running_ == 0; });
            job_ = nullptr;
        }
        busy_.store(false, std::memory_order_release);
        if (failure) std::rethrow_exception(failure);
        return true;
    }

private:
    void serve()
    {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> hold(mutex_);
        for (;;) {
            if (generation_.load(std::memory_order_relaxed) == seen) {
                // A closure's rounds of work follow each other within
                // microseconds, so a short spin before sleeping catches the
                // next without a wake-up (the closure at 2000 vertices,
                // 16-bit: 0.034 s sleeping at once, 0.033 s spinning first).
                hold.unlock();
                const auto until = std::chrono::steady_clock::now() + kSpin;
                while (generation_.load(std::memory_order_relaxed) == seen && std::chrono::steady_clock::now() < until)
                    pause();
                hold.lock();
            }
            wake_.wait(hold, [&] { return generation_.load(std::memory_order_relaxed) != seen && open_ > 0; });
            seen = generation_.load(std::memory_order_relaxed);
            --open_;
            ++running_;
            const std::function<void()>* job = job_;
            hold.unlock();
            (*job)();
            hold.lock();
            if (--running_ == 0) idle_.notify_one();
        }
    }

    std::atomic<bool> busy_{false};
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    const std::function<void()>* job_ = nullptr;
    std::atomic<uint64_t> generation_{0};  // written under mutex_
    int started_ = 0, open_ = 0, running_ = 0;
};

}  // namespace

bool runOnKeptThreads(int helpers, const std::function<void()>& work)
{
    // Never destroyed: a search still running when the process exits must
    // not find it gone.
    static WorkerPool* const pool = new WorkerPool;
    return pool->run(helpers, work);
}

}  // namespace velorn
