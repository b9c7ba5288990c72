#pragma once
// F1 on a dialog opens the on-line help page of its help context in the browser instead of a
// help file; the key goes no further.
#include <functional>

#include "framework/widgets/forms.h"

namespace shell {

// Lets the form see F1 before its controls and calls help when it comes.
void BindHelpKey(fw::TCustomForm& form, std::function<void()> help);

}  // namespace shell
