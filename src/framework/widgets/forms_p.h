#pragma once
// What the forms tell the framework's Qt dialogs (framework side).
#include <vector>

#include "framework/widgets/forms.h"

namespace fw {

// The form a modal form or a message box opened now belongs to and stays above: the program's
// window that was last active and still shows and takes input, else the innermost form running
// a modal loop, else the main form while it shows; nil when none of them shows.
TCustomForm* ModalParentForm();

// The forms that show now, in the order a teacher closing the program by hand would meet
// them: the forms running a modal loop, the innermost first; then the others, the one active
// last first; drop-down windows are left out.
std::vector<TCustomForm*> ShownFormsTopmostFirst();

}  // namespace fw
