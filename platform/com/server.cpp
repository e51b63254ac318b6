#include "platform/com/server.h"

#include "platform/com/dual.h"
#include "platform/win/library.h"
#include "platform/win/text.h"

namespace {

class ClassFactory : public ComObject<IClassFactory> {
public:
    explicit ClassFactory(const ComClass& made) : create_(made.create) {}

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
        return ComGuarded([&] {
            ComRoot* const object = create_();
            const ComPtr<IUnknown> inner(&object->Inner());
            if (outer) object->JoinAggregate(*outer);
            return inner->QueryInterface(iid, out);
        });
    }

    STDMETHODIMP LockServer(BOOL lock) override {
        ModuleLockCount() += lock ? 1 : -1;
        return S_OK;
    }

private:
    ComRoot* (*create_)();
};

TLIBATTR AttributesOf(ITypeLib& library) {
    TLIBATTR* lent = nullptr;
    ThrowIfFailed(library.GetLibAttr(&lent));
    const TLIBATTR attributes = *lent;
    library.ReleaseTLibAttr(lent);
    return attributes;
}

std::wstring LoadScript(int id) {
    const HRSRC resource = FindResourceW(ThisModule(), MAKEINTRESOURCEW(id), L"REGISTRY");
    if (!resource) throw ComError(HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
    const auto* text = static_cast<const char*>(LockResource(LoadResource(ThisModule(), resource)));
    return AnsiToWide({text, SizeofResource(ThisModule(), resource)}, CP_UTF8);
}

void RunScripts(const std::vector<RegistryResource>& scripts, REFGUID library, decltype(RegisterScript) run) {
    for (RegistryResource script : scripts) {
        script.variables.insert({{L"MODULE", ModulePath()}, {L"LIBID", GuidText(library)}});
        run(LoadScript(script.id), script.variables);
    }
}

}  // namespace

std::wstring GuidText(REFGUID guid) {
    wchar_t text[sizeof "{00000000-0000-0000-0000-000000000000}"];
    StringFromGUID2(guid, text, std::size(text));
    return text;
}

HRESULT GetClassObject(std::span<const ComClass> classes, REFCLSID classId, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    for (const ComClass& each : classes) {
        if (each.id != classId) continue;
        return ComGuarded([&] { return MakeComObject<ClassFactory>(each)->QueryInterface(iid, out); });
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CanUnloadNow() {
    return ModuleLockCount() == 0 ? S_OK : S_FALSE;
}

void RegisterServer(const std::vector<RegistryResource>& scripts) {
    const ComPtr<ITypeLib> library = LoadOwnTypeLibrary();
    RunScripts(scripts, AttributesOf(*library).guid, RegisterScript);
    ThrowIfFailed(RegisterTypeLib(library.get(), ModulePath().data(), nullptr));
}

void UnregisterServer(const std::vector<RegistryResource>& scripts) {
    const TLIBATTR library = AttributesOf(*LoadOwnTypeLibrary());
    RunScripts(scripts, library.guid, UnregisterScript);
    // It fails for a library that is not registered, which is as good as done.
    UnRegisterTypeLib(library.guid, library.wMajorVerNum, library.wMinorVerNum, library.lcid, library.syskind);
}
