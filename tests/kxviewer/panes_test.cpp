#include "platform/com/object.h"
#include "tests/kxviewer/with_pdf_double.h"
#include "tests/support/wait.h"

// It needs windows.h first.
#include <commctrl.h>

namespace {

constexpr DISPID kColsChanged = DISPID_MINI_ON_COLS_CHANGED;
constexpr DISPID kSelChanged = DISPID_MINI_ON_SEL_CHANGED;
constexpr COLORREF kPaneBackground = 0xFFC0C0;

// Its thumbnail is 60 by 96, in a cell of 80 by 120.
constexpr std::string_view kPage = "page 500 800\n";

POINT InCell(int column, int row) {
    return {80 * column + 40, 120 * row + 50};
}

LONG ThumbnailWidth(const HostedMiniature& miniature) {
    return Ask(miniature, &IViewerMiniature::get_mini_width);
}

// As "a+[b c] d[e]", where the plus marks an expanded item.
std::wstring Outline(HWND tree, HTREEITEM parent = TVI_ROOT) {
    std::wstring outline;
    for (HTREEITEM item = TreeView_GetChild(tree, parent); item; item = TreeView_GetNextSibling(tree, item)) {
        wchar_t label[100];
        TVITEMW fields{.mask = TVIF_TEXT | TVIF_STATE, .hItem = item, .pszText = label, .cchTextMax = 100};
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&fields));
        outline.append(outline.empty() ? L"" : L" ").append(label).append(fields.state & TVIS_EXPANDED ? L"+" : L"");
        if (const std::wstring children = Outline(tree, item); !children.empty()) outline += L"[" + children + L"]";
    }
    return outline;
}

// Claims to have every interface.
struct Impostor : ComObject<IUnknown> {
    IUnknown* FindInterface(REFIID) override { return this; }
};

}  // namespace

PDF_TEST("thumbnails follow the viewer's page, and a click only reports its page") {
    HostedViewer viewer;
    HostedMiniature miniature;  // three columns, three rows and a bit
    viewer.Attach(OpenPdf(Repeated(kPage, 40)));
    viewer->put_MiniatureWnd(miniature.get());
    CHECK(miniature.events.Take() == Events{kColsChanged, kSelChanged});
    CHECK(Ask(miniature, &IViewerMiniature::get_mini_cols) == 3);
    CHECK(miniature.ScrollBar(SB_VERT).nMax == 14);
    REQUIRE(Shows(miniature, InCell(1, 2), PageColour(7, 12)));
    CHECK(CountOf(miniature.Picture(), {90, 244, 150, 340}, PageColour(7, 12)) == 60 * 96);
    CHECK(miniature.PixelAt(89, 243) == RGB(0, 0, 0));

    for (const POINT point : {InCell(1, 1), InCell(1, 1), POINT{245, 10}}) {
        miniature.Mouse(WM_LBUTTONDOWN, point);
    }
    CHECK(miniature.events.Take() == Events{kSelChanged, kSelChanged});
    CHECK(Ask(miniature, &IViewerMiniature::get_mini_sel_page) == 5);
    CHECK(viewer.Page() == 1);

    viewer->put_CurrentPage(31);
    CHECK(Shows(miniature, InCell(0, 2), PageColour(30, 12)));
    SendMessageW(miniature.Window(), WM_VSCROLL, SB_LINEUP, 0);
    CHECK(Ask(miniature, &IViewerMiniature::get_mini_cur_page) == 22);

    miniature.events.Take();
    miniature.Resize({245, 300});
    miniature.Resize({170, 300});
    CHECK(miniature.events.Take() == Events{kColsChanged});
}

PDF_TEST("thumbnails that were asked for before a zoom still come") {
    HostedViewer viewer;
    HostedMiniature miniature;
    viewer->put_MiniatureWnd(miniature.get());
    probe.endlessRendering = true;
    viewer.Attach(OpenPdf(Repeated(kPage, 5)));
    PumpMessages();
    viewer->put_ViewRatio(50);
    PumpMessages();
    probe.endlessRendering = false;
    CHECK(Shows(miniature, InCell(1, 1), PageColour(4, 12)));
}

PDF_TEST("the panes follow their viewer through attach, detach and destruction") {
    HostedViewer viewer;
    HostedMiniature miniature;
    HostedBookmarks bookmarks;
    viewer->put_MiniatureWnd(miniature.get());
    viewer->put_BookMarkWnd(bookmarks.get());
    const auto checkEmpty = [&] {
        CHECK(Outline(bookmarks.Tree()) == L"");
        CHECK(ThumbnailWidth(miniature) == 0);
        CHECK(Shows(miniature, InCell(0, 0), kPaneBackground));
        CHECK(probe.openDocuments == 0);
    };
    for (const auto& ending :
         std::initializer_list<std::function<void()>>{[&] { viewer->DetachDoc(); }, [&] { viewer.LetGo(); }}) {
        viewer.Attach(OpenPdf(std::string(kPage) + "bookmark 0 1 0 one\n"));
        CHECK(Outline(bookmarks.Tree()) == L"one");
        CHECK(Shows(miniature, InCell(0, 0), PageColour(0, 12)));
        ending();
        checkEmpty();
    }
    CHECK(Ask(miniature, &IViewerMiniature::get_mini_sel_page) == 0);
}

PDF_TEST("panes that another viewer has taken over are left alone by the first") {
    HostedViewer first;
    HostedViewer second({600, 400}, {0, 500});
    HostedMiniature miniature;
    HostedBookmarks bookmarks;
    first.Attach(OpenPdf(Repeated(kPage, 3) + "bookmark 0 1 0 first\n"));
    second.Attach(OpenPdf("page 1000 1000\nbookmark 0 1 0 second\n"));
    for (const HostedViewer* viewer : {&first, &second}) {
        (*viewer)->put_MiniatureWnd(miniature.get());
        (*viewer)->put_BookMarkWnd(bookmarks.get());
    }
    miniature.events.Take();
    first->GotoNext();
    first.LetGo();
    CHECK(miniature.events.Take().empty());
    CHECK(ThumbnailWidth(miniature) == 120);
    CHECK(Outline(bookmarks.Tree()) == L"second");

    second->put_BookMarkWnd(nullptr);
    CHECK(Outline(bookmarks.Tree()) == L"");
}

PDF_TEST("a foreign object is refused, and changes nothing") {
    HostedViewer viewer;
    HostedMiniature miniature;
    viewer.Attach(OpenPdf(kPage));
    viewer->put_MiniatureWnd(miniature.get());
    const auto impostor = MakeComObject<Impostor>();
    for (void* foreign :
         {static_cast<void*>(static_cast<IUnknown*>(impostor.get())), static_cast<void*>(viewer.get())}) {
        VARIANT_BOOL attached;
        CHECK(viewer->AttachDoc(static_cast<IViewerDoc*>(foreign), &attached) == E_INVALIDARG);
        CHECK(viewer->put_MiniatureWnd(static_cast<IViewerMiniature*>(foreign)) == E_INVALIDARG);
        CHECK(viewer->put_BookMarkWnd(static_cast<IViewerBM*>(foreign)) == E_INVALIDARG);
    }
    CHECK(ThumbnailWidth(miniature) == 60);
}

PDF_TEST("the tree holds the outline, and reports what the user selects") {
    HostedViewer viewer;
    HostedBookmarks bookmarks;
    const std::string longest(63, 'x');
    viewer.Attach(OpenPdf("bookmark 0 1 0 a\nbookmark 1 7 120.5 " + longest +
                          "\nbookmark 2 1 0 c\nbookmark 1 1 0 d\nbookmark 0 1 0 e\nbookmark 1 1 0 f\ncircle\n"));
    viewer->put_BookMarkWnd(bookmarks.get());
    const HWND tree = bookmarks.Tree();
    CHECK(Outline(tree) == L"a+[" + AnsiToWide(longest) + L"[c] d] e[f]");

    CHECK(TreeView_SelectItem(tree, TreeView_GetRoot(tree)));
    CHECK(bookmarks.events.Take().empty());
    SendMessageW(tree, WM_KEYDOWN, VK_DOWN, 0);
    REQUIRE(bookmarks.events.Take() == Events{DISPID_BM_ON_SEL_CHANGED});
    CHECK(bookmarks.events.lastArguments.at(0).AsString() == AnsiToWide(longest));
    CHECK(bookmarks.events.lastArguments.at(1).AsLong() == 7);
    CHECK(bookmarks.events.lastArguments.at(2).AsDouble() == 120.5);
    bookmarks->Refresh();
    CHECK(bookmarks.events.Take().empty());

    bookmarks->put_BackColor(RGB(1, 2, 3));
    bookmarks.Resize({300, 300});
    PumpMessages();
    CHECK(GetPixel(WindowDC(tree), 290, 250) == RGB(1, 2, 3));
}
