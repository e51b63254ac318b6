// Owners of the system's handles.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <memory>
#include <type_traits>

template <auto Release>
struct ReleaseWith {
    template <class Handle>
    void operator()(Handle handle) const {
        Release(handle);
    }
};

template <class Handle, auto Release>
using Unique = std::unique_ptr<std::remove_pointer_t<Handle>, ReleaseWith<Release>>;

using UniqueHandle = Unique<HANDLE, CloseHandle>;
using UniqueModule = Unique<HMODULE, FreeLibrary>;
using UniqueKey = Unique<HKEY, RegCloseKey>;
using UniquePrinter = Unique<HANDLE, ClosePrinter>;
using UniqueGlobal = Unique<HGLOBAL, GlobalFree>;
using UniqueMenu = Unique<HMENU, DestroyMenu>;
using UniqueIcon = Unique<HICON, DestroyIcon>;
using UniqueDC = Unique<HDC, DeleteDC>;
using UniqueBitmap = Unique<HBITMAP, DeleteObject>;
using UniqueBrush = Unique<HBRUSH, DeleteObject>;
using UniqueFont = Unique<HFONT, DeleteObject>;
using UniquePen = Unique<HPEN, DeleteObject>;
using UniqueRegion = Unique<HRGN, DeleteObject>;

// For the functions that report failure with INVALID_HANDLE_VALUE.
inline UniqueHandle OwnFile(HANDLE file) {
    return UniqueHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

// Null when the printer cannot be opened with that access; 0 asks for the default.
inline UniquePrinter OpenPrinterNamed(const wchar_t* name, ACCESS_MASK access = 0) {
    PRINTER_DEFAULTSW defaults{.DesiredAccess = access};
    HANDLE printer = nullptr;
    const bool opened = OpenPrinterW(const_cast<wchar_t*>(name), &printer, access ? &defaults : nullptr);
    return UniquePrinter(opened ? printer : nullptr);
}
