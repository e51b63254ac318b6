// Asking the print spooler for its lists.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "platform/win/error.h"
#include "platform/win/handle.h"
#include "platform/win/text.h"

// The records that an enumeration function of the spooler answers, with the texts that they point to.
template <class Record>
class SpoolerList {
public:
    // Takes the function and its arguments up to the level. Throws Win32Error.
    template <class Enumerate, class... Arguments>
    explicit SpoolerList(Enumerate enumerate, Arguments... arguments) {
        // The list can grow between the question for its size and the next call.
        for (DWORD needed = 0; !enumerate(arguments..., bytes_.data(), bytes_.size(), &needed, &count_);) {
            ThrowLastErrorUnless(GetLastError() == ERROR_INSUFFICIENT_BUFFER && needed > bytes_.size());
            bytes_.resize(needed);
        }
    }
    SpoolerList(const SpoolerList&) = delete;

    std::span<const Record> Records() const { return {reinterpret_cast<const Record*>(bytes_.data()), count_}; }

    // The first record with that name in any letter case, or null.
    const Record* Find(std::wstring_view name) const {
        const std::span records = Records();
        const auto found = std::ranges::find_if(records, [&](auto& each) { return EqualsNoCase(each.pName, name); });
        return found == records.end() ? nullptr : &*found;
    }

private:
    std::vector<BYTE> bytes_;
    DWORD count_ = 0;
};
