// The menu bar, which moves and docks like a toolbar and takes the keyboard like the system's own.
#pragma once

#include "platform/ui/bars/bar.h"

class MenuBar : public Bar {
public:
    MenuBar(FrameSite& site, BarHolder& holder);
    ~MenuBar() override { Destroy(); }

    void SetMenu(Menu menu);

    // What Alt or F10 alone does.
    void ToggleKeyboardMode();
    void LeaveKeyboardMode() { Mark(std::nullopt); }
    // True for a message that the menu bar has used up.
    bool PreTranslate(const MSG& message);

private:
    void PaintBackground(HDC dc, const RECT& bar) const override;
    void PaintItem(HDC dc, size_t index, const RECT& rect, Highlight highlight, bool enabled) const override;
    bool OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void Mark(std::optional<size_t> index);
    size_t Neighbour(size_t index, WPARAM arrow) const;
    bool OpenByMnemonic(wchar_t character);
    void OnKey(const MSG& message);

    void Open(size_t index, bool byKeyboard);
    static LRESULT CALLBACK FilterHook(int code, WPARAM wParam, LPARAM lParam);
    bool FilterWhileOpen(const MSG& message);

    struct Opening {
        size_t index;
        bool byKeyboard;
    };

    Menu menu_;
    std::optional<size_t> marked_;  // while the arrow keys walk along the bar
    size_t open_ = 0;
    std::optional<Opening> next_;
    bool escaped_ = false;  // a menu that Esc closes leaves its title marked
    POINT lastPointer_{};
};
