#include "platform/ui/commands.h"

#include "platform/ui/resource.h"
#include "platform/ui/window.h"

void CommandCatalog::AddNames(const Menu& menuBar) {
    for (const MenuEntry& submenu : menuBar) {
        MenuEntry category{.text = PlainLabel(submenu.text)};
        AddCommands(submenu.children, category.children);
        categories_.push_back(std::move(category));
    }
}

void CommandCatalog::AddCommands(const Menu& entries, Menu& category) {
    for (const MenuEntry& entry : entries) {
        AddCommands(entry.children, category);
        if (!entry.command || entry.command == ID_VIEW_TOOLBARS) continue;
        menuTexts_.try_emplace(entry.command, entry.text);
        category.push_back({entry.command, PlainLabel(entry.text)});
    }
}

void CommandCatalog::SetImages(ImageStrip images, std::span<const UINT> commands) {
    images_ = std::move(images);
    imageOrder_.assign(commands.begin(), commands.end());
}

std::wstring CommandCatalog::Label(UINT command) const {
    const std::wstring texts = LoadText(command);
    if (const size_t split = texts.find(L'\n'); split != texts.npos) return texts.substr(split + 1);
    const auto inMenu = menuTexts_.find(command);
    return inMenu == menuTexts_.end() ? std::wstring() : PlainLabel(inMenu->second);
}

std::wstring CommandCatalog::Tip(UINT command) const {
    const auto inMenu = menuTexts_.find(command);
    const size_t tab = inMenu == menuTexts_.end() ? std::wstring::npos : inMenu->second.find(L'\t');
    return tab == std::wstring::npos ? Label(command) : Label(command) + L" (" + inMenu->second.substr(tab + 1) + L")";
}

std::wstring CommandCatalog::Prompt(UINT command) {
    const std::wstring texts = LoadText(command);
    return texts.substr(0, texts.find(L'\n'));
}

Image CommandCatalog::ImageOf(UINT command) const {
    const auto found = std::ranges::find(imageOrder_, command);
    return found == imageOrder_.end() ? Image() : Image{&images_, found - imageOrder_.begin()};
}

CommandBox* CommandCatalog::BoxOf(UINT command) {
    const auto found = boxes_.find(command);
    return found == boxes_.end() ? nullptr : &found->second;
}
