/*
 * Keeps listeners sorted by rank and passes each change to them in that order. The list and its
 * Subscription share one entry; ending the subscription clears the entry's flag as well as taking
 * it off the list, so a notify already under way skips it too.
 */
#include "document/subscribers.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace velorn {

Subscription::Subscription(Subscription&& other) noexcept
    : list_(std::exchange(other.list_, nullptr)), entry_(std::move(other.entry_))
{
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        // The entry held so far must leave its list first, or its listener would go on being
        // called with no handle left to end it.
        end();
        list_ = std::exchange(other.list_, nullptr);
        entry_ = std::move(other.entry_);
    }
    return *this;
}

void Subscription::end()
{
    // A default, moved-from or already ended subscription has no list, so ending it again does
    // nothing.
    if (list_ && entry_) list_->remove(entry_.get());
    list_ = nullptr;
    entry_.reset();
}

bool Subscription::active() const
{
    return entry_ && entry_->active;
}

SubscriberList::~SubscriberList()
{
    // Every view ends its subscription before the document goes.
    assert(entries_.empty() && "a subscription outlives its document");
}

Subscription SubscriberList::subscribe(Rank rank, Listener listener)
{
    auto entry = std::make_shared<Subscription::Entry>(Subscription::Entry{rank, std::move(listener)});
    // upper_bound lands behind equal ranks: among ranks 0, 1, 1, 2 a new 1 goes in at index 3.
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), rank,
                                     [](Rank r, const auto& e) { return r < e->rank; });
    entries_.insert(at, entry);
    return Subscription(this, std::move(entry));
}

void SubscriberList::remove(const Subscription::Entry* entry)
{
    const auto it = std::find_if(entries_.begin(), entries_.end(), [entry](const auto& e) { return e.get() == entry; });
    if (it == entries_.end()) return;
    (*it)->active = false;
    entries_.erase(it);
}

void SubscriberList::notify(const DocumentChange& change) const
{
    // A copy: a listener may add or end subscriptions, its own included.
    const std::vector<std::shared_ptr<Subscription::Entry>> snapshot = entries_;
    // The flag is read just before each call; a listener added during the round first hears the
    // next change.
    for (const auto& entry : snapshot)
        if (entry->active) entry->listener(change);
}

}  // namespace velorn
