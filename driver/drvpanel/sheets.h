// What the two property sheets share: the conversation with the spooler's user-interface host.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "api/driver_ui.h"
#include "platform/win/error.h"
#include "platform/win/scope.h"

// One showing of a sheet, from its INIT to its DESTROY. In between it is the sheet's user data.
class Sheet : Pinned {
public:
    virtual ~Sheet() = default;

    const std::wstring& Title() const { return title_; }

    // Answers the host's INIT.
    virtual LONG AddPages(const PROPSHEETUI_INFO& info) = 0;

protected:
    explicit Sheet(std::wstring title) : title_(std::move(title)) {}

private:
    std::wstring title_;
};

constexpr LONG kSheetFailed = -1;
constexpr LONG kSheetDone = 1;

// Answers one call of the host. Throws Win32Error.
LONG ServeSheet(PROPSHEETUI_INFO& info, LPARAM parameter, const std::function<std::unique_ptr<Sheet>()>& create);

// Throws Win32Error for a name that is missing or too long.
const wchar_t* CheckedPrinterName(const wchar_t* name);

// The border of a sheet's entry point.
template <class Body>
LONG SheetAnswer(Body&& body) noexcept {
    LONG answer = kSheetFailed;
    SucceedsOrSetsLastError([&] { answer = body(); });
    return answer;
}
