// The base of a program's main window: bars, panes and documents, the routing of commands, and the message loop.
#pragma once

#include "platform/ui/bars/bar_docks.h"
#include "platform/ui/bars/status_bar.h"
#include "platform/ui/documents/document_area.h"
#include "platform/ui/layout/saved_layout.h"
#include "platform/ui/panes/pane_docks.h"
#include "platform/ui/popup_menus.h"

struct FrameSpec {
    const wchar_t* className;
    UINT resource;      // of its title, its icon, its accelerators and its menu while no document is open
    UINT documentMenu;  // resource
    DWORD exStyle;
    std::wstring layoutKey;  // below HKEY_CURRENT_USER
};

class FrameWindow : public PaintedWindow, public FrameSite {
public:
    ~FrameWindow() override { Destroy(); }

    // A command goes to the active document window's map first, and then to this one.
    CommandMap& Commands() { return commands_; }

    // Maximised instead, when it was left so and nothing special is asked for.
    void Show(int showState);
    // Until the frame is closed.
    int RunMessageLoop();

    HWND FrameHandle() const override { return hwnd(); }
    CommandCatalog& Catalog() override { return catalog_; }
    PopupMenus& Menus() override { return menus_; }

protected:
    explicit FrameWindow(FrameSpec spec);

    // After the toolbars added before it, in one row below the menu bar.
    void AddToolbar(UINT id, std::wstring title, std::span<const UINT> commands);
    // Takes the bars and panes added so far as the standard layout, and puts the saved one in its place.
    void RestoreLayout();
    PaneDocks& Panes() { return panes_; }
    DocumentArea& Documents() { return documents_; }
    void RefreshBars() { bars_.Refresh(); }

    // True uses the message up.
    virtual bool PreTranslate(MSG& message);
    void OnActiveDocumentChanged() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CommandState StateOf(UINT command) override;
    void ShowPrompt(UINT command) override;
    void ShowStatusText(const std::wstring& text) override { statusBar_.ShowPrompt(text); }
    Menu Expand(UINT command) override;
    void Arrange() override;
    void FocusDocument() override;
    void Paint(HDC dc) override;

    void AddCommands();
    void AddBarCommand(UINT id);
    const Command* Route(UINT command) const;
    void Execute(UINT command);
    Menu BarList();

    void OnIdle();
    static LRESULT CALLBACK FilterMessage(int code, WPARAM wParam, LPARAM lParam);
    bool TranslateWheel(const MSG& message) const;
    bool TranslateKey(const MSG& message);
    void FocusNeighbour(bool forwards);
    void EnableOwnedWindows(bool enabled);
    void SaveLayout();
    void Close();

    FrameSpec spec_;
    HACCEL accelerators_;
    CommandMap commands_;
    CommandCatalog catalog_;
    PopupMenus menus_;
    StatusBar statusBar_;
    BarDocks bars_;
    PaneDocks panes_;
    DocumentArea documents_;
    FrameLayout standardLayout_;
    bool statusBarShown_ = true;
    bool startMaximised_ = false;
    bool showsDocumentMenu_ = false;
    std::vector<HWND> disabledWithFrame_;
};
