#include "kxviewer/engines.h"

#include <array>

#include "platform/com/object.h"
#include "platform/win/text.h"
#include "platform/win/thread.h"

namespace {

struct EngineKind {
    const wchar_t* fileName;
    std::wstring_view streamTag;
};

constexpr EngineKind kEngineKinds[] = {{L"ViewOVD.dll", L"OVD"}, {L"PdfEngine.dll", L"%PDF"}};
constexpr int kEngineCount = std::size(kEngineKinds);

struct ViewEngineEntry : Pinned {
    explicit ViewEngineEntry(const EngineKind& kind) : library(BesideModule(kind.fileName)) {
        if (library) library.LibInit(&info);
    }
    ~ViewEngineEntry() {
        if (library) library.LibUninit();
    }

    EngineLibrary library;
    ViewEngineInfo info{};
};

using ViewEngineTable = std::array<ViewEngineEntry, kEngineCount>;

Lock g_tableLock;
// Without an owner on purpose: when the process ends, the engines are gone before this library's statics.
ViewEngineTable* g_table = nullptr;

const ViewEngineTable& LoadViewEngines() {
    const ScopedLock held(g_tableLock);
    if (!g_table) g_table = new ViewEngineTable{ViewEngineEntry(kEngineKinds[0]), ViewEngineEntry(kEngineKinds[1])};
    return *g_table;
}

}  // namespace

const EngineLibrary* ViewEngine(int number) {
    if (number < 0 || number >= kEngineCount) return nullptr;
    const EngineLibrary& library = LoadViewEngines()[number].library;
    return library ? &library : nullptr;
}

bool FreeViewEngines() {
    const ScopedLock held(g_tableLock);
    if (ModuleLockCount() != 0) return false;
    delete std::exchange(g_table, nullptr);
    return true;
}

int FindEngineForPath(const char* path) {
    for (int number = 0; number < kEngineCount; ++number) {
        const EngineLibrary* const engine = ViewEngine(number);
        if (engine && engine->ViewIsValid(path)) return number;
    }
    return kNoEngine;
}

int FindEngineForStream(IStream& stream) {
    char bytes[kStreamTagSize]{};
    ULONG read = 0;
    stream.Seek({}, STREAM_SEEK_SET, nullptr);
    stream.Read(bytes, sizeof bytes, &read);
    const std::wstring tag = AnsiToWide(UpToNul(bytes, sizeof bytes));
    for (int number = 0; number < kEngineCount; ++number) {
        if (EqualsNoCase(tag, kEngineKinds[number].streamTag) && ViewEngine(number)) return number;
    }
    return kNoEngine;
}
