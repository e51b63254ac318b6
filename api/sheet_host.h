// SheetHost.dll: the printer's settings pages and its paper table, for DrvPanel.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr size_t kMaxPrinterNameLength = 259;

struct AgentOpenArgs {
    const wchar_t* printerName;
};
static_assert(sizeof(AgentOpenArgs) == 4);

class CSheetPage;
struct SheetAgent;

struct SheetPageBinding {
    SheetAgent* agent;
    CSheetPage* page;
};
static_assert(sizeof(SheetPageBinding) == 8);

struct SheetPageInfo {
    uint32_t iconId;  // resources of SheetHost
    uint32_t templateId;
    SheetPageBinding* binding;  // the page's application value
    const wchar_t* title;
    DLGPROC proc;
};
static_assert(sizeof(SheetPageInfo) == 20);

struct SheetAgent {
    int32_t reserved[4];
    uint32_t pageCount;
    SheetPageInfo* pages;
    SheetPageBinding* bindings;
};
static_assert(sizeof(SheetAgent) == 28);

struct PaperInfo {
    uint32_t paperId;  // DMPAPER_...
    int32_t width;     // 0.1 mm
    int32_t height;
    wchar_t name[64];
};
static_assert(sizeof(PaperInfo) == 140);

extern "C" {
// Null when it fails; the thread's last error says why.
SheetAgent* WINAPI KXCPSUI_Create(const AgentOpenArgs* arguments);
BOOL WINAPI KXCPSUI_Destroy(SheetAgent* agent);
SheetAgent* WINAPI KXCPSUI_GetData(SheetAgent* agent);

// Answers a Win32 error code.
DWORD WINAPI KXCPSUI_GetPaper(int32_t row, PaperInfo* paper);
int WINAPI KXCPSUI_GetPaperCount();
}
