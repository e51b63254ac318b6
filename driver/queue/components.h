// The things that the spooler needs for our queue.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Its functions throw Win32Error. Adding what is present brings it up to date; removing what is absent does nothing.
struct Component {
    std::wstring name;
    std::function<bool()> isPresent;
    std::function<void()> add;
    std::function<void()> remove;
};

// Each one needs those before it. The path of the rendering driver may be empty.
std::vector<Component> QueueComponents(const std::wstring& renderingDriver);
