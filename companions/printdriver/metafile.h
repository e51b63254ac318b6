// An enhanced metafile from outside, and checked access to its records.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "platform/win/handle.h"

class Record {
public:
    Record(HDC dc, HANDLETABLE* objects, int objectCount, const ENHMETARECORD* record)
        : dc_(dc), objects_(objects), objectCount_(objectCount), record_(record) {}

    DWORD Type() const { return record_->iType; }

    // These throw Malformed when the record is too short.
    ByteReader From(size_t offset) const;
    Bytes Part(size_t offset, size_t size) const { return From(offset).Take(size); }
    template <class Fields>
    Fields As() const {
        Fields fields;
        std::memcpy(&fields, Part(0, sizeof fields).data(), sizeof fields);
        return fields;
    }

    // In the table of the metafile's pens, brushes and fonts.
    bool HasPlaceFor(DWORD index) const { return index > 0 && index < static_cast<DWORD>(objectCount_); }
    // Null when the place is empty. Throws Malformed when there is no such place.
    HGDIOBJ Object(DWORD index) const;

    // Has GDI carry the record out.
    void Play() const { PlayEnhMetaFileRecord(dc_, objects_, record_, objectCount_); }
    // The same for a record made in its place: these fields, whose size is filled in here, and the data after them.
    template <class Fields>
    void PlayInstead(Fields fields, Bytes data = {}) const {
        ByteBuffer bytes((sizeof fields + data.size() + 3) & ~3);
        fields.emr.nSize = bytes.size();
        std::memcpy(bytes.data(), &fields, sizeof fields);
        std::ranges::copy(data, bytes.begin() + sizeof fields);
        PlayEnhMetaFileRecord(dc_, objects_, reinterpret_cast<const ENHMETARECORD*>(bytes.data()), objectCount_);
    }

private:
    HDC dc_;
    HANDLETABLE* objects_;
    int objectCount_;
    const ENHMETARECORD* record_;
};

class Metafile {
public:
    // Throws std::runtime_error, with words for the user, when the file cannot be read or is no whole metafile that
    // GDI can be given safely.
    explicit Metafile(const std::wstring& path);

    // What was mended in the file before GDI was given it, in words for the user.
    const std::vector<std::string>& Mended() const { return mended_; }

    // In 0.01 mm.
    SIZE FrameSize() const;
    // The resolution of the device for which the page was drawn.
    double SourceDpiX() const;
    double SourceDpiY() const;

    // Maps the frame onto the area and hands over each record. The visitor may throw.
    void ForEachRecord(HDC dc, const RECT& area, const std::function<void(const Record&)>& visit) const;

private:
    ENHMETAHEADER header_{};
    std::vector<std::string> mended_;
    Unique<HENHMETAFILE, DeleteEnhMetaFile> handle_;
};
