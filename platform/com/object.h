// IUnknown for our own objects: the reference count, the choice of an interface, and aggregation.
//
//     class Site : public ComObject<IOleClientSite, IOleInPlaceSite> { ... };
//     const ComPtr<Site> site = MakeComObject<Site>(arguments);
#pragma once

#include <ocidl.h>

#include <atomic>

#include "platform/com/com_ptr.h"
#include "platform/win/scope.h"

// The objects and server locks that keep this module loaded.
std::atomic<long>& ModuleLockCount();

class ComRoot : public Pinned {
public:
    // The IUnknown that does not delegate: the identity of a plain object, and what an aggregate holds of its part.
    IUnknown& Inner() { return inner_; }
    void JoinAggregate(IUnknown& outer) { controlling_ = &outer; }

protected:
    ComRoot() { ++ModuleLockCount(); }
    virtual ~ComRoot() { --ModuleLockCount(); }

    IUnknown& Controlling() const { return *controlling_; }

    // The interface without a reference added, or null.
    virtual IUnknown* FindInterface(REFIID) { return nullptr; }

private:
    class InnerUnknown final : public IUnknown {
    public:
        explicit InnerUnknown(ComRoot& object) : object_(object) {}

        STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
        STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
        STDMETHODIMP_(ULONG) Release() override;

    private:
        ComRoot& object_;
        std::atomic<ULONG> references_ = 0;
    };

    InnerUnknown inner_{*this};
    IUnknown* controlling_ = &inner_;
};

// Whether the identifier names the interface, or a standard one from which it derives.
template <class Interface>
bool IsInterfaceOrBase(REFIID iid) {
    const auto namesOneOf = [&]<class... Bases>() {
        return ((std::is_base_of_v<Bases, Interface> && iid == __uuidof(Bases)) || ...);
    };
    return namesOneOf.template
    operator()<Interface, IDispatch, IOleWindow, IOleInPlaceObject, IOleInPlaceSite, IOleInPlaceUIWindow,
               IParseDisplayName, IPersist, IProvideClassInfo, ISequentialStream, IViewObject, IViewObject2>();
}

// Adds interfaces to ComRoot or to a class that derives from it.
template <class Base, class... Interfaces>
class WithInterfaces : public Base, public Interfaces... {
public:
    using Base::Base;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        return this->Controlling().QueryInterface(iid, out);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return this->Controlling().AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return this->Controlling().Release(); }

protected:
    IUnknown* FindInterface(REFIID iid) override {
        for (IUnknown* found : {Offer<Interfaces>(iid)...}) {
            if (found) return found;
        }
        return Base::FindInterface(iid);
    }

private:
    template <class Interface>
    IUnknown* Offer(REFIID iid) {
        return IsInterfaceOrBase<Interface>(iid) ? static_cast<Interface*>(this) : nullptr;
    }
};

template <class... Interfaces>
using ComObject = WithInterfaces<ComRoot, Interfaces...>;

template <class Object, class... Arguments>
ComPtr<Object> MakeComObject(Arguments&&... arguments) {
    return new Object(std::forward<Arguments>(arguments)...);
}
