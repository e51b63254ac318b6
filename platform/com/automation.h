// Late-bound calls, by dispatch identifier or by name.
#pragma once

#include <initializer_list>

#include "platform/com/variant.h"

// Every call throws ComError when it fails, also when there is no object. Arguments are in their written order.
class Automation {
public:
    class Member {
    public:
        Member(DISPID id) : id_(id) {}
        Member(const wchar_t* name) : name_(name) {}

        DISPID IdIn(IDispatch& object) const;

    private:
        DISPID id_ = DISPID_UNKNOWN;
        const wchar_t* name_ = nullptr;
    };
    using Arguments = std::initializer_list<Variant>;

    Automation() = default;
    explicit Automation(ComPtr<IDispatch> object) : object_(std::move(object)) {}
    // The object that another call has answered.
    explicit Automation(const Variant& object) : object_(object.AsDispatch()) {}

    IDispatch* get() const { return object_.get(); }
    explicit operator bool() const { return static_cast<bool>(object_); }

    Variant Call(Member method, Arguments arguments = {}) const { return Invoke(method, DISPATCH_METHOD, arguments); }
    Variant Get(Member property, Arguments arguments = {}) const {
        return Invoke(property, DISPATCH_PROPERTYGET, arguments);
    }
    void Put(Member property, const Variant& value) const { Invoke(property, DISPATCH_PROPERTYPUT, {value}); }

private:
    Variant Invoke(Member member, WORD kind, Arguments arguments) const;

    ComPtr<IDispatch> object_;
};
