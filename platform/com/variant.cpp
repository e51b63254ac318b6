#include "platform/com/variant.h"

UniqueBstr MakeBstr(std::wstring_view text) {
    UniqueBstr copy(SysAllocStringLen(text.data(), text.size()));
    if (!copy) throw std::bad_alloc();
    return copy;
}

Variant::Variant(bool value) {
    vt = VT_BOOL;
    boolVal = ToVariantBool(value);
}

Variant::Variant(long value) {
    vt = VT_I4;
    lVal = value;
}

Variant::Variant(double value) {
    vt = VT_R8;
    dblVal = value;
}

Variant::Variant(std::wstring_view text) {
    bstrVal = MakeBstr(text).release();
    vt = VT_BSTR;
}

Variant::Variant(IDispatch* object) {
    vt = VT_DISPATCH;
    pdispVal = ComPtr(object).Detach();
}

Variant::Variant(IUnknown* object) {
    vt = VT_UNKNOWN;
    punkVal = ComPtr(object).Detach();
}

Variant::Variant(const VARIANT& other) : Variant() {
    ThrowIfFailed(VariantCopyInd(this, const_cast<VARIANT*>(&other)));
}

Variant Variant::Omitted() {
    Variant omitted;
    omitted.vt = VT_ERROR;
    omitted.scode = DISP_E_PARAMNOTFOUND;
    return omitted;
}

Variant Variant::As(VARTYPE type) const {
    Variant converted;
    ThrowIfFailed(VariantChangeType(&converted, const_cast<Variant*>(this), 0, type));
    return converted;
}
