// An installed TrueType font, described as the rendering driver describes it to DocWriter.
#pragma once

#include <map>
#include <string>

#include "api/drawing.h"
#include "core/bytes.h"
#include "platform/win/gdi.h"

class TestFont : Pinned {
public:
    // Throws when the face is not installed.
    explicit TestFont(const wchar_t* face);

    static const TestFont& Sans();  // Liberation Sans, a plain file
    static const TestFont& Cjk();   // WenQuanYi Micro Hei, in a collection

    KXFontInfo Info() const { return info_; }
    KXFontFile File(bool embed = true) const { return {data_.data(), data_.size(), nullptr, 0, embed}; }
    // In font units, of which Info().emSize make an em.
    int Advance(wchar_t character) const;
    // Has the font selected, with a pixel for each font unit.
    HDC dc() const { return dc_.get(); }

private:
    void Select(int height);

    std::wstring face_;
    std::wstring uniqueName_;
    UniqueFont font_;
    UniqueDC dc_{CreateCompatibleDC(nullptr)};
    KXFontInfo info_{};
    ByteBuffer data_;
    mutable std::map<wchar_t, int> advances_;
};
