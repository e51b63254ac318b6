#include "reader/controls.h"

#include "platform/ui/dialog.h"
#include "platform/win/text.h"
#include "reader/resource.h"

namespace {

constexpr RECT kFirstRect = {0, 0, 100, 100};
constexpr UINT kViewId = 0xE900;
constexpr UINT kTreeId = 1;

}  // namespace

void CViewerCtrlEvents::OnEvent(DISPID event, const Arguments&) {
    if (event == DISPID_VIEWER_ON_CUR_PAGE_CHANGED) OnCurPageChanged();
    if (event == DISPID_VIEWER_ON_RATIO_CHANGED) OnRatioChanged();
}

void CViewerMiniatureEvents::OnEvent(DISPID event, const Arguments&) {
    if (event == DISPID_MINI_ON_COLS_CHANGED) OnColsChanged();
    if (event == DISPID_MINI_ON_SEL_CHANGED) OnSelChanged();
}

void CViewerBMEvents::OnEvent(DISPID event, const Arguments& arguments) {
    if (event != DISPID_BM_ON_SEL_CHANGED) return;
    OnSelChanged(arguments.at(0).AsString(), arguments.at(1).AsLong(), arguments.at(2).AsDouble());
}

void CViewerBMEvents::OnSelChanged(std::wstring_view lab, long page, double rTop) {
    selection_ = {.page = page, .rTop = rTop};
    WcsCopy(selection_.lab, lab);
    Post(SEL_CHANGED_BM, reinterpret_cast<LPARAM>(&selection_));
}

HostedControl::HostedControl(REFCLSID classId, HWND parent, UINT childId)
    : ControlSite(classId, parent, childId, kFirstRect), Automation(Query<IDispatch>(Control())) {}

CViewerCtrl::CViewerCtrl(HWND frame) : HostedControl(CLSID_ViewerCtrl, frame, kViewId), events_(frame) {
    events_.Connect(Control(), DIID__IViewerCtrlEvents);
}

long CViewerCtrl::GetPageCount() const {
    long count = 0;
    if (const auto document = Query<IViewerDoc>(GetDoc().get())) document->get_PageCount(&count);
    return count;
}

CViewerMiniature::CViewerMiniature(HWND pane) : HostedControl(CLSID_ViewerMiniature, pane, kViewId), events_(pane) {
    events_.Connect(Control(), DIID__IViewerMiniatureEvents);
}

CViewerBM::CViewerBM(HWND pane) : HostedControl(CLSID_ViewerBM, pane, kTreeId), events_(pane) {
    events_.Connect(Control(), DIID__IViewerBMEvents);
}

void ReportMissingViewer(HWND owner) {
    ShowMessage(owner, LoadText(IDS_NO_VIEWER), MB_OK | MB_ICONERROR);
}
