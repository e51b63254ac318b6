#include "companions/printdriver/record.h"

ByteReader Record::From(size_t offset) const {
    ByteReader in(BytesAt(record_, record_->nSize));
    in.Take(offset);
    return in;
}

HGDIOBJ Record::Object(DWORD index) const {
    if (index & ENHMETA_STOCK_OBJECT) return GetStockObject(index & ~ENHMETA_STOCK_OBJECT);
    if (!HasPlaceFor(index)) throw Malformed("there is no such object");
    const HGDIOBJ* handles = objects_->objectHandle;
    return handles[index];
}
