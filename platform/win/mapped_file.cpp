#include "platform/win/mapped_file.h"

MappedFile::MappedFile(const std::wstring& path)
    : file_(OwnFile(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr))) {
    LARGE_INTEGER size;
    if (!file_ || !GetFileSizeEx(file_.get(), &size) || size.HighPart != 0) return;
    const UniqueHandle mapping(CreateFileMappingW(file_.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (mapping) view_.reset(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
    size_ = size.LowPart;
}
