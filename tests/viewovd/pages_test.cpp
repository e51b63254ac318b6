// Drawing pages and reading their text, whole and damaged.
#include <algorithm>

#include "core/doc_file.h"
#include "tests/support/files.h"
#include "tests/support/opened_document.h"
#include "tests/support/sample_pages.h"
#include "tests/support/test.h"

namespace {

constexpr KXPPageInfo kSmallPage{.width = 100, .height = 100, .dpiX = kScreenDpi, .dpiY = kScreenDpi};
constexpr RECT kFirstBox{0, 0, 40, 40};
constexpr RECT kLastBox{60, 60, 90, 90};
constexpr COLORREF kPurple = RGB(120, 30, 160);

using Edit = std::function<void(CKXPDoc& doc, CKXPObj& group)>;

// Prints a page, lets the test change what was stored, and answers the file's name.
const char* OnePage(const std::function<void(PrintJob&)>& draw, const Edit& edit = nullptr) {
    PrintJob job(L"page.ovdf");
    job.NewPage(kSmallPage);
    draw(job);
    job.Finish();
    if (edit) EditWritten(L"page.ovdf", edit);
    return "page.ovdf";
}

void DrawTwoBoxes(PrintJob& job) {
    job.Box(kFirstBox, kPurple);
    job.Box(kLastBox, kPurple);
}

RECT InkOf(const OpenedDocument& doc, int page = 0) {
    const Canvas canvas(100, 100);
    CHECK(doc.Draw(canvas, page) == VR_OK);
    return canvas.InkBounds();
}

// Each page of the document has one box, a little further down and right than on the page before.
RECT BoxOf(int page) {
    const int offset = 8 * page;
    return {offset, offset, offset + 40, offset + 40};
}

ByteBuffer PrintBoxes(const wchar_t* path, int pages) {
    PrintJob job(path);
    for (int page = 0; page < pages; ++page) {
        job.NewPage(kSmallPage);
        job.Box(BoxOf(page), kPurple);
    }
    job.Finish();
    return LoadFile(path);
}

void CutShort(CKXPObj& node, KXPTag tag) {
    const Bytes data = node.GetAttr(tag);
    REQUIRE(data.size() > 1);
    node.SetAttr(tag, data.first(tag.value == FindTag("DATA") ? data.size() / 2 : data.size() - 1));
}

}  // namespace

TEST_CASE("a page is drawn once it is started, until the caller has had enough") {
    const OpenedDocument doc(OnePage(DrawTwoBoxes, [](CKXPDoc&, CKXPObj& group) { group.AddNewChild<CKXPFont>(); }));
    const auto render = [&](int pollsLeft) {
        const Canvas canvas(100, 100);
        const ViewRenderParams params{0, canvas.dc(), [](void* left) WINAPI { return +!--*static_cast<int*>(left); },
                                      &pollsLeft};
        CHECK(Engine().ViewPageRender(doc.handle(), 0, 100, &params) == VR_OK);
        CHECK(GetGraphicsMode(canvas.dc()) == GM_COMPATIBLE);
        return std::pair(canvas.InkBounds().right, pollsLeft);
    };
    CHECK(render(10) == std::pair(0L, 10));
    CHECK(Engine().ViewPageStart(doc.handle(), 0) == VR_OK);
    CHECK(render(10) == std::pair(kLastBox.right, 7));
    CHECK(render(1) == std::pair(kFirstBox.right, 0));

    CHECK(Engine().ViewClip(doc.handle(), &kLastBox) == VR_OK);
    CHECK(InkOf(doc) == kLastBox);
    CHECK(doc.Draw(Canvas(1, 1), 1) == VR_NOPAGE);
    CHECK(doc.Draw(Canvas(1, 1), 0, 0) == VR_FAILED);
}

TEST_CASE("a mask that was printed with its image lies on the image") {
    const char* path = OnePage([](PrintJob& job) {
        const OwnedBitmap upperLeft = BlackAndWhiteBitmap(40, 40, [](int x, int y) { return x < 20 && y < 10; });
        job.Image(*Photograph(40, 40), {10, 10, 50, 50}, nullptr, nullptr, upperLeft.get());
    });
    for (const int quality : {kGdiQuality, kVectorQuality}) {
        CHECK(InkOf(OpenedDocument(path, quality)) == RECT{10, 10, 30, 20});
    }
}

TEST_CASE("a mask without its image darkens the page where it is black") {
    const OwnedBitmap upperLeft = BlackAndWhiteBitmap(40, 40, [](int x, int y) { return x < 20 && y < 10; });
    const char* path = OnePage(
        [&](PrintJob& job) {
            job.Image(*Photograph(40, 40), {10, 10, 50, 50}, nullptr, nullptr, upperLeft.get());
        },
        [](CKXPDoc&, CKXPObj& group) {
            LeaveMaskAlone(*group.GetChild(0), {{50, 50, 90, 90}, {0, 0, 40, 40}});
        });
    for (const int quality : {kGdiQuality, kVectorQuality}) {
        const Canvas canvas(100, 100);
        CHECK(OpenedDocument(path, quality).Draw(canvas) == VR_OK);
        CHECK(canvas.InkBounds() == RECT{50, 50, 70, 60});
        CHECK(CountOf(canvas, canvas.Bounds(), RGB(0, 0, 0)) == 20 * 10);
    }
}

TEST_CASE("a fill's mask may have any depth") {
    const char* path = OnePage([](PrintJob& job) {
        const KXPBrush brush{KXP_BRUSH_SOLID, {kPurple}};
        const KXPMix invert = RopMix(KXP_ROP_PATINVERT);
        const KXPMix mask = RopMix(KXP_ROP_SRCAND);
        job.Path(*OwnedPath::Box(kFirstBox), &brush, nullptr, nullptr, &invert);
        job.Image(*ConvertTo24(*BlackAndWhiteBitmap(40, 40, [](int x, int) { return x < 16; })), kFirstBox, &mask);
        job.Path(*OwnedPath::Box(kFirstBox), &brush, nullptr, nullptr, &invert);
    });
    for (const int quality : {kGdiQuality, kVectorQuality}) {
        CHECK(InkOf(OpenedDocument(path, quality)) == RECT{0, 0, 16, 40});
    }
}

TEST_CASE("an object that is damaged is left out, and the next one is drawn") {
    const OwnedPath box = OwnedPath::Box(kFirstBox);
    const auto text = [&](PrintJob& job) { job.Text(5, 30, L"Hi", {.size = 20, .clip = box.get()}); };
    const auto path = [&](PrintJob& job) {
        const KXPPen pen{.width = 1};
        const KXPBrush brush{KXP_BRUSH_SOLID, {kPurple}};
        job.Path(*box, &brush, &pen);
    };
    const auto image = [](PrintJob& job) { job.Image(*Photograph(40, 40), kFirstBox); };
    const auto cut = [](KXPTag tag) { return [=](CKXPDoc&, CKXPObj& group) { CutShort(*group.GetChild(0), tag); }; };
    const auto cutImage = [](KXPTag tag) {
        return [=](CKXPDoc& doc, CKXPObj&) { CutShort(*doc.GetImageList()->GetChild(0), tag); };
    };
    const auto stray = [](KXPTag tag) {
        return [=](CKXPDoc&, CKXPObj& group) { WritePlainAttr(*group.GetChild(0), tag, uint32_t{999}); };
    };
    const std::pair<std::function<void(PrintJob&)>, Edit> cases[] = {
        {text, cut("TEXT")},    {text, cut("MIX")},       {text, cut("CLIP")},         {text, stray("FONTREF")},
        {path, cut("PATH")},    {path, cut("PEN")},       {path, cut("BRUSH")},        {path, stray("MASKREF")},
        {image, cut("BLTPOS")}, {image, stray("IMGREF")}, {image, cutImage("IMGDES")}, {image, cutImage("DATA")},
    };
    for (const auto& test : cases) {
        CAPTURE(&test - cases);
        const auto draw = [&](PrintJob& job) {
            test.first(job);
            job.Box(kLastBox, kPurple);
        };
        CHECK(InkOf(OpenedDocument(OnePage(draw))) != kLastBox);
        CHECK(InkOf(OpenedDocument(OnePage(draw, test.second))) == kLastBox);
    }
}

TEST_CASE("a page with a damaged body fails alone") {
    ByteBuffer file = PrintBoxes(L"two.ovdf", 2);
    file.back() ^= 0xFF;
    SaveFile(L"two.ovdf", file);

    const OpenedDocument doc("two.ovdf");
    CHECK(Engine().ViewPageStart(doc.handle(), 1) == VR_FAILED);
    CHECK(InkOf(doc, 0) == BoxOf(0));
}

TEST_CASE("a file that was cut off inside its last page opens, and that page fails alone") {
    // The third page begins where a file of two ends.
    const size_t lastPage = PrintBoxes(L"two.ovdf", 2).size();
    const ByteBuffer whole = PrintBoxes(L"three.ovdf", 3);
    REQUIRE(whole.size() > lastPage + CKXPPage::kHeadSize + 1);
    const struct {
        size_t cut;
        int pages;
    } cases[] = {
        {whole.size() - 1, 3},                    // inside the body
        {lastPage + CKXPPage::kHeadSize + 1, 3},  // just after the head
        {lastPage + CKXPPage::kHeadSize - 1, 2},  // inside the head
        {lastPage, 2},                            // before it
    };
    for (const auto& [cut, pages] : cases) {
        INFO("cut after ", cut, " of ", whole.size(), " bytes");
        SaveFile(L"cut.ovdf", Bytes(whole).first(cut));
        const OpenedDocument doc("cut.ovdf");
        REQUIRE(doc);
        CHECK(Engine().ViewGetPageCount(doc.handle()) == pages);
        if (pages == 3) CHECK(Engine().ViewPageStart(doc.handle(), 2) == VR_FAILED);
        CHECK(InkOf(doc, 0) == BoxOf(0));
        CHECK(InkOf(doc, 1) == BoxOf(1));
    }
}

TEST_CASE("a damaged head fails its page alone, and the pages on both sides of it draw") {
    const ByteBuffer whole = PrintBoxes(L"five.ovdf", 5);
    const std::vector<StoredPage> pages = StoredPages(whole);
    REQUIRE(pages.size() == 5);
    const std::pair<const char*, std::function<void(ByteBuffer&)>> cases[] = {
        {"its body size one more", [&](ByteBuffer& file) { ++file[pages[2].body - sizeof(uint32_t)]; }},
        {"its type", [&](ByteBuffer& file) { file[pages[2].head] = 0xFF; }},
    };
    for (const auto& [what, damage] : cases) {
        INFO(std::string(what));
        ByteBuffer file = whole;
        damage(file);
        SaveFile(L"damaged.ovdf", file);
        const OpenedDocument doc("damaged.ovdf");
        REQUIRE(doc);
        CHECK(Engine().ViewGetPageCount(doc.handle()) == 5);
        for (const int page : {0, 1, 3, 4}) {
            CHECK(InkOf(doc, page) == BoxOf(page));
        }
        CHECK(Engine().ViewPageStart(doc.handle(), 2) == VR_FAILED);
        const Canvas canvas(100, 100);
        const ViewRenderParams params{.hdc = canvas.dc()};
        CHECK(Engine().ViewPageRender(doc.handle(), 2, 100, &params) == VR_FAILED);
    }
}

TEST_CASE("a page without a resolution can be neither measured nor drawn") {
    const OpenedDocument doc(
        OnePage(DrawTwoBoxes, [](CKXPDoc& doc, CKXPObj&) { doc.GetPage(0)->GetPageInfo().dpiY = 0; }));
    const int dpi[] = {kScreenDpi, kScreenDpi};
    int size[2];
    CHECK(Engine().ViewGetPageRealSize(doc.handle(), 0, 100, dpi, size) == VR_FAILED);
    CHECK(doc.Draw(Canvas(1, 1)) == VR_FAILED);
}

TEST_CASE("text has a line break where the baseline changes within a group, and never overruns its buffer") {
    const auto draw = [](PrintJob& job) {
        for (const auto& [baseline, text] : {std::pair{20, L"ab"}, {99, L"no"}, {20, L"c"}, {50, L"d"}, {80, L"e"}}) {
            job.Text(10, baseline, text, {.size = 16});
        }
    };
    const OpenedDocument doc(OnePage(draw, [](CKXPDoc& doc, CKXPObj& group) {
        WriteMixAttr(*group.GetChild(1), {});
        doc.GetPage(0)->GetChild(0)->AddNewChild<CKXPGroup>().AddChild(group.RemoveChild(4));
    }));
    CHECK(Engine().ViewPageGetObjInfos(doc.handle(), 0, OBJINFO_TEXT, nullptr, 0) == 0);  // not started

    const auto records = doc.Records();
    const std::wstring all = L"abc\r\nde";
    REQUIRE(CharactersOf(records) == all);
    CHECK(std::tuple(records[4].x, records[4].y, records[4].width) == std::tuple(10, records[2].y, 16));
    CHECK(Engine().ViewPageGetObjInfos(doc.handle(), 0, OBJINFO_TEXT + 1, nullptr, 0) == 0);

    for (int capacity = -1; capacity <= std::ssize(all); ++capacity) {
        std::vector<ViewObjInfo> buffer(all.size() + 1, {.ch = '#'});
        const int written = Engine().ViewPageGetObjInfos(doc.handle(), 0, OBJINFO_TEXT, buffer.data(), capacity);
        CHECK(written == std::max(capacity, 0));
        CHECK(CharactersOf(buffer) == all.substr(0, written).append(buffer.size() - written, L'#'));
    }
}

TEST_CASE("a page that was ended is let go of among many, and read again the same") {
    // More pages than the engine keeps of those that nobody holds.
    constexpr int kPages = 40;
    PrintTextDocument(L"forty.ovdf", kPages);
    const OpenedDocument doc("forty.ovdf");
    const EngineLibrary& engine = Engine();
    const auto picture = [&](int page) {
        const Canvas canvas(160, 225);
        const ViewRenderParams params{.hdc = canvas.dc()};
        CHECK(engine.ViewPageRender(doc.handle(), page, 20, &params) == VR_OK);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 225; ++y) {
            for (int x = 0; x < 160; ++x) {
                pixels.push_back(canvas.At(x, y));
            }
        }
        return pixels;
    };
    const auto cells = [](const std::vector<ViewObjInfo>& records) {
        std::vector<std::tuple<int, int, int, int, int>> cells;
        for (const ViewObjInfo& record : records) {
            cells.emplace_back(record.ch, record.x, record.y, record.width, record.height);
        }
        return cells;
    };

    const auto firstCells = cells(doc.Records(0));
    REQUIRE(firstCells.size() > 1000);
    const auto firstPicture = picture(0);
    REQUIRE(std::ranges::count(firstPicture, RGB(255, 255, 255)) < std::ssize(firstPicture));
    const auto held = cells(doc.Records(1));  // and never ended
    for (int page = 2; page < kPages; ++page) {
        CHECK(CharactersOf(doc.Records(page)).starts_with(TextPageLine(page, 0)));
        CHECK(engine.ViewPageEnd(doc.handle(), page) == VR_OK);
    }
    CHECK(engine.ViewPageEnd(doc.handle(), 0) == VR_OK);
    CHECK(engine.ViewPageEnd(doc.handle(), kPages + 5) == VR_OK);
    for (int page = 2; page < kPages; ++page) {
        CHECK(CharactersOf(doc.Records(page)).starts_with(TextPageLine(page, 0)));
        CHECK(engine.ViewPageEnd(doc.handle(), page) == VR_OK);
    }

    // Started once, it is drawn and read whenever it is asked for, without another start.
    CHECK(picture(0) == firstPicture);
    std::vector<ViewObjInfo> again(firstCells.size());
    CHECK(engine.ViewPageGetObjInfos(doc.handle(), 0, OBJINFO_TEXT, again.data(), again.size()) == std::ssize(again));
    CHECK(cells(again) == firstCells);
    CHECK(cells(doc.Records(1)) == held);
}
