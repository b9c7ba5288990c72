#pragma once
// The F1 key of the reports library's windows: the window's on-line help page.
#include <cstdint>

#include "data/common_helpers.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"

namespace reports {

// The help page of the reports windows and editors that have no page of their own.
inline constexpr int kReportsHelpContext = 0;

// F1 opens the window's on-line help page in place of the framework's own help.
inline void BindHelpKey(fw::TForm& form, int context) {
    form.SetKeyPreview(true);
    form.OnKeyDown = [context](fw::TObject*, uint16_t& key, fw::TShiftState) {
        if (key != fw::VK_F1) return;
        data::ShowOnlineHelp(context);
        key = 0;
    };
}

}  // namespace reports
