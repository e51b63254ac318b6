#include "tests/reader/driven_reader.h"

#include <dlgs.h>
#include <shlwapi.h>

#include "platform/win/library.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"

namespace {

constexpr wchar_t kFrameClass[] = L"Orvela.Reader";

// Answers the reader's path, so that it can run before the process starts.
std::wstring Prepared(DrivenReader::Layout layout) {
    static const bool registered [[maybe_unused]] = (RegisterViewer(), true);
    REQUIRE(WaitUntil([] { return !FindWindowW(kFrameClass, nullptr); }));
    if (layout == DrivenReader::Layout::Standard) SHDeleteKeyW(HKEY_CURRENT_USER, kLayoutKey);
    return ReaderPath();
}

BOOL CALLBACK Collect(HWND window, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

}  // namespace

bool ComesTrue(const std::function<bool()>& condition, int line) {
    const auto holds = [&] {
        if (!condition()) return false;
        if (const HWND frame = DrivenReader::FindFrame()) SendMessageW(frame, WM_NULL, 0, 0);
        return condition();
    };
    if (WaitUntil(holds)) return true;
    Canvas(GetDesktopWindow()).SaveBmp(L"line-" + std::to_wstring(line) + L".bmp");
    return false;
}

void RegisterViewer(bool registered) {
    for (const wchar_t* name :
         {L"KXViewer.dll", L"ViewOVD.dll", L"GdiRaster.dll", L"VectorRaster.dll", L"ImgKit.dll"}) {
        CopyFileW(BinPath(name).c_str(), name, TRUE);
    }
    CopyFileW(BesideModule(L"PdfEngine.dll").c_str(), L"PdfEngine.dll", TRUE);
    REQUIRE(Process(L"regsvr32", registered ? L"/s .\\KXViewer.dll" : L"/s /u .\\KXViewer.dll").ExitCode() == 0);
}

std::wstring ReaderPath() {
    return BinPath(L"OVDReader.exe");
}

void WritePdf(const std::wstring& name, int pages, const std::string& more) {
    std::string text = "%PDF\n" + more;
    for (int page = 1; page <= pages; ++page) {
        text += "page 600 900 text of page " + std::to_string(page) + "\n";
    }
    SaveFile(name, BytesAt(text.data(), text.size()));
}

POINT Middle(const RECT& rect) {
    return OriginOf(Centred(rect, {}));
}

COLORREF ColourAt(POINT onScreen) {
    return GetPixel(WindowDC(), onScreen.x, onScreen.y);
}

DrivenReader::DrivenReader(const std::wstring& arguments, Layout layout) : Process(Prepared(layout), arguments) {}

HWND DrivenReader::FindFrame() {
    const HWND frame = FindWindowW(kFrameClass, nullptr);
    return IsWindowVisible(frame) ? frame : nullptr;
}

HWND DrivenReader::Frame() const {
    if (!WaitUntil(FindFrame)) FAIL("the main window does not show");
    return FindFrame();
}

HWND DrivenReader::Part(UINT id) const {
    const std::vector<HWND> windows = AllWindows();
    const auto found = std::ranges::find(windows, static_cast<int>(id), GetDlgCtrlID);
    return found == windows.end() ? nullptr : *found;
}

HWND DrivenReader::Focus() const {
    GUITHREADINFO info{sizeof info};
    GetGUIThreadInfo(GetWindowThreadProcessId(Frame(), nullptr), &info);
    return info.hwndFocus;
}

void DrivenReader::Command(UINT command) const {
    PostMessageW(Frame(), WM_COMMAND, command, 0);
}

void DrivenReader::Open(const std::wstring& path) const {
    Command(ID_FILE_OPEN);
    const HWND dialog = NextDialog();
    SendDlgItemMessageW(dialog, cmb13, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    Press(dialog, IDOK);
    EVENTUALLY(Title() == L"Orvela Reader - " + path);
    EVENTUALLY(Focus() == Viewer());
}

std::wstring DrivenReader::DismissMessage() const {
    const HWND box = NextDialog();
    CHECK(TextOf(box) == std::wstring(L"Orvela Reader"));
    const std::wstring message = MessageOf(box);
    Press(box, IDOK);
    EVENTUALLY(!IsWindow(box));
    return message;
}

void DrivenReader::Exit() const {
    Command(ID_APP_EXIT);
    CHECK(ExitCode() == 0);
}

bool DrivenReader::HasState(UINT command, BYTE state) const {
    for (const UINT bar : {ID_MAIN_TOOLBAR, ID_TOOLS_TOOLBAR, ID_VIEW_TOOLBAR, ID_USER_TOOLBAR_FIRST}) {
        const HWND control = GetDlgItem(Part(bar), bar);
        const LRESULT found = control ? SendMessageW(control, TB_GETSTATE, command, 0) : -1;
        if (found != -1) return found & state;
    }
    return false;
}

HWND DrivenReader::DocumentArea() const {
    return FindWindowExW(Frame(), nullptr, L"MDIClient", nullptr);
}

std::vector<HWND> DrivenReader::Documents() const {
    std::vector<HWND> documents;
    for (HWND next = nullptr; (next = FindWindowExW(DocumentArea(), next, L"Orvela.Document", nullptr));) {
        documents.push_back(next);
    }
    return documents;
}

std::vector<HWND> DrivenReader::AllWindows() const {
    std::vector<HWND> topLevel;
    EnumThreadWindows(GetWindowThreadProcessId(Frame(), nullptr), Collect, reinterpret_cast<LPARAM>(&topLevel));
    std::vector<HWND> children;
    for (const HWND window : topLevel) {
        EnumChildWindows(window, Collect, reinterpret_cast<LPARAM>(&children));
    }
    return children;
}
