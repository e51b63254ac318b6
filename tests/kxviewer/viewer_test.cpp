#include "tests/kxviewer/with_pdf_double.h"
#include "tests/support/wait.h"

namespace {

constexpr DISPID kPageChanged = DISPID_VIEWER_ON_CUR_PAGE_CHANGED;
constexpr DISPID kRatioChanged = DISPID_VIEWER_ON_RATIO_CHANGED;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// In the middle of the viewer, which is 600 by 400.
constexpr POINT kMiddle{300, 200};
// With its margins such a page is as wide as the viewer, so its corner is at (2, 2).
constexpr std::string_view kTallPage = "page 596 996\n";
constexpr std::string_view kTextPage = "page 596 996 0123456789|abcdefghij|ABCDEFGHIJ\n";

POINT OnCharacter(int line, int column) {
    const RECT cell = CharacterCell(line, column);
    return {2 + cell.left + 1, 2 + (cell.top + cell.bottom) / 2};
}

int HighlightedPixels(const HostedViewer& viewer, const RECT& area, COLORREF pageColour) {
    return CountOf(viewer.Picture(), area, pageColour ^ kWhite);
}

}  // namespace

PDF_TEST("without a document the viewer shows its background and answers calmly") {
    HostedViewer viewer;
    viewer->put_BackColor(RGB(1, 2, 3));
    CHECK(Shows(viewer, kMiddle, RGB(1, 2, 3)));
    CHECK(Ask(viewer, &IViewerCtrl::AttachDoc, nullptr) == VARIANT_FALSE);
    CHECK(Ask(viewer, &IViewerCtrl::get_doc) == nullptr);
    CHECK((Ask(viewer, &IViewerCtrl::get_First) && Ask(viewer, &IViewerCtrl::get_Last)));
    CHECK((!Ask(viewer, &IViewerCtrl::Print) && !Ask(viewer, &IViewerCtrl::DispPorperty)));
    CHECK(Ask(viewer, &IViewerCtrl::get_SelectedText) == nullptr);
    CHECK((viewer.Page() == 0 && viewer.Find(L"x") == -1));
    CHECK(viewer->get_CurrentPage(nullptr) == E_POINTER);
    CHECK(viewer->FindString(nullptr, FIND_DOWN, 0, nullptr) == E_POINTER);
    CHECK(viewer.events.Take().empty());

    viewer->DispConfig(CONF_PDF);
    CHECK(probe.configParent == viewer.Window());
    CHECK(viewer->DispConfig(static_cast<KXVIEW_CONF>(-1)) == S_OK);
}

PDF_TEST("every change of the page is announced once, when the new page is already the current one") {
    HostedViewer viewer;
    LONG pageSeenBySink = 0;
    viewer.events.onEvent = [&](DISPID) { pageSeenBySink = viewer.Page(); };
    viewer.Attach(OpenPdf(Repeated(kTallPage, 4)));
    CHECK(viewer.events.Take() == Events{kPageChanged, kRatioChanged});

    const struct {
        std::function<void()> action;
        int page;
        bool announced;
    } steps[] = {
        {[&] { viewer->GotoPrev(); }, 1, false},
        {[&] { viewer->GotoNext(); }, 2, true},
        {[&] { viewer->GotoLast(); }, 4, true},
        {[&] { viewer->GotoNext(); }, 4, false},
        {[&] { viewer->GotoPrev(); }, 3, true},
        {[&] { viewer->put_CurrentPage(0), viewer->put_CurrentPage(5); }, 3, false},
        {[&] { viewer->put_CurrentPage(2); }, 2, true},
        {[&] { viewer->GotoPosition(3, 300); }, 3, true},
        {[&] { viewer->ScrollPageUp(); }, 2, true},
        {[&] { viewer->GotoFirst(); }, 1, true},
    };
    for (const auto& step : steps) {
        CAPTURE(&step - steps);
        step.action();
        CHECK(Shows(viewer, {300, 50}, PageColour(step.page - 1)));
        CHECK(viewer.events.Take() == (step.announced ? Events{kPageChanged} : Events{}));
        CHECK(pageSeenBySink == step.page);
        CHECK(Ask(viewer, &IViewerCtrl::get_First) == ToVariantBool(step.page == 1));
        CHECK(Ask(viewer, &IViewerCtrl::get_Last) == ToVariantBool(step.page == 4));
    }
}

PDF_TEST("the ratio follows the host, and in a fit mode the window") {
    HostedViewer viewer;
    viewer.Attach(OpenPdf(Repeated("page 298 1000\n", 3)));
    viewer.events.Take();
    for (const auto& [asked, given] : {std::pair{5, 10}, {1000, 400}}) {
        viewer->put_ViewRatio(asked);
        CHECK(viewer.Ratio() == given);
    }
    viewer->put_AutoViewMode(AUTO_VIEW_FITWIDTH);
    CHECK(Shows(viewer, kMiddle, PageColour(0, 200)));
    viewer.Resize({451, 400});
    CHECK(Shows(viewer, kMiddle, PageColour(0, 150)));
    CHECK(viewer.events.Take() == Events(4, kRatioChanged));

    viewer.Resize({451, 300});
    viewer->put_ViewRatio(150);
    CHECK(Ask(viewer, &IViewerCtrl::get_AutoViewMode) == AUTO_VIEW_NONE);
    CHECK(viewer.events.Take().empty());

    viewer->put_ViewQuality(QUALITY_BEST);
    CHECK(Shows(viewer, kMiddle, PageColour(0, 150, QUALITY_BEST)));
}

PDF_TEST("the single layout shows one page on the background, the sequence all that are in view") {
    constexpr COLORREF kBackground = RGB(9, 9, 9);
    HostedViewer viewer;
    viewer->put_BackColor(kBackground);
    viewer.Attach(OpenPdf(Repeated("page 196 96\n", 9)));
    REQUIRE(Shows(viewer, {300, 350}, PageColour(3)));
    CHECK(CountOf(viewer.Picture(), {0, 0, 600, 400}, kBackground) == 600 * 400 - 4 * 196 * 96);

    viewer->put_ViewStyle(VIEW_SINGLE);
    viewer->put_ViewStyle(VIEW_FOLIO);
    viewer->GotoLast();
    REQUIRE(Shows(viewer, kMiddle, PageColour(8)));
    CHECK(CountOf(viewer.Picture(), {202, 150, 398, 246}, PageColour(8)) == 196 * 96);
    CHECK(CountOf(viewer.Picture(), {0, 0, 600, 400}, kBackground) == 600 * 400 - 196 * 96);
}

PDF_TEST("the wheel, the scroll bar and the hand move the view") {
    HostedViewer viewer;
    viewer.Attach(OpenPdf(Repeated(kTallPage, 100)));
    SendMessageW(viewer.Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    viewer->ScrollLineDown();
    CHECK(viewer.ScrollTop() == 126);
    viewer->put_CurrentTool(TOOL_TEXT);
    viewer->put_CurrentTool(TOOL_DRAG);
    CHECK((GetCursor() && GetCursor() != LoadCursorW(nullptr, IDC_IBEAM)));
    viewer.Drag(kMiddle, {300, 150});
    CHECK(viewer.ScrollTop() == 176);

    viewer.Mouse(WM_LBUTTONDOWN, kMiddle);
    ReleaseCapture();  // as when another window comes up
    viewer.Mouse(WM_MOUSEMOVE, {300, 0});
    CHECK(viewer.ScrollTop() == 176);

    SendMessageW(viewer.Window(), WM_VSCROLL, SB_BOTTOM, 0);
    CHECK(viewer.ScrollTop() == 100'000 - 400);
}

PDF_TEST("a drag selects the text under the mouse") {
    HostedViewer viewer;
    viewer.Attach(OpenPdf("page 596 200 0123456789|abcdefghij|ABCDEFGHIJ\n" + std::string(kTextPage)));
    viewer->put_CurrentTool(TOOL_TEXT);
    const struct {
        POINT from, to;
        const wchar_t* text;
    } drags[] = {
        {OnCharacter(1, 2), OnCharacter(1, 5), L"cde"},
        {OnCharacter(1, 5), OnCharacter(1, 2), L"cde"},
        {OnCharacter(2, 3), OnCharacter(0, 7), L"789\r\nabcdefghij\r\nABC"},
        {OnCharacter(2, 8), {5, 300}, L"IJ"},
        {OnCharacter(0, 0), OnCharacter(0, 0), L""},
    };
    for (const auto& drag : drags) {
        viewer.Drag(drag.from, drag.to);
        CHECK(viewer.SelectedText() == drag.text);
    }
}

PDF_TEST("the highlight covers just the characters, also after the page is rendered anew") {
    constexpr RECT kAll{0, 0, 600, 400};
    constexpr RECT kThreeCharacters{42, 52, 72, 72};
    HostedViewer viewer;
    viewer.Attach(OpenPdf(Repeated(kTextPage, 9)));
    viewer->put_CurrentTool(TOOL_TEXT);
    viewer.Drag(OnCharacter(1, 2), OnCharacter(1, 5));

    viewer->GotoLast();
    REQUIRE(Shows(viewer, kMiddle, PageColour(8)));
    viewer->put_ViewQuality(QUALITY_DRAFT);
    viewer->GotoFirst();
    viewer->ScrollLineUp();
    const COLORREF page = PageColour(0, 100, QUALITY_DRAFT);
    REQUIRE(Shows(viewer, kMiddle, page));
    CHECK(HighlightedPixels(viewer, kThreeCharacters, page) == 30 * 20);
    CHECK(HighlightedPixels(viewer, kAll, page) == 30 * 20);
    CHECK(viewer.SelectedText() == L"cde");

    viewer.Drag(kMiddle, kMiddle);
    CHECK(HighlightedPixels(viewer, kAll, page) == 0);
}

PDF_TEST("a search neither waits for a rendering nor runs beside one, and scrolls to its hit") {
    HostedViewer viewer;
    probe.endlessRendering = true;
    viewer.Attach(OpenPdf(Repeated(kTallPage, 5) + Repeated(kTextPage, 2)));
    REQUIRE(WaitUntil([&] { return probe.renderings > 0; }));
    CHECK(viewer.Find(L"cde", FIND_DOWN, true) == 6);
    CHECK(viewer.SelectedText() == L"");
    CHECK(viewer.ScrollTop() == 5002 + 50 - 20);

    probe.endlessRendering = false;
    REQUIRE(Shows(viewer, kMiddle, PageColour(5)));
    CHECK(viewer.Find(L"") == -1);
    CHECK(HighlightedPixels(viewer, {42, 20, 72, 40}, PageColour(5)) == 30 * 20);
    CHECK(viewer.Find(std::wstring(100'000, L'c')) == -1);
    CHECK(HighlightedPixels(viewer, {0, 0, 600, 400}, PageColour(5)) == 0);
}

PDF_TEST("a rendering that gave way to a search is done again") {
    HostedViewer viewer;
    probe.endlessRendering = true;
    viewer.Attach(OpenPdf(kTallPage));
    REQUIRE(WaitUntil([&] { return probe.renderings > 0; }));
    CHECK(viewer.Find(L"x") == -1);
    probe.endlessRendering = false;
    CHECK(Shows(viewer, kMiddle, PageColour(0)));
}

PDF_TEST("the old picture stands in during a zoom, and a rendering that nobody wants is aborted") {
    HostedViewer viewer;
    viewer.Attach(OpenPdf(kTallPage));
    REQUIRE(Shows(viewer, kMiddle, PageColour(0)));
    probe.endlessRendering = true;
    viewer->put_ViewRatio(50);
    REQUIRE(WaitUntil([&] { return probe.renderings == 2; }));
    CHECK(CountOf(viewer.Picture(), {0, 0, 600, 400}, PageColour(0)) == 298 * 398);

    viewer->put_ViewRatio(200);
    CHECK(WaitUntil([&] { return probe.abortedRenderings == 1; }));
    probe.endlessRendering = false;
    CHECK(Shows(viewer, kMiddle, PageColour(0, 200)));

    probe.endlessRendering = true;
    viewer->put_ViewRatio(300);
    REQUIRE(WaitUntil([&] { return probe.renderings == 4; }));
    viewer->DetachDoc();
    CHECK(probe.abortedRenderings == 2);
    CHECK(Shows(viewer, kMiddle, kWhite));
}

PDF_TEST("odd documents are shown as well as they can be") {
    HostedViewer viewer;
    HostedMiniature miniature;
    viewer->put_MiniatureWnd(miniature.get());
    const ComPtr<IViewerDoc> documents[] = {NewDocument(), OpenPdf(""), OpenPdf("page 0 0 a\npage 0 0\n"),
                                            OpenPdf("page 2000000000 2000000000 a\npage -1 -1\n")};
    for (const auto& document : documents) {
        viewer.Attach(document);
        for (const KXVIEW_STYLE style : {VIEW_SINGLE, VIEW_SEQUENCE}) {
            viewer->put_ViewStyle(style);
            viewer->put_AutoViewMode(AUTO_VIEW_FITPAGE);
            viewer.Drag(kMiddle, {0, 0});
            miniature.Mouse(WM_LBUTTONDOWN, {5, 5});
            viewer.Find(L"a");
            CHECK((viewer->GotoLast() == S_OK && viewer->GotoNext() == S_OK && viewer->GotoPrev() == S_OK));
            CHECK(Ask(viewer, &IViewerCtrl::DispPorperty) == VARIANT_TRUE);
            PumpMessages();
        }
    }

    // No bitmap is that large: it is rendered smaller, and stretched.
    viewer.Attach(OpenPdf("page 100000 100000\n"));
    CHECK(WaitUntil([&] { return GetRValue(viewer.PixelAt(300, 200)) == GetRValue(PageColour(0)); }));
}

PDF_TEST("the host may let go of everything inside the print dialog") {
    HostedViewer viewer;
    auto document = OpenPdf(Repeated(kTallPage, 3));
    viewer.Attach(document);
    viewer->put_CurrentPage(3);
    probe.onPrint = [&](HWND parent, int currentPage) {
        CHECK((parent == viewer.Window() && currentPage == 2));
        viewer->DetachDoc();
        CHECK(document->Close() == STG_E_SHAREVIOLATION);
        document = nullptr;
        viewer.LetGo();
        CHECK(probe.openDocuments == 1);
    };
    CHECK(Ask(viewer, &IViewerCtrl::Print) == VARIANT_TRUE);
    CHECK(!document);
}

PDF_TEST("the host may let go of the viewer inside an event") {
    const std::function<void(HostedViewer&)> causes[] = {
        [](HostedViewer& viewer) { viewer->GotoNext(); },
        [](HostedViewer& viewer) { viewer->put_CurrentPage(2), UpdateWindow(viewer.Window()); },
        [](HostedViewer& viewer) { viewer->put_ViewRatio(50); },
        [](HostedViewer& viewer) { viewer.Attach(OpenPdf(kTallPage)); },
    };
    for (const auto& cause : causes) {
        HostedViewer viewer;
        viewer.Attach(OpenPdf(Repeated(kTallPage, 3)));
        viewer.events.onEvent = [&](DISPID) { viewer.LetGo(); };
        cause(viewer);
        CHECK(probe.openDocuments == 0);
    }
}
