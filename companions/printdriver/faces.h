// The outline fonts that GDI chooses for a job's logical fonts. All measures are in the font's own units.
#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "companions/printdriver/job.h"
#include "companions/printdriver/outline.h"
#include "core/bytes.h"
#include "platform/win/gdi.h"

class Face : Pinned {
public:
    // Font files by the unique name of a face in them.
    using Files = std::map<std::wstring, ByteBuffer>;

    Face(const LOGFONTW& wanted, const WriterSession& writer, Files& files);

    const OUTLINETEXTMETRICW& Metrics() const { return metrics_; }
    // What the width of a logical font refers to.
    double AverageWidth() const { return averageWidth_; }
    KXFontInfo Info() const;
    const KXFontFile& File() const { return file_; }
    // KXP_TEXT_*: what a reader has to make up, because the face does not have it.
    uint16_t TextFlags() const { return textFlags_; }

    // Pages name a symbol by its byte or by its place in the private area. This gives each the name that the face
    // knows.
    std::wstring WithOwnSymbols(std::wstring text) const;

    // For each unit of a text, which may consist of glyph indices, the character by which a reader finds its glyph in
    // this face; 0 where there is none. The two units of a character beyond 16 bits keep or lose it together.
    std::wstring CharactersOf(const std::wstring& text, bool glyphIndices);

    int AdvanceOf(wchar_t unit, bool glyphIndex) const;
    // How far ExtTextOut moves the pen over a text, which it shapes unless the options ETO_* say otherwise.
    int ShapedWidthOf(std::wstring_view text, UINT options) const;

    // As ExtTextOut draws it from the origin, with the options ETO_*; with no advances, with the glyphs' own.
    Outline OutlineOf(std::wstring_view text, UINT options, const std::vector<INT>& advances) const;

private:
    bool Select(const LOGFONTW& font);
    void LoadFile(Files& files);
    void MapGlyphs();
    double AverageWidthInProse() const;

    UniqueFont font_;
    UniqueDC dc_;
    OUTLINETEXTMETRICW metrics_;
    std::wstring family_;
    std::wstring fullName_;
    std::wstring uniqueName_;
    bool styled_;  // the bold or the italic one of its family
    double averageWidth_;
    uint16_t textFlags_ = 0;
    KXFontFile file_{};
    std::map<WORD, wchar_t> characters_;  // by glyph index; filled when first needed
};

class FaceCache {
public:
    explicit FaceCache(const WriterSession& writer) : writer_(writer) {}

    Face& For(const LOGFONTW& font);

private:
    using Key = std::tuple<std::wstring, LONG, BYTE, BYTE, BYTE>;

    const WriterSession& writer_;
    Face::Files files_;
    std::map<Key, Face> faces_;
};
