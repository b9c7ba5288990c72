// The rich-text check component: the check and the word count over an editor control.
#include "spell/wp_spell_check.h"

#include "richtext/editor/window/rt_edit.h"
#include "spell/rt_buffer.h"

namespace spell {

int32_t TWPSpellDlg::SpellCheck(fw::TWinControl* control) {
    auto* editor = dynamic_cast<richtext::TRtCustomRtfEdit*>(control);
    if (!editor) return TSpellDlg::SpellCheck(control);
    // One check at a time: a second one asked for while the first waits is refused.
    if (Checking()) return srNotChecked;
    CheckGuard guard;
    const int32_t selStart = editor->GetSelStart(), selLength = editor->GetSelLength();
    editor->ResetWordIterator();
    int32_t result = srStopped;
    {
        TRtBuf buffer(*editor);
        result = CheckBuffer(buffer);
    }
    editor->SetSelStart(selStart);
    editor->SetSelLength(selLength);
    return result;
}

void TWPSpellDlg::WordCount(fw::TWinControl* control, int32_t& words, int32_t& unique) {
    auto* editor = dynamic_cast<richtext::TRtCustomRtfEdit*>(control);
    if (!editor) return TSpellDlg::WordCount(control, words, unique);
    // Every count starts at the first word, wherever an earlier walk stopped.
    editor->ResetWordIterator();
    TRtBuf buffer(*editor);
    buffer.SupportHTML = SupportHTML;
    buffer.CountWords(words, unique);
}

bool TWPSpellDlg::IsCheckedControl(fw::TComponent* component) const {
    return dynamic_cast<richtext::TRtCustomRtfEdit*>(component) || TSpellDlg::IsCheckedControl(component);
}

}  // namespace spell
