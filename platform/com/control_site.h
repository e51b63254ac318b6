// Hosts one windowed ActiveX control, active in place, as a child of a window.
#pragma once

#include <ocidl.h>

#include <functional>
#include <string>

#include "platform/com/com_ptr.h"
#include "platform/win/scope.h"

class ControlSite : Pinned {
public:
    // Gets what the control puts into the status bar; an empty text gives the bar back.
    using StatusText = std::function<void(const std::wstring& text)>;

    // Throws ComError, with REGDB_E_CLASSNOTREG for a class that is not registered.
    ControlSite(REFCLSID classId, HWND parent, UINT childId, const RECT& rect);
    ~ControlSite();

    // Both are null once it is closed.
    IUnknown* Control() const { return object_.get(); }
    HWND hwnd() const { return window_; }

    void MoveTo(const RECT& rect);
    void OnStatusText(StatusText show);
    // Lets go of the control. That has to happen while the parent window still exists.
    void Close();

private:
    class Site;

    void Activate(HWND parent, const RECT& rect);

    ComPtr<Site> site_;
    ComPtr<IOleObject> object_;
    HWND window_ = nullptr;
};
