#include "core/stream.h"

#include "tests/support/files.h"
#include "tests/support/test.h"

TEST_CASE("a memory stream stays inside its buffer") {
    ByteBuffer buffer = Hex("00 01 02 03 04 05 06 07");
    CKXStreamMemFix stream(buffer);
    const struct {
        int origin;
        int64_t offset;
        uint64_t position;
    } moves[] = {{KXSEEK_BEGIN, 3, 3},           {7, 1, 3},          {KXSEEK_CURRENT, -5, 0}, {KXSEEK_END, 10, 8},
                 {KXSEEK_CURRENT, INT64_MAX, 8}, {KXSEEK_END, -4, 4}};
    for (const auto& move : moves) {
        CHECK(stream.Seek(move.origin, move.offset));
        CHECK(stream.GetPosition() == move.position);
    }

    ByteBuffer read(10);
    CHECK(stream.Read(read.data(), 10) == 4);
    CHECK(read == Hex("04 05 06 07 00 00 00 00 00 00"));
    CHECK(stream.Read(read.data(), 10) == 0);
    stream.Seek(KXSEEK_END, -1);
    CHECK(stream.Write("\xAA\xBB", 2) == 1);
    CHECK(buffer.back() == 0xAA);
    CHECK_FALSE(stream.SetSize(9));
}

TEST_CASE("a file opens as its mode says") {
    SaveFile(L"old.bin", Hex("01 02 03 04"));
    CKXFile file;
    CKXFile other;
    CHECK(file.Open(L"missing.bin", KXFILE_READ) == CKXFile::kRefused);
    CHECK(file.GetSize() == -1);
    CHECK(file.Open(std::wstring(MAX_PATH, L'a').c_str(), KXFILE_WRITE | KXFILE_CREATE) == CKXFile::kRefused);

    REQUIRE(file.Open(L"old.bin", KXFILE_READ | KXFILE_WRITE | KXFILE_CREATE | KXFILE_EXCLUSIVE) == CKXFile::kDone);
    CHECK(file.Open(L"missing.bin", KXFILE_READ) == CKXFile::kAlreadyOpen);
    CHECK(other.Open(L"old.bin", KXFILE_READ) == CKXFile::kRefused);
    CHECK(file.Write("\xFF", 1) == 1);
    CHECK(file.SetSize(3));
    CHECK(file.GetPosition() == 3);
    CHECK(file.Seek(KXSEEK_CURRENT, -4) == CKXFile::kRefused);
    file.Close(false);

    REQUIRE(other.Open(L"old.bin", KXFILE_READ) == CKXFile::kDone);
    CHECK(LoadFile(L"old.bin") == Hex("FF 02 03"));
    other.Close(false);
    file.Close(true);
    CHECK_FALSE(FileExists(L"old.bin"));
}
