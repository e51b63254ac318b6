// The reader's own dialogs.
#pragma once

#include <optional>

#include "platform/ui/dialog.h"
#include "platform/ui/link_button.h"

// Modeless. It is only ever hidden, so it keeps its place, its text and its options.
class CDlgFind : public Dialog {
public:
    struct Query {
        std::wstring text;
        bool lookUp = false;
        bool matchCase = false;
    };

    // It sends KXFINDSTRING to its owner, and WM_CANCELMODE to stop the search that runs.
    explicit CDlgFind(HWND owner);

    void Show();
    // As OK last confirmed it.
    const Query& Asked() const { return query_; }

private:
    void OnCommand(UINT id, UINT code) override;
    void Find();

    HWND owner_;
    Query query_;
    bool placed_ = false;
    bool searching_ = false;
    int askedAgain_ = 0;  // while it searches
};

class CDlgPassword : public Dialog {
public:
    CDlgPassword();

    const std::wstring& Password() const { return password_; }

private:
    void OnInit() override;
    void OnCommand(UINT id, UINT code) override;

    std::wstring password_;
};

class CAboutDlg : public Dialog {
public:
    CAboutDlg();

private:
    void OnInit() override;
    void OnCommand(UINT id, UINT code) override;

    std::optional<LinkButton> link_;
};
