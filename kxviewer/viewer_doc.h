// The document object: one open document, for a viewer control to show or for the host to draw and read.
#pragma once

#include "api/kxviewer.h"
#include "kxviewer/doc_link.h"
#include "kxviewer/own_object.h"
#include "platform/com/dual.h"

class CViewerDoc : public Dual<IViewerDoc> {
public:
    using Own = OwnObject<CViewerDoc, IViewerDoc>;

    // Keeps a document alive and open: while one exists, the document refuses to close, draw or give its text.
    class Attachment : Pinned {
    public:
        explicit Attachment(CViewerDoc& document) : document_(&document) { ++document_->attachments_; }
        ~Attachment() { --document_->attachments_; }

        CViewerDoc* get() const { return document_.get(); }

    private:
        ComPtr<CViewerDoc> document_;
    };

    ViewDocLink& Link() { return link_; }
    int PageCount() const { return pageSizes_.size(); }

    STDMETHODIMP Open(BSTR pathname, BSTR password, VARIANT_BOOL* ret) override;
    STDMETHODIMP OpenStream(IStream* stream, BSTR password, VARIANT_BOOL* ret) override;
    STDMETHODIMP Close() override;
    STDMETHODIMP get_pathname(BSTR* pathname) override;
    STDMETHODIMP get_Encrypted(VARIANT_BOOL* encrypted) override;
    STDMETHODIMP get_PageCount(LONG* count) override;
    STDMETHODIMP get_PageWidth(LONG page, LONG* width) override;
    STDMETHODIMP get_PageHeight(LONG page, LONG* height) override;
    STDMETHODIMP get_PageResX(LONG page, LONG* resolution) override;
    STDMETHODIMP get_PageResY(LONG page, LONG* resolution) override;
    STDMETHODIMP GetPageText(LONG page, BSTR* text) override;
    STDMETHODIMP DrawPage(OLE_HANDLE dc, LONG page, LONG ratio, LONG resX, LONG resY, VARIANT_BOOL* ret) override;

private:
    // Gets the password in the ANSI code page, or null, and answers an engine's result.
    using Opener = std::function<int(const char* password)>;

    bool OpenWith(std::wstring_view path, std::wstring_view password, const Opener& open);
    void RefuseWhileAttached() const;
    bool HasPage(LONG page) const { return page >= 1 && page <= PageCount(); }

    ViewDocLink link_;
    std::vector<SIZE> pageSizes_;
    bool encrypted_ = false;
    int attachments_ = 0;
    std::wstring path_;
    Own own_{this};
};
