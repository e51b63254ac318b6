#include "tests/reader/input.h"

#include <ranges>

#include "tests/support/test.h"
#include "tests/support/wait.h"

namespace {

void MouseEvent(POINT at, DWORD button) {
    constexpr int kWholeScreen = 65536;
    const auto scaled = [](int value, int metric) {
        return (value * kWholeScreen + kWholeScreen / 2) / GetSystemMetrics(metric);
    };
    SetCursorPos(at.x, at.y);
    mouse_event(button | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, scaled(at.x, SM_CXSCREEN), scaled(at.y, SM_CYSCREEN),
                0, 0);
}

}  // namespace

void PressKeys(std::initializer_list<WORD> keys) {
    for (const WORD key : keys) {
        keybd_event(key, MapVirtualKeyW(key, MAPVK_VK_TO_VSC), 0, 0);
    }
    for (const WORD key : keys | std::views::reverse) {
        keybd_event(key, MapVirtualKeyW(key, MAPVK_VK_TO_VSC), KEYEVENTF_KEYUP, 0);
    }
}

void Type(std::string_view text) {
    for (const char character : text) {
        PressKeys({LOBYTE(VkKeyScanA(character))});
    }
}

void MoveMouse(POINT to) {
    MouseEvent(to, 0);
}

void Click(POINT at) {
    MouseEvent(at, MOUSEEVENTF_LEFTDOWN);
    MouseEvent(at, MOUSEEVENTF_LEFTUP);
}

void RightClick(POINT at) {
    MouseEvent(at, MOUSEEVENTF_RIGHTDOWN);
    MouseEvent(at, MOUSEEVENTF_RIGHTUP);
}

void Drag(POINT from, POINT to) {
    const DWORD thread = GetWindowThreadProcessId(WindowFromPoint(from), nullptr);
    const auto isCaptured = [&] {
        GUITHREADINFO info{sizeof info};
        return GetGUIThreadInfo(thread, &info) && info.hwndCapture;
    };
    MouseEvent(from, MOUSEEVENTF_LEFTDOWN);
    REQUIRE(WaitUntil(isCaptured));
    MoveMouse(to);
    MouseEvent(to, MOUSEEVENTF_LEFTUP);
    REQUIRE(WaitUntil([&] { return !isCaptured(); }));
}
