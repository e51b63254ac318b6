// Opening, closing and measuring documents.
#include <objbase.h>

#include <array>

#include "tests/support/files.h"
#include "tests/support/opened_document.h"
#include "tests/support/print_job.h"
#include "tests/support/test.h"

namespace {

constexpr int kScreen[] = {kScreenDpi, kScreenDpi};

void PrintPages(const wchar_t* path, std::initializer_list<KXPPageInfo> pages) {
    PrintJob job(path);
    for (const KXPPageInfo& page : pages) {
        job.NewPage(page);
        job.Text(100, 100, L"Hi");
    }
    job.Finish();
}

}  // namespace

TEST_CASE("a handle that cannot be an address is rejected") {
    const EngineLibrary& engine = Engine();
    int out[4];
    for (const uintptr_t value : {0u, 0xFFFFu, 0x80000000u}) {
        const auto handle = reinterpret_cast<ViewHandle>(value);
        for (const int result :
             {engine.ViewClose(handle), engine.ViewGetPageCount(handle), engine.ViewGetPageSize(handle, 0, out),
              engine.ViewGetPageRealSize(handle, 0, 100, kScreen, out),
              engine.ViewToRealPoint(handle, 0, kScreen, 100, 1, 1, out),
              engine.ViewToUserPoint(handle, 0, kScreen, 100, 1, 1, out),
              engine.ViewToRealRect(handle, 0, kScreen, 100, 1, 1, 2, 2, out),
              engine.ViewToUserRect(handle, 0, kScreen, 100, 1, 1, 2, 2, out), engine.ViewPageStart(handle, 0),
              engine.ViewPageRender(handle, 0, 100, nullptr), engine.ViewPageEnd(handle, 0),
              engine.ViewSetQuality(handle, 0), engine.ViewClip(handle, nullptr),
              engine.ViewPrint(handle, nullptr, 0)}) {
            CHECK(result == VR_BADHANDLE);
        }
        CHECK(engine.ViewPageGetObjInfos(handle, 0, OBJINFO_TEXT, nullptr, 0) == 0);
    }
}

TEST_CASE("the engine describes itself and its files") {
    ViewEngineInfo info;
    CHECK(Engine().LibInit(&info) == VR_OK);
    CHECK(std::string(info.name) + "/" + info.tag + "/" + info.description == "OVD Parser/OVD/OVD format parser.");

    std::string filter(18, '#');
    std::string extension(8, '#');
    int length = 0;
    CHECK(Engine().ViewGetFilter(filter.data(), &length, extension.data()) == 0);
    CHECK(length == 17);
    CHECK(filter + extension == std::string("OVDF File\0*.OVDF\0#*.OVDF\0#", 26));
}

TEST_CASE("a file that is no document gives a handle without pages") {
    const std::pair<const char*, bool> cases[] = {{"4F564400", true}, {"4F5644", false}, {"4F564446", false}};
    for (const auto& [bytes, recognised] : cases) {
        SaveFile(L"other.ovdf", Hex(bytes));
        CHECK(Engine().ViewIsValid("other.ovdf") == recognised);
        ViewHandle handle = nullptr;
        CHECK(Engine().ViewOpen("other.ovdf", nullptr, &handle) == VR_FAILED);
        CHECK(Engine().ViewGetPageCount(handle) == 0);
        CHECK(Engine().ViewPageStart(handle, 0) == VR_NOPAGE);
        CHECK(Engine().ViewClip(handle, nullptr) == VR_FAILED);
        CHECK(Engine().ViewClose(handle) == VR_OK);
        CHECK(DeleteFileW(L"other.ovdf"));
    }
    CHECK(Engine().ViewIsValid("missing.ovdf") == 0);
    CHECK(!OpenedDocument("missing.ovdf"));
}

TEST_CASE("a stream is read from its start, and held until the document is closed") {
    PrintPages(L"stream.ovdf", {kA4Page});
    const ByteBuffer file = LoadFile(L"stream.ovdf");
    for (const size_t size : {file.size(), size_t{10}}) {
        IStream* stream = nullptr;
        REQUIRE(SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)));
        stream->Write(file.data(), size, nullptr);
        const bool whole = size == file.size();
        ViewHandle handle = nullptr;
        CHECK(Engine().ViewOpenStream(stream, "unused", &handle) == (whole ? VR_OK : VR_FAILED));
        CHECK(Engine().ViewPageStart(handle, 0) == (whole ? VR_OK : VR_NOPAGE));
        CHECK(Engine().ViewPageGetObjInfos(handle, 0, OBJINFO_TEXT, nullptr, 0) == (whole ? 2 : 0));
        CHECK(stream->AddRef() == 3);
        Engine().ViewClose(handle);
        stream->Release();
        CHECK(stream->Release() == 0);
    }
}

TEST_CASE("sizes and points are converted by the page's own resolution") {
    PrintPages(L"sizes.ovdf", {kA4Page, {.width = 1000, .height = 500, .dpiX = 200, .dpiY = 100}});
    const OpenedDocument doc("sizes.ovdf");
    const EngineLibrary& engine = Engine();
    using Values = std::array<int, 4>;
    const auto answer = [&](auto function, auto... arguments) {
        Values out{};
        const int result = function(doc.handle(), arguments..., out.data());
        CHECK((result == VR_OK || (result == VR_FAILED && out == Values{})));
        return result == VR_OK ? out : Values{-1};
    };
    const int uneven[] = {100, 300};
    const int none[] = {96, 0};

    CHECK(engine.ViewGetPageCount(doc.handle()) == 2);
    CHECK(answer(engine.ViewGetPageSize, 1) == Values{1000, 500});
    CHECK(answer(engine.ViewGetPageRealSize, 0, 100, kScreen) == Values{793, 1122});
    CHECK(answer(engine.ViewGetPageRealSize, 0, 400, kScreen) == Values{3174, 4490});
    CHECK(answer(engine.ViewToRealPoint, 0, kScreen, 100, 300, 3) == Values{96, 0});
    CHECK(answer(engine.ViewToUserPoint, 0, kScreen, 50, 96, 1) == Values{600, 6});
    CHECK(answer(engine.ViewToRealRect, 1, uneven, 200, 10, 20, 30, 40) == Values{10, 120, 30, 240});
    CHECK(answer(engine.ViewToUserRect, 1, uneven, 200, 10, 120, 30, 240) == Values{10, 20, 30, 40});

    CHECK(answer(engine.ViewGetPageSize, 2) == Values{-1});
    CHECK(answer(engine.ViewGetPageRealSize, -1, 100, kScreen) == Values{-1});
    CHECK(answer(engine.ViewToUserPoint, 0, kScreen, 0, 1, 1) == Values{-1});
    CHECK(answer(engine.ViewToUserRect, 0, none, 100, 1, 1, 2, 2) == Values{-1});
}

TEST_CASE("without its libraries the engine still opens documents, and draws nothing") {
    PrintPages(L"alone.ovdf", {kA4Page});
    REQUIRE(CopyFileW(BinPath(L"ViewOVD.dll").c_str(), L"Alone.dll", FALSE));
    const EngineLibrary alone(L".\\Alone.dll");
    REQUIRE(alone.LibInit(nullptr) == VR_OK);
    const OpenedDocument doc("alone.ovdf", kVectorQuality, alone);
    const Canvas canvas(100, 100);
    CHECK(doc.Draw(canvas) == VR_OK);
    CHECK(canvas.InkBounds() == RECT{});
    CHECK(doc.Records().empty());
}
