#include "kxviewer/viewer_bm.h"

#include <set>

#include "kxviewer/res/resource.h"

namespace {

const ControlClass kClass{CLSID_ViewerBM, DIID__IViewerBMEvents, 0xFFC0C0, 0};

HIMAGELIST LoadItemImages() {
    constexpr int kSide = 16;
    const HIMAGELIST images = ImageList_Create(kSide, kSide, ILC_COLOR24 | ILC_MASK, 1, 1);
    const UniqueIcon icon(
        static_cast<HICON>(LoadImageW(ThisModule(), MAKEINTRESOURCEW(IDI_BOOKMARK), IMAGE_ICON, kSide, kSide, 0)));
    ImageList_AddIcon(images, icon.get());
    return images;
}

}  // namespace

CViewerBM::CViewerBM() : DualControl(kClass), images_(LoadItemImages()) {}

HRESULT CViewerBM::get_HWND(LONG_PTR* window) {
    return ComAnswer(window, [&] { return reinterpret_cast<LONG_PTR>(Window()); });
}

HRESULT CViewerBM::get_Interf(IViewerBM** self) {
    return ComAnswer(self, [&] { return ComPtr(this).Detach(); });
}

HRESULT CViewerBM::Refresh() {
    return ComGuarded([&] {
        if (!tree_) return;
        SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
        const ScopeExit redraw([&] {
            SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(tree_, nullptr, TRUE);
        });
        SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        if (!Document()) return;
        FillTree(Document()->Link());
        if (const HTREEITEM first = TreeView_GetRoot(tree_)) TreeView_Expand(tree_, first, TVE_EXPAND);
    });
}

// The outline comes from a file: it may run in a circle, or be deep enough to use up a stack, the tree's own too.
void CViewerBM::FillTree(const ViewDocLink& link) const {
    constexpr size_t kMaxDepth = 64;
    struct Level {
        HTREEITEM parent;
        ViewBMItem next;
    };
    std::vector<Level> levels{{TVI_ROOT, link.RelatedBookmark(nullptr, BM_NEXT)}};
    std::set<ViewBMItem> seen;
    while (!levels.empty()) {
        const auto [parent, bookmark] = levels.back();
        if (!bookmark || !seen.insert(bookmark).second) {
            levels.pop_back();
            continue;
        }
        const HTREEITEM item = AddItem(parent, bookmark, link.Bookmark(bookmark).label);
        const ViewBMItem child = link.RelatedBookmark(bookmark, BM_CHILD);
        levels.back().next = link.RelatedBookmark(bookmark, BM_NEXT);
        if (item && levels.size() < kMaxDepth) levels.push_back({item, child});
    }
}

HTREEITEM CViewerBM::AddItem(HTREEITEM parent, ViewBMItem bookmark, std::wstring label) const {
    TVINSERTSTRUCTW insertion{.hParent = parent, .hInsertAfter = TVI_LAST};
    insertion.item = {
        .mask = TVIF_TEXT | TVIF_PARAM, .pszText = label.data(), .lParam = reinterpret_cast<LPARAM>(bookmark)};
    return TreeView_InsertItem(tree_, &insertion);
}

LRESULT CViewerBM::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            OnCreate();
            return 0;
        case WM_DESTROY:
            tree_ = nullptr;
            break;
        case WM_SIZE:
            MoveWindow(tree_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_SETFOCUS:
            SetFocus(tree_);
            return 0;
        case WM_NOTIFY:
            OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
            return 0;
    }
    return DualControl::OnMessage(message, wParam, lParam);
}

void CViewerBM::OnCreate() {
    constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
                             TVS_TRACKSELECT | TVS_FULLROWSELECT;
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    const SIZE size = ClientSize();
    tree_ = CreateWindowExW(0, WC_TREEVIEWW, nullptr, kStyle, 0, 0, size.cx, size.cy, Window(), nullptr, ThisModule(),
                            nullptr);
    SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_.get()));
    SendMessageW(tree_, TVM_SETBKCOLOR, 0, Background());
    Refresh();
}

void CViewerBM::OnPropertiesChanged() {
    if (tree_) SendMessageW(tree_, TVM_SETBKCOLOR, 0, Background());
    DualControl::OnPropertiesChanged();
}

void CViewerBM::OnNotify(const NMHDR& header) {
    if (header.hwndFrom != tree_) return;
    if (header.code == NM_SETFOCUS || header.code == NM_KILLFOCUS) ReportFocus(header.code == NM_SETFOCUS);
    if (header.code == TVN_SELCHANGEDW) OnTreeSelChanged(reinterpret_cast<const NMTREEVIEWW&>(header));
}

void CViewerBM::OnTreeSelChanged(const NMTREEVIEWW& change) {
    const bool byUser = change.action == TVC_BYMOUSE || change.action == TVC_BYKEYBOARD;
    if (!byUser || !change.itemNew.hItem || !Document()) return;
    const BookmarkInfo bookmark = Document()->Link().Bookmark(reinterpret_cast<ViewBMItem>(change.itemNew.lParam));
    Fire(DISPID_BM_ON_SEL_CHANGED, {bookmark.label, bookmark.page, bookmark.top});
}
