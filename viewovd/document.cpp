#include "viewovd/document.h"

#include "platform/win/text.h"
#include "viewovd/stream_win.h"
#include "viewovd/text_info.h"

namespace {

constexpr std::string_view kPathOfStream = "No path";

// A file that does not open gives a stream from which nothing can be read.
std::unique_ptr<CKXStream> OpenForReading(const char* path) {
    auto stream = std::make_unique<CKXStreamFile>();
    const std::wstring widePath = AnsiToWide(path);
    if (widePath.size() < MAX_PATH) stream->Open(widePath.c_str(), KXFILE_READ);
    return stream;
}

// Hands the objects to the raster plug-in, if there is a binding, with its surface enabled for as long as it lives.
class ScreenVisitor : public PageVisitor, Pinned {
public:
    ScreenVisitor(const std::optional<RipBinding>& binding, const KXPPageInfo& page, int zoom,
                  const ViewRenderParams& params)
        : binding_(binding), params_(params) {
        if (!binding_) return;
        binding_->EnableSurface(page, params.mode, params.hdc, zoom);
        if (params.abort) binding_->SetAbortProc(AskCaller, this);
    }

    ~ScreenVisitor() {
        if (!binding_) return;
        binding_->SetAbortProc(nullptr, nullptr);
        binding_->DisableSurface();
    }

private:
    void Visit(const TextObject& object) override { Draw(object); }
    void Visit(const PathObject& object) override { Draw(object); }
    void Visit(const ImageObject& object) override { Draw(object); }
    // Once the caller has said stop, whether to the plug-in or here, the page is given up.
    bool ShouldStop() override {
        stopped_ = stopped_ || (params_.abort && params_.abort(params_.user));
        return stopped_;
    }

    static int WINAPI AskCaller(void* visitor) { return static_cast<ScreenVisitor*>(visitor)->ShouldStop(); }

    void Draw(const auto& object) const {
        if (binding_) binding_->Draw(object);
    }

    const std::optional<RipBinding>& binding_;
    const ViewRenderParams& params_;
    bool stopped_ = false;
};

}  // namespace

bool IsDocumentFile(const char* path) {
    std::array<uint8_t, KXP_MAGIC.size()> start;
    return OpenForReading(path)->Read(start.data(), start.size()) == start.size() && start == KXP_MAGIC;
}

bool ViewDocRecord::OpenFile(const char* path) {
    return path && Load(OpenForReading(path), path);
}

bool ViewDocRecord::OpenStream(IStream* stream) {
    return Load(std::make_unique<CKXStreamWin>(stream), kPathOfStream);
}

bool ViewDocRecord::Load(std::unique_ptr<CKXStream> stream, std::string_view path) {
    path_ = path;
    stream_ = std::move(stream);
    if (!docFile_.Load(*stream_)) return false;
    started_.assign(PageCount(), false);
    SetRasterEngine(g_engineChoice);
    return true;
}

const KXPPageInfo* ViewDocRecord::PageInfo(int page) const {
    const CKXPPage* node = docFile_.GetDoc().GetPage(page);
    return node ? &node->GetPageInfo() : nullptr;
}

std::vector<RipFontEntry> ViewDocRecord::Fonts() const {
    const CKXPFontList* list = docFile_.GetDoc().GetFontList();
    if (!list) return {};
    std::vector<RipFontEntry> fonts;
    for (const auto& font : list->GetChildren()) {
        const Bytes data = font->GetAttr("DATA");
        fonts.push_back({static_cast<int>(font->GetId()), data.data(), std::ssize(data)});
    }
    return fonts;
}

void ViewDocRecord::SetRasterEngine(RasterEngine engine) {
    const ScopedLock locked(lock_);
    binding_.emplace(engine, Fonts());
}

int ViewDocRecord::SetClipWindow(const RECT* window) {
    const ScopedLock locked(lock_);
    if (!binding_) return VR_FAILED;
    binding_->SetClipWindow(window);
    return VR_OK;
}

int ViewDocRecord::StartPage(int page) {
    if (!PageInfo(page)) return VR_NOPAGE;
    const ScopedLock locked(lock_);
    started_[page] = true;
    budget_.Hold(page);
    return Body(page)->IsLoaded() ? VR_OK : VR_FAILED;
}

void ViewDocRecord::EndPage(int page) {
    const ScopedLock locked(lock_);
    Drop(budget_.Release(page));
}

const CKXPPage* ViewDocRecord::Body(int page) {
    CKXPPage* node = docFile_.GetDoc().GetPage(page);
    if (!node || !started_[page]) return node;
    const bool wasLoaded = node->IsLoaded();
    if (docFile_.LoadPage(page)) Drop(budget_.Use(page, wasLoaded ? 0 : node->GetBodySize()));
    return node;
}

void ViewDocRecord::Drop(const std::vector<int>& pages) {
    for (const int page : pages) {
        docFile_.GetDoc().GetPage(page)->UnloadBody();
    }
}

int ViewDocRecord::RenderPage(int page, int zoom, const ViewRenderParams& params) {
    const CKXPPage* node = docFile_.GetDoc().GetPage(page);
    if (!node) return VR_NOPAGE;
    const KXPPageInfo& info = node->GetPageInfo();
    if (zoom <= 0 || info.dpiX == 0 || info.dpiY == 0) return VR_FAILED;

    const ScopedLock locked(lock_);
    // One that was started and cannot be read fails. One that was never started has nothing to draw.
    const CKXPPage& body = *Body(page);
    if (started_[page] && !body.IsLoaded()) return VR_FAILED;
    const auto demand = binding_ ? binding_->Demand() : std::nullopt;
    ScreenVisitor screen(binding_, info, zoom, params);
    WalkPage(body, demand ? ImagesFor(*demand) : nullptr, screen);
    return VR_OK;
}

bool ViewDocRecord::VisitPage(int page, BitmapDemand demand, PageVisitor& visitor) {
    const ScopedLock locked(lock_);
    const CKXPPage* node = Body(page);
    return node && WalkPage(*node, ImagesFor(demand), visitor);
}

int ViewDocRecord::CountText(int page) {
    const ScopedLock locked(lock_);
    const CKXPPage* node = Body(page);
    return node && binding_ ? CountTextRecords(*node) : 0;
}

int ViewDocRecord::FillText(int page, std::span<ViewObjInfo> buffer) {
    const ScopedLock locked(lock_);
    const CKXPPage* node = Body(page);
    return node && binding_ ? FillTextRecords(*node, *binding_, buffer) : 0;
}

ImageSource ViewDocRecord::ImagesFor(BitmapDemand demand) {
    return [this, demand, list = docFile_.GetDoc().GetImageList()](uint32_t id, bool isMask) {
        const CKXPObj* node = list ? list->FindById(id) : nullptr;
        return node ? imageCache_.DecodeImage(*node, isMask, demand) : nullptr;
    };
}
