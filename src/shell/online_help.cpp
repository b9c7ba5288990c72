#include "shell/online_help.h"

#include "framework/widgets/keys.h"

namespace shell {

void BindHelpKey(fw::TCustomForm& form, std::function<void()> help) {
    form.SetKeyPreview(true);
    form.OnKeyDown = [help = std::move(help)](fw::TObject*, uint16_t& key, fw::TShiftState shift) {
        if (key == fw::VK_F1 && shift.Empty()) {
            key = 0;
            help();
        }
    };
}

}  // namespace shell
