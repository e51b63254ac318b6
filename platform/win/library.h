// Loading a library and binding its exports by name into a typed table.
#pragma once

#include <string>

#include "platform/win/handle.h"

// The program or library that this code is linked into.
HINSTANCE ThisModule();
std::wstring ModulePath(HMODULE module = ThisModule());

// The path of a file in the folder of ThisModule.
std::wstring BesideModule(std::wstring_view fileName);

// The path of a file in Windows' system folder, where a system library is loaded from and from nowhere else.
std::wstring InSystemFolder(std::wstring_view fileName);

// A text of ThisModule's string table; empty when there is none.
inline std::wstring LoadText(UINT id) {
    // Without a buffer size the function answers where the text lies.
    const wchar_t* text = L"";
    const int length = LoadStringW(ThisModule(), id, reinterpret_cast<wchar_t*>(&text), 0);
    return {text, static_cast<size_t>(length)};
}

// The base of a table of exports, each declared with LIBRARY_EXPORT or LIBRARY_OPTIONAL_EXPORT.
class Library {
public:
    explicit Library(const std::wstring& path);

    // Whether the library is loaded and has every export that is not optional.
    explicit operator bool() const { return complete_; }
    HMODULE Module() const { return module_.get(); }

protected:
    template <class Function>
    Function Bind(const char* name, bool required) {
        return reinterpret_cast<Function>(Find(name, required));
    }

private:
    void* Find(const char* name, bool required);

    UniqueModule module_;
    bool complete_;
};

#define LIBRARY_EXPORT(name) decltype(&::name) const name = Bind<decltype(&::name)>(#name, true)
#define LIBRARY_OPTIONAL_EXPORT(name) decltype(&::name) const name = Bind<decltype(&::name)>(#name, false)
