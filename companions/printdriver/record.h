// A record of an enhanced metafile as GDI hands it over while it plays the file, with checked access to its fields.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "core/bytes.h"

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
