// An enhanced metafile from outside, and the walk over its records.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "companions/printdriver/record.h"
#include "platform/win/handle.h"

class Metafile {
public:
    // Throws std::runtime_error, with words for the user, when the file cannot be read or is no whole metafile that
    // GDI can be given safely.
    explicit Metafile(const std::wstring& path);

    // What was mended in the file before GDI was given it, in words for the user.
    const std::vector<std::string>& Mended() const { return mended_; }

    // In 0.01 mm.
    SIZE FrameSize() const;
    // The resolution of the device for which the page was drawn.
    double SourceDpiX() const;
    double SourceDpiY() const;

    // Maps the frame onto the area and hands over each record. The visitor may throw.
    void ForEachRecord(HDC dc, const RECT& area, const std::function<void(const Record&)>& visit) const;

private:
    ENHMETAHEADER header_{};
    std::vector<std::string> mended_;
    Unique<HENHMETAFILE, DeleteEnhMetaFile> handle_;
};
