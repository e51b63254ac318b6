// The names that are needed both in code and in string tables, in the form that the resource compiler reads too.
#pragma once

#define OVD_MONITOR_NAME L"KXMon"

// The values of the printer data; printer_data.h says what they hold.
#define OVD_MARGIN_LEFT L"MarginLeft"
#define OVD_MARGIN_TOP L"MarginTop"
#define OVD_MARGIN_RIGHT L"MarginRight"
#define OVD_MARGIN_BOTTOM L"MarginBottom"
#define OVD_RESOLUTION L"PrnRes"
#define OVD_OPTIONS L"PrnOpt"
#define OVD_AUTOMATIC_FOLDER L"PrnAutoPath"
#define OVD_EMBED_MODE L"EmbedFlag"
#define OVD_EMBED_FONTS L"EmbedFonts"
