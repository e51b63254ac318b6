// A standard enumerator over a snapshot of items, each of which holds a reference to an object.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/com/object.h"

inline IUnknown* ReferenceIn(IUnknown* item) {
    return item;
}

inline IUnknown* ReferenceIn(const CONNECTDATA& item) {
    return item.pUnk;
}

template <class Interface, class Item>
class Enumerator : public ComObject<Interface> {
public:
    explicit Enumerator(std::vector<Item> items, size_t position = 0) : items_(std::move(items)), position_(position) {
        for (const Item& item : items_) {
            references_.emplace_back(ReferenceIn(item));
        }
    }

    STDMETHODIMP Next(ULONG wanted, Item* out, ULONG* fetched) override {
        if (!out || (!fetched && wanted != 1)) return E_POINTER;
        ULONG count = 0;
        for (; count < wanted && position_ < items_.size(); ++count) {
            out[count] = items_[position_++];
            ReferenceIn(out[count])->AddRef();
        }
        if (fetched) *fetched = count;
        return count == wanted ? S_OK : S_FALSE;
    }

    STDMETHODIMP Skip(ULONG wanted) override {
        const size_t count = std::min<size_t>(wanted, items_.size() - position_);
        position_ += count;
        return count == wanted ? S_OK : S_FALSE;
    }

    STDMETHODIMP Reset() override {
        position_ = 0;
        return S_OK;
    }

    STDMETHODIMP Clone(Interface** out) override {
        return ComAnswer(out, [&] { return MakeComObject<Enumerator>(items_, position_).Detach(); });
    }

private:
    std::vector<Item> items_;
    std::vector<ComPtr<IUnknown>> references_;
    size_t position_;
};
