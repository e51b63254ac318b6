// The queue's names and its settings, which the property pages keep as printer data and DocWriter reads.
#pragma once

#include <cstdint>

constexpr wchar_t kQueueName[] = L"OVDPrinter";
constexpr wchar_t kPortName[] = L"OVD:";
constexpr wchar_t kMonitorName[] = L"KXMon";

namespace printer_data {

// REG_DWORD, 0.01 mm.
constexpr wchar_t kMarginLeft[] = L"MarginLeft";
constexpr wchar_t kMarginTop[] = L"MarginTop";
constexpr wchar_t kMarginRight[] = L"MarginRight";
constexpr wchar_t kMarginBottom[] = L"MarginBottom";

// REG_DWORD, dots per inch.
constexpr wchar_t kResolution[] = L"PrnRes";
constexpr uint32_t kDefaultResolution = 300;
constexpr uint32_t kOfferedResolutions[] = {96, 120, 300, 600, 742};

// REG_DWORD, a set of the bits below.
constexpr wchar_t kOptions[] = L"PrnOpt";
constexpr uint32_t kShowProgress = 1;
constexpr uint32_t kOverwrite = 2;
constexpr uint32_t kAutomaticName = 4;
constexpr uint32_t kOpenSaved = 8;
constexpr uint32_t kDefaultOptions = kOverwrite | kOpenSaved;

// REG_SZ, the folder of automatically named files.
constexpr wchar_t kAutomaticFolder[] = L"PrnAutoPath";

// REG_DWORD, one of the modes below.
constexpr wchar_t kEmbedMode[] = L"EmbedFlag";
constexpr uint32_t kEmbedNone = 0;
constexpr uint32_t kEmbedListed = 1;
constexpr uint32_t kEmbedAll = 2;

// REG_SZ without a terminator: face names, each followed by the separator.
constexpr wchar_t kEmbedFonts[] = L"EmbedFonts";
constexpr wchar_t kFaceSeparator = L'|';

// REG_SZ.
constexpr wchar_t kModel[] = L"Model";

}  // namespace printer_data
