// Keys, shortcuts, typed-ahead characters and text input of the editor window, and the
// writing attribute that follows the cursor.
#include "richtext/editor/window/rt_edit.h"

#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {}  // namespace richtext
