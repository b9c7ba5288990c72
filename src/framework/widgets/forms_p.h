#pragma once
// What the forms tell the framework's Qt dialogs (framework side).
#include "framework/widgets/forms.h"

namespace fw {

// The form a modal form or a message box opened now belongs to and stays above: the program's
// window that was last active and still shows and takes input, else the innermost form running
// a modal loop, else the main form while it shows; nil when none of them shows.
TCustomForm* ModalParentForm();

}  // namespace fw
