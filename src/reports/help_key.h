#pragma once
// The F1 key of every window of the program (the shell's, the exams', the reports' and their
// object editors): the window's on-line help page in place of the framework's own help. The
// form sees the key before its controls; F1 counts whatever Shift, Ctrl or Alt is held with
// it, as every window's own key handler tests the key alone, and it goes no further.
#include <functional>

#include "framework/widgets/forms.h"

namespace reports {

// The help page of the reports windows and editors that have no page of their own.
inline constexpr int kReportsHelpContext = 0;

// F1 on the form calls help (for a form that reads its help context when the key comes).
void BindHelpKey(fw::TCustomForm& form, std::function<void()> help);
// F1 on the form opens the on-line help page of context.
void BindHelpKey(fw::TCustomForm& form, int context);

}  // namespace reports
