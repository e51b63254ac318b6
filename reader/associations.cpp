#include "reader/associations.h"

#include <shlobj.h>

#include "platform/win/library.h"
#include "platform/win/text.h"

namespace {

constexpr int kDocumentIconIndex = 2;

struct Verb {
    const wchar_t* name;
    const wchar_t* ddeCommand;
};

constexpr Verb kVerbs[] = {
    {L"open", LR"([open("%1")])"},
    {L"print", LR"([print("%1")])"},
    {L"printto", LR"([printto("%1","%2","%3","%4")])"},
};

std::wstring VerbKey(const std::wstring& progId, const Verb& verb) {
    return progId + L"\\shell\\" + verb.name;
}

std::wstring ClassesRootValue(const std::wstring& subkey) {
    wchar_t text[MAX_PATH] = {};
    LONG size = sizeof text;
    if (RegQueryValueW(HKEY_CLASSES_ROOT, subkey.c_str(), text, &size) != ERROR_SUCCESS) return {};
    return std::wstring(UpToNul(text, std::size(text)));
}

bool SetClassesRootValue(const std::wstring& subkey, const std::wstring& text) {
    return RegSetValueW(HKEY_CLASSES_ROOT, subkey.c_str(), REG_SZ, text.c_str(), 0) == ERROR_SUCCESS;
}

// Deletes a key without subkeys, and then the parents that this leaves empty. False when one of them refuses.
bool DeleteKeyChain(std::wstring path) {
    while (true) {
        HKEY opened = nullptr;
        const LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &opened);
        if (status != ERROR_SUCCESS) return status == ERROR_FILE_NOT_FOUND;
        DWORD subkeys = 0;
        RegQueryInfoKeyW(UniqueKey(opened).get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr);
        if (subkeys) return true;
        if (RegDeleteKeyW(HKEY_CLASSES_ROOT, path.c_str()) != ERROR_SUCCESS) return false;
        const size_t cut = path.rfind(L'\\');
        if (cut == path.npos) return true;
        path.resize(cut);
    }
}

void TellTheShell() {
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_FLUSH, nullptr, nullptr);
}

}  // namespace

bool RegisterFileType(const std::wstring& progId, const std::wstring& extension) {
    const std::wstring program = L'"' + ModulePath() + L'"';
    const bool isNew = ClassesRootValue(progId).empty();
    bool written = SetClassesRootValue(progId, progId);
    written &= SetClassesRootValue(progId + L"\\DefaultIcon", program + L',' + std::to_wstring(kDocumentIconIndex));
    for (const Verb& verb : kVerbs) {
        written &= SetClassesRootValue(VerbKey(progId, verb) + L"\\ddeexec", verb.ddeCommand);
        written &= SetClassesRootValue(VerbKey(progId, verb) + L"\\command", program + L" /dde");
    }
    written &= SetClassesRootValue(extension, progId);
    if (isNew) TellTheShell();
    return written;
}

bool UnregisterFileType(const std::wstring& progId, const std::wstring& extension) {
    bool removed = !EqualsNoCase(ClassesRootValue(extension), progId) || DeleteKeyChain(extension);
    for (const Verb& verb : kVerbs) {
        removed &= DeleteKeyChain(VerbKey(progId, verb) + L"\\ddeexec");
        removed &= DeleteKeyChain(VerbKey(progId, verb) + L"\\command");
    }
    removed &= DeleteKeyChain(progId + L"\\DefaultIcon");
    removed &= DeleteKeyChain(progId);
    TellTheShell();
    return removed;
}
