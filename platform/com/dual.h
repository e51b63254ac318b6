// IDispatch for a dual interface, driven by the type library among this module's resources.
#pragma once

#include "platform/com/object.h"

// Both work without registration, and throw ComError.
ComPtr<ITypeLib> LoadOwnTypeLibrary();
ComPtr<ITypeInfo> LoadOwnTypeInfo(REFGUID type);

template <class Interface, class Base = ComRoot>
class Dual : public WithInterfaces<Base, Interface> {
public:
    using WithInterfaces<Base, Interface>::WithInterfaces;

    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        return ComAnswer(count, [] { return 1u; });
    }

    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
        return ComAnswer(info, [&] {
            if (index != 0) throw ComError(DISP_E_BADINDEX);
            return ComPtr(&TypeInfo()).Detach();
        });
    }

    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        return ComGuarded([&] { return TypeInfo().GetIDsOfNames(names, count, ids); });
    }

    STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD kind, DISPPARAMS* parameters, VARIANT* result,
                        EXCEPINFO* exception, UINT* badArgument) override {
        return ComGuarded([&] {
            const ComPtr<Interface> self(this);
            return TypeInfo().Invoke(self.get(), member, kind, parameters, result, exception, badArgument);
        });
    }

private:
    ITypeInfo& TypeInfo() {
        if (!typeInfo_) typeInfo_ = LoadOwnTypeInfo(__uuidof(Interface));
        return *typeInfo_;
    }

    ComPtr<ITypeInfo> typeInfo_;
};

// IDispatch for an object that is only ever called by identifier: it implements just Invoke.
template <class Base = ComRoot>
class DispatchWithoutTypeInfo : public WithInterfaces<Base, IDispatch> {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        return ComAnswer(count, [] { return 0u; });
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
};
