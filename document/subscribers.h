// Who hears of a document's changes, and in which order. A view gets a
// Subscription, which ends the hearing when it is destroyed, so nothing is
// ever called after its owner is gone; the list outlives every one of them
// (it asserts so when it dies). Notices go out over a snapshot of the list:
// a subscriber may subscribe or end others while it is being told.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/document_change.h"

namespace velorn {

// Who hears first: caches of what is worked out from the cells forget it,
// the grids show cells and raise the events their handlers rely on, the
// path helper derives from the cells, the pictures from both.
enum class Rank : uint8_t { Caches, Cells, Paths, Pictures };

class SubscriberList;

class Subscription {
public:
    Subscription() = default;
    ~Subscription() { end(); }
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void end();
    bool active() const;

private:
    friend class SubscriberList;
    struct Entry;
    Subscription(SubscriberList* list, std::shared_ptr<Entry> entry) : list_(list), entry_(std::move(entry)) {}
    SubscriberList* list_ = nullptr;
    std::shared_ptr<Entry> entry_;
};

class SubscriberList {
public:
    using Listener = std::function<void(const DocumentChange&)>;

    SubscriberList() = default;
    ~SubscriberList();
    SubscriberList(const SubscriberList&) = delete;
    SubscriberList& operator=(const SubscriberList&) = delete;

    // Heard after every earlier subscriber of the same or a lower rank.
    Subscription subscribe(Rank rank, Listener listener);
    void notify(const DocumentChange& change) const;
    size_t size() const { return entries_.size(); }

private:
    friend class Subscription;
    void remove(const Subscription::Entry* entry);
    std::vector<std::shared_ptr<Subscription::Entry>> entries_;  // by rank, then by arrival
};

struct Subscription::Entry {
    Rank rank;
    SubscriberList::Listener listener;
    bool active = true;
};

}  // namespace velorn
