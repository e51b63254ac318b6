#include "platform/com/automation.h"

#include <iterator>
#include <vector>

namespace {

// Frees the texts of the exception and answers its code.
HRESULT TakeCode(EXCEPINFO& exception) {
    if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
    for (BSTR text : {exception.bstrSource, exception.bstrDescription, exception.bstrHelpFile}) {
        SysFreeString(text);
    }
    return FAILED(exception.scode) ? exception.scode : DISP_E_EXCEPTION;
}

}  // namespace

DISPID Automation::Member::IdIn(IDispatch& object) const {
    DISPID id = id_;
    if (auto* name = const_cast<wchar_t*>(name_)) {
        ThrowIfFailed(object.GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
    }
    return id;
}

Variant Automation::Invoke(Member member, WORD kind, Arguments arguments) const {
    // The call may run a message loop, in which the owner of this wrapper can go away.
    const ComPtr<IDispatch> object = object_;
    if (!object) throw ComError(E_POINTER);

    std::vector<Variant> lastFirst(std::rbegin(arguments), std::rend(arguments));
    const bool puts = kind == DISPATCH_PROPERTYPUT;
    DISPID newValue = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{lastFirst.data(), puts ? &newValue : nullptr, lastFirst.size(), puts ? 1u : 0u};
    Variant result;
    EXCEPINFO exception{};
    const HRESULT outcome = object->Invoke(member.IdIn(*object), IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters,
                                           puts ? nullptr : &result, &exception, nullptr);
    ThrowIfFailed(outcome == DISP_E_EXCEPTION ? TakeCode(exception) : outcome);
    return result;
}
