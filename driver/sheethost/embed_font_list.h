// The dialog in which the user chooses the fonts to embed.
#pragma once

#include "api/printer_data.h"
#include "driver/sheethost/check_tree.h"
#include "platform/ui/dialog.h"

// As it is stored.
struct Embedding {
    uint32_t mode = printer_data::kEmbedNone;
    std::wstring faces;  // empty unless the mode is kEmbedListed
};

class CEmbedFontList : public Dialog {
public:
    explicit CEmbedFontList(Embedding current);

    const Embedding& GetResult() const { return embedding_; }

private:
    void OnInit() override;
    void OnCommand(UINT id, UINT code) override;
    void OnOK();
    bool IsSelected(const std::wstring& family) const;

    Embedding embedding_;
    CCheckTree tree_;
    HTREEITEM root_ = nullptr;
};
