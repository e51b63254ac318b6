#include "viewovd/print/failure.h"

#include "platform/win/text.h"
#include "viewovd/print/print_dialog.h"

namespace {

// In the order of the kinds.
constexpr Phrase kTexts[] = {
    kInvalidPages,
    {L"The printer \"{printer}\" cannot be opened.", L"无法打开打印机“{printer}”。"},
    {L"The print job cannot be started on \"{printer}\".", L"无法在“{printer}”上开始打印作业。"},
    {L"The print job cannot be completed on \"{printer}\".", L"无法在“{printer}”上完成打印作业。"},
    {L"The printer cannot start page {page}.", L"打印机无法开始打印第 {page} 页。"},
    {L"The printer cannot finish page {page}.", L"打印机无法完成第 {page} 页。"},
    {L"The printer cannot turn the paper for page {page}.", L"打印机无法为第 {page} 页旋转纸张。"},
    {L"Page {page} is damaged. Printing has stopped before it.", L"第 {page} 页已损坏，打印已在该页之前停止。"},
    {L"Page {page} does not fit on the paper. Printing has stopped before it.",
     L"第 {page} 页超出纸张大小，打印已在该页之前停止。"},
};
static_assert(std::size(kTexts) == PrintFailure::PageTooLarge + 1);

void Fill(std::wstring& text, std::wstring_view blank, const std::wstring& value) {
    if (const size_t at = text.find(blank); at != text.npos) text.replace(at, blank.size(), value);
}

}  // namespace

std::wstring PrintFailure::Describe(const std::wstring& printer, int page) const {
    std::wstring text = kTexts[kind].Text();
    Fill(text, L"{page}", std::to_wstring(page + 1));
    Fill(text, L"{printer}", printer);
    return error == ERROR_SUCCESS ? text : text + L"\n\n" + ErrorText(error);
}
