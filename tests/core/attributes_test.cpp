#include "core/attributes.h"

#include "tests/support/files.h"
#include "tests/support/test.h"

namespace {

// Checks an encoder against bytes written out by hand, its decoder by encoding again what it gives, and that the
// decoder refuses every shorter form.
template <class Record, class Write, class Decode>
void CheckCodec(KXPTag tag, std::string_view stored, const Record& record, Write write, Decode decode) {
    CAPTURE(stored);
    const ByteBuffer bytes = Hex(stored);
    CKXPObj node;
    write(node, record);
    CHECK(Copy(node.GetAttr(tag)) == bytes);

    CKXPObj again;
    const auto decoded = decode(node);
    REQUIRE(decoded);
    if constexpr (requires { decoded->get(); }) {
        write(again, **decoded);
    } else {
        write(again, *decoded);
    }
    CHECK(Copy(again.GetAttr(tag)) == bytes);

    for (size_t length = 1; length < bytes.size(); ++length) {
        node.SetAttr(tag, Bytes(bytes).first(length));
        CHECK_THROWS_AS(decode(node), Malformed);
    }
}

constexpr KXPMix kFullMix{0x800F, {1, 2, 3, 4, 5, 6}, 0x5A5A, 0x112233, 9};

}  // namespace

TEST_CASE("each drawing attribute has its stored form") {
    const KXPCharStep steps[] = {{0, 0}, {500, -1}};
    CheckCodec("TEXT",
               "0708 01000000 02000000 03000000 04000000 33221100 1100 E8030000 FFFFFFFF 4100 2D4E 0000"
               "0000 0000 F401 FFFF",
               KXPText{L"A\u4E2D", {1, 2, 3, 4}, 1000, -1, steps, 0x112233, 0x11, {7, 8}}, WriteTextAttr, DecodeText);

    OwnedPath path(KXP_PATH_WINDING);
    path.AddFigure({{1, 2}, ControlPoint(5, 6)});
    path.AddFigure({{7, -8}});
    CheckCodec(
        "CLIP", "0200 0080  0200 01000000 02000000 05000080 06000000  0100 07000000 F8FFFFFF", *path,
        [](CKXPObj& node, const KXPPath& clip) { WritePathAttr(node, "CLIP", clip); },
        [](const CKXPObj& node) { return DecodePath(node, "CLIP"); });

    const auto decodeMix = [](const CKXPObj& node) { return std::optional(DecodeMix(node)); };
    CheckCodec("MIX", "0F80 01000000 02000000 03000000 04000000 05000000 06000000 5A5A0000 33221100 09", kFullMix,
               WriteMixAttr, decodeMix);
    CheckCodec("MIX", "0400 09", KXPMix{.flags = KXP_MIX_VALUE, .rop4 = 1, .value = 9}, WriteMixAttr, decodeMix);

    CheckCodec("MASKPOS", "0100 01000000 02000000", KXPMaskPos{.flags = KXP_MASKPOS_PATTERN, .origin = {1, 2}},
               WriteMaskPosAttr, DecodeMaskPos);
    CheckCodec("MASKPOS", "0000 01000000 02000000 03000000 04000000 05000000 06000000 07000000 08000000",
               KXPMaskPos{.flags = 0, .stretch = {{1, 2, 3, 4}, {5, 6, 7, 8}}}, WriteMaskPosAttr, DecodeMaskPos);
    CheckCodec("BRUSH", "0100 33221100", StoredBrush{KXP_BRUSH_SOLID, 0x112233}, WriteBrushAttr, DecodeBrush);
    CheckCodec("IMGDES", "07000000 0400", ImageDescription{7, 4}, WriteImageDescriptionAttr, DecodeImageDescription);
    CheckCodec(
        "PEN", "0200 CDAB 33221100 01000000 02000000 03000000", KXPPen{2, 0xABCD, 0x112233, {1, 2, 3}},
        [](CKXPObj& node, const KXPPen& pen) { WritePlainAttr(node, "PEN", pen); },
        [](const CKXPObj& node) { return DecodePlain<KXPPen>(node, "PEN"); });
}

TEST_CASE("empty records are not stored, and a box needs its corners") {
    CKXPObj node;
    WritePathAttr(node, "PATH", KXPPath{});
    WriteMixAttr(node, KXPMix{.rop4 = 1});
    CHECK(node.GetAttrs().empty());
    CHECK_FALSE(DecodePath(node, "PATH"));
    CHECK(DecodeMix(node).flags == 0);

    node.SetAttr("PATH", Hex("0100 0400 0100 01000000 02000000"));
    CHECK_THROWS_AS(DecodePath(node, "PATH"), Malformed);
}

TEST_CASE("stripping the raster operation keeps the rest of a mix in its place") {
    CKXPObj node;
    WriteMixAttr(node, kFullMix);
    node.SetAttr("BACK", Hex("01"));
    StripRasterOperation(node);
    CHECK(node.GetAttrs()[0].data == Hex("0D80 01000000 02000000 03000000 04000000 05000000 06000000 33221100 09"));

    WriteMixAttr(node, {.flags = KXP_MIX_ROP, .rop4 = 0x6666});
    StripRasterOperation(node);
    REQUIRE(node.GetAttrs().size() == 1);
    CHECK(node.GetAttrs()[0].tag == 18);
}
