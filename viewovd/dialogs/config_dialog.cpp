#include "viewovd/dialogs/config_dialog.h"

#include "platform/win/text.h"
#include "viewovd/dialogs/dialog.h"
#include "viewovd/dialogs/resource.h"

namespace {

constexpr wchar_t kAboutGdi[] =
    L"GDI显示模式占用计算机资源较少，速度较快。由于用GDI方式显示没有对图文作平滑处理，因此显示效果较差。"
    L"GDI显示模式对嵌入字支持较差。";
constexpr wchar_t kAboutVector[] =
    L"CAIRO显示模式对图文作了平滑处理，显示效果较好。CAIRO显示模式最大限度地保证显示正确性，但缺点是速度慢，"
    L"占用内存也相对较多。";

class CKXPDlgConfig : public CKXWDlg {
public:
    explicit CKXPDlgConfig(RasterEngine choice) : choice_(choice) {}

    RasterEngine Choice() const { return choice_; }

private:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_INITDIALOG) {
            UseChineseFont();
            SetItemText(AnsiToWide(kEngineInfo.name), IDC_MODULE_NAME);
            SetItemText(AnsiToWide(kEngineInfo.maker), IDC_MODULE_MAKER);
            SetItemText(AnsiToWide(kEngineInfo.description), IDC_MODULE_DESCRIPTION);
            Show(choice_ == RasterEngine::Vector ? IDC_USE_VECTOR : IDC_USE_GDI);
        } else if (message == WM_COMMAND && (wParam == IDC_USE_GDI || wParam == IDC_USE_VECTOR)) {
            Show(wParam);
        } else if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
            choice_ = IsChecked(IDC_USE_VECTOR) ? RasterEngine::Vector : RasterEngine::Gdi;
        }
        return CKXWDlg::DialogProc(message, wParam, lParam);
    }

    // This dialog is Chinese on every system, also where the font of dialogs has no Chinese characters.
    void UseChineseFont() {
        LOGFONTW font;
        if (!GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd(), WM_GETFONT, 0, 0)), sizeof font, &font)) return;
        font.lfCharSet = GB2312_CHARSET;
        WcsCopy(font.lfFaceName, L"SimSun");
        font_.reset(CreateFontIndirectW(&font));
        for (HWND item = GetWindow(hwnd(), GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
            SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        }
    }

    void Show(int button) const {
        CheckRadioButton(hwnd(), IDC_USE_GDI, IDC_USE_VECTOR, button);
        SetItemText(button == IDC_USE_VECTOR ? kAboutVector : kAboutGdi, IDC_EXPLANATION);
    }

    RasterEngine choice_;
    UniqueFont font_;
};

}  // namespace

std::optional<RasterEngine> ViewConfigDialog(HWND parent, RasterEngine current) {
    CKXPDlgConfig dialog(current);
    return dialog.DoModal(parent, IDD_CONFIG) == IDOK ? std::optional(dialog.Choice()) : std::nullopt;
}
