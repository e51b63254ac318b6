// The real OVDReader.exe, watched and steered from outside. Its viewer library has the double of the PDF engine beside
// it, whose documents are a few lines of text and whose pages tell by their colour how they were rendered.
#pragma once

#include <vector>

#include "platform/ui/window.h"
#include "reader/resource.h"
#include "tests/kxviewer/pdf_double.h"
#include "tests/reader/input.h"
#include "tests/support/dialogs.h"
#include "tests/support/process.h"
#include "tests/support/test.h"
#include "tests/support/wait.h"

// Waits until the condition holds, and still does once the reader is done with the message in hand. Leaves a picture
// of the screen in the working folder when that does not happen.
bool ComesTrue(const std::function<bool()>& condition, int line);

// The reader answers in its own time. The second look at the condition only shows its values.
#define EVENTUALLY(...)                                                                            \
    do {                                                                                           \
        const bool cameTrue = ComesTrue([&] { return static_cast<bool>(__VA_ARGS__); }, __LINE__); \
        if (!cameTrue) CHECK(__VA_ARGS__);                                                         \
        REQUIRE(cameTrue);                                                                         \
    } while (false)

inline constexpr wchar_t kLayoutKey[] = L"Software\\Orvela\\Orvela Reader\\UI_Setting";

void RegisterViewer(bool registered = true);
std::wstring ReaderPath();
// A document of the double, with further lines before its pages.
void WritePdf(const std::wstring& name, int pages, const std::string& more = "");

POINT Middle(const RECT& rect);
COLORREF ColourAt(POINT onScreen);

class DrivenReader : public Process {
public:
    enum class Layout { Standard, Saved };

    explicit DrivenReader(const std::wstring& arguments = L"", Layout layout = Layout::Standard);

    // Null until it shows.
    static HWND FindFrame();
    // Waits until it shows.
    HWND Frame() const;
    // By its identifier, docked or floating.
    HWND Part(UINT id) const;
    HWND Focus() const;

    void Command(UINT command) const;
    // Through the Open dialog.
    void Open(const std::wstring& path) const;
    // Closes the next message box and answers its text.
    std::wstring DismissMessage() const;
    void Exit() const;

    std::wstring Title() const { return TextOf(Frame()); }
    std::wstring PageBox() const { return TextOf(Part(ID_GOTO_PAGE)); }
    std::wstring RatioBox() const { return TextOf(Part(ID_SET_RATIO)); }
    // Of its button on a toolbar.
    bool HasState(UINT command, BYTE state) const;

    HWND DocumentArea() const;
    // The active one first.
    std::vector<HWND> Documents() const;
    HWND Viewer() const { return GetWindow(Documents().at(0), GW_CHILD); }

private:
    std::vector<HWND> AllWindows() const;
};
