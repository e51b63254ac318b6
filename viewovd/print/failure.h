// Why a print job has ended early.
#pragma once

#include <windows.h>

#include <string>

struct PrintFailure {
    enum Kind {
        NoSuchPages,
        OpenPrinter,
        StartDocument,
        EndDocument,
        StartSheet,
        EndSheet,
        TurnPaper,
        DamagedPage,
        PageTooLarge,
    };

    bool IsOfPage() const { return kind == DamagedPage || kind == PageTooLarge || kind == TurnPaper; }
    // For the user. The page counts from 0.
    std::wstring Describe(const std::wstring& printer, int page) const;

    Kind kind;
    DWORD error = ERROR_SUCCESS;  // the system's reason, where it has given one
};
