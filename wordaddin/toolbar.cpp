#include "wordaddin/toolbar.h"

#include "api/word_host.h"
#include "platform/win/library.h"
#include "wordaddin/clipboard.h"
#include "wordaddin/commands.h"
#include "wordaddin/resource.h"

namespace {

constexpr bool kTemporary = true;

Automation AddButton(const Automation& controls) {
    const Variant omitted = Variant::Omitted();
    const Automation button(controls.Call(L"Add", {msoControlButton, omitted, omitted, omitted, kTemporary}));
    button.Put(L"Style", msoButtonIconAndCaption);
    return button;
}

// The host takes a button's picture only from the clipboard. While another program holds that, there is no picture.
void PasteFaces(const Toolbar& toolbar) {
    UniqueBitmap face(static_cast<HBITMAP>(
        LoadImageW(ThisModule(), MAKEINTRESOURCEW(IDB_FACE), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS)));
    const BorrowedClipboard clipboard(std::move(face));
    if (!clipboard) return;
    toolbar.convert.Call(L"PasteFace");
    toolbar.property.Call(L"PasteFace");
}

void Label(const Automation& button, const wchar_t* caption, const wchar_t* tooltip, const wchar_t* tag) {
    button.Put(L"Visible", true);
    button.Put(L"Caption", caption);
    button.Put(L"Enabled", true);
    button.Put(L"TooltipText", tooltip);
    button.Put(L"Tag", tag);
}

}  // namespace

Toolbar AddToolbar(const Automation& application) {
    const Automation bars(application.Get(L"CommandBars"));
    const Automation bar(bars.Call(L"Add", {L"KXWordAddin", msoBarTop, Variant::Omitted(), kTemporary}));
    const Automation controls(bar.Get(L"Controls"));
    const Toolbar toolbar{AddButton(controls), AddButton(controls)};
    // The buttons work without a picture.
    Reporting(L"The OVDF/PDF toolbar cannot show its pictures.", [&] { PasteFaces(toolbar); });
    Label(toolbar.convert, L"OVDF/PDF", L"Convert to PDF or OVDF document", L"Convert");
    Label(toolbar.property, L"Property", L"Writer Setting", L"Prop");
    bar.Put(L"Visible", true);
    return toolbar;
}
