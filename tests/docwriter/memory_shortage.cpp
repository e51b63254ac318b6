#include "tests/docwriter/memory_shortage.h"

#include <windows.h>

#include <dbghelp.h>

#include "tests/support/print_job.h"

namespace {

std::function<bool(size_t)> g_refuses;

void* Allocate(size_t size) {
    return g_refuses(size) ? nullptr : std::malloc(size);
}

void* RealMalloc() {
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"msvcrt.dll"), "malloc"));
}

void** FindImport(HMODULE module, void* function) {
    ULONG size = 0;
    const auto table = static_cast<void**>(ImageDirectoryEntryToData(module, TRUE, IMAGE_DIRECTORY_ENTRY_IAT, &size));
    for (void*& entry : std::span(table, size / sizeof *table)) {
        if (entry == function) return &entry;
    }
    throw std::runtime_error("the module does not import the function");
}

void Redirect(void** import, void* function) {
    DWORD protection = 0;
    VirtualProtect(import, sizeof *import, PAGE_READWRITE, &protection);
    *import = function;
    VirtualProtect(import, sizeof *import, protection, &protection);
}

}  // namespace

MemoryShortage::MemoryShortage(std::function<bool(size_t)> refuses)
    : import_(FindImport(DocWriter().Module(), RealMalloc())) {
    g_refuses = std::move(refuses);
    Redirect(import_, reinterpret_cast<void*>(Allocate));
}

MemoryShortage::~MemoryShortage() {
    Redirect(import_, RealMalloc());
}
