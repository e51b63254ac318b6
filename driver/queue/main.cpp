// OVDQueue: adds or removes the print queue with its monitor, port and driver.
#include <cstdio>
#include <ranges>

#include "driver/queue/components.h"
#include "platform/win/error.h"
#include "platform/win/text.h"

namespace {

constexpr char kUsage[] =
    "Usage: OVDQueue install [RENDERING-DRIVER.dll]\n"
    "       OVDQueue remove\n";
constexpr int kExitUsage = 2;

// Says which step has failed, and why.
bool Step(const wchar_t* verb, const Component& component, const std::function<void()>& work) {
    const DWORD error = ErrorCodeOf(work);
    if (error == ERROR_SUCCESS) return true;
    const std::wstring message = L"cannot " + (verb + (L' ' + component.name)) + L": " + ErrorText(error);
    std::fprintf(stderr, "OVDQueue: %s\n", WideToAnsi(message, CP_OEMCP).c_str());
    return false;
}

// Stops at the first that stays, since that one still needs those before it.
bool Remove(const std::vector<Component>& components) {
    for (const Component& component : std::views::reverse(components)) {
        if (!Step(L"remove", component, component.remove)) return false;
    }
    return true;
}

// A failure takes back what this run has added, and leaves what an earlier one has.
bool Install(const std::vector<Component>& components) {
    std::vector<Component> added;
    for (const Component& component : components) {
        const auto add = [&] {
            if (!component.isPresent()) added.push_back(component);
            component.add();
        };
        if (!Step(L"add", component, add)) {
            Remove(added);
            return false;
        }
    }
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring_view verb = argc > 1 ? argv[1] : L"";
    const bool install = verb == L"install" && argc <= 3;
    if (!install && (verb != L"remove" || argc > 2)) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    const std::vector<Component> components = QueueComponents(argc == 3 ? argv[2] : L"");
    return (install ? Install(components) : Remove(components)) ? EXIT_SUCCESS : EXIT_FAILURE;
}
