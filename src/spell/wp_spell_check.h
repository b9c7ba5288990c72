#pragma once
// TWPSpellDlg: the check component for windows that hold rich-text editors. It checks and
// counts the words of a rich-text editor control (TRtCustomRtfEdit and every descendant, such
// as the complete rich-text component) through the editor's word iterator, and hands every
// other control to the plain component, which knows edits and memos.
#include <cstdint>

#include "spell/spell_check.h"

namespace richtext {
class TRtCustomRtfEdit;
}

namespace spell {

class TWPSpellDlg : public TSpellDlg {
public:
    explicit TWPSpellDlg(fw::TComponent* owner) : TSpellDlg(owner) {}
    std::string ClassName() const override { return "TWPSpellDlg"; }

    // A rich-text editor is checked from its first word; its selection is given back after
    // the check. Replace All choices carry over from one rich-text check to the next.
    int32_t SpellCheck(fw::TWinControl* control) override;
    void WordCount(fw::TWinControl* control, int32_t& words, int32_t& unique) override;

protected:
    bool IsCheckedControl(fw::TComponent* component) const override;
};

}  // namespace spell
