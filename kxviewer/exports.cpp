// The entry points of the COM server.
#include "kxviewer/res/resource.h"
#include "kxviewer/viewer_ctrl.h"
#include "platform/com/server.h"

namespace {

const ComClass kClasses[] = {
    {CLSID_ViewerCtrl, NewComObject<CViewerCtrl>},
    {CLSID_ViewerDoc, NewComObject<CViewerDoc>},
    {CLSID_ViewerMiniature, NewComObject<CViewerMiniature>},
    {CLSID_ViewerBM, NewComObject<CViewerBM>},
};

std::vector<RegistryResource> Scripts() {
    const ScriptVariables::value_type appId{L"APPID", L"{62468AFF-51F1-4E47-816F-7495F3349054}"};
    const auto control = [&](int script, const wchar_t* name, REFCLSID id, int toolboxBitmap) {
        return RegistryResource{script,
                                {appId,
                                 {L"NAME", name},
                                 {L"CLSID", GuidText(id)},
                                 {L"BITMAP", std::to_wstring(toolboxBitmap)},
                                 {L"OLEMISC", std::to_wstring(kControlMiscStatus)}}};
    };
    return {
        {IDR_APPID, {appId}},
        {IDR_VIEWERDOC, {appId, {L"CLSID", GuidText(CLSID_ViewerDoc)}}},
        control(IDR_VIEWERCTRL, L"ViewerCtrl", CLSID_ViewerCtrl, IDB_VIEWERCTRL),
        control(IDR_VIEWERMINIATURE, L"ViewerMiniature", CLSID_ViewerMiniature, IDB_VIEWERMINIATURE),
        control(IDR_VIEWERBM, L"ViewerBM", CLSID_ViewerBM, IDB_VIEWERBM),
    };
}

}  // namespace

STDAPI DllGetClassObject(REFCLSID classId, REFIID iid, void** out) {
    return GetClassObject(kClasses, classId, iid, out);
}

STDAPI DllCanUnloadNow() {
    // The last chance to shut the engines down outside the loader lock.
    return FreeViewEngines() ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer() {
    return ComGuarded([] { RegisterServer(Scripts()); });
}

STDAPI DllUnregisterServer() {
    return ComGuarded([] { UnregisterServer(Scripts()); });
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void* processIsEnding) {
    // For a host that unloads the library without asking first.
    if (reason == DLL_PROCESS_DETACH && !processIsEnding) FreeViewEngines();
    return TRUE;
}
