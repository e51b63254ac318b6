// The registry key that holds a printer's data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/handle.h"

// Nothing is an error here: what cannot be read is absent.
class SettingsReader {
public:
    explicit SettingsReader(const std::wstring& printerName);

    std::optional<uint32_t> Number(const wchar_t* name) const;
    std::optional<std::wstring> Text(const wchar_t* name) const;

private:
    UniqueKey key_;
};

// Everything here throws Win32Error.
class SettingsWriter {
public:
    explicit SettingsWriter(const std::wstring& printerName);

    void Write(const wchar_t* name, uint32_t number) const;
    void Write(const wchar_t* name, const std::wstring& text) const;

private:
    UniqueKey key_;
};
