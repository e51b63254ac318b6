// The queue's names and its settings, which the property pages keep as printer data and DocWriter reads.
#pragma once

#include <cstdint>

#include "api/printer_names.h"

constexpr wchar_t kQueueName[] = L"OVDPrinter";
constexpr wchar_t kPortName[] = L"OVD:";
constexpr wchar_t kMonitorName[] = OVD_MONITOR_NAME;

namespace printer_data {

// REG_DWORD, 0.01 mm.
constexpr wchar_t kMarginLeft[] = OVD_MARGIN_LEFT;
constexpr wchar_t kMarginTop[] = OVD_MARGIN_TOP;
constexpr wchar_t kMarginRight[] = OVD_MARGIN_RIGHT;
constexpr wchar_t kMarginBottom[] = OVD_MARGIN_BOTTOM;

// REG_DWORD, dots per inch.
constexpr wchar_t kResolution[] = OVD_RESOLUTION;
constexpr uint32_t kDefaultResolution = 300;
constexpr uint32_t kOfferedResolutions[] = {96, 120, 300, 600, 742};

// REG_DWORD, a set of the bits below.
constexpr wchar_t kOptions[] = OVD_OPTIONS;
constexpr uint32_t kShowProgress = 1;
constexpr uint32_t kOverwrite = 2;
constexpr uint32_t kAutomaticName = 4;
constexpr uint32_t kOpenSaved = 8;
constexpr uint32_t kDefaultOptions = kOverwrite | kOpenSaved;

// REG_SZ, the folder of automatically named files.
constexpr wchar_t kAutomaticFolder[] = OVD_AUTOMATIC_FOLDER;

// REG_DWORD, one of the modes below.
constexpr wchar_t kEmbedMode[] = OVD_EMBED_MODE;
constexpr uint32_t kEmbedNone = 0;
constexpr uint32_t kEmbedListed = 1;
constexpr uint32_t kEmbedAll = 2;

// REG_SZ without a terminator: face names, each followed by the separator.
constexpr wchar_t kEmbedFonts[] = OVD_EMBED_FONTS;
constexpr wchar_t kFaceSeparator = L'|';

// REG_SZ.
constexpr wchar_t kModel[] = L"Model";

}  // namespace printer_data
