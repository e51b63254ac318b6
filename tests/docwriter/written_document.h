// An OVDF file read back, and a one-page job whose file is read back at once.
#pragma once

#include "core/doc_file.h"
#include "core/font.h"
#include "tests/support/print_job.h"

class WrittenDocument : Pinned {
public:
    // Throws when the file does not load.
    explicit WrittenDocument(const std::wstring& path);

    CKXPDocFile& File() { return file_; }
    const CKXPObj::Children& Objects(int page = 0);
    const CKXPObj::Children& Images() const { return file_.GetDoc().GetImageList()->GetChildren(); }
    const CKXPObj::Children& Fonts() const { return file_.GetDoc().GetFontList()->GetChildren(); }

    CKXFont Font(uint32_t id = 1) const;
    // The resource that an object's attribute names.
    const CKXPObj& Resource(const CKXPObj& object, KXPTag tag = "IMGREF") const;
    // That resource, decoded to 24 bits per pixel.
    OwnedBitmap Picture(const CKXPObj& object, KXPTag tag = "IMGREF") const;

private:
    ByteBuffer bytes_;
    CKXStreamMemFix stream_{bytes_};
    CKXPDocFile file_;
};

class OnePageJob : public PrintJob {
public:
    explicit OnePageJob(const DocWriterLibrary& library = DocWriter());

    WrittenDocument Read();
};

// The names of a node's attributes in their order: "FONTREF TEXT MIX".
std::string TagsOf(const CKXPObj& node);

COLORREF PixelOf(const OwnedBitmap& picture, int x, int y);
