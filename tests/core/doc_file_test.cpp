#include "core/doc_file.h"

#include <zlib.h>

#include <functional>

#include "core/checksum.h"
#include "tests/support/files.h"
#include "tests/support/test.h"

namespace {

// A stream in memory that counts its calls.
class Memory : public CKXStreamMemFix {
public:
    using CKXStreamMemFix::CKXStreamMemFix;

    uint32_t Read(void* buffer, uint32_t length) override {
        ++calls;
        return CKXStreamMemFix::Read(buffer, length);
    }
    uint32_t Write(const void* buffer, uint32_t length) override {
        ++calls;
        return CKXStreamMemFix::Write(buffer, length);
    }

    int calls = 0;
};

struct Loaded {
    explicit Loaded(ByteBuffer stored) : bytes(std::move(stored)), stream(bytes), ok(file.Load(stream)) {}

    ByteBuffer bytes;
    Memory stream;
    CKXPDocFile file;
    bool ok;
};

ByteBuffer Saved(const CKXPDocFile& file) {
    ByteBuffer bytes(1 << 17);
    Memory stream(bytes);
    REQUIRE(file.Save(stream));
    CHECK(stream.calls <= 3);
    bytes.resize(stream.GetPosition());
    return bytes;
}

ByteBuffer operator+(ByteBuffer a, const ByteBuffer& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

ByteBuffer U32(uint32_t value) {
    return Copy(BytesOf(value));
}

// What follows the first eleven bytes of a compressed node's head.
ByteBuffer Packed(const ByteBuffer& raw) {
    uLongf length = compressBound(raw.size());
    ByteBuffer packed(length);
    compress(packed.data(), &length, raw.data(), raw.size());
    packed.resize(length);
    return U32(length + 4) + U32(raw.size()) + packed;
}

const ByteBuffer kBareHeader = Hex("4F564400 01000100 00000000");
const ByteBuffer kPageHead =
    Hex("03 00000000 01 00 01000000  01000000 02000000 03000000 04000000 B0090000 B40D0000 2C01 5802");
const ByteBuffer kPageBody =
    Hex("04 00000000 10 00 01000000 25000000"
        "07 00000000 10 00 01000000 16000000"
        "0C 00000000 10 01 00000000 07000000  07 02000000 ABCD");

// An empty image list and an empty font list, as the writer leaves them.
const ByteBuffer kLists =
    Hex("06 00000000 00 00 00000000 00000000  05 00000000 01 00 00000000 0C000000") + Hex("00000000 789C030000000001");

ByteBuffer WithChildren(uint32_t count, const ByteBuffer& children) {
    return kBareHeader + Hex("02 00000000 00 00") + U32(count) + U32(0) + children;
}

// An image, no fonts, and a page with one path.
ByteBuffer SampleBytes() {
    return Hex("4F564400 01000100 01000000  50726F6475636572 0000000000000000 0200 5800") +
           Hex("02 00000000 00 00 03000000 76000000") +
           Hex("06 00000000 00 00 01000000 15000000  0A 44332211 00 01 00000000 06000000  0E 01000000 EE") +
           Hex("05 00000000 01 00 00000000 0C000000  00000000 789C030000000001") + kPageHead + Packed(kPageBody);
}

void AddSamplePage(CKXPDoc& doc) {
    auto& page = doc.AddNewChild<CKXPPage>();
    page.SetFlags(KXP_FLAG_COMPRESSED);
    page.GetPageInfo() = {{1, 2, 3, 4}, 2480, 3508, 300, 600};
    auto path = std::make_unique<CKXPObj>(KXP_OBJ_PATH);
    path->SetAttr("PEN", Hex("ABCD"));
    page.AddNewChild<CKXPLayer>().AddNewChild<CKXPGroup>().AddChild(std::move(path));
}

CKXPDocFile Sample() {
    CKXPDocFile file;
    file.InitNew();
    file.SetInfo("Producer", Hex("010203"));
    file.SetInfo("Producer", Hex("5800"));
    auto image = std::make_unique<CKXPImage>();
    image->SetAttr("DATA", Hex("EE"));
    file.GetDoc().GetImageList()->Add(0x11223344, std::move(image));
    file.GetDoc().GetFontList()->SetFlags(KXP_FLAG_COMPRESSED);
    AddSamplePage(file.GetDoc());
    return file;
}

}  // namespace

TEST_CASE("a document is saved byte for byte in its format") {
    CHECK(Saved(Sample()) == SampleBytes());
}

TEST_CASE("a document loads without its page bodies, which come on demand") {
    Loaded loaded(SampleBytes() + Hex("FFFF"));
    REQUIRE(loaded.ok);
    CKXPDocFile& file = loaded.file;
    CHECK(file.GetVersion() == 0x00010001);
    REQUIRE(file.FindInfo("Producer"));
    CHECK(file.FindInfo("Producer")->data == Hex("5800"));
    CHECK_FALSE(file.FindInfo("producer"));
    REQUIRE(file.GetDoc().GetImageList()->FindById(0x11223344));
    CHECK(Copy(file.GetDoc().GetImageList()->FindById(0x11223344)->GetAttr("DATA")) == Hex("EE"));

    REQUIRE(file.GetDoc().GetPageCount() == 1);
    CKXPPage& page = *file.GetDoc().GetPage(0);
    CHECK(page.GetPageInfo().height == 3508);
    CHECK(page.GetPageInfo().dpiY == 600);
    CHECK(page.GetLayerCount() == 0);
    ByteBuffer room(1000);
    Memory other(room);
    CHECK_FALSE(file.Save(other));  // it would lose the page's contents
    CHECK_FALSE(page.LoadBody(other));

    REQUIRE(file.LoadPage(0) == &page);
    const CKXPObj* path = page.GetLayer(0)->GetGroup(0)->GetChild(0);
    CHECK(path->GetType() == KXP_OBJ_PATH);
    CHECK(Copy(path->GetAttr("PEN")) == Hex("ABCD"));
    CHECK(file.LoadPage(0)->GetLayer(0)->GetGroup(0)->GetChild(0) == path);
    CHECK(Saved(file) == SampleBytes());
    CHECK_FALSE(file.LoadPage(1));
    CHECK_FALSE(file.LoadPage(-1));
    CHECK_FALSE(file.Load(loaded.stream));
}

TEST_CASE("many pages cost few calls of the stream") {
    CKXPDocFile file = Sample();
    for (int i = 1; i < 1000; ++i) {
        AddSamplePage(file.GetDoc());
    }
    Loaded loaded(Saved(file));
    CHECK(loaded.file.GetDoc().GetPageCount() == 1000);
    CHECK(loaded.stream.calls < 20);
    CHECK(loaded.file.LoadPage(999));
}

TEST_CASE("nodes of unknown types are passed over, and font ids go on from the largest") {
    const auto font = [](uint32_t id) { return Hex("09") + U32(id) + Hex("10 00 00000000 00000000"); };
    Loaded loaded(WithChildren(2, Hex("0D 00000000 00 00 00000000 02000000 FFFF") + Hex("05 00000000 01 00 03000000") +
                                      Packed(font(1) + font(5) + font(2))));
    REQUIRE(loaded.ok);
    CHECK(loaded.file.GetDoc().GetChildCount() == 1);
    CKXPFontList& fonts = *loaded.file.GetDoc().GetFontList();
    CHECK(fonts.FindById(5) == fonts.GetChild(1));
    CHECK(fonts.AddFont(L"new") == 6);
    fonts.FindById(2)->SetAttr("DATA", Hex("00000100 0000 0008 0000 0000 0000 00 01 4B00 00000000 00000000"));
    CHECK(fonts.AddFont(L"K") == 2);
}

TEST_CASE("a damaged structure fails the load, and a file cut off in a page keeps the pages before the cut") {
    ByteBuffer deep;
    for (int i = 0; i < 50'000; ++i) {
        deep = std::move(deep) + Hex("01 00000000 00 00 01000000 00000000");
    }
    const ByteBuffer fontList = Hex("05 00000000 01 00 00000000");
    const std::pair<std::string, ByteBuffer> cases[] = {
        {"another magic", Hex("4F564446 01000100 00000000  02 00000000 00 00 00000000 00000000")},
        {"no root", kBareHeader + Hex("03 00000000 00 00 00000000 00000000")},
        {"entry count", Hex("4F564400 01000100 FFFFFFFF")},
        {"child count", WithChildren(0xFFFFFFFF, {})},
        {"attribute length", WithChildren(1, Hex("01 00000000 00 01 00000000 00000000  0E FFFFFFFF"))},
        {"nesting", WithChildren(1, deep)},
        {"body shorter than its length field", WithChildren(1, fontList + Hex("02000000 0000"))},
        {"inflated size", WithChildren(1, fontList + Hex("0C000000 FFFFFF7F 789C030000000001"))},
        {"less inflated than claimed", WithChildren(1, fontList + Hex("0C000000 01000000 789C030000000001"))},
        {"zlib's checksum", WithChildren(1, fontList + Hex("0C000000 00000000 789C030000000002"))},
        {"compression twice", WithChildren(1, Hex("05 00000000 01 00 01000000") + Packed(fontList + Packed({})))},
    };
    for (const auto& [what, bytes] : cases) {
        CAPTURE(what);
        const Loaded loaded(bytes);
        CHECK_FALSE(loaded.ok);
        CHECK(loaded.file.GetDoc().GetChildCount() == 0);
    }

    // A file that was cut off inside its page keeps the page, once the page's head is whole, and fails it alone.
    const ByteBuffer whole = SampleBytes();
    const size_t bodyStart = whole.size() - Packed(kPageBody).size() + sizeof(uint32_t);
    for (size_t length = 0; length < whole.size(); ++length) {
        CAPTURE(length);
        Loaded loaded(Copy(Bytes(whole).first(length)));
        REQUIRE(loaded.ok == (length >= bodyStart));
        if (!loaded.ok) continue;
        CHECK(loaded.file.GetDoc().GetPageCount() == 1);
        CHECK(loaded.file.GetDoc().GetPage(0)->GetPageInfo().height == 3508);
        CHECK(loaded.file.LoadPage(0) == nullptr);
    }
    Loaded endless(WithChildren(1, kPageHead + U32(0xFFFFFFFF)));
    REQUIRE(endless.ok);
    CHECK(endless.file.LoadPage(0) == nullptr);
}

TEST_CASE("a damaged body fails its page alone, and leaves nothing of it") {
    ByteBuffer overrun = kPageBody;
    overrun[overrun.size() - 6] = 3;
    ByteBuffer garbled = Packed(kPageBody);
    garbled[12] ^= 0xFF;
    Loaded loaded(WithChildren(3, kPageHead + Packed(overrun) + kPageHead + garbled + kPageHead + Packed(kPageBody)));
    REQUIRE(loaded.ok);
    for (const int damaged : {0, 1, 0}) {
        CHECK_FALSE(loaded.file.LoadPage(damaged));
        CHECK(loaded.file.GetDoc().GetPage(damaged)->GetChildCount() == 0);
        CHECK(loaded.file.GetDoc().GetPage(damaged)->GetPageInfo().width == 2480);
    }
    CHECK(loaded.file.LoadPage(2));
}

TEST_CASE("a damaged page head fails that page alone, and the pages after it are found where they are whole") {
    // Five pages, told apart by the last byte of their one object's pen.
    std::vector<size_t> heads;
    ByteBuffer pages;
    for (uint8_t n = 0; n < 5; ++n) {
        ByteBuffer body = kPageBody;
        body.back() = n;
        heads.push_back(pages.size());
        pages = std::move(pages) + kPageHead + Packed(body);
    }
    const size_t kSizeField = kPageHead.size();
    const auto bodySize = [&](int page, int change) {
        return [=](ByteBuffer& bytes) {
            ByteBuffer field = U32(ByteReader(Bytes(bytes).subspan(heads[page] + kSizeField)).U32() + change);
            std::ranges::copy(field, bytes.begin() + heads[page] + kSizeField);
        };
    };
    const int record = heads[1] - heads[0];
    const auto type = [&](int page) { return [=](ByteBuffer& bytes) { bytes[heads[page]] = 0xFF; }; };
    const auto plain = [&](int page) { return [=](ByteBuffer& bytes) { bytes[heads[page] + 5] = 0; }; };
    const auto garble = [&](int page, size_t offset) {
        return [=](ByteBuffer& bytes) { bytes[heads[page] + offset] ^= 0x55; };
    };
    // The pages that are read, by their pens, and "-" for each that fails.
    const struct {
        const char* what;
        std::vector<std::function<void(ByteBuffer&)>> damage;
        std::string pens;
    } cases[] = {
        {"a middle page's body size one more", {bodySize(2, 1)}, "01-34"},
        {"a middle page's body size one less", {bodySize(2, -1)}, "01-34"},
        {"a middle page's body size far more", {bodySize(2, 0x7F)}, "01-34"},
        {"a body size that reaches to the next head but one", {bodySize(1, record)}, "0-234"},
        {"a middle page's type", {type(2)}, "01-34"},
        {"the first page's type", {type(0)}, "-1234"},
        {"the last page's body size", {bodySize(4, 1)}, "0123-"},
        {"two heads", {type(1), bodySize(3, -2)}, "0-2-4"},
        {"a middle page stored plainly, and its body size", {plain(2), bodySize(2, -3)}, "01-34"},
        // A head whose body does not inflate is no place to go on from.
        {"a type, and the next page's deflated bytes", {type(2), garble(3, 60)}, "01-4"},
        {"a type, and the last page's head", {type(3), type(4)}, "012-"},
    };
    for (const auto& [what, damage, pens] : cases) {
        INFO(std::string(what));
        ByteBuffer damaged = pages;
        for (const auto& edit : damage) {
            edit(damaged);
        }
        Loaded loaded(WithChildren(7, kLists + damaged));
        REQUIRE(loaded.ok);
        std::string found;
        for (int n = 0; n < loaded.file.GetDoc().GetPageCount(); ++n) {
            const CKXPPage* page = loaded.file.LoadPage(n);
            found += page ? std::to_string(page->GetLayer(0)->GetGroup(0)->GetChild(0)->GetAttr("PEN").back()) : "-";
        }
        CHECK(found == pens);
    }
}

TEST_CASE("saving fails wherever the room ends") {
    const CKXPDocFile file = Sample();
    for (const size_t size : {size_t{0}, size_t{20}, SampleBytes().size() - 1}) {
        ByteBuffer room(size);
        Memory stream(room);
        CHECK_FALSE(file.Save(stream));
    }
}

TEST_CASE("information entries that the format cannot hold are refused") {
    CKXPDocFile file = Sample();
    CHECK_FALSE(file.SetInfo("SixteenLettersXY", Hex("01")));
    CHECK_FALSE(file.SetInfo("Title", ByteBuffer(65'536)));
    CHECK(file.SetInfo("FifteenLettersX", ByteBuffer(65'535, 7)));
    ByteBuffer bytes = Saved(file);
    bytes[12 + 20 + 15] = 'Y';  // where the name's terminator belongs
    const Loaded loaded(bytes);
    REQUIRE(loaded.file.FindInfo("FifteenLettersX"));
    CHECK(loaded.file.FindInfo("FifteenLettersX")->data == ByteBuffer(65'535, 7));
}

TEST_CASE("the checksum keeps its high half") {
    CHECK(KXPDataCrc({}) == 0);
    CHECK(KXPDataCrc(BytesAt("abc", 3)) == 0x7D759DD6);
    CHECK(KXPDataCrc(BytesAt("123456789", 9)) == 0x8D9A31C3);
}
