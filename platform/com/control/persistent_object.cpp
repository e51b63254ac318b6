#include "platform/com/control/persistent_object.h"

#include <cstdint>

namespace {

constexpr uint32_t kStoredVersion = 1;

struct StoredProperties {
    uint32_t version;
    SIZEL extent;
    OLE_COLOR backColor;
    int32_t enabled;
};
static_assert(sizeof(StoredProperties) == 20);

constexpr const wchar_t* kStreamInStorage = L"Contents";

constexpr CLSID CLSID_StockColorPage = {0x7EBDAAE1, 0x8120, 0x11CF, {0x89, 0x9F, 0x00, 0xAA, 0x00, 0x68, 0x8B, 0x10}};

}  // namespace

HRESULT PersistentObject::GetClassID(CLSID* id) {
    return ComAnswer(id, [&] { return class_.id; });
}

HRESULT PersistentObject::Load(IStream* stream) {
    if (!stream) return E_POINTER;
    return ComGuarded([&] {
        StoredProperties stored{};
        ULONG read = 0;
        ThrowIfFailed(stream->Read(&stored, sizeof stored, &read));
        if (read != sizeof stored || stored.version != kStoredVersion) throw ComError(STG_E_INVALIDHEADER);
        extent_ = stored.extent;
        backColor_ = stored.backColor;
        enabled_ = ToVariantBool(stored.enabled);
        dirty_ = false;
        OnPropertiesChanged();
    });
}

HRESULT PersistentObject::Save(IStream* stream, BOOL clearDirty) {
    if (!stream) return E_POINTER;
    const StoredProperties stored{kStoredVersion, extent_, backColor_, enabled_};
    const HRESULT result = stream->Write(&stored, sizeof stored, nullptr);
    if (SUCCEEDED(result) && clearDirty) dirty_ = false;
    return result;
}

HRESULT PersistentObject::GetSizeMax(ULARGE_INTEGER* size) {
    return ComAnswer(size, [] { return ULARGE_INTEGER{.QuadPart = sizeof(StoredProperties)}; });
}

HRESULT PersistentObject::Load(IStorage* storage) {
    if (!storage) return E_POINTER;
    ComPtr<IStream> stream;
    const HRESULT opened = storage->OpenStream(kStreamInStorage, nullptr, STGM_SHARE_EXCLUSIVE, 0, stream.Receive());
    return FAILED(opened) ? opened : Load(stream.get());
}

HRESULT PersistentObject::Save(IStorage* storage, BOOL sameAsLoad) {
    if (!storage) return E_POINTER;
    ComPtr<IStream> stream;
    const DWORD mode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    const HRESULT created = storage->CreateStream(kStreamInStorage, mode, 0, 0, stream.Receive());
    return FAILED(created) ? created : Save(stream.get(), sameAsLoad);
}

HRESULT PersistentObject::GetPages(CAUUID* pages) {
    return ComAnswer(pages, [] {
        auto* const page = static_cast<CLSID*>(CoTaskMemAlloc(sizeof(CLSID)));
        if (!page) throw std::bad_alloc();
        *page = CLSID_StockColorPage;
        return CAUUID{1, page};
    });
}
