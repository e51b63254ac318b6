// A double of the word processor: it records what an add-in asks of it, and fires the clicks.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/com/variant.h"
#include "platform/win/scope.h"

class FakeWord : Pinned {
public:
    FakeWord();
    ~FakeWord();

    IDispatch* Application();
    // Buttons count from 1, over all bars.
    IDispatch* Button(size_t number);
    size_t ListenerCount() const;
    HRESULT Click(size_t button);

    // Such as "bar.Visible=-1" and "controls.Add(1,?,?,?,-1)". Reading a property is not recorded.
    std::vector<std::wstring> calls;
    // Calls that fail, written as they are recorded; "app.ActiveDocument" for a reading.
    std::vector<std::wstring> refused;
    std::wstring activePrinter = L"Laser on LPT1:";
    // The width of the clipboard's bitmap at each PasteFace.
    std::vector<LONG> pastedWidths;

private:
    class Object;

    Object& Named(const std::wstring& name);
    Variant Answer(const std::wstring& object, const std::wstring& member);

    std::map<std::wstring, ComPtr<Object>> objects_;
    long buttonCount_ = 0;
};
