// Plays enhanced metafiles with the system's own GDI, as any program would: the judge of what GDI survives.
#include <windows.h>

#include "platform/win/handle.h"

int wmain(int argumentCount, wchar_t** arguments) {
    constexpr int kSide = 200;
    constexpr int kUnreadable = 3;
    const UniqueDC dc(CreateCompatibleDC(nullptr));
    const UniqueBitmap bitmap(CreateBitmap(kSide, kSide, 1, 32, nullptr));
    SelectObject(dc.get(), bitmap.get());
    const RECT area{0, 0, kSide, kSide};
    for (int i = 1; i < argumentCount; ++i) {
        const Unique<HENHMETAFILE, DeleteEnhMetaFile> page(GetEnhMetaFileW(arguments[i]));
        if (!page) return kUnreadable;
        PlayEnhMetaFile(dc.get(), page.get(), &area);
    }
    return 0;
}
