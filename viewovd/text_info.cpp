#include "viewovd/text_info.h"

#include "viewovd/page_walk.h"

namespace {

constexpr std::wstring_view kLineBreak = L"\r\n";

// Finds the runs that count, and the line breaks between them.
class LineVisitor : public PageVisitor {
public:
    int Walk(const CKXPPage& page) {
        WalkPage(page, {}, *this);
        return count_;
    }

protected:
    virtual void BreakLine() = 0;
    virtual void AddRun(const TextObject& object) = 0;

    size_t count_ = 0;

private:
    void BeginGroup() override { baseline_.reset(); }

    void Visit(const TextObject& object) override {
        if (!(object.mix.flags & KXP_MIX_XFORM)) return;
        if (baseline_ && *baseline_ != object.text.y) BreakLine();
        baseline_ = object.text.y;
        AddRun(object);
    }

    std::optional<int32_t> baseline_;
};

class Counter : public LineVisitor {
    void BreakLine() override { count_ += kLineBreak.size(); }
    void AddRun(const TextObject& object) override { count_ += wcslen(object.text.text); }
};

class Filler : public LineVisitor {
public:
    Filler(const RipBinding& binding, std::span<ViewObjInfo> buffer) : binding_(binding), buffer_(buffer) {}

private:
    // Its two records repeat the cell of the one before.
    void BreakLine() override {
        ViewObjInfo record = count_ ? buffer_[count_ - 1] : ViewObjInfo{};
        for (const wchar_t code : kLineBreak) {
            record.ch = code;
            if (count_ < buffer_.size()) buffer_[count_++] = record;
        }
    }

    void AddRun(const TextObject& object) override { count_ += binding_.Describe(object, buffer_.subspan(count_)); }
    bool ShouldStop() override { return count_ == buffer_.size(); }

    const RipBinding& binding_;
    std::span<ViewObjInfo> buffer_;
};

}  // namespace

int CountTextRecords(const CKXPPage& page) {
    return Counter().Walk(page);
}

int FillTextRecords(const CKXPPage& page, const RipBinding& binding, std::span<ViewObjInfo> buffer) {
    return Filler(binding, buffer).Walk(page);
}
