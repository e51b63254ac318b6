// What is highlighted on one page: the text that the mouse selects, or the hit of a search. The highlight is laid
// over the page each time it is painted, and never touches the page's bitmap.
#pragma once

#include <span>

#include "kxviewer/doc_link.h"
#include "kxviewer/rules/page_stack.h"

// In pixels of the page: the boxes of count characters from first, of a page's records.
std::vector<RECT> CharacterRects(const ViewDocLink& link, int page, int ratio, std::span<const ViewObjInfo> records,
                                 size_t first, size_t count);

class PageSelection {
public:
    // kNoPage until there has been a selection.
    int Page() const { return page_; }
    // Empty for the hit of a search.
    const std::wstring& Text() const { return text_; }

    void Clear();

    // Points are in pixels of the page.
    void Begin(int page, POINT press);
    void ExtendTo(POINT current, ViewDocLink& link, int ratio);

    void Highlight(int page, std::span<const RECT> boxes);
    void Draw(HDC dc, POINT pageOrigin) const;

private:
    struct Character {
        wchar_t unit;
        RECT box;
    };

    void ReadCharacters(ViewDocLink& link, int ratio);

    int page_ = kNoPage;
    POINT press_{};
    // Of the whole page; read at the first move of a drag.
    std::optional<std::vector<Character>> characters_;
    std::wstring text_;
    std::vector<RECT> highlight_;
};
