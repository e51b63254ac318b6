// DrvPanel and SheetHost without their windows: through the spooler where it can, else with a host of our own.
#include <algorithm>
#include <array>

#include "api/driver_ui.h"
#include "platform/win/bindings.h"
#include "platform/win/scope.h"
#include "tests/support/files.h"
#include "tests/support/printer_data.h"
#include "tests/support/test.h"

namespace {

struct PanelLibrary : Library {
    explicit PanelLibrary(const std::wstring& path = BinPath(L"DrvPanel.dll")) : Library(path) {}

    LIBRARY_EXPORT(DrvDocumentPropertySheets);
    LIBRARY_EXPORT(DrvDevicePropertySheets);
    LIBRARY_EXPORT(DrvDeviceCapabilities);
    LIBRARY_EXPORT(DrvConvertDevMode);
    LIBRARY_EXPORT(DevQueryPrintEx);
    LIBRARY_EXPORT(DrvPrinterEvent);
};

wchar_t g_queue[] = L"OVDPrinter";
constexpr uint8_t kUntouched = 0xA5;

// Room for a device mode with a private part.
struct ModeBuffer {
    explicit ModeBuffer(WORD size = 0xA5A5, WORD extra = 0xA5A5, uint8_t fill = kUntouched) {
        bytes.fill(fill);
        mode.dmSize = size;
        mode.dmDriverExtra = extra;
    }
    union {
        std::array<uint8_t, 300> bytes;
        DEVMODEW mode;
    };
};

int Capability(WORD capability, void* output = nullptr) {
    return DeviceCapabilitiesW(kQueueName, kPortName, capability, static_cast<wchar_t*>(output), nullptr);
}

// The spooler's user-interface host, as far as a sheet sees it.
class Host : Pinned {
public:
    Host(decltype(&DrvDevicePropertySheets) sheet, void* header) : sheet_(sheet) {
        info.lParamInit = reinterpret_cast<LPARAM>(header);
    }
    ~Host() { Send(PROPSHEETUI_REASON_DESTROY); }

    LONG Send(WORD reason, void* parameter = nullptr) {
        info.Reason = reason;
        return sheet_(&info, reinterpret_cast<LPARAM>(parameter));
    }

    PROPSHEETUI_INFO info{.cbSize = sizeof info, .hComPropSheet = this, .pfnComPropSheet = Add, .Result = 99};
    std::vector<PROPSHEETPAGEW> pages;
    const COMPROPSHEETUI* options = nullptr;

private:
    static LONG_PTR CALLBACK Add(HANDLE handle, UINT function, LPARAM record, LPARAM) {
        Host& host = *static_cast<Host*>(handle);
        if (function == CPSFUNC_ADD_PROPSHEETPAGEW) host.pages.push_back(*reinterpret_cast<PROPSHEETPAGEW*>(record));
        if (function == CPSFUNC_ADD_PCOMPROPSHEETUIW) host.options = reinterpret_cast<COMPROPSHEETUI*>(record);
        return 1;
    }

    decltype(&DrvDevicePropertySheets) sheet_;
};

}  // namespace

TEST_CASE("the spooler learns what the printer can do") {
    // By capability, from 0.
    const int answers[] = {-1, 0x10D13, 63, 63, 0x100010, 0x7FFF7FFF, 1,   1,  220, 0,  0x401, 0x500,
                           1,  5,       0,  0,  63,       90,         999, -1, -1,  -1, 1,     -1,
                           -1, 2,       -1, -1, -1,       63,         0,   -1, 1,   0,  -1};
    for (WORD capability = 0; capability < std::size(answers); ++capability) {
        CAPTURE(capability);
        CHECK(Capability(capability) == answers[capability]);
    }

    std::array<WORD, 2> bins{7, 7};
    Capability(DC_BINS, &bins);
    CHECK(bins == std::array<WORD, 2>{1, 7});
    std::array<LONG, 10> resolutions;
    Capability(DC_ENUMRESOLUTIONS, &resolutions);
    CHECK(resolutions == std::array<LONG, 10>{96, 96, 120, 120, 300, 300, 600, 600, 742, 742});
    wchar_t names[2][32];
    Capability(DC_PERSONALITY, names);
    CHECK(names[0] == std::wstring(L"KX Virtual Printer"));
    CHECK(names[1] == std::wstring(L"Orvela虚拟打印驱动"));
}

TEST_CASE("the papers come in the order of their numbers, with their sizes and names") {
    WORD ids[63];
    POINT sizes[63];
    wchar_t names[63][64];
    Capability(DC_PAPERS, ids);
    Capability(DC_PAPERSIZE, sizes);
    Capability(DC_MEDIAREADY, names);
    for (int row = 0; row < 63; ++row) {
        CHECK(ids[row] == row + (row < 23 ? 1 : row < 44 ? 4 : 6));
    }
    CHECK((sizes[61].x == 2970 && sizes[61].y == 4200));
    CHECK(names[8] == std::wstring(L"A4"));
    CHECK(names[62] == std::wstring(L"A3 extra transverse"));

    const SheetHostLibrary host(BinPath(L"SheetHost.dll"));
    PaperInfo paper;
    CHECK(host.KXCPSUI_GetPaper(-1, &paper) == ERROR_INVALID_PARAMETER);
    CHECK(host.KXCPSUI_GetPaper(63, &paper) == ERROR_INVALID_PARAMETER);
}

TEST_CASE("a program gets the default device mode, or its own in the driver's form") {
    const auto ask = [](DEVMODEW* out, DEVMODEW* in, DWORD mode) {
        return DocumentPropertiesW(nullptr, TestPrinter(), g_queue, out, in, mode);
    };
    CHECK(ask(nullptr, nullptr, 0) == 220);

    ModeBuffer out;
    REQUIRE(ask(&out.mode, nullptr, DM_OUT_BUFFER) == IDOK);
    CHECK(out.mode.dmDeviceName == std::wstring(L"KXP Printer"));
    CHECK(Copy(BytesAt(&out.bytes[64], 44)) ==
          Hex("01 04 00 05 DC 00 00 00 13 0D 01 00 01 00 09 00 9A 0B 34 08 64 00 01 00 00 00 FC FF 02 00 01 00 "
              "00 00 00 00 00 00 41 00 34 00 00 00"));
    CHECK(out.bytes[220] == kUntouched);

    ModeBuffer old(188, 8, 0x11);
    REQUIRE(ask(&out.mode, &old.mode, DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK);
    CHECK((out.bytes[187] == 0x11 && out.bytes[188] == 0 && out.bytes[220] == kUntouched));
    CHECK((out.mode.dmSize == 220 && out.mode.dmSpecVersion == 0x401 && out.mode.dmDriverExtra == 0));

    ModeBuffer lying(20, 0, 0x22);
    CHECK(ask(&out.mode, &lying.mode, DM_IN_BUFFER | DM_OUT_BUFFER) < 0);

    ModeBuffer refused;
    DOCUMENTPROPERTYHEADER header{.pdmOut = &refused.mode, .fMode = DM_COPY | DM_NOPERMISSION};
    CHECK(PanelLibrary().DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header)) == 1);
    CHECK(refused.bytes == ModeBuffer().bytes);
}

TEST_CASE("device modes are converted within the room that there is") {
    const PanelLibrary panel;
    const struct {
        DWORD conversion;
        WORD inSize, outSize, outExtra;
        LONG room;
        DWORD error;
        LONG answeredSize;
        WORD version;
    } cases[] = {
        {CDM_CONVERT, 220, 212, 4, 216, 0, 216, 0x400},
        {CDM_CONVERT, 220, 200, 0, 300, 0, 200, 0xA5A5},
        {CDM_CONVERT, 220, 220, 4, 223, ERROR_INVALID_PARAMETER, 223},
        {CDM_CONVERT, 220, 40, 0, 300, ERROR_INVALID_PARAMETER, 300},
        {CDM_CONVERT, 40, 220, 0, 300, ERROR_INVALID_PARAMETER, 300},
        {CDM_CONVERT, 60000, 220, 4, 300, ERROR_INVALID_PARAMETER, 300},
        {CDM_CONVERT351, 220, 0, 9, 300, 0, 188, 0x320},
        {CDM_CONVERT351, 220, 0, 0, 187, ERROR_INSUFFICIENT_BUFFER, 188},
        {CDM_DRIVER_DEFAULT, 0, 0, 9, 300, 0, 220, 0x401},
        {CDM_DRIVER_DEFAULT, 0, 0, 0, 219, ERROR_INSUFFICIENT_BUFFER, 220},
    };
    for (const auto& each : cases) {
        CAPTURE(&each - cases);
        ModeBuffer in(each.inSize, 16, 0x11), out(each.outSize, each.outExtra);
        const ModeBuffer before = out;
        LONG size = each.room;
        const BOOL converted = panel.DrvConvertDevMode(g_queue, &in.mode, &out.mode, &size, each.conversion);
        const DWORD error = converted ? 0 : GetLastError();
        CHECK(error == each.error);
        CHECK(size == each.answeredSize);
        if (!converted) {
            CHECK(out.bytes == before.bytes);
            continue;
        }
        CHECK(out.mode.dmSpecVersion == each.version);
        CHECK(out.mode.dmSize + out.mode.dmDriverExtra == size);
        CHECK((out.bytes[size - 1] != kUntouched && out.bytes[size] == kUntouched));
    }
}

TEST_CASE("the document sheet holds SheetHost from its start to its end") {
    const PanelLibrary panel;
    ModeBuffer out;
    DOCUMENTPROPERTYHEADER header{.pszPrinterName = g_queue, .pdmOut = &out.mode, .fMode = DM_PROMPT | DM_COPY};
    {
        Host host(panel.DrvDocumentPropertySheets, &header);
        REQUIRE(host.Send(PROPSHEETUI_REASON_INIT) == 1);
        REQUIRE(host.pages.size() == 2);
        CHECK(host.pages[1].dwSize == 52);
        CHECK(host.pages[1].hInstance == GetModuleHandleW(L"SheetHost.dll"));
        CHECK(host.info.Result == 0);
        CHECK(out.mode.dmPaperSize == DMPAPER_A4);
        PROPSHEETUI_INFO_HEADER title{};
        CHECK(host.Send(PROPSHEETUI_REASON_GET_INFO_HEADER, &title) == 1);
        CHECK(title.pTitle == std::wstring(L"KX Virtual Printer"));
        SETRESULT_INFO result{.Result = CPSUI_OK};
        CHECK(host.Send(PROPSHEETUI_REASON_SET_RESULT, &result) == 1);
        CHECK(host.info.Result == CPSUI_OK);
    }
    CHECK_FALSE(GetModuleHandleW(L"SheetHost.dll"));

    std::wstring longName(260, L'x');
    header.pszPrinterName = longName.data();
    const LONG answer = Host(panel.DrvDocumentPropertySheets, &header).Send(PROPSHEETUI_REASON_INIT);
    CHECK(GetLastError() == ERROR_INVALID_PRINTER_NAME);
    CHECK(answer == -1);
    const AgentOpenArgs arguments{longName.c_str()};
    CHECK_FALSE(SheetHostLibrary(BinPath(L"SheetHost.dll")).KXCPSUI_Create(&arguments));
}

TEST_CASE("the printer's sheet shows its name and every paper") {
    const PanelLibrary panel;
    DEVICEPROPERTYHEADER header{.pszPrinterName = g_queue};
    Host host(panel.DrvDevicePropertySheets, &header);
    REQUIRE(host.Send(PROPSHEETUI_REASON_INIT) == 1);
    const OPTTYPE& papers = *host.options->pOptItem->pOptType;
    REQUIRE(papers.Count == 63);
    CHECK(papers.pOptParam[50].pData == std::wstring(L"lettern extra transverse"));
    PROPSHEETUI_INFO_HEADER title{};
    CHECK(host.Send(PROPSHEETUI_REASON_GET_INFO_HEADER, &title) == 1);
    CHECK(title.pTitle == std::wstring(kQueueName));
    CHECK(LoadIconW(title.hInst, MAKEINTRESOURCEW(title.IconID)));
    CPSUICBPARAM apply{.Reason = CPSUICB_REASON_APPLYNOW};
    CHECK(host.options->pfnCallBack(&apply) == CPSUICB_ACTION_ITEMS_APPLIED);

    CHECK(panel.DrvDevicePropertySheets(nullptr, 0) == -1);
    CHECK(GetLastError() == ERROR_INVALID_DATA);
}

TEST_CASE("without SheetHost there are no pages and no papers") {
    REQUIRE(CopyFileW(BinPath(L"DrvPanel.dll").c_str(), L"C:\\Alone.dll", FALSE));
    const PanelLibrary panel(L"C:\\Alone.dll");
    CHECK(panel.DrvDeviceCapabilities(nullptr, g_queue, DC_PAPERS, nullptr, nullptr) == GDI_ERROR);
    DOCUMENTPROPERTYHEADER document{.pszPrinterName = g_queue};
    CHECK(Host(panel.DrvDocumentPropertySheets, &document).Send(PROPSHEETUI_REASON_INIT) == -1);
    DEVICEPROPERTYHEADER device{.pszPrinterName = g_queue};
    Host host(panel.DrvDevicePropertySheets, &device);
    REQUIRE(host.Send(PROPSHEETUI_REASON_INIT) == 1);
    CHECK(host.options->pOptItem->pOptType->Count == 0);
}

TEST_CASE("a new printer gets its model name, once") {
    const PanelLibrary panel;
    CHECK(panel.DrvPrinterEvent(g_queue, PRINTER_EVENT_INITIALIZE, 0, 0));
    CHECK(PrinterText(printer_data::kModel) == L"KX Virtual Printer");
    SetPrinterText(printer_data::kModel, L"Mine");
    CHECK(panel.DrvPrinterEvent(g_queue, PRINTER_EVENT_INITIALIZE, 0, 0));
    CHECK(PrinterText(printer_data::kModel) == L"Mine");

    wchar_t unknown[] = L"No such printer";
    CHECK_FALSE(panel.DrvPrinterEvent(unknown, PRINTER_EVENT_INITIALIZE, 0, 0));
    CHECK(panel.DrvPrinterEvent(unknown, PRINTER_EVENT_DELETE, 0, 0));
}
