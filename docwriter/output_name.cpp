#include "docwriter/output_name.h"

#include <algorithm>

#include "platform/win/text.h"

namespace {

using Text = std::wstring_view;

constexpr Text kOvdfExtension = L".ovdf";
constexpr Text kPdfExtension = L".pdf";

constexpr Text kOfficePrefixes[] = {L"Microsoft Word - ", L"Microsoft PowerPoint - ", L"Visio-"};
constexpr Text kOfficeExtensions[] = {L".xls", L".pub"};

constexpr wchar_t kReplacement = L'_';
constexpr Text kForbidden = L"<>:\"/\\|?*";
constexpr Text kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CLOCK$", L"CONIN$", L"CONOUT$"};
constexpr Text kNumberedDevices[] = {L"COM", L"LPT"};
constexpr Text kDeviceNumbers = L"0123456789\u00B9\u00B2\u00B3";

constexpr size_t kMaxPathLength = MAX_PATH - 1;
constexpr size_t kMaxExtensionLength = 8;
// Leaves room for a folder and an extension.
constexpr size_t kMaxSuggestionLength = 128;

// Windows disregards an extension, and spaces before it: "nul .txt" is the device too.
bool NamesDevice(Text name) {
    Text stem = name.substr(0, name.find(L'.'));
    stem = stem.substr(0, stem.find_last_not_of(L' ') + 1);
    const auto isStem = [&](Text device) { return EqualsNoCase(stem, device); };
    if (std::ranges::any_of(kDevices, isStem)) return true;
    if (stem.empty() || kDeviceNumbers.find(stem.back()) == Text::npos) return false;
    stem.remove_suffix(1);
    return std::ranges::any_of(kNumberedDevices, isStem);
}

// Keeps the extension, which chooses the format.
void Shorten(std::wstring& name, size_t maxLength) {
    if (name.size() <= maxLength) return;
    const size_t dot = name.rfind(L'.');
    const size_t extension = dot != name.npos && name.size() - dot <= kMaxExtensionLength ? name.size() - dot : 0;
    if (extension >= maxLength) return;
    size_t cut = maxLength - extension;
    if (IS_LOW_SURROGATE(name[cut])) --cut;
    name.erase(cut, name.size() - extension - cut);
}

std::wstring FileNameFor(Text jobName, size_t maxLength) {
    std::wstring name(jobName);
    const auto isForbidden = [](wchar_t unit) { return unit < L' ' || kForbidden.find(unit) != Text::npos; };
    std::ranges::replace_if(name, isForbidden, kReplacement);
    Shorten(name, maxLength);
    if (name.empty() || NamesDevice(name)) {
        name.insert(0, 1, kReplacement);
        Shorten(name, maxLength);
    }
    // Windows drops these from the end, and ".." is no file.
    if (name.back() == L'.' || name.back() == L' ') name.back() = kReplacement;
    return name;
}

Text WithoutOfficeAdditions(Text jobName) {
    for (const Text prefix : kOfficePrefixes) {
        if (jobName.starts_with(prefix)) return jobName.substr(0, jobName.rfind(L'.')).substr(prefix.size());
    }
    for (const Text extension : kOfficeExtensions) {
        if (EndsWithNoCase(jobName, extension)) return jobName.substr(0, jobName.size() - extension.size());
    }
    return jobName;
}

}  // namespace

std::wstring AutomaticPath(Text folder, Text jobName) {
    return std::wstring(folder) + FileNameFor(jobName, kMaxPathLength - std::min(folder.size(), kMaxPathLength));
}

// The dialog refuses to appear with a name that no file can have.
std::wstring SuggestedName(Text jobName) {
    const Text name = WithoutOfficeAdditions(jobName);
    return name.empty() ? L"" : FileNameFor(name, kMaxSuggestionLength);
}

std::wstring WithExtension(std::wstring path, OutputFormat format) {
    const Text extension = format == OutputFormat::Pdf ? kPdfExtension : kOvdfExtension;
    if (path.size() == extension.size() || !EndsWithNoCase(path, extension)) path += extension;
    return path;
}

OutputFormat FormatOf(Text path) {
    const size_t dot = path.rfind(L'.');
    const bool isPdf = dot != Text::npos && EqualsNoCase(path.substr(dot, kPdfExtension.size()), kPdfExtension);
    return isPdf ? OutputFormat::Pdf : OutputFormat::Ovdf;
}

bool IsSafeToOpen(Text path) {
    return EndsWithNoCase(path, kOvdfExtension) || EndsWithNoCase(path, kPdfExtension);
}
