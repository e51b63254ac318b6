// Owners of automation's strings and values.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/win/handle.h"

using UniqueBstr = Unique<BSTR, SysFreeString>;

// Throws std::bad_alloc.
UniqueBstr MakeBstr(std::wstring_view text);

// A null string is an empty one.
inline std::wstring_view BstrText(BSTR text) {
    return {text, SysStringLen(text)};
}

constexpr VARIANT_BOOL ToVariantBool(bool value) {
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// Adds nothing to the layout of a VARIANT, so an array of these can be passed as arguments.
class Variant : public VARIANT {
public:
    Variant() { VariantInit(this); }
    Variant(bool value);
    Variant(int value) : Variant(long{value}) {}
    Variant(long value);
    Variant(double value);
    Variant(std::wstring_view text);
    Variant(const wchar_t* text) : Variant(std::wstring_view(text)) {}
    Variant(const std::wstring& text) : Variant(std::wstring_view(text)) {}
    Variant(IDispatch* object);
    Variant(IUnknown* object);
    // Any other pointer would silently become a bool.
    Variant(const void*) = delete;
    // Copies the value, also one that is passed by reference.
    explicit Variant(const VARIANT& other);
    Variant(const Variant& other) : Variant(static_cast<const VARIANT&>(other)) {}
    Variant(Variant&& other) noexcept : VARIANT(other) { other.vt = VT_EMPTY; }
    ~Variant() { VariantClear(this); }

    Variant& operator=(Variant other) noexcept {
        std::swap<VARIANT>(*this, other);
        return *this;
    }

    // Stands for an optional argument that is left out.
    static Variant Omitted();

    // These convert as automation does, and throw ComError where it cannot.
    bool AsBool() const { return As(VT_BOOL).boolVal != VARIANT_FALSE; }
    long AsLong() const { return As(VT_I4).lVal; }
    double AsDouble() const { return As(VT_R8).dblVal; }
    std::wstring AsString() const { return std::wstring(BstrText(As(VT_BSTR).bstrVal)); }
    // Null for an empty value too.
    ComPtr<IDispatch> AsDispatch() const { return vt == VT_EMPTY ? nullptr : As(VT_DISPATCH).pdispVal; }

private:
    Variant As(VARTYPE type) const;
};
static_assert(sizeof(Variant) == sizeof(VARIANT));
