#include "tests/companions/printdriver/test_page.h"

#include "platform/win/gdi.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/test.h"

namespace {

// An added record travels in a comment: this mark, its type, its fields.
constexpr DWORD kAddedMark = 0xADDED;

std::vector<Unique<HGDIOBJ, DeleteObject>> objectsInUse;

void UnwrapAddedRecords(std::vector<DWORD>& words) {
    for (auto record = words.begin(); record < words.end(); record += record[1] / sizeof(DWORD)) {
        if (record[0] != EMR_GDICOMMENT || record[3] != kAddedMark) continue;
        record[0] = record[4];
        std::copy(record + 5, record + record[1] / sizeof(DWORD), record + 2);
    }
}

}  // namespace

void SavePage(const std::wstring& path, const std::function<void(HDC)>& draw, LONG side, SIZE dpi) {
    const RECT frame{0, 0, side * 2540 / dpi.cx, side * 2540 / dpi.cy};
    const HDC dc = CreateEnhMetaFileW(nullptr, path.c_str(), &frame, nullptr);
    SetBkMode(dc, TRANSPARENT);
    draw(dc);
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    objectsInUse.clear();

    const ByteBuffer bytes = LoadFile(path);
    auto words = ByteReader(bytes).GetMany<std::vector<DWORD>>(bytes.size() / sizeof(DWORD));
    UnwrapAddedRecords(words);
    // Whatever the screen is, the page was drawn for one of these dots per inch.
    auto& header = *reinterpret_cast<ENHMETAHEADER*>(words.data());
    header.szlDevice = {dpi.cx * 10, dpi.cy * 10};
    header.szlMillimeters = {254, 254};
    header.szlMicrometers = {254'000, 254'000};
    SaveFile(path, BytesAt(words.data(), bytes.size()));
}

void AddRecord(HDC dc, DWORD type, const std::vector<DWORD>& fields) {
    ByteWriter comment;
    comment.U32(kAddedMark);
    comment.U32(type);
    comment.PutMany(fields.data(), fields.size());
    const ByteBuffer bytes = comment.Finish();
    GdiComment(dc, bytes.size(), bytes.data());
}

void UseObject(HDC dc, HGDIOBJ object) {
    SelectObject(dc, objectsInUse.emplace_back(object).get());
}

void UseFont(HDC dc, const wchar_t* face, int em, int weight, int degrees) {
    UseObject(dc, CreateFontW(-em, 0, degrees * 10, degrees * 10, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face));
}

void Write(HDC dc, int x, int y, std::wstring_view text) {
    TextOutW(dc, x, y, text.data(), text.size());
}

Outcome RunPrint(const std::wstring& arguments) {
    const Process print(BinPath(L"OVDPrint.exe"), arguments);
    return {print.ExitCode(), print.Output()};
}

void PrintAs(const std::wstring& document, const std::wstring& pages) {
    const Outcome outcome = RunPrint(L"--folder . --name " + document + L" " + pages);
    CHECK(outcome.messages == "");
    REQUIRE(outcome.exitCode == 0);
}
