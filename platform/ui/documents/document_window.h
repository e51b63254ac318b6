// The base of a window that shows one document inside the frame.
#pragma once

#include "platform/ui/commands.h"
#include "platform/ui/window.h"

class DocumentArea;

class DocumentWindow : public Window {
public:
    const CommandMap& Commands() const { return commands_; }
    bool IsActive() const;
    // For its tab and for lists: its title, or "Untitled".
    std::wstring Name() const;

    // Sees the keyboard messages for its own windows before they are dispatched. True uses a message up.
    virtual bool PreTranslate(const MSG&) { return false; }

protected:
    // Hidden until it is added to the area.
    explicit DocumentWindow(DocumentArea& area);

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    CommandMap commands_;

private:
    DocumentArea& area_;
};
