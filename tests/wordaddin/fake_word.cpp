#include "tests/wordaddin/fake_word.h"

#include <algorithm>

#include "api/word_host.h"
#include "platform/com/dual.h"

namespace {

constexpr HRESULT kCommandFailed = 0x800A1066;

std::wstring ArgumentsText(const DISPPARAMS& parameters) {
    std::wstring text;
    for (UINT i = parameters.cArgs; i-- > 0;) {
        text += parameters.rgvarg[i].vt == VT_ERROR ? L"?" : Variant(parameters.rgvarg[i]).AsString();
        if (i > 0) text += L',';
    }
    return text;
}

LONG ClipboardBitmapWidth() {
    BITMAP bitmap{};
    if (!OpenClipboard(nullptr)) return 0;
    GetObjectW(GetClipboardData(CF_BITMAP), sizeof bitmap, &bitmap);
    CloseClipboard();
    return bitmap.bmWidth;
}

}  // namespace

// Has any member that it is asked for, and is its own connection point.
class FakeWord::Object : public DispatchWithoutTypeInfo<ComObject<IConnectionPointContainer, IConnectionPoint>> {
public:
    Object(FakeWord& word, std::wstring name) : word_(word), name_(std::move(name)) {}

    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override {
        *id = members_.size();
        members_.push_back(*names);
        return S_OK;
    }

    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD kind, DISPPARAMS* parameters, VARIANT* result,
                        EXCEPINFO* exception, UINT*) override {
        const std::wstring member = members_.at(id);
        const std::wstring arguments = ArgumentsText(*parameters);
        std::wstring call = name_ + L'.' + member;
        if (kind != DISPATCH_PROPERTYGET) {
            call += kind == DISPATCH_PROPERTYPUT ? L'=' + arguments : L'(' + arguments + L')';
            word_.calls.push_back(call);
        }
        if (std::ranges::count(word_.refused, call)) {
            exception->scode = kCommandFailed;
            return DISP_E_EXCEPTION;
        }
        if (kind == DISPATCH_PROPERTYPUT && member == L"ActivePrinter") word_.activePrinter = arguments;
        Variant answer = word_.Answer(name_, member);
        return result ? VariantCopy(result, &answer) : S_OK;
    }

    STDMETHODIMP FindConnectionPoint(REFIID events, IConnectionPoint** point) override {
        if (events != DIID_CommandBarButtonEvents) return E_NOINTERFACE;
        *point = ComPtr<IConnectionPoint>(this).Detach();
        return S_OK;
    }
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override {
        *cookie = 1;
        return sink->QueryInterface(DIID_CommandBarButtonEvents, listener.ReceiveVoid());
    }
    STDMETHODIMP Unadvise(DWORD) override {
        listener = nullptr;
        return S_OK;
    }
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP GetConnectionInterface(IID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    IDispatch* AsDispatch() { return this; }

    ComPtr<IDispatch> listener;

private:
    IUnknown* FindInterface(REFIID iid) override {
        const bool asApplication = name_ == L"app" && iid == __uuidof(WordApplication);
        return asApplication ? AsDispatch() : DispatchWithoutTypeInfo::FindInterface(iid);
    }

    FakeWord& word_;
    std::wstring name_;
    std::vector<std::wstring> members_;
};

FakeWord::FakeWord() = default;
FakeWord::~FakeWord() = default;

FakeWord::Object& FakeWord::Named(const std::wstring& name) {
    ComPtr<Object>& object = objects_[name];
    if (!object) object = MakeComObject<Object>(*this, name);
    return *object;
}

IDispatch* FakeWord::Application() {
    return Named(L"app").AsDispatch();
}

IDispatch* FakeWord::Button(size_t number) {
    return Named(L"button" + std::to_wstring(number)).AsDispatch();
}

size_t FakeWord::ListenerCount() const {
    return std::ranges::count_if(objects_, [](const auto& each) { return static_cast<bool>(each.second->listener); });
}

HRESULT FakeWord::Click(size_t button) {
    const ComPtr<IDispatch> listener = static_cast<Object*>(Button(button))->listener;
    if (!listener) return E_UNEXPECTED;
    VARIANT_BOOL cancelDefault = VARIANT_FALSE;
    Variant lastFirst[] = {Variant(), Button(button)};
    lastFirst[0].vt = VT_BYREF | VT_BOOL;
    lastFirst[0].pboolVal = &cancelDefault;
    DISPPARAMS parameters{.rgvarg = lastFirst, .cArgs = 2};
    return listener->Invoke(DISPID_BUTTON_CLICK, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
}

Variant FakeWord::Answer(const std::wstring& object, const std::wstring& member) {
    static const std::map<std::wstring, std::wstring> kLeadsTo{{L"app.CommandBars", L"bars"},
                                                               {L"app.ActiveDocument", L"document"},
                                                               {L"bars.Add", L"bar"},
                                                               {L"bar.Controls", L"controls"}};
    const std::wstring path = object + L'.' + member;
    if (kLeadsTo.contains(path)) return Named(kLeadsTo.at(path)).AsDispatch();
    if (path == L"controls.Add") return Button(++buttonCount_);
    if (path == L"app.ActivePrinter") return activePrinter;
    if (member == L"Index") return (object.back() - L'1') % 2 + 1;
    if (member == L"PasteFace") pastedWidths.push_back(ClipboardBitmapWidth());
    return {};
}
