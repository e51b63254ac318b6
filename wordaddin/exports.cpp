// The entry points of the COM server.
#include "platform/com/server.h"
#include "wordaddin/resource.h"
#include "wordaddin/word_addin.h"

namespace {

const ComClass kClasses[] = {{CLSID_WordAddin, NewComObject<CWordAddin>}};

RegistryResource Script() {
    return {IDR_WORDADDIN, {{L"CLSID", GuidText(CLSID_WordAddin)}}};
}

}  // namespace

STDAPI DllCanUnloadNow() {
    return CanUnloadNow();
}

STDAPI DllGetClassObject(REFCLSID classId, REFIID iid, void** out) {
    return GetClassObject(kClasses, classId, iid, out);
}

STDAPI DllRegisterServer() {
    return ComGuarded([] { RegisterServer({Script()}); });
}

STDAPI DllUnregisterServer() {
    return ComGuarded([] { UnregisterServer({Script()}); });
}
