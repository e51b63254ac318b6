#include "viewovd/dialogs/properties_dialog.h"

#include "platform/win/text.h"
#include "viewovd/dialogs/dialog.h"
#include "viewovd/dialogs/resource.h"

namespace {

// Empty when there is no such file.
std::wstring ModifiedTime(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA file;
    SYSTEMTIME universal;
    SYSTEMTIME local;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &file) ||
        !FileTimeToSystemTime(&file.ftLastWriteTime, &universal) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
        return {};
    }
    wchar_t text[24];
    wsprintfW(text, L"%d-%02d-%02d %02d:%02d:%02d", local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
              local.wSecond);
    return text;
}

std::wstring VersionText(uint32_t version) {
    return std::to_wstring(version >> 16) + L'.' + std::to_wstring(version >> 8 & 0xFF) + L'.' +
           std::to_wstring(version & 0xFF);
}

class CKXPDlgProp : public CKXWDlg {
public:
    explicit CKXPDlgProp(const ViewDocRecord& doc) : doc_(doc) {}

private:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_INITDIALOG) Fill();
        return CKXWDlg::DialogProc(message, wParam, lParam);
    }

    void Fill() const {
        const std::wstring path = AnsiToWide(doc_.Path());
        SetItemText(path, IDC_FILE_NAME);
        SetItemText(ModifiedTime(path), IDC_MODIFIED);
        SetItemText(VersionText(doc_.File().GetVersion()), IDC_VERSION);
        SetItemText(std::to_wstring(doc_.PageCount()), IDC_PAGE_COUNT);
        SetItemText(Information("Title"), IDC_TITLE);
        SetItemText(Information("Author"), IDC_AUTHOR);
        SetItemText(Information("Producer"), IDC_PRODUCER);
        SetItemText(Information("Keywords"), IDC_KEYWORDS);
    }

    std::wstring Information(std::string_view name) const {
        const KXPInfoEntry* entry = doc_.File().FindInfo(name);
        if (!entry) return {};
        return AnsiToWide(UpToNul(reinterpret_cast<const char*>(entry->data.data()), entry->data.size()));
    }

    const ViewDocRecord& doc_;
};

}  // namespace

int ViewDocPropDialog(const ViewDocRecord& doc, HWND parent) {
    CKXPDlgProp(doc).DoModal(parent, IDD_PROPERTIES);
    return VR_OK;
}
