#include "viewovd/print/printer.h"

#include "platform/win/gdi.h"
#include "viewovd/print/failure.h"
#include "viewovd/print/installed_printers.h"

namespace {

constexpr std::wstring_view kImprint = L"Orvela Print.";
constexpr wchar_t kImprintFace[] = L"宋体";
// In parts of an inch.
constexpr int kImprintSize = 5;
constexpr int kImprintMargin = 8;

// Not every driver says why it has failed, so an older error must not be taken for its reason.
template <class Step>
void Attempt(PrintFailure::Kind failure, Step step) {
    SetLastError(ERROR_SUCCESS);
    if (!step()) throw PrintFailure{failure, GetLastError()};
}

Paper PaperOf(HDC dc) {
    return {GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), GetDeviceCaps(dc, PHYSICALWIDTH),
            GetDeviceCaps(dc, PHYSICALHEIGHT)};
}

bool IsWide(const Paper& paper) {
    return int64_t{paper.width} * paper.dpiY > int64_t{paper.height} * paper.dpiX;
}

}  // namespace

CKXPrinter::CKXPrinter(std::wstring name) : name_(std::move(name)) {
    Attempt(PrintFailure::OpenPrinter, [&] {
        if (OpenPrinterNamed(name_.c_str())) dc_.reset(CreateDCW(L"WINSPOOL", name_.c_str(), nullptr, nullptr));
        paper_ = PaperOf(dc());
        // A queue without a rendering driver may still give a device context, but one without paper.
        return dc_ && paper_.width > 0 && paper_.height > 0;
    });
}

CKXPrinter::~CKXPrinter() {
    if (documentIsOpen_) AbortDoc(dc());
}

void CKXPrinter::StartDocument(const std::wstring& name) {
    const DOCINFOW document{sizeof document, name.c_str()};
    Attempt(PrintFailure::StartDocument, [&] { return StartDocW(dc(), &document) > 0; });
    documentIsOpen_ = true;
}

void CKXPrinter::EndDocument() {
    Attempt(PrintFailure::EndDocument, [&] { return EndDoc(dc()) > 0; });
    documentIsOpen_ = false;
}

void CKXPrinter::StartSheet(const PrintTile& tile) {
    if (turned_ != (tile.rotation != 0)) TurnPaper(!turned_);
    Attempt(PrintFailure::StartSheet, [&] { return StartPage(dc()) > 0; });
    SetTileTransform(tile);
}

// The driver turns the paper, rather than the world transform the page: few drivers can turn images and patterns.
void CKXPrinter::TurnPaper(bool turned) {
    Attempt(PrintFailure::TurnPaper, [&] {
        std::vector<BYTE> bytes = DefaultDeviceMode(name_);
        if (bytes.empty()) return false;
        auto& mode = *reinterpret_cast<DEVMODEW*>(bytes.data());
        const bool landscape = mode.dmFields & DM_ORIENTATION && mode.dmOrientation == DMORIENT_LANDSCAPE;
        mode.dmOrientation = landscape != turned ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        mode.dmFields |= DM_ORIENTATION;
        return ResetDCW(dc(), &mode) && (IsWide(PaperOf(dc())) != IsWide(paper_)) == turned;
    });
    turned_ = turned;
}

void CKXPrinter::SetTileTransform(const PrintTile& tile) const {
    // On turned paper the device's x runs along the paper's height.
    const auto [dpiX, originX] =
        turned_ ? std::pair(tile.baseDpiY, tile.originY) : std::pair(tile.baseDpiX, tile.originX);
    const auto [dpiY, originY] =
        turned_ ? std::pair(tile.baseDpiX, tile.originX) : std::pair(tile.baseDpiY, tile.originY);
    const Paper sheet = PaperOf(dc());
    const float scaleX = static_cast<float>(sheet.dpiX) / dpiX;
    const float scaleY = static_cast<float>(sheet.dpiY) / dpiY;
    const XFORM transform{.eM11 = scaleX, .eM22 = scaleY, .eDx = originX * scaleX, .eDy = originY * scaleY};
    SetGraphicsMode(dc(), GM_ADVANCED);
    SetWorldTransform(dc(), &transform);
}

void CKXPrinter::EndPageWithImprint() {
    ModifyWorldTransform(dc(), nullptr, MWT_IDENTITY);
    DrawImprint();
    Attempt(PrintFailure::EndSheet, [&] { return EndPage(dc()) > 0; });
    ++sheets_;
}

void CKXPrinter::DrawImprint() const {
    const Paper sheet = PaperOf(dc());
    const UniqueFont font(CreateFontW(-(sheet.dpiY / kImprintSize), 0, 0, 0, FW_BOLD, false, false, false,
                                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      TMPF_TRUETYPE, kImprintFace));
    const ScopedSelect selected(dc(), font.get());
    const ScopedSetting colour(SetTextColor, dc(), RGB(0, 0, 0));
    const ScopedSetting background(SetBkMode, dc(), TRANSPARENT);
    TextOutW(dc(), sheet.dpiX / kImprintMargin, sheet.dpiY / kImprintMargin, kImprint.data(), kImprint.size());
}
