// Plays the user in the modal dialogs and message boxes that this thread shows.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/scope.h"

std::wstring TextOf(HWND window);
std::wstring MessageOf(HWND messageBox);

// Presses a dialog's button once the dialog next looks at its messages.
void Press(HWND dialog, int button);

// While it lives, each dialog that appears gets the next step. A dialog beyond the last step is closed.
class DialogScript : Pinned {
public:
    using Step = std::function<void(HWND dialog)>;

    struct Seen {
        std::wstring caption;
        std::wstring message;  // of a message box
    };

    explicit DialogScript(std::deque<Step> steps = {});
    ~DialogScript();

    static Step Answer(int button);

    // Every dialog so far, the unexpected ones too.
    const std::vector<Seen>& Shown() const { return shown_; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Play(HWND dialog);

    std::deque<Step> steps_;
    std::vector<Seen> shown_;
    DialogScript* outer_;
    UINT_PTR timer_;
};
