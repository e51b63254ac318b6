// What the word processor publishes for its add-ins. Its objects are called by name, so this is all that is needed.
#pragma once

#include <oaidl.h>

// The add-in's side. It is kept out of our type library, whose removal would take the host's registration with it.
struct _IDTExtensibility2 : IDispatch {
    STDMETHOD(OnConnection)(IDispatch* application, int connectMode, IDispatch* addIn, SAFEARRAY** custom) = 0;
    STDMETHOD(OnDisconnection)(int removeMode, SAFEARRAY** custom) = 0;
    STDMETHOD(OnAddInsUpdate)(SAFEARRAY** custom) = 0;
    STDMETHOD(OnStartupComplete)(SAFEARRAY** custom) = 0;
    STDMETHOD(OnBeginShutdown)(SAFEARRAY** custom) = 0;
};
__CRT_UUID_DECL(_IDTExtensibility2, 0xB65AD801, 0xABAF, 0x11D0, 0xBB, 0x8B, 0x00, 0xA0, 0xC9, 0x0F, 0x27, 0x44)

// The word processor's application object: a dual interface, of which only IDispatch is used.
struct WordApplication : IDispatch {};
__CRT_UUID_DECL(WordApplication, 0x00020970, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46)

// Its one event is Click(button, cancelDefault).
constexpr IID DIID_CommandBarButtonEvents{0x000C0351, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr DISPID DISPID_BUTTON_CLICK = 1;

constexpr long msoBarTop = 1;
constexpr long msoControlButton = 1;
constexpr long msoButtonIconAndCaption = 3;
