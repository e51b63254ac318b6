#include "tools/setuplauncher/administrator.h"

#include <algorithm>
#include <span>
#include <vector>

#include "platform/win/handle.h"

bool IsAdministrator() {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return false;
    const UniqueHandle token(opened);
    DWORD size = 0;
    GetTokenInformation(opened, TokenGroups, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (!GetTokenInformation(opened, TokenGroups, buffer.data(), size, &size)) return false;

    const auto& groups = *reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
    return std::ranges::any_of(std::span(groups.Groups, groups.GroupCount), [](const SID_AND_ATTRIBUTES& group) {
        return IsWellKnownSid(group.Sid, WinBuiltinAdministratorsSid);
    });
}
