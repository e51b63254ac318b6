// The layout of a frame as it is kept between runs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/ui/layout/bar_layout.h"
#include "platform/ui/layout/pane_layout.h"

struct FrameLayout {
    RECT window{};  // when neither maximised nor minimised
    bool maximised = false;
    bool statusBar = true;
    BarLayout bars;
    PaneLayout panes;
};

using LayoutWords = std::vector<int32_t>;

LayoutWords EncodeLayout(const FrameLayout& layout);

// Nothing when the words are damaged, or tell of other bars or panes than `standard` and the user's toolbars.
std::optional<FrameLayout> DecodeLayout(std::span<const int32_t> words, const FrameLayout& standard);

// What would lie off the screen goes back to its standard place. The buttons of the toolbars stay as they are.
void KeepOnScreen(FrameLayout& layout, const FrameLayout& standard, const std::function<bool(const RECT&)>& isOnScreen);
