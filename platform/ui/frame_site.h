// What the bars, panes and document windows ask of the frame that holds them.
#pragma once

#include "platform/ui/commands.h"

class PopupMenus;

class FrameSite {
public:
    virtual HWND FrameHandle() const = 0;
    virtual CommandCatalog& Catalog() = 0;
    virtual PopupMenus& Menus() = 0;

    virtual CommandState StateOf(UINT command) = 0;
    // In the status bar; 0 for no command.
    virtual void ShowPrompt(UINT command) = 0;
    // A text of a window's own in the status bar; an empty one gives the bar back to the prompts.
    virtual void ShowStatusText(const std::wstring& text) = 0;
    // The entries that a command stands for in a menu; none for an ordinary one.
    virtual Menu Expand(UINT command) = 0;

    // After the layout of the bars or the panes has changed.
    virtual void Arrange() = 0;
    virtual void FocusDocument() = 0;
    virtual void OnActiveDocumentChanged() = 0;

    // Posted, because a command may destroy the window from which it was given.
    void PostCommand(UINT command) const { PostMessageW(FrameHandle(), WM_COMMAND, command, 0); }

protected:
    ~FrameSite() = default;
};
