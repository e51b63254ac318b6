#include "kxviewer/viewer_doc.h"

#include "kxviewer/rules/search.h"
#include "platform/com/variant.h"
#include "platform/win/text.h"

namespace {

constexpr size_t kPasswordSize = 32;

// Nothing when the text would not reach an engine whole and unchanged in a buffer of that size.
std::optional<std::string> ForEngine(std::wstring_view text, size_t bufferSize) {
    auto ansi = WideToAnsiExact(text);
    if (ansi && (ansi->size() >= bufferSize || ansi->find('\0') != ansi->npos)) return std::nullopt;
    return ansi;
}

// Where the path itself will not do, the file's short name often does.
std::optional<std::string> PathForEngine(const std::wstring& path) {
    if (auto ansi = ForEngine(path, MAX_PATH)) return ansi;
    if (path.find(L'\0') != path.npos) return std::nullopt;
    wchar_t shortPath[MAX_PATH];
    const DWORD length = GetShortPathNameW(path.c_str(), shortPath, MAX_PATH);
    return length > 0 && length < MAX_PATH ? ForEngine({shortPath, length}, MAX_PATH) : std::nullopt;
}

}  // namespace

HRESULT CViewerDoc::Open(BSTR pathname, BSTR password, VARIANT_BOOL* ret) {
    return ComAnswer(ret, [&] {
        return ToVariantBool(OpenWith(BstrText(pathname), BstrText(password), [&](const char* ansiPassword) {
            const auto path = PathForEngine(path_);
            return path ? link_.OpenEnginePath(path->c_str(), ansiPassword) : VR_FAILED;
        }));
    });
}

HRESULT CViewerDoc::OpenStream(IStream* stream, BSTR password, VARIANT_BOOL* ret) {
    return ComAnswer(ret, [&] {
        return ToVariantBool(OpenWith(L"", BstrText(password), [&](const char* ansiPassword) {
            return stream ? link_.OpenEngineStream(*stream, ansiPassword) : VR_FAILED;
        }));
    });
}

bool CViewerDoc::OpenWith(std::wstring_view path, std::wstring_view password, const Opener& open) {
    ThrowIfFailed(Close());
    path_ = path;
    const auto ansiPassword = ForEngine(password, kPasswordSize);
    if (!ansiPassword) return false;

    const int result = open(password.empty() ? nullptr : ansiPassword->c_str());
    encrypted_ = result == (password.empty() ? VR_PASSWORD : VR_OK);
    if (result != VR_OK) {
        // An engine leaves a handle behind even when it fails, and with it perhaps an open file.
        link_.Close();
        return false;
    }

    pageSizes_.resize(link_.PageCount());
    for (int page = 0; page < PageCount(); ++page) {
        pageSizes_[page] = link_.PageSize(page);
    }
    return true;
}

HRESULT CViewerDoc::Close() {
    return ComGuarded([&] {
        RefuseWhileAttached();
        link_.Close();
        pageSizes_.clear();
        encrypted_ = false;
    });
}

void CViewerDoc::RefuseWhileAttached() const {
    if (attachments_ > 0) throw ComError(STG_E_SHAREVIOLATION);
}

HRESULT CViewerDoc::get_pathname(BSTR* pathname) {
    return ComAnswer(pathname, [&] { return MakeBstr(path_).release(); });
}

HRESULT CViewerDoc::get_Encrypted(VARIANT_BOOL* encrypted) {
    return ComAnswer(encrypted, [&] { return ToVariantBool(encrypted_); });
}

HRESULT CViewerDoc::get_PageCount(LONG* count) {
    return ComAnswer(count, [&] { return PageCount(); });
}

HRESULT CViewerDoc::get_PageWidth(LONG page, LONG* width) {
    return ComAnswer(width, [&] { return HasPage(page) ? pageSizes_[page - 1].cx : -1; });
}

HRESULT CViewerDoc::get_PageHeight(LONG page, LONG* height) {
    return ComAnswer(height, [&] { return HasPage(page) ? pageSizes_[page - 1].cy : -1; });
}

HRESULT CViewerDoc::get_PageResX(LONG page, LONG* resolution) {
    return ComAnswer(resolution, [&] { return HasPage(page) ? link_.PageResolution(page - 1).cx : 0; });
}

HRESULT CViewerDoc::get_PageResY(LONG page, LONG* resolution) {
    return ComAnswer(resolution, [&] { return HasPage(page) ? link_.PageResolution(page - 1).cy : 0; });
}

HRESULT CViewerDoc::GetPageText(LONG page, BSTR* text) {
    return ComAnswer(text, [&]() -> BSTR {
        RefuseWhileAttached();
        if (!HasPage(page)) return nullptr;
        const ViewDocLink::UrgentTurn turn(link_);
        const std::vector<ViewObjInfo> records = link_.TextRecords(page - 1);
        return records.empty() ? nullptr : MakeBstr(TextOfRecords(records)).release();
    });
}

HRESULT CViewerDoc::DrawPage(OLE_HANDLE dc, LONG page, LONG ratio, LONG resX, LONG resY, VARIANT_BOOL* ret) {
    return ComAnswer(ret, [&] {
        RefuseWhileAttached();
        if (!HasPage(page)) return VARIANT_FALSE;
        const ViewDocLink::UrgentTurn turn(link_);
        return ToVariantBool(link_.Render(page - 1, ratio, {{.hdc = reinterpret_cast<HDC>(dc)}, resX, resY}));
    });
}
