// Who may write the tables, and when. The tables belong to the thread that
// made them (the window's). A worker may read them while a ReadLease is
// held, and the lease keeps every write out until it ends; a write from
// another thread, or during a lease, is a race that corrupts silently (a
// tile returned to the arena while a reader or the grid's painter is in
// it), so it stops the program in every build, not only with assertions.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace velorn {

class TableAccess {
public:
    // Owned by the calling thread.
    TableAccess() = default;

    // Calls the violation handler unless the caller is the owner and no
    // lease is held.
    void checkWrite() const;
    bool owned() const { return std::this_thread::get_id() == owner_; }
    // A worker reads the tables.
    bool leased() const { return readers_.load(std::memory_order_acquire) != 0; }

private:
    friend class ReadLease;
    std::thread::id owner_ = std::this_thread::get_id();
    mutable std::atomic<int> readers_{0};
};

// Held by the owner for as long as a worker reads: a search, a copy, a
// save. Taken before the worker starts and ended after it has joined.
class ReadLease {
public:
    explicit ReadLease(const TableAccess& access);
    ~ReadLease();
    ReadLease(const ReadLease&) = delete;
    ReadLease& operator=(const ReadLease&) = delete;

private:
    const TableAccess& access_;
};

// What a broken rule does: by default, prints what happened and aborts. A
// test may set a handler that throws instead, for as long as this object
// lives; the write it stopped then does not happen.
class ScopedAccessViolationHandler {
public:
    explicit ScopedAccessViolationHandler(std::function<void(const char* what)> handler);
    ~ScopedAccessViolationHandler();
    ScopedAccessViolationHandler(const ScopedAccessViolationHandler&) = delete;
    ScopedAccessViolationHandler& operator=(const ScopedAccessViolationHandler&) = delete;

private:
    std::function<void(const char*)> previous_;
};

}  // namespace velorn
