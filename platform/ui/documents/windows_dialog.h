// The list of all document windows, to activate, close or arrange them.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/documents/document_area.h"

class WindowsDialog : public Dialog {
public:
    explicit WindowsDialog(DocumentArea& area);

private:
    void OnInit() override;
    void OnCommand(UINT id, UINT code) override;

    std::vector<DocumentWindow*> Selected() const;
    void EnableButtons() const;

    DocumentArea& area_;
    std::vector<DocumentWindow*> listed_;
};
