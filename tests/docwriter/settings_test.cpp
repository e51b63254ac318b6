#include "tests/support/print_job.h"
#include "tests/support/printer_data.h"
#include "tests/support/test.h"

using namespace printer_data;

namespace {

std::vector<int> ValuesOf(const LibSettings* settings) {
    return {settings->resX,      settings->resY,        settings->marginLeft,
            settings->marginTop, settings->marginRight, settings->marginBottom};
}

std::vector<int> ReadSettings() {
    const auto values = ValuesOf(DocWriter().Lib_Initialize(TestPrinter()));
    DocWriter().Lib_Uninitialize();
    return values;
}

}  // namespace

TEST_CASE("settings come from the printer data, or else are the defaults") {
    const std::vector<int> defaults = {300, 300, 0, 0, 0, 0};
    ClearPrinterData();
    CHECK(ReadSettings() == defaults);

    SetPrinterNumber(kResolution, 0);
    SetPrinterValue(kMarginLeft, REG_BINARY, BytesOf<uint16_t>(500));
    SetPrinterValue(kMarginTop, REG_BINARY, BytesOf<uint64_t>(500));
    CHECK(ReadSettings() == defaults);

    SetPrinterNumber(kResolution, 742);
    SetPrinterNumber(kMarginLeft, 1234);
    SetPrinterNumber(kMarginTop, 200);
    SetPrinterNumber(kMarginRight, 39);
    SetPrinterValue(kMarginBottom, REG_BINARY, BytesOf<uint32_t>(40));
    CHECK(ReadSettings() == std::vector{742, 742, 123, 20, 3, 4});
}

TEST_CASE("settings are read when the first user comes, and hold until the last one leaves") {
    const DocWriterLibrary& library = DocWriter();
    library.Lib_Uninitialize();
    SetPrinterNumber(kResolution, 600);
    SetPrinterNumber(kEmbedMode, kEmbedAll);
    const LibSettings* settings = library.Lib_Initialize(TestPrinter());
    SetPrinterNumber(kResolution, 96);
    CHECK(library.Lib_Initialize(nullptr) == settings);
    CHECK(settings->resX == 600);

    library.Lib_Uninitialize();
    CHECK(library.Lib_CheckEmbed(L"Arial"));
    library.Lib_Uninitialize();
    CHECK_FALSE(library.Lib_CheckEmbed(L"Arial"));
    CHECK(ReadSettings().front() == 96);
}

TEST_CASE("the mode and the list decide which faces are embedded") {
    const std::tuple<uint32_t, std::wstring, std::wstring, bool> cases[] = {
        {kEmbedNone, L"Arial|", L"Arial", false},
        {kEmbedAll, L"Arial|", L"SimSun", true},
        {3, L"Arial|", L"Arial", false},
        {kEmbedListed, L"Arial|SimSun|", L"SimSun", true},
        {kEmbedListed, L"Arial|SimSun", L"SimSun", false},
        {kEmbedListed, L"Arial|", L"Arial Black", true},
        {kEmbedListed, L"Arial|", L"Ari", true},
        {kEmbedListed, L"Arial|", L"arial", false},
        {kEmbedListed, L"Arial||", L"SimSun", true},
        {kEmbedListed, L"", L"", false},
        {kEmbedListed, std::wstring(3000, L'x') + L"|SimSun|", L"SimSun", true},
    };
    for (const auto& [mode, list, face, embeds] : cases) {
        const std::wstring what = list + L" for " + face;
        CAPTURE(what);
        SetPrinterNumber(kEmbedMode, mode);
        SetPrinterText(kEmbedFonts, list);
        DocWriter().Lib_Initialize(TestPrinter());
        CHECK(DocWriter().Lib_CheckEmbed(face.c_str()) == embeds);
        DocWriter().Lib_Uninitialize();
    }
}
