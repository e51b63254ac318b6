#include "companions/printdriver/metafile.h"

#include <exception>

#include "companions/printdriver/record_check.h"
#include "core/stream.h"

namespace {

constexpr double kMillimetresPerInch = 25.4;

ByteBuffer ReadWholeFile(const std::wstring& path) {
    CKXFile file;
    if (file.Open(path.c_str(), KXFILE_READ) != CKXFile::kDone) throw std::runtime_error("the file cannot be opened");
    const int64_t size = file.GetSize();
    if (size < 0 || size > INT32_MAX) throw std::runtime_error("the file is too large");
    ByteBuffer bytes(size);
    if (file.Read(bytes.data(), size) != size) throw std::runtime_error("the file cannot be read");
    return bytes;
}

bool HasArea(const SIZEL& size) {
    return size.cx > 0 && size.cy > 0;
}

struct Enumeration {
    const std::function<void(const Record&)>& visit;
    bool begun = false;
    std::exception_ptr failure;
};

int CALLBACK OnRecord(HDC dc, HANDLETABLE* objects, const ENHMETARECORD* record, int objectCount, LPARAM context) {
    auto& enumeration = *reinterpret_cast<Enumeration*>(context);
    enumeration.begun = true;
    try {
        enumeration.visit(Record(dc, objects, objectCount, record));
        return true;
    } catch (...) {
        enumeration.failure = std::current_exception();
        return false;
    }
}

}  // namespace

Metafile::Metafile(const std::wstring& path) {
    ByteBuffer bytes = ReadWholeFile(path);
    mended_ = MendFrame(bytes);
    // A shorter header lacks only fields that are not read here.
    std::memcpy(&header_, bytes.data(), std::min<size_t>(ByteReader(bytes).Get<EMR>().nSize, sizeof header_));
    if (!HasArea(FrameSize()) || !HasArea(header_.szlDevice) || !HasArea(header_.szlMillimeters)) {
        throw Malformed("the metafile has no size");
    }
    handle_.reset(SetEnhMetaFileBits(bytes.size(), bytes.data()));
    if (!handle_) throw Malformed("the metafile is damaged");
}

SIZE Metafile::FrameSize() const {
    const RECTL& frame = header_.rclFrame;
    return {static_cast<LONG>(int64_t{frame.right} - frame.left), static_cast<LONG>(int64_t{frame.bottom} - frame.top)};
}

double Metafile::SourceDpiX() const {
    return header_.szlDevice.cx * kMillimetresPerInch / header_.szlMillimeters.cx;
}

double Metafile::SourceDpiY() const {
    return header_.szlDevice.cy * kMillimetresPerInch / header_.szlMillimeters.cy;
}

void Metafile::ForEachRecord(HDC dc, const RECT& area, const std::function<void(const Record&)>& visit) const {
    Enumeration enumeration{visit};
    EnumEnhMetaFile(dc, handle_.get(), OnRecord, &enumeration, &area);
    if (enumeration.failure) std::rethrow_exception(enumeration.failure);
    if (!enumeration.begun) throw std::runtime_error("the system cannot play the metafile");
}
