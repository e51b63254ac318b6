// A file's contents, for reading, without loading the parts that are never looked at.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/win/handle.h"

class MappedFile {
public:
    explicit MappedFile(const std::wstring& path);

    // Empty when the file cannot be opened or mapped.
    std::span<const uint8_t> Contents() const { return {static_cast<const uint8_t*>(view_.get()), view_ ? size_ : 0}; }

private:
    UniqueHandle file_;  // keeps writers out
    Unique<void*, UnmapViewOfFile> view_;
    size_t size_ = 0;
};
