// The program: its switches, its start and its end.
#include <windows.h>

#include <shellapi.h>

#include "platform/win/text.h"
#include "reader/associations.h"
#include "reader/main_frame.h"
#include "reader/opening.h"
#include "reader/resource.h"

namespace {

constexpr std::pair<const wchar_t*, const wchar_t*> kFileTypes[] = {{L"Orvela.OVDF", L".OVDF"},
                                                                    {L"Orvela.PDF", L".PDF"}};

// With one of these a file name is not there to be opened.
constexpr std::wstring_view kShellFlags[] = {L"dde",       L"p",          L"pt",         L"register",
                                             L"regserver", L"unregister", L"unregserver"};

int ForEachFileType(bool (*action)(const std::wstring&, const std::wstring&)) {
    bool done = true;
    for (const auto& [progId, extension] : kFileTypes) {
        done &= action(progId, extension);
    }
    return done ? EXIT_SUCCESS : EXIT_FAILURE;
}

// A word that begins like a flag is a file name all the same when there is such a file.
bool IsFlag(const wchar_t* word) {
    return (word[0] == L'/' || word[0] == L'-') && GetFileAttributesW(word) == INVALID_FILE_ATTRIBUTES;
}

std::optional<std::wstring> FileOnCommandLine() {
    int count = 0;
    const Unique<wchar_t**, LocalFree> words(CommandLineToArgvW(GetCommandLineW(), &count));
    std::optional<std::wstring> file;
    for (int index = 1; index < count; ++index) {
        const wchar_t* word = words.get()[index];
        if (!IsFlag(word)) {
            if (!file) file = word;
        } else if (std::ranges::any_of(kShellFlags,
                                       [&](std::wstring_view flag) { return EqualsNoCase(word + 1, flag); })) {
            return std::nullopt;
        }
    }
    return file;
}

class CKXPReaderApp : Pinned {
public:
    CKXPReaderApp() {
        frame_.Commands()[ID_FILE_NEW] = {[this] { frame_.OpenEmptyWindow(); }};
        frame_.Commands()[ID_FILE_OPEN] = {[this] { OpenDocument(AskForDocumentPath(frame_.hwnd())); }};
        frame_.Commands()[ID_APP_ABOUT] = {[this] { CAboutDlg().DoModal(frame_.hwnd()); }};
    }

    int Run(int showState) {
        OpenDocument(FileOnCommandLine());
        frame_.Show(showState);
        return frame_.RunMessageLoop();
    }

private:
    void OpenDocument(const std::optional<std::wstring>& path) {
        if (path) frame_.OpenDocument(*path);
    }

    CMainFrame frame_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t* arguments, int showState) {
    if (std::wstring_view(arguments) == L"/reg") return ForEachFileType(RegisterFileType);
    if (std::wstring_view(arguments) == L"/unreg") return ForEachFileType(UnregisterFileType);

    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    if (FAILED(OleInitialize(nullptr))) {
        ShowMessage(nullptr, LoadText(IDS_OLE_FAILED), MB_OK | MB_ICONERROR);
        return EXIT_FAILURE;
    }
    const ScopeExit uninitialise(OleUninitialize);
    try {
        return CKXPReaderApp().Run(showState);
    } catch (const ComError&) {
        ReportMissingViewer(nullptr);
    } catch (const std::exception& failure) {
        ShowMessage(nullptr, AnsiToWide(failure.what()), MB_OK | MB_ICONERROR);
    }
    return EXIT_FAILURE;
}
