// Commands: what they do, whether they can be given now, and how they show in menus and on toolbars.
#pragma once

#include <functional>
#include <map>
#include <span>

#include "platform/ui/images.h"
#include "platform/ui/menu.h"

struct CommandState {
    enum class Mark { None, Check, Radio };

    bool enabled = true;
    Mark mark = Mark::None;

    static CommandState EnabledIf(bool condition) { return {.enabled = condition}; }
    static CommandState CheckedIf(bool condition) { return {.mark = condition ? Mark::Check : Mark::None}; }
    static CommandState ChosenIf(bool condition) { return {.mark = condition ? Mark::Radio : Mark::None}; }
};

struct Command {
    std::function<void()> run;
    std::function<CommandState()> state = [] { return CommandState(); };
};

// A command that no map holds shows disabled.
using CommandMap = std::map<UINT, Command>;

// On a toolbar such a command is an edit box or, with choices, a combo box. It runs when the user confirms a text.
struct CommandBox {
    int width;
    std::vector<std::wstring> choices;
    std::wstring text;     // to be shown
    std::wstring entered;  // last confirmed
};

// A command's string resource, "prompt\ntool tip", has the command's identifier.
class CommandCatalog {
public:
    // Each submenu becomes a category.
    void AddNames(const Menu& menuBar);
    // The commands are in the order of the images.
    void SetImages(ImageStrip images, std::span<const UINT> commands);
    void SetUserImages(ImageStrip images) { userImages_ = std::move(images); }
    void AddBox(UINT command, CommandBox box) { boxes_[command] = std::move(box); }

    const Menu& Categories() const { return categories_; }
    std::wstring Label(UINT command) const;
    std::wstring Tip(UINT command) const;
    static std::wstring Prompt(UINT command);
    Image ImageOf(UINT command) const;
    const ImageStrip& UserImages() const { return userImages_; }
    // Null for a command without a box.
    CommandBox* BoxOf(UINT command);

private:
    void AddCommands(const Menu& entries, Menu& category);

    Menu categories_;
    std::map<UINT, std::wstring> menuTexts_;
    ImageStrip images_;
    std::vector<UINT> imageOrder_;
    ImageStrip userImages_;
    std::map<UINT, CommandBox> boxes_;
};
