// Playing the user who prints through the real ViewOVD.dll.
#pragma once

#include "tests/support/dialogs.h"
#include "tests/support/opened_document.h"
#include "tests/support/postscript_printer.h"

// What is entered in the print dialog; a null text leaves the field as it is.
struct PrintChoices {
    bool currentPage = false;
    const wchar_t* from = nullptr;
    const wchar_t* to = nullptr;
    const wchar_t* copies = nullptr;
    bool rotate = true;
    int align = 0;
    const wchar_t* hOffset = nullptr;
    const wchar_t* vOffset = nullptr;
};

std::wstring ItemText(HWND dialog, int item);
void Choose(HWND dialog, int list, int index);
void Enter(HWND printDialog, const PrintChoices& choices);

struct PrintOutcome {
    int result;
    std::wstring message;  // of the box that told of a failure
};

// Confirms the print dialog, just after `beforeOk`, and lets the job run to its end.
PrintOutcome Print(
    const OpenedDocument& doc, const PrintChoices& choices = {}, int currentPage = 0,
    const std::function<void()>& beforeOk = [] {});
