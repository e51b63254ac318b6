#include "kxviewer/page_selection.h"

#include "kxviewer/rules/selection.h"

std::vector<RECT> CharacterRects(const ViewDocLink& link, int page, int ratio, std::span<const ViewObjInfo> records,
                                 size_t first, size_t count) {
    std::vector<RECT> boxes;
    boxes.reserve(count);
    for (size_t i = first; i < first + count; ++i) {
        boxes.push_back(link.ToRealRect(page, ratio, CharacterBox(records, i)));
    }
    return boxes;
}

void PageSelection::Clear() {
    characters_.reset();
    text_.clear();
    highlight_.clear();
}

void PageSelection::Begin(int page, POINT press) {
    Clear();
    page_ = page;
    press_ = press;
}

void PageSelection::ReadCharacters(ViewDocLink& link, int ratio) {
    const ViewDocLink::UrgentTurn turn(link);
    const std::vector<ViewObjInfo> records = link.TextRecords(page_);
    const std::vector<RECT> boxes = CharacterRects(link, page_, ratio, records, 0, records.size());
    characters_.emplace().reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        characters_->push_back({static_cast<wchar_t>(records[i].ch), boxes[i]});
    }
}

void PageSelection::ExtendTo(POINT current, ViewDocLink& link, int ratio) {
    if (!characters_) ReadCharacters(link, ratio);
    text_.clear();
    highlight_.clear();
    for (const Character& character : *characters_) {
        if (!IsInSelection(current, press_, character.box)) continue;
        text_ += character.unit;
        AddToHighlight(highlight_, character.box);
    }
}

void PageSelection::Highlight(int page, std::span<const RECT> boxes) {
    Begin(page, {});
    for (const RECT& box : boxes) {
        AddToHighlight(highlight_, box);
    }
}

void PageSelection::Draw(HDC dc, POINT pageOrigin) const {
    // One region, so that boxes which overlap are not inverted twice.
    const UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    for (RECT box : highlight_) {
        OffsetRect(&box, pageOrigin.x, pageOrigin.y);
        if (!RectVisible(dc, &box)) continue;
        CombineRgn(region.get(), region.get(), UniqueRegion(CreateRectRgnIndirect(&box)).get(), RGN_OR);
    }
    InvertRgn(dc, region.get());
}
