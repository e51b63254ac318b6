// The document's shape: its pages, their objects and attributes, and the folding of masked drawing.
#include "core/checksum.h"
#include "tests/docwriter/written_document.h"
#include "tests/support/files.h"
#include "tests/support/sample_pages.h"
#include "tests/support/test.h"

namespace {

constexpr RECT kBox{10, 20, 50, 60};
constexpr RECT kOtherBox{15, 25, 45, 55};
constexpr POINT kOrigin{3, 4};

OwnedBitmap Stripes() {
    return BlackAndWhiteBitmap(8, 8, [](int x, int) { return x % 2 == 0; });
}

// Draws a step for each letter.
void DrawSteps(PrintJob& job, std::string_view steps) {
    const OwnedBitmap stripes = Stripes();
    const OwnedBitmap photograph = Photograph(4, 4);
    const auto fill = [&](const RECT& box, const KXPBrush& brush, uint32_t rop4) {
        const KXPMix mix = RopMix(rop4);
        job.Path(*OwnedPath::Box(box), &brush, nullptr, nullptr, &mix, &kOrigin);
    };
    const auto image = [&](const OwnedBitmap& bitmap, const RECT& box, uint32_t rop4) {
        const KXPMix mix = RopMix(rop4);
        job.Image(*bitmap, box, &mix);
    };
    const KXPBrush red{.kind = KXP_BRUSH_SOLID, .colour = RGB(255, 0, 0)};
    const std::map<char, std::function<void()>> draw = {
        {'F', [&] { fill(kBox, red, KXP_ROP_PATINVERT); }},
        {'P', [&] { fill(kBox, {.kind = KXP_BRUSH_PATTERN, .pattern = stripes.get()}, KXP_ROP_PATINVERT); }},
        {'I', [&] { image(photograph, kBox, KXP_ROP_SRCINVERT); }},
        {'J', [&] { image(photograph, kOtherBox, KXP_ROP_SRCINVERT); }},
        {'p', [&] { fill(kOtherBox, {.kind = KXP_BRUSH_PATTERN, .pattern = stripes.get()}, KXP_ROP_MASKPAT); }},
        {'k', [&] { fill(kOtherBox, {.kind = KXP_BRUSH_SOLID, .colour = RGB(0, 0, 0)}, KXP_ROP_MASKPAT); }},
        {'r', [&] { fill(kOtherBox, red, KXP_ROP_MASKPAT); }},
        {'m', [&] { image(stripes, kOtherBox, KXP_ROP_SRCAND); }},
        {'c', [&] { image(photograph, kOtherBox, KXP_ROP_SRCAND); }},
        {'x', [&] { job.Box(kBox, 0); }},
        {'t', [&] { job.Text(0, 0, L"t"); }},
        {'b',
         [&] {
             job.Bands(*photograph, {0, 0});
         }},
        {'/', [&] { job.NewPage(); }},
    };
    for (const char step : steps) {
        draw.at(step)();
    }
}

WrittenDocument Written(std::string_view steps) {
    OnePageJob job;
    DrawSteps(job, steps);
    return job.Read();
}

}  // namespace

TEST_CASE("a document without pages is its header and its two lists") {
    PrintJob(L"empty.ovdf").Finish();
    CHECK(LoadFile(L"empty.ovdf") ==
          Hex("4F564400 01000100 01000000"
              "50726F6475636572 0000000000000000 0E00 4F7276656C6120577269746572 00"  // Producer: Orvela Writer
              "02 00000000 00 00 02000000 1E000000"                                   // the document
              "06 00000000 00 00 00000000 00000000"                                   // its images
              "05 00000000 01 00 00000000 0C000000 00000000 789C030000000001"));      // its fonts, compressed
}

TEST_CASE("pages that are packed as they end give the file that the whole tree gives") {
    PrintJob job(L"every.ovdf");
    PrintEveryKindPage(job);
    job.NewPage({{1, 2, 3, 4}, 800, 600, 96, 120});
    job.Finish();

    WrittenDocument written(L"every.ovdf");
    CHECK(written.Objects(0).size() == 44);
    CHECK(written.Objects(1).empty());
    const CKXPPage& page = *written.File().GetDoc().GetPage(1);
    CHECK(page.GetFlags() == KXP_FLAG_COMPRESSED);
    CHECK(Copy(BytesOf(page.GetPageInfo())) == Hex("01000000 02000000 03000000 04000000 20030000 58020000 6000 7800"));

    const ByteBuffer file = LoadFile(L"every.ovdf");
    ByteBuffer again(file.size());
    CKXStreamMemFix memory(again);
    CHECK(written.File().Save(memory));
    CHECK((again == file));
}

TEST_CASE("a page that is not closed is finished by the next page or by the end of the job") {
    PrintJob job(L"open.ovdf");
    job.Box(kBox, 0);  // before any page, so it goes nowhere
    for (const uint32_t width : {100, 200}) {
        const KXPPageInfo info{.width = width};
        DocWriter().Page_Create(job.doc(), &info);
        job.Bands(*Photograph(width, 2), {0, 0});
    }
    job.Finish();

    WrittenDocument written(L"open.ovdf");
    REQUIRE(written.File().GetDoc().GetPageCount() == 2);
    for (int page = 0; const int width : {100, 200}) {
        CHECK(written.File().GetDoc().GetPage(page)->GetPageInfo().width == width);
        REQUIRE(written.Objects(page).size() == 1);
        CHECK(written.Picture(*written.Objects(page++)[0])->width == width);
    }
}

TEST_CASE("each object has the attributes of its request, in their order") {
    OnePageJob job;
    const DocWriterLibrary& library = DocWriter();
    const OwnedPath path = OwnedPath::Box(kBox);
    const OwnedPath clip = OwnedPath::Box(kOtherBox);
    const OwnedPath nothing;
    const OwnedBitmap stripes = Stripes();
    const TestRun run(7, 9, L"Hi");
    const KXPBack back{{1, 2}};
    const KXPPen pen{.width = 2};
    const KXPBrush pattern{.kind = KXP_BRUSH_PATTERN, .pattern = stripes.get()};
    const KXPBrush hollow{.kind = KXP_BRUSH_HOLLOW};
    const KXPMix plain{};

    library.Wrt_TextOut(job.doc(), run.text.get(), &run.font, nullptr, clip.get(), &back, &run.mix);
    library.Wrt_TextOut(job.doc(), run.text.get(), &run.font, nullptr, nothing.get(), nullptr, &plain);
    library.Wrt_Glyph(job.doc(), path.get(), clip.get(), &pen, &pattern, stripes.get(), &kOrigin, &run.mix);
    library.Wrt_Glyph(job.doc(), nothing.get(), nullptr, nullptr, &hollow, nullptr, &kOrigin, nullptr);
    library.Wrt_Glyph(job.doc(), path.get(), nullptr, &pen, nullptr, nullptr, &kOrigin, nullptr);
    job.Image(*stripes, kBox, &run.mix, clip.get(), stripes.get());
    job.Bands(*stripes, {0, 0});
    WrittenDocument written = job.Read();

    const std::pair<KXPObjType, std::string> expected[] = {
        {KXP_OBJ_TEXT, "FONTREF TEXT CLIP BACK MIX"},
        {KXP_OBJ_TEXT, "FONTREF TEXT"},
        {KXP_OBJ_PATH, "PATH MASKREF CLIP BRPOS BRUSH PEN MIX"},
        {KXP_OBJ_PATH, "BRPOS"},
        {KXP_OBJ_PATH, "PATH PEN"},
        {KXP_OBJ_IMAGEREF, "IMGREF MASKREF CLIP BLTPOS MIX"},
        {KXP_OBJ_IMAGEREF, "IMGREF MASKREF MASKPOS BLTPOS"},
    };
    const auto& objects = written.Objects();
    REQUIRE(objects.size() == std::size(expected));
    for (size_t i = 0; i < objects.size(); ++i) {
        CHECK(objects[i]->GetType() == expected[i].first);
        CHECK(TagsOf(*objects[i]) == expected[i].second);
    }
    const uint32_t checksum = KXPDataCrc(PixelsOf(*stripes));
    CHECK(DecodeBrush(*objects[2])->value == checksum);
    CHECK(DecodePlain<uint32_t>(*objects[2], "MASKREF") == (checksum ^ KXP_MASK_KEY));
    CHECK(CornersOf(**DecodePath(*objects[2], "CLIP")).value() == kOtherBox);
    CHECK(TagsOf(written.Resource(*objects[5])) == "DATA IMGDES");
}

TEST_CASE("XOR, AND, XOR becomes one masked object") {
    const std::pair<std::string, std::string> cases[] = {
        {"FpF", "PATH BRPOS BRUSH MASKREF MASKPOS CLIP"},
        {"FmF", "PATH BRPOS BRUSH MASKREF MASKPOS"},
        {"FkF", "PATH BRPOS BRUSH CLIP"},
        {"ImI", "IMGREF BLTPOS MASKREF MASKPOS"},
        {"IkI", "IMGREF BLTPOS CLIP"},
    };
    for (const auto& row : cases) {
        const auto& [steps, tags] = row;
        CAPTURE(row.first);
        WrittenDocument written = Written(steps);
        REQUIRE(written.Objects().size() == 1);
        const CKXPObj& object = *written.Objects()[0];
        CHECK(TagsOf(object) == tags);
        if (const auto clip = DecodePath(object, "CLIP")) CHECK(CornersOf(**clip).value() == kOtherBox);
        if (const auto position = DecodeMaskPos(object)) {
            CHECK(written.Resource(object, "MASKREF").GetId() == KXPDataCrc(PixelsOf(*Stripes())));
            CHECK(position->flags == (steps == "FpF" ? KXP_MASKPOS_PATTERN : 0));
            CHECK((position->flags ? position->origin.y == kOrigin.y : position->stretch.dst == kOtherBox));
        }
    }
}

TEST_CASE("steps that are no such sequence stay as they are") {
    const std::pair<std::string, size_t> cases[] = {
        {"II", 0},      // undoes itself
        {"IJ", 2},      // does not
        {"IJmJ", 2},    // the second starts a sequence
        {"ItmI", 4},    // too far apart
        {"ItmImI", 4},  // but the last of them starts anew
        {"mImJ", 4},    // two icons
        {"PmP", 3},     // a pattern cannot be drawn through a mask
        {"FFpF", 2},    //
        {"ImIImI", 2},  //
        {"IxI", 3},     // a plain path between them
        {"IcI", 3},     // a picture is no mask
        {"FrF", 3},     // nor is a colour
        {"IrI", 3},     //
        {"IpI", 3},     // nor a pattern, for a picture
        {"FtF", 3},     // nor text
        {"IbI", 3},     // nor bands
        {"FIF", 3},     // nor another XOR step
        {"IFpFI", 3},   // nor a folded object
        {"Im/I", 2},    // the page ends
    };
    for (const auto& row : cases) {
        CAPTURE(row.first);
        CHECK(Written(row.first).Objects().size() == row.second);
    }
}
