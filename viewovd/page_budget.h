// Which pages keep their bodies in memory: those that a caller has started and not yet ended, and a few that were
// used last. A search or a text request over a long document thus costs memory by the page, not by the document.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <vector>

class PageBudget {
public:
    // Pages that nobody holds stay while there are at most that many, and their bodies take at most that much.
    PageBudget(size_t recentPages, uint64_t recentBytes) : recentPages_(recentPages), recentBytes_(recentBytes) {}

    void Hold(int page);
    // Answers the pages whose bodies are to be dropped now. Releasing a page that is not held changes nothing.
    std::vector<int> Release(int page);
    // A page whose body is in memory has just been used. Its size counts from the use that finds it newly read, and
    // later uses leave it as it is. Answers what is to be dropped, never that page.
    std::vector<int> Use(int page, uint64_t bytes);

private:
    struct Entry {
        int holds = 0;
        bool loaded = false;
        uint64_t bytes = 0;
        std::list<int>::iterator recent;  // valid while it is loaded and nobody holds it
    };

    void MakeRecent(int page, Entry& entry);
    void LeaveRecent(Entry& entry);
    std::vector<int> Trim();

    size_t recentPages_;
    uint64_t recentBytes_;
    std::map<int, Entry> pages_;  // the pages that are held or loaded
    std::list<int> recent_;       // loaded and not held, the latest first
    uint64_t bytesOfRecent_ = 0;
};
