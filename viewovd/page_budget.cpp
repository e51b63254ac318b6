#include "viewovd/page_budget.h"

void PageBudget::Hold(int page) {
    Entry& entry = pages_[page];
    if (entry.loaded && entry.holds == 0) LeaveRecent(entry);
    ++entry.holds;
}

std::vector<int> PageBudget::Release(int page) {
    const auto found = pages_.find(page);
    if (found == pages_.end() || found->second.holds == 0) return {};
    Entry& entry = found->second;
    if (--entry.holds > 0) return {};
    if (!entry.loaded) {
        pages_.erase(found);
        return {};
    }
    MakeRecent(page, entry);
    return Trim();
}

std::vector<int> PageBudget::Use(int page, uint64_t bytes) {
    Entry& entry = pages_[page];
    if (entry.loaded && entry.holds == 0) LeaveRecent(entry);
    if (!entry.loaded) entry.bytes = bytes;
    entry.loaded = true;
    if (entry.holds > 0) return {};
    MakeRecent(page, entry);
    return Trim();
}

void PageBudget::MakeRecent(int page, Entry& entry) {
    recent_.push_front(page);
    entry.recent = recent_.begin();
    bytesOfRecent_ += entry.bytes;
}

void PageBudget::LeaveRecent(Entry& entry) {
    bytesOfRecent_ -= entry.bytes;
    recent_.erase(entry.recent);
}

// The latest stays, however large it is: it is the one in use.
std::vector<int> PageBudget::Trim() {
    std::vector<int> dropped;
    while (recent_.size() > 1 && (recent_.size() > recentPages_ || bytesOfRecent_ > recentBytes_)) {
        const int page = recent_.back();
        recent_.pop_back();
        const auto found = pages_.find(page);
        bytesOfRecent_ -= found->second.bytes;
        pages_.erase(found);
        dropped.push_back(page);
    }
    return dropped;
}
