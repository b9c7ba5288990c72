// The values the program's forms store for their formatting toolbars.
#include "richtext/editor/toolbar/toolbar_form_values.h"

namespace richtext {

void ApplyFormValues(TRtToolBar& bar, const TRtToolBarFormValues& own) {
    bar.SetKeepGroupsTogether(true);
    bar.AutoEnabling = true;
    bar.SetWidthBetweenGroups(4);
    bar.SetFontChoice(TFontSelChoice::fsPrinterFonts);
    bar.FontSizeFrom = 8;
    bar.FlatButtons = false;
    bar.SetTrueTypeOnly(false);
    bar.Setsel_ListBoxes({TwpTbListbox::SelFontName, TwpTbListbox::SelFontSize, TwpTbListbox::SelFontColor});
    bar.Setsel_StatusIcons(own.StatusIcons);
    bar.Setsel_ActionIcons(own.ActionIcons);
    bar.Setsel_DatabaseIcons({});
    bar.Setsel_EditIcons(own.EditIcons);
    bar.Setsel_TableIcons(own.TableIcons);
    bar.Setsel_OutlineIcons(own.OutlineIcons);
}

}  // namespace richtext
