// The settings pages and the embedding dialog, in the sheet that the spooler shows.
#include <shlwapi.h>

#include <algorithm>

#include "platform/win/handle.h"
#include "tests/driver/settings_sheet.h"
#include "tests/support/printer_data.h"
#include "tests/support/test.h"

using namespace printer_data;

namespace {

constexpr wchar_t kQueueKey[] = LR"(System\CurrentControlSet\Control\Print\Printers\OVDPrinter)";
constexpr wchar_t kSans[] = L"Liberation Sans";
constexpr wchar_t kSerif[] = L"Liberation Serif";
constexpr wchar_t kMono[] = L"Liberation Mono";

std::wstring Shown(HWND page, int control) {
    return TextOf(GetDlgItem(page, control));
}

void CheckDefaultsShown(HWND sheet) {
    for (const int edit : {IDC_MARGIN_LEFT, IDC_MARGIN_TOP, IDC_MARGIN_RIGHT, IDC_MARGIN_BOTTOM}) {
        CHECK(Shown(MarginsPage(sheet), edit) == L"0");
    }
    const HWND page = AdvancedPage(sheet);
    CHECK(Shown(page, IDC_RESOLUTION) == L"300");
    CHECK(Shown(page, IDC_FOLDER) == L"C:\\");
    CHECK(IsDlgButtonChecked(page, IDC_OVERWRITE));
    CHECK(IsDlgButtonChecked(page, IDC_OPEN_SAVED));
    CHECK_FALSE(IsDlgButtonChecked(page, IDC_AUTOMATIC_NAME));
    CHECK_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_BROWSE)));
}

void StoreEmbedding(uint32_t mode, std::wstring_view faces) {
    SetPrinterNumber(kEmbedMode, mode);
    SetPrinterText(kEmbedFonts, faces);
}

void ChooseFonts(const std::function<void(const FontTree&)>& visitor, int button = IDOK) {
    VisitSheet([&](HWND sheet) {
        VisitFontTree(AdvancedPage(sheet), visitor, button);
        PressOk(sheet);
    });
}

struct NoSettings {
    NoSettings() { ClearPrinterData(); }
};

}  // namespace

TEST_CASE_FIXTURE(NoSettings, "a printer without a data key shows the defaults, and gets its key when it applies") {
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, (kQueueKey + std::wstring(L"\\PrinterDriverData")).c_str());
    VisitSheet([](HWND sheet) {
        CheckDefaultsShown(sheet);
        PressOk(sheet);
    });
    CHECK(PrinterNumber(kMarginTop) == 0u);
    CHECK(PrinterNumber(kResolution) == 300u);
    CHECK(PrinterNumber(kOptions) == 10u);
    CHECK(PrinterNumber(kEmbedMode) == 0u);
    CHECK(PrinterText(kAutomaticFolder) == L"C:\\");
    CHECK_FALSE(PrinterText(kEmbedFonts));
}

TEST_CASE_FIXTURE(NoSettings, "each margin has its own box, and only a page that was shown and applied saves") {
    const std::pair<int, const wchar_t*> margins[] = {
        {1002, kMarginLeft}, {1001, kMarginTop}, {1003, kMarginRight}, {1004, kMarginBottom}};
    for (const auto& [edit, name] : margins) {
        SetPrinterNumber(name, 4'000'000'000 + edit);
    }
    VisitSheet([](HWND sheet) { Click(MarginsPage(sheet), IDC_DEFAULT); });
    VisitSheet([&](HWND sheet) {
        for (const auto& [edit, name] : margins) {
            CHECK(Shown(MarginsPage(sheet), edit) == std::to_wstring(4'000'000'000 + edit));
            SetDlgItemInt(MarginsPage(sheet), edit, edit, FALSE);
        }
        PressOk(sheet);
    });
    for (const auto& [edit, name] : margins) {
        CHECK(PrinterNumber(name) == uint32_t(edit));
    }
    CHECK_FALSE(PrinterNumber(kResolution));
}

TEST_CASE_FIXTURE(NoSettings, "the Default buttons reset everything but the old list of fonts") {
    SetPrinterNumber(kMarginRight, 700);
    SetPrinterNumber(kResolution, 96);
    SetPrinterNumber(kOptions, kShowProgress | kAutomaticName);
    SetPrinterText(kAutomaticFolder, L"D:\\out");
    StoreEmbedding(kEmbedListed, L"Arial|");
    VisitSheet([](HWND sheet) {
        Click(MarginsPage(sheet), IDC_DEFAULT);
        Click(AdvancedPage(sheet), IDC_DEFAULT);
        CheckDefaultsShown(sheet);
        PressOk(sheet);
    });
    CHECK(PrinterNumber(kMarginRight) == 0u);
    CHECK(PrinterNumber(kOptions) == 10u);
    CHECK(PrinterNumber(kEmbedMode) == kEmbedNone);
    CHECK(PrinterText(kEmbedFonts) == L"Arial|");
}

TEST_CASE_FIXTURE(NoSettings, "a stored resolution selects the first choice that it begins, or else is kept") {
    for (const auto& [stored, applied] : {std::pair(742u, 742u), {6, 600}, {1200, 1200}}) {
        SetPrinterNumber(kResolution, stored);
        VisitSheet([](HWND sheet) {
            AdvancedPage(sheet);
            PressOk(sheet);
        });
        CHECK(PrinterNumber(kResolution) == applied);
    }
}

TEST_CASE_FIXTURE(NoSettings, "only a chosen path changes the folder") {
    const std::wstring folder = L"C:\\打印 out";  // outside the ANSI code page
    CreateDirectoryW(folder.c_str(), nullptr);
    SetPrinterNumber(kOptions, kShowProgress);
    VisitSheet([&](HWND sheet) {
        const HWND page = AdvancedPage(sheet);
        Click(page, IDC_AUTOMATIC_NAME);
        BrowseTo(page, folder);
        BrowseTo(page, L"C:\\windows", IDCANCEL);
        CHECK(Shown(page, IDC_FOLDER) == folder);
        Click(page, IDC_AUTOMATIC_NAME);
        CHECK_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_BROWSE)));
        Click(page, IDC_OVERWRITE);
        PressOk(sheet);
    });
    CHECK(PrinterText(kAutomaticFolder) == folder);
    CHECK(PrinterNumber(kOptions) == (kShowProgress | kOverwrite));
}

TEST_CASE_FIXTURE(NoSettings, "the root of the font tree follows the families, and they follow it") {
    ChooseFonts([](const FontTree& tree) {
        CHECK(std::ranges::is_sorted(tree.Families(),
                                     [](auto& a, auto& b) { return lstrcmpiW(a.c_str(), b.c_str()) < 0; }));
        CHECK(std::ranges::count(tree.Families(), kSans) == 1);
        CHECK(std::ranges::none_of(tree.Families(), [](auto& name) { return name.empty() || name[0] == L'@'; }));

        tree.ClickText(kSans);
        CHECK(tree.CheckOf(tree.kRoot) == tree.kUnchecked);
        tree.PressSpaceOn(kSans);
        CHECK(tree.CheckOf(tree.kRoot) == tree.kPartly);
        tree.ClickBox(tree.kRoot);
        CHECK(tree.CheckOf(kSans) == tree.kUnchecked);
        tree.ClickBox(tree.kRoot);
        CHECK(tree.CheckOf(kMono) == tree.kChecked);
        tree.ClickBox(kMono);
        CHECK(tree.CheckOf(tree.kRoot) == tree.kPartly);
        tree.ClickBox(kMono);
    });
    CHECK(PrinterNumber(kEmbedMode) == kEmbedAll);
    CHECK_FALSE(PrinterText(kEmbedFonts));

    ChooseFonts(
        [](const FontTree& tree) {
            CHECK(tree.CheckOf(kSerif) == tree.kChecked);
            tree.ClickBox(tree.kRoot);
        },
        IDCANCEL);
    CHECK(PrinterNumber(kEmbedMode) == kEmbedAll);
}

TEST_CASE_FIXTURE(NoSettings, "a stored list checks the families that it names exactly") {
    StoreEmbedding(kEmbedListed,
                   L"Liberation Serif|liberation sans|My Liberation Sans|WenQuanYi Micro Hei|Liberation Mono");
    ChooseFonts([](const FontTree& tree) {
        CHECK(tree.CheckOf(kSans) == tree.kUnchecked);
        CHECK(tree.CheckOf(kMono) == tree.kUnchecked);
        tree.ClickBox(L"WenQuanYi Micro Hei");
        tree.ClickBox(kMono);
    });
    CHECK(PrinterNumber(kEmbedMode) == kEmbedListed);
    CHECK(PrinterText(kEmbedFonts) == L"Liberation Mono|Liberation Serif|");

    StoreEmbedding(kEmbedListed, L"No Such Font|");
    ChooseFonts([](const FontTree&) {});
    CHECK(PrinterNumber(kEmbedMode) == kEmbedNone);
}

TEST_CASE_FIXTURE(NoSettings, "settings that cannot be written are reported, and the sheet stays open") {
    const std::wstring aside = L"Software\\QueueAside";
    const auto move = [](const std::wstring& from, const std::wstring& to) {
        HKEY target = nullptr;
        RegCreateKeyW(HKEY_LOCAL_MACHINE, to.c_str(), &target);
        const UniqueKey owner(target);
        REQUIRE(SHCopyKeyW(HKEY_LOCAL_MACHINE, from.c_str(), target, 0) == ERROR_SUCCESS);
        REQUIRE(SHDeleteKeyW(HKEY_LOCAL_MACHINE, from.c_str()) == ERROR_SUCCESS);
    };
    VisitSheet([&](HWND sheet) {
        SetDlgItemInt(MarginsPage(sheet), IDC_MARGIN_LEFT, 250, FALSE);
        move(kQueueKey, aside);
        const DialogScript user({DialogScript::Answer(IDOK)});
        PressOk(sheet);
        move(aside, kQueueKey);
        REQUIRE(user.Shown().size() == 1);
        CHECK(user.Shown()[0].message.starts_with(L"The settings of OVDPrinter cannot be saved."));
        CHECK(Shown(PropSheet_GetCurrentPageHwnd(sheet), IDC_MARGIN_LEFT) == L"250");
        PressOk(sheet);
    });
    CHECK(PrinterNumber(kMarginLeft) == 250u);
}
