#include "platform/com/registrar.h"

#include <shlwapi.h>

#include <variant>
#include <vector>

#include "platform/com/error.h"
#include "platform/win/handle.h"

namespace {

struct Value {
    std::wstring name;
    std::variant<std::wstring, DWORD> data;
};

struct Key {
    enum class Removal { WhenUnshared, Never, Forced };

    std::wstring name;
    Removal removal = Removal::WhenUnshared;
    std::vector<Value> values;
    std::vector<Key> keys;
};

struct Hive {
    HKEY root;
    Key content;
};

class ScriptParser {
public:
    ScriptParser(std::wstring_view script, const ScriptVariables& variables) : rest_(script), variables_(variables) {}

    std::vector<Hive> Parse() {
        std::vector<Hive> hives;
        while (!PeekWord().empty()) {
            Hive& hive = hives.emplace_back(ParseRoot());
            Expect(L"{");
            ParseContent(hive.content);
        }
        return hives;
    }

private:
    [[noreturn]] static void Fail() { throw ComError(E_INVALIDARG); }

    // With its quotes, if it has them; empty at the end.
    std::wstring_view PeekWord() {
        constexpr std::wstring_view kSpace = L" \t\r\n";
        rest_.remove_prefix(std::min(rest_.find_first_not_of(kSpace), rest_.size()));
        if (!rest_.starts_with(L'\'')) return rest_.substr(0, rest_.find_first_of(kSpace));
        const size_t closing = rest_.find(L'\'', 1);
        if (closing == rest_.npos) Fail();
        return rest_.substr(0, closing + 1);
    }

    bool Accept(std::wstring_view word) {
        if (PeekWord() != word) return false;
        rest_.remove_prefix(word.size());
        return true;
    }

    void Expect(std::wstring_view word) {
        if (!Accept(word)) Fail();
    }

    // Variables are put in only now, so that a quote or a brace in a path cannot change the script.
    std::wstring ParseText() {
        std::wstring_view word = PeekWord();
        if (word.empty()) Fail();
        rest_.remove_prefix(word.size());
        if (word.starts_with(L'\'')) word = word.substr(1, word.size() - 2);

        std::wstring text;
        for (size_t opening; (opening = word.find(L'%')) != word.npos;) {
            const size_t closing = word.find(L'%', opening + 1);
            const auto variable = variables_.find(word.substr(opening + 1, closing - opening - 1));
            if (closing == word.npos || variable == variables_.end()) Fail();
            text.append(word.substr(0, opening)).append(variable->second);
            word.remove_prefix(closing + 1);
        }
        return text.append(word);
    }

    HKEY ParseRoot() {
        if (Accept(L"HKCR")) return HKEY_CLASSES_ROOT;
        if (Accept(L"HKCU")) return HKEY_CURRENT_USER;
        Expect(L"HKLM");
        return HKEY_LOCAL_MACHINE;
    }

    Value ParseData(std::wstring name) {
        if (Accept(L"s")) return {std::move(name), ParseText()};
        Expect(L"d");
        return {std::move(name), std::wcstoul(ParseText().c_str(), nullptr, 0)};
    }

    void ParseContent(Key& key) {
        while (!Accept(L"}")) {
            if (Accept(L"val")) {
                std::wstring name = ParseText();
                Expect(L"=");
                key.values.push_back(ParseData(std::move(name)));
            } else {
                key.keys.push_back(ParseKey());
            }
        }
    }

    Key ParseKey() {
        Key key;
        if (Accept(L"NoRemove")) key.removal = Key::Removal::Never;
        if (Accept(L"ForceRemove")) key.removal = Key::Removal::Forced;
        key.name = ParseText();
        // An empty name would stand for the parent, and remove it.
        if (key.name.empty()) Fail();
        if (Accept(L"=")) key.values.push_back(ParseData(L""));
        if (Accept(L"{")) ParseContent(key);
        return key;
    }

    std::wstring_view rest_;
    const ScriptVariables& variables_;
};

void Check(LSTATUS status) {
    ThrowIfFailed(HRESULT_FROM_WIN32(status));
}

// What is not there counts as removed.
void CheckRemoved(LSTATUS status) {
    if (status != ERROR_FILE_NOT_FOUND) Check(status);
}

void Write(HKEY key, const Value& value) {
    const auto set = [&](DWORD type, const void* data, size_t size) {
        Check(RegSetValueExW(key, value.name.c_str(), 0, type, static_cast<const BYTE*>(data), size));
    };
    if (const auto* text = std::get_if<std::wstring>(&value.data)) {
        set(REG_SZ, text->c_str(), (text->size() + 1) * sizeof(wchar_t));
    } else {
        set(REG_DWORD, &std::get<DWORD>(value.data), sizeof(DWORD));
    }
}

void Enter(HKEY parent, const Key& key) {
    if (key.removal == Key::Removal::Forced) CheckRemoved(SHDeleteKeyW(parent, key.name.c_str()));
    // A key that is only passed through need not be writable.
    const REGSAM access = key.values.empty() ? MAXIMUM_ALLOWED : KEY_READ | KEY_WRITE;
    HKEY created = nullptr;
    Check(RegCreateKeyExW(parent, key.name.c_str(), 0, nullptr, 0, access, nullptr, &created, nullptr));
    const UniqueKey owner(created);
    for (const Value& value : key.values) {
        Write(created, value);
    }
    for (const Key& child : key.keys) {
        Enter(created, child);
    }
}

bool HasSubkeys(HKEY key) {
    DWORD count = 0;
    Check(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr));
    return count > 0;
}

void TakeOut(HKEY parent, const Key& key) {
    if (key.removal == Key::Removal::Forced) return CheckRemoved(SHDeleteKeyW(parent, key.name.c_str()));
    HKEY opened = nullptr;
    CheckRemoved(RegOpenKeyExW(parent, key.name.c_str(), 0, MAXIMUM_ALLOWED, &opened));
    const UniqueKey owner(opened);
    if (!opened) return;
    for (const Key& child : key.keys) {
        TakeOut(opened, child);
    }
    if (key.removal != Key::Removal::Never && !HasSubkeys(opened)) Check(RegDeleteKeyW(parent, key.name.c_str()));
}

void Run(std::wstring_view script, const ScriptVariables& variables, void (*apply)(HKEY parent, const Key& key)) {
    for (const Hive& hive : ScriptParser(script, variables).Parse()) {
        for (const Key& key : hive.content.keys) {
            apply(hive.root, key);
        }
    }
}

}  // namespace

void RegisterScript(std::wstring_view script, const ScriptVariables& variables) {
    Run(script, variables, Enter);
}

void UnregisterScript(std::wstring_view script, const ScriptVariables& variables) {
    Run(script, variables, TakeOut);
}
