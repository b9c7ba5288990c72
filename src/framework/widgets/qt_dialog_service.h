#pragma once
// The dialog service of the running program: message boxes, input boxes and the common
// dialogs as Qt dialogs. Installed by the program at start-up; tests install the scripted
// service instead.
#include <string>
#include <vector>

#include "framework/core/dialogs.h"

namespace fw {

class TQtDialogService : public IDialogService {
public:
    int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) override;
    TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                            int helpContext) override;
    void ShowMessage(const std::string& text) override;
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
    bool OpenFileDialog(TFileDialogRequest& request) override;
    bool SaveFileDialog(TFileDialogRequest& request) override;
    bool BrowseFolderDialog(TFolderDialogRequest& request) override;
    bool ColorDialog(TColorDialogRequest& request) override;
    bool FontDialog(TFontDialogRequest& request) override;
    bool PrintDialog(TPrintDialogRequest& request) override;
    bool PrinterSetupDialog(TPrinterSetupRequest& request) override;
};

// A filter of the classic form ("Tests (*.tst)|*.tst|All Files (*.*)|*.*") as Qt name
// filters: every mask in lower and upper case, "*.*" as "*" (names without an extension
// match too). The descriptions stay as they are.
std::vector<std::string> QtNameFilters(const std::string& filter);

}  // namespace fw
