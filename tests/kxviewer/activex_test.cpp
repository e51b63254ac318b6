// What any container may expect of the classes, beyond their own members.
#include <olectl.h>

#include "platform/com/automation.h"
#include "platform/com/object.h"
#include "tests/kxviewer/with_pdf_double.h"
#include "tests/support/files.h"

namespace {

const struct {
    const CLSID& id;
    const IID& events;
    long backColor;
} kControls[] = {
    {CLSID_ViewerCtrl, DIID__IViewerCtrlEvents, 0xFFFFFF},
    {CLSID_ViewerMiniature, DIID__IViewerMiniatureEvents, 0xFFC0C0},
    {CLSID_ViewerBM, DIID__IViewerBMEvents, 0xFFC0C0},
};

struct PropertyWatcher : ComObject<IPropertyNotifySink> {
    STDMETHODIMP OnRequestEdit(DISPID property) override { return property == DISPID_ENABLED ? S_FALSE : S_OK; }
    STDMETHODIMP OnChanged(DISPID property) override {
        changed.push_back(property);
        return S_OK;
    }

    Events changed;
};

struct Aggregate : ComObject<IUnknown> {
    IUnknown* FindInterface(REFIID iid) override {
        ComPtr<IUnknown> found;
        part->QueryInterface(iid, found.ReceiveVoid());
        return found.get();
    }

    ComPtr<IUnknown> part;
};

std::wstring NameOf(ITypeInfo& type, MEMBERID member = MEMBERID_NIL) {
    BSTR name = nullptr;
    type.GetDocumentation(member, &name, nullptr, nullptr, nullptr);
    return Take(name);
}

// The interface behind a dual one's dispatch side.
ComPtr<ITypeInfo> VtableSide(ITypeLib& library, REFIID dual) {
    ComPtr<ITypeInfo> dispatch;
    ComPtr<ITypeInfo> type;
    HREFTYPE other;
    ThrowIfFailed(library.GetTypeInfoOfGuid(dual, dispatch.Receive()));
    ThrowIfFailed(dispatch->GetRefTypeOfImplType(-1, &other));
    ThrowIfFailed(dispatch->GetRefTypeInfo(other, type.Receive()));
    return type;
}

// As a type-library browser shows it: the name of an alias or another declared type, and no other.
std::wstring TypeName(ITypeInfo& owner, const TYPEDESC& type) {
    if (type.vt == VT_PTR) return TypeName(owner, *type.lptdesc) + L"*";
    if (type.vt != VT_USERDEFINED) return L"vt" + std::to_wstring(type.vt);
    ComPtr<ITypeInfo> declared;
    ThrowIfFailed(owner.GetRefTypeInfo(type.hreftype, declared.Receive()));
    return NameOf(*declared);
}

// The members in the order of their slots from 7 on, each with its dispatch identifier.
std::wstring Slots(REFIID dual) {
    ComPtr<ITypeLib> library;
    ThrowIfFailed(LoadRegTypeLib(LIBID_KXViewerLib, 1, 0, 1033, library.Receive()));
    const ComPtr<ITypeInfo> type = VtableSide(*library, dual);
    std::wstring slots;
    FUNCDESC* function;
    for (int index = 0; SUCCEEDED(type->GetFuncDesc(index, &function)); ++index) {
        CHECK(function->oVft == (7 + index) * 4);
        const wchar_t* const mark = function->invkind == INVOKE_PROPERTYPUT ? L"=" : L":";
        slots += NameOf(*type, function->memid) + mark + std::to_wstring(function->memid) + L" ";
        type->ReleaseFuncDesc(function);
    }
    return slots;
}

}  // namespace

// Hosts that are already built rely on every one of these.
PDF_TEST("the slots and dispatch identifiers stay as they are") {
    const std::wstring stock = L"BackColor=-501 BackColor:-501 Enabled=-514 Enabled:-514 ";
    CHECK(Slots(IID_IViewerDoc) ==
          L"Open:1 Close:2 PageCount:3 PageWidth:4 PageHeight:5 pathname:6 OpenStream:7 GetPageText:8 DrawPage:9 "
          L"PageResX:10 PageResY:11 Encrypted:12 ");
    CHECK(Slots(IID_IViewerCtrl) ==
          stock +
              L"doc:1 ViewRatio:2 ViewRatio=2 AutoViewMode:3 AutoViewMode=3 CurrentPage:4 CurrentPage=4 "
              L"CurrentTool:5 CurrentTool=5 SelectedText:6 ViewStyle:7 ViewStyle=7 Last:8 First:9 AttachDoc:10 "
              L"DetachDoc:11 Print:12 DispPorperty:13 GotoFirst:14 GotoPrev:15 GotoNext:16 GotoLast:17 "
              L"ScrollLineUp:18 ScrollLineDown:19 ScrollPageUp:20 ScrollPageDown:21 FindString:22 MiniatureWnd:23 "
              L"MiniatureWnd=23 DispConfig:24 ViewQuality:25 ViewQuality=25 BookMarkWnd:26 BookMarkWnd=26 "
              L"GotoPosition:27 ");
    CHECK(Slots(IID_IViewerMiniature) ==
          stock + L"Refresh:1 mini_width:2 mini_height:3 mini_cols:4 mini_cur_page:5 mini_sel_page:6 Interf:7 ");
    CHECK(Slots(IID_IViewerBM) == stock + L"HWND:-515 Refresh:1 Interf:2 ");
}

TEST_CASE("a host's property browser knows a colour, a device context and a window by their types") {
    ComPtr<ITypeLib> library;
    REQUIRE(LoadTypeLibEx(BinPath(L"KXViewer.dll").c_str(), REGKIND_NONE, library.Receive()) == S_OK);
    const auto typesOf = [&](REFIID dual, const wchar_t* member) {
        const ComPtr<ITypeInfo> type = VtableSide(*library, dual);
        std::wstring types;
        FUNCDESC* function;
        for (int index = 0; SUCCEEDED(type->GetFuncDesc(index, &function)); ++index) {
            if (NameOf(*type, function->memid) == member) {
                for (int i = 0; i < function->cParams; ++i) {
                    types += TypeName(*type, function->lprgelemdescParam[i].tdesc) + L" ";
                }
            }
            type->ReleaseFuncDesc(function);
        }
        return types;
    };
    for (const IID* dual : {&IID_IViewerCtrl, &IID_IViewerMiniature, &IID_IViewerBM}) {
        CHECK(typesOf(*dual, L"BackColor") == L"OLE_COLOR OLE_COLOR* ");
    }
    CHECK(typesOf(IID_IViewerDoc, L"DrawPage") == L"OLE_HANDLE vt3 vt3 vt3 vt3 vt11* ");
    CHECK(typesOf(IID_IViewerBM, L"HWND") == L"LONG_PTR* ");
    CHECK(typesOf(IID_IViewerCtrl, L"ViewStyle") == L"KXVIEW_STYLE* KXVIEW_STYLE ");

    // Some hosts know the colour and the handle by the identities that the standard OLE library gives them.
    ComPtr<ITypeLib> standard;
    REQUIRE(LoadTypeLib(L"stdole2.tlb", standard.Receive()) == S_OK);
    const auto identityOf = [](ITypeLib& in, const wchar_t* name) {
        ComPtr<ITypeInfo> type;
        MEMBERID member;
        USHORT found = 1;
        std::wstring searched(name);
        ThrowIfFailed(in.FindName(searched.data(), 0, type.Receive(), &member, &found));
        REQUIRE(found == 1);
        TYPEATTR* attributes;
        ThrowIfFailed(type->GetTypeAttr(&attributes));
        const std::pair identity(attributes->typekind, attributes->guid);
        type->ReleaseTypeAttr(attributes);
        return identity;
    };
    for (const wchar_t* alias : {L"OLE_COLOR", L"OLE_HANDLE"}) {
        CAPTURE(std::wstring(alias));
        CHECK(identityOf(*library, alias) == identityOf(*standard, alias));
    }
}

PDF_TEST("each control describes itself, and keeps its properties in a stream and in a storage") {
    for (const auto& kind : kControls) {
        const Automation control(CreateInstance<IDispatch>(kind.id));
        CHECK(control.Get(L"BackColor").AsLong() == kind.backColor);
        const auto information = Query<IProvideClassInfo2>(control.get());
        CHECK(Ask(information, &IProvideClassInfo2::GetGUID, GUIDKIND_DEFAULT_SOURCE_DISP_IID) == kind.events);
        ComPtr<ITypeInfo> coclass;
        REQUIRE(information->GetClassInfo(coclass.Receive()) == S_OK);
        CHECK(NameOf(*coclass).starts_with(L"Viewer"));

        const auto object = Query<IOleObject>(control.get());
        CHECK(Ask(object, &IOleObject::GetExtent, DVASPECT_CONTENT).cy == 5080);
        SIZEL extent{1000, 2000};
        object->SetExtent(DVASPECT_CONTENT, &extent);
        control.Put(DISPID_BACKCOLOR, 0x123456);
        control.Put(DISPID_ENABLED, false);

        ComPtr<IStream> stream;
        ComPtr<IStorage> storage;
        CreateStreamOnHGlobal(nullptr, TRUE, stream.Receive());
        StgCreateDocfile(L"saved.stg", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.Receive());
        const auto saver = Query<IPersistStreamInit>(control.get());
        CHECK(saver->IsDirty() == S_OK);
        REQUIRE(saver->Save(stream.get(), TRUE) == S_OK);
        CHECK(saver->IsDirty() == S_FALSE);
        REQUIRE(OleSave(Query<IPersistStorage>(control.get()).get(), storage.get(), FALSE) == S_OK);

        const auto fromStream = CreateInstance<IPersistStreamInit>(kind.id);
        CHECK(FAILED(fromStream->Load(stream.get())));  // at its end
        stream->Seek({}, STREAM_SEEK_SET, nullptr);
        REQUIRE(fromStream->Load(stream.get()) == S_OK);
        ComPtr<IUnknown> fromStorage;
        REQUIRE(OleLoad(storage.get(), IID_IUnknown, nullptr, fromStorage.ReceiveVoid()) == S_OK);
        for (IUnknown* loaded : {static_cast<IUnknown*>(fromStream.get()), fromStorage.get()}) {
            const Automation copy(Query<IDispatch>(loaded));
            CHECK(copy.Get(DISPID_BACKCOLOR).AsLong() == 0x123456);
            CHECK(!copy.Get(DISPID_ENABLED).AsBool());
            CHECK(Ask(Query<IOleObject>(loaded), &IOleObject::GetExtent, DVASPECT_CONTENT).cy == 2000);
        }
    }
}

PDF_TEST("quick activation connects a watcher, who hears of a change and can forbid one") {
    const Automation control(CreateInstance<IDispatch>(CLSID_ViewerCtrl));
    const auto watcher = MakeComObject<PropertyWatcher>();
    QACONTAINER container{.cbSize = sizeof container, .pPropertyNotifySink = watcher.get()};
    QACONTROL answer{.cbSize = sizeof answer};
    REQUIRE(Query<IQuickActivate>(control.get())->QuickActivate(&container, &answer) == S_OK);
    CHECK(answer.dwMiscStatus == 131473);
    control.Put(DISPID_BACKCOLOR, 0);
    control.Put(DISPID_ENABLED, false);
    CHECK(watcher->changed == Events{DISPID_BACKCOLOR});
    CHECK(control.Get(DISPID_ENABLED).AsBool());

    ComPtr<IConnectionPoint> point;
    ComPtr<IEnumConnections> connections;
    Query<IConnectionPointContainer>(control.get())->FindConnectionPoint(IID_IPropertyNotifySink, point.Receive());
    point->EnumConnections(connections.Receive());
    CONNECTDATA found[2];
    ULONG count = 0;
    CHECK(connections->Next(2, found, &count) == S_FALSE);
    REQUIRE((count == 1 && found[0].dwCookie == answer.dwPropNotifyCookie));
    found[0].pUnk->Release();
    CHECK(point->Unadvise(answer.dwPropNotifyCookie) == S_OK);
    CHECK(point->Unadvise(answer.dwPropNotifyCookie) == CONNECT_E_NOCONNECTION);
}

PDF_TEST("sinks are called in the order of their connection, whatever an earlier one does") {
    HostedViewer viewer;
    EventLog dropped;
    EventLog last;
    dropped.Connect(viewer.get(), DIID__IViewerCtrlEvents);
    last.Connect(viewer.get(), DIID__IViewerCtrlEvents);
    viewer.events.onEvent = [&](DISPID) {
        dropped.Disconnect();
        throw ComError(E_FAIL);
    };
    CHECK(viewer->put_ViewRatio(50) == S_OK);
    CHECK(dropped.Take().empty());
    CHECK(last.Take().size() == 1);
}

PDF_TEST("the classes can be aggregated, and are then still recognised") {
    const auto aggregated = [](REFCLSID id) {
        const auto whole = MakeComObject<Aggregate>();
        ThrowIfFailed(CoCreateInstance(id, whole.get(), CLSCTX_INPROC_SERVER, IID_IUnknown, whole->part.ReceiveVoid()));
        const auto dispatch = Query<IDispatch>(whole.get());
        CHECK(Query<IUnknown>(dispatch.get()).get() == Query<IUnknown>(whole.get()).get());
        return Automation(dispatch);
    };
    const Automation document = aggregated(CLSID_ViewerDoc);
    const Automation miniature = aggregated(CLSID_ViewerMiniature);
    const Automation viewer = aggregated(CLSID_ViewerCtrl);
    CHECK(document.Call(L"Open", {WritePdf("page 500 800\n"), L""}).AsBool());
    CHECK(viewer.Call(L"AttachDoc", {document.get()}).AsBool());
    viewer.Put(L"MiniatureWnd", miniature.Get(L"Interf"));
    viewer.Put(L"BookMarkWnd", aggregated(CLSID_ViewerBM).get());
    CHECK(miniature.Get(L"mini_height").AsLong() == 96);
    viewer.Put(L"MiniatureWnd", static_cast<IDispatch*>(nullptr));
    CHECK(miniature.Get(L"mini_height").AsLong() == 0);
}

PDF_TEST("a container can draw the control, take its picture as data, and activate it anew") {
    HostedViewer viewer;
    viewer.Attach(OpenPdf("page 596 996\n"));
    REQUIRE(Shows(viewer, {300, 200}, PageColour(0)));

    Canvas canvas(200, 200);
    constexpr RECT kBounds{50, 50, 150, 150};
    REQUIRE(OleDraw(viewer.get(), DVASPECT_CONTENT, canvas.dc(), &kBounds) == S_OK);
    CHECK((canvas.At(100, 100) == PageColour(0) && canvas.At(40, 100) == RGB(255, 255, 255)));

    FORMATETC format{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    STGMEDIUM medium = Ask(Query<IDataObject>(viewer.get()), &IDataObject::GetData, &format);
    canvas.Clear();
    PlayMetaFile(canvas.dc(), static_cast<METAFILEPICT*>(GlobalLock(medium.hMetaFilePict))->hMF);
    ReleaseStgMedium(&medium);
    CHECK(canvas.At(20, 20) == PageColour(0));

    const auto inPlace = Query<IOleInPlaceObject>(viewer.get());
    inPlace->InPlaceDeactivate();
    CHECK(!IsWindow(viewer.Window()));
    REQUIRE(Query<IOleObject>(viewer.get())->DoVerb(OLEIVERB_UIACTIVATE, nullptr, nullptr, 0, nullptr, nullptr) ==
            S_OK);
    const HWND window = Ask(inPlace, &IOleInPlaceObject::GetWindow);
    CHECK(GetFocus() == window);
    UpdateWindow(window);
    CHECK(GetPixel(WindowDC(window), 300, 200) == PageColour(0));
}
