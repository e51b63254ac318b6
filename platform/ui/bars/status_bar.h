// The status bar: a command's prompt, and the indicators of the three lock keys.
#pragma once

#include "platform/ui/window.h"

class StatusBar : public Window {
public:
    explicit StatusBar(HWND frame);

    // Takes its strip from the bottom of the area.
    void Arrange(RECT& area, bool shown) const;
    // An empty one stands for "Ready".
    void ShowPrompt(const std::wstring& prompt);
    void RefreshIndicators();

private:
    void SetPart(size_t part, const std::wstring& text);

    std::array<std::wstring, 4> texts_;
};
