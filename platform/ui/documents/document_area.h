// The MDI client: it owns the document windows and shows them as groups of tabs or, once they are cascaded or tiled,
// as overlapping windows.
#pragma once

#include "platform/ui/documents/document_window.h"
#include "platform/ui/frame_site.h"
#include "platform/ui/layout/tab_groups.h"
#include "platform/ui/tab_strip.h"

class DocumentArea : public PaintedWindow {
public:
    // Enters the commands of the Window menu and of the tab menus into `commands`.
    DocumentArea(FrameSite& site, CommandMap& commands);
    ~DocumentArea() override { Destroy(); }

    // It comes up active and fills its tab group.
    void Add(std::unique_ptr<DocumentWindow> document);
    // The window goes at once, its object only with DeleteClosed.
    void Close(DocumentWindow& document);
    void DeleteClosed();

    // In the order of their opening.
    std::vector<DocumentWindow*> All() const;
    DocumentWindow* Active() const { return active_; }
    void Activate(DocumentWindow& document);
    void ActivateNeighbour(bool forwards);
    void OnActivated(DocumentWindow& document);

    void ShowAsTabs();
    void Cascade();
    void Tile();

    // The menu of its tab or, without tabs, its window menu.
    void ShowMenuOfActive();
    void SetTabImage(Image image) { tabImage_ = image; }
    // The document windows, followed by the entry of their dialog.
    Menu WindowList() const;

private:
    struct TabHit {
        size_t group;
        TabStrip::Hit tab;

        bool operator==(const TabHit&) const = default;
    };

    void AddCommands(CommandMap& commands);
    DocumentWindow& DocumentOf(HWND window) const;
    void SetTabbed(bool tabbed);
    void PlaceDocuments();

    std::vector<TabStrip> Strips() const;
    std::optional<TabHit> TabAt(POINT point) const;
    DocumentWindow& DocumentOf(const TabHit& hit) const;
    std::optional<size_t> SplitterAt(POINT point) const;

    void Paint(HDC dc) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetHot(std::optional<TabHit> hit);
    void OnPress(POINT point);
    void DragTab(HWND tab);
    void ShowTabMenu(POINT onScreen, bool afterDrop);

    FrameSite& site_;
    std::vector<std::unique_ptr<DocumentWindow>> documents_;
    std::vector<std::unique_ptr<DocumentWindow>> closed_;
    DocumentWindow* active_ = nullptr;
    TabGroups tabs_;
    bool tabbed_ = true;
    Image tabImage_;
    std::optional<TabHit> hot_;
    std::optional<TabHit> pressedClose_;
};
