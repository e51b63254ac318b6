// The registry key that holds a printer's data. Its values are named by their identifiers in the string table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/handle.h"

// Nothing is an error here: what cannot be read is absent.
class SettingsReader {
public:
    explicit SettingsReader(const std::wstring& printerName);

    std::optional<uint32_t> Number(UINT nameId) const;
    std::optional<std::wstring> Text(UINT nameId) const;

private:
    UniqueKey key_;
};

// Everything here throws Win32Error.
class SettingsWriter {
public:
    explicit SettingsWriter(const std::wstring& printerName);

    void Write(UINT nameId, uint32_t number) const;
    void Write(UINT nameId, const std::wstring& text) const;

private:
    UniqueKey key_;
};
