// The user's settings, as the queue's printer data has them.
#pragma once

#include <string>
#include <vector>

#include "api/doc_writer.h"

struct EmbedRule {
    // A listed name and a face match when either begins with the other.
    bool Embeds(std::wstring_view faceName) const;

    bool everyFace = false;
    std::vector<std::wstring> listed;
};

struct PrinterSettings {
    bool Has(uint32_t option) const { return options & option; }

    LibSettings forDriver{};
    uint32_t options = 0;
    std::wstring automaticFolder;  // ends in a backslash when names are automatic
    EmbedRule embedding;
};

// A value that is absent or of the wrong size gives its default.
PrinterSettings ReadPrinterSettings(HANDLE printer);
