// What the writer adds to the PDF library: the character tables, the encoders and reading from memory.
#include <algorithm>

#include "docwriter/pdf/document.h"
#include "docwriter/pdf/identity_encoders.h"
#include "docwriter/pdf/memory_stream.h"
#include "tests/support/files.h"
#include "tests/support/test.h"

TEST_CASE("each code page has its collection's CIDs") {
    constexpr wchar_t kCharacters[] = {0x20, 0x41, 0x7E, 0x3000, 0x3042, 0x4E00, 0x4E2D, 0xAC00, 0xFF01};
    const struct {
        unsigned codePage;
        const CidCollection& collection;
        int highest;
        uint16_t cids[std::size(kCharacters)];
    } cases[] = {
        {936, kAdobeGB1, 29058, {1, 34, 95, 96, 357, 4162, 4559, 1, 262}},
        {950, kAdobeCNS1, 18961, {1, 34, 95, 99, 13762, 595, 661, 1, 108}},
        {932, kAdobeJapan1, 20051, {1, 34, 325, 633, 843, 1200, 2980, 1, 642}},
        {949, kAdobeKorea1, 18154, {1, 34, 95, 101, 852, 6460, 6922, 1086, 264}},
    };
    for (const auto& [codePage, collection, highest, cids] : cases) {
        CAPTURE(codePage);
        const auto& [ordering, toCid, toUnicode] = collection;
        for (size_t i = 0; i < std::size(kCharacters); ++i) {
            CHECK(ScriptOf(codePage)->unicodeToCid(kCharacters[i]) == cids[i]);
            if (kCharacters[i] != L'~') CHECK(toUnicode[cids[i]] == (cids[i] == kNoCid ? L' ' : kCharacters[i]));
        }
        CHECK(std::ranges::max(toCid) == highest);
        CHECK(toCid[toUnicode[highest]] == highest);
        CHECK(toUnicode[0] == 0x25A1);
        CHECK(toUnicode[highest + 1] == 0x25A1);
    }
    CHECK(ScriptOf(1252) == nullptr);
}

TEST_CASE("a document takes one pair of encoders, whose codes are CIDs") {
    CHECK(UseIdentityEncodingsGB1(nullptr) == HPDF_INVALID_DOCUMENT);
    const PdfDocument doc;
    CHECK(UseIdentityEncodingsJapan1(doc.get()) == HPDF_OK);
    CHECK(UseIdentityEncodingsGB1(doc.get()) == HPDF_DUPLICATE_REGISTRATION);
    CHECK_THROWS_AS(doc.Check(), PdfError);
    for (const char* name : {"Identity-H", "Identity-V"}) {
        const HPDF_Encoder encoder = doc.Checked(HPDF_GetEncoder(doc.get(), name));
        CHECK(HPDF_CMapEncoder_ToCID(encoder, 0x1234) == 0x1234);
        CHECK(HPDF_Encoder_GetUnicode(encoder, 843) == 0x3042);
    }
}

TEST_CASE("a memory stream never reads outside its data") {
    const PdfDocument doc;
    const ByteBuffer data = Hex("00 01 02 03 04 05");
    const UniquePdfStream stream = OpenMemoryStream(doc.get(), data);
    const auto readAfterSeek = [&](int offset, HPDF_WhenceMode origin) {
        ByteBuffer bytes(10);
        HPDF_UINT length = bytes.size();
        HPDF_Stream_Seek(stream.get(), offset, origin);
        CHECK(HPDF_Stream_Read(stream.get(), bytes.data(), &length) == HPDF_STREAM_EOF);
        bytes.resize(length);
        return bytes;
    };
    CHECK(readAfterSeek(-4, HPDF_SEEK_END) == Hex("02 03 04 05"));
    CHECK(HPDF_Stream_Tell(stream.get()) == 6);
    CHECK(readAfterSeek(0, HPDF_SEEK_CUR).empty());
    CHECK(readAfterSeek(7, HPDF_SEEK_SET).empty());
    CHECK(readAfterSeek(-1, HPDF_SEEK_SET).empty());
}

TEST_CASE("damaged images give an error and no object") {
    const ByteBuffer png =
        Hex("89 50 4E 47 0D 0A 1A 0A 00 00 00 0D 49 48 44 52 00 00 00 01 00 00 00 01 08 00 00 00 00 3A 7E 9B 55 "
            "00 00 00 0A 49 44 41 54 78 9C 63 60 00 00 00 02 00 01 48 AF A4 71 00 00 00 00 49 45 4E 44 AE 42 60 82");
    const PdfDocument doc;
    CHECK_NOTHROW(doc.Checked(LoadPngFromMemory(doc.get(), png)));
    CHECK_THROWS_AS(doc.Checked(LoadPngFromMemory(doc.get(), Bytes(png).first(45))), PdfError);
    CHECK_THROWS_AS(doc.Checked(LoadJpegFromMemory(doc.get(), png)), PdfError);
    CHECK_THROWS_AS(doc.Checked(LoadJpegFromMemory(doc.get(), Hex("FF D8 FF E0 00"))), PdfError);
}
