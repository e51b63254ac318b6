#include "platform/com/object.h"

std::atomic<long>& ModuleLockCount() {
    static std::atomic<long> count;
    return count;
}

HRESULT ComRoot::InnerUnknown::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    IUnknown* const found = iid == IID_IUnknown ? this : object_.FindInterface(iid);
    *out = ComPtr(found).Detach();
    return found ? S_OK : E_NOINTERFACE;
}

ULONG ComRoot::InnerUnknown::Release() {
    const ULONG left = --references_;
    if (left == 0) {
        // References that come and go during the destruction must neither start another nor reach the aggregate.
        references_ = 1;
        object_.controlling_ = this;
        delete &object_;
    }
    return left;
}
