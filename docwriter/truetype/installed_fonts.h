// The TrueType files that are registered with Windows, and the search for a face among them.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct InstalledFace {
    std::wstring path;
    int faceIndex;  // in its collection; -1 when the file is a plain font
};

class InstalledFonts {
public:
    // The list as the registry has it now.
    static InstalledFonts FontListBuild();

    // The ANSI code page when the list was made; 0 without a list.
    UINT CodePage() const { return codePage_; }

    // The first face with that unique name. It opens file after file, so keep the answer.
    std::optional<InstalledFace> FontListFindFace(std::wstring_view uniqueName) const;

private:
    void Add(const std::wstring& path);

    std::vector<std::wstring> paths_;
    UINT codePage_ = 0;
};
