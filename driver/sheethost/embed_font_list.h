// The dialog in which the user chooses the fonts to embed.
#pragma once

#include "api/printer_data.h"
#include "driver/sheethost/check_tree.h"

// As it is stored.
struct Embedding {
    uint32_t mode = printer_data::kEmbedNone;
    std::wstring faces;  // empty unless the mode is kEmbedListed
};

class CEmbedFontList {
public:
    explicit CEmbedFontList(Embedding current) : embedding_(std::move(current)) {}

    // Answers IDOK or IDCANCEL.
    INT_PTR RunDialog(HWND owner);
    const Embedding& GetResult() const { return embedding_; }

private:
    static INT_PTR CALLBACK EmbedDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND dialog);
    void OnOK();
    bool IsListed(const std::wstring& family) const;

    Embedding embedding_;
    CCheckTree tree_;
    HTREEITEM root_ = nullptr;
};
