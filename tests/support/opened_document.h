// A document opened through the real ViewOVD.dll.
#pragma once

#include <vector>

#include "platform/win/bindings.h"
#include "tests/support/canvas.h"

constexpr int kGdiQuality = 0;
constexpr int kVectorQuality = 1;

// Initialised, and loaded for as long as the program runs.
const EngineLibrary& Engine();

class OpenedDocument : Pinned {
public:
    explicit OpenedDocument(const char* path, int quality = kGdiQuality, const EngineLibrary& engine = Engine());
    ~OpenedDocument() { engine_.ViewClose(handle_); }

    // Whether the engine has accepted the file.
    explicit operator bool() const { return opened_; }
    ViewHandle handle() const { return handle_; }

    // Both start the page first. This one answers the first of the engine's results that is not VR_OK.
    int Draw(const Canvas& canvas, int page = 0, int zoom = 100) const;
    std::vector<ViewObjInfo> Records(int page = 0) const;

private:
    const EngineLibrary& engine_;
    ViewHandle handle_ = nullptr;
    bool opened_;
};

std::wstring CharactersOf(const std::vector<ViewObjInfo>& records);
