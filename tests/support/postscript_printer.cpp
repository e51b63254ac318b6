#include "tests/support/postscript_printer.h"

#include "platform/win/error.h"
#include "platform/win/handle.h"
#include "platform/win/text.h"
#include "tests/support/files.h"

namespace {

constexpr std::string_view kDescription = R"ppd(*PPD-Adobe: "4.3"
*NickName: "Test PostScript"
*LanguageLevel: "2"
*ColorDevice: True
*DefaultResolution: 600dpi
*LandscapeOrientation: Plus90
*DefaultPageSize: A4
*PageSize A4/A4: "<< /PageSize [595 842] >> setpagedevice"
*ImageableArea A4/A4: "0 0 595 842"
*PaperDimension A4/A4: "595 842"
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)ppd";

std::wstring FullPath(const std::wstring& file) {
    wchar_t path[MAX_PATH];
    return {path, GetFullPathNameW(file.c_str(), std::size(path), path, nullptr)};
}

void AddDriver(std::wstring name) {
    std::wstring description = FullPath(L"test.ppd");
    SaveFile(description, BytesAt(kDescription.data(), kDescription.size()));
    wchar_t library[] = L"wineps.drv";
    DRIVER_INFO_2W driver{.cVersion = 3,
                          .pName = name.data(),
                          .pDriverPath = library,
                          .pDataFile = description.data(),
                          .pConfigFile = library};
    ThrowLastErrorUnless(AddPrinterDriverExW(nullptr, 2, reinterpret_cast<BYTE*>(&driver),
                                             APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY));
}

}  // namespace

PostScriptPrinter::PostScriptPrinter(std::wstring name, const std::wstring& file)
    : name_(std::move(name)), file_(file) {
    std::wstring driver = kDriver;
    std::wstring port = FullPath(file);
    wchar_t processor[] = L"WinPrint";
    wchar_t dataType[] = L"RAW";
    AddDriver(driver);
    PRINTER_INFO_2W printer{.pPrinterName = name_.data(),
                            .pPortName = port.data(),
                            .pDriverName = driver.data(),
                            .pPrintProcessor = processor,
                            .pDatatype = dataType};
    ThrowLastErrorUnless(UniquePrinter(AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer))) != nullptr);
}

void PostScriptPrinter::MakeDefault() const {
    ThrowLastErrorUnless(SetDefaultPrinterW(name_.c_str()));
}

void PostScriptPrinter::Remove() {
    if (const UniquePrinter printer = OpenPrinterNamed(name_.c_str(), PRINTER_ALL_ACCESS)) DeletePrinter(printer.get());
}

std::vector<RenderedPage> PostScriptPrinter::TakeSheets(int dpi) const {
    if (!FileExists(file_)) return {};
    // Ghostscript puts a comment into the header of its pictures.
    RunOnHost("rm -f sheet-*.ppm; gs -q -sDEVICE=ppmraw -sPAPERSIZE=a4 -dTextAlphaBits=4 -r" + std::to_string(dpi) +
              " -o sheet-%d.ppm '" + WideToAnsi(file_, CP_UTF8) + "' && sed -i '2{/^#/d}' sheet-*.ppm");
    MoveFileExW(file_.c_str(), (file_ + L".taken").c_str(), MOVEFILE_REPLACE_EXISTING);
    std::vector<RenderedPage> sheets;
    for (std::wstring path; FileExists(path = L"sheet-" + std::to_wstring(sheets.size() + 1) + L".ppm");) {
        const ByteBuffer picture = LoadFile(path);
        sheets.emplace_back(std::string(picture.begin(), picture.end()));
    }
    return sheets;
}
