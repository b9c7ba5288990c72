#include "reports/help_key.h"

#include "data/common_helpers.h"
#include "framework/widgets/keys.h"

namespace reports {

void BindHelpKey(fw::TCustomForm& form, std::function<void()> help) {
    form.SetKeyPreview(true);
    form.OnKeyDown = [help = std::move(help)](fw::TObject*, uint16_t& key, fw::TShiftState) {
        if (key != fw::VK_F1) return;
        key = 0;
        help();
    };
}

void BindHelpKey(fw::TCustomForm& form, int context) {
    BindHelpKey(form, [context] { data::ShowOnlineHelp(context); });
}

}  // namespace reports
