// The values the program's forms store for their rich-text editors.
#include "richtext/editor/component/form_values.h"

#include "framework/graphics/colors.h"
#include "richtext/document/html_reader.h"
#include "richtext/editor/component/rich_text.h"

namespace richtext {

namespace {

// Page (twips), tab stop and unit of every form's text.
void ApplyHeaderValues(TTextHeader& h) {
    h.UsedUnit = TRtUnit::UnitIn;
    h.StoreOptions = {};
    h.LoadOptions = {};
    h.SetDefaultTabstop(254);
    h.SetPageWidth(12240);
    h.SetPageHeight(15840);
    h.SetLeftMargin(1880);
    h.SetRightMargin(1880);
    h.SetTopMargin(1440);
    h.SetBottomMargin(1440);
    h.SetMarginHeader(720);
    h.SetMarginFooter(720);
    h.SetDefaultPageSize(TRtPageSettings::rt_Custom);
    h.SetPageSize(TRtPageSettings::rt_Custom);
}

// One copy of every page, no header or footer.
void ApplyPrintValues(TRtPrinterEngine& p) {
    p.NumberOfCopies = 1;
    p.PageMirror = false;
    p.PageRange = TRtPageRange::rtrAllPages;
    p.PageSides = TRtPageSides::rtsAll;
    p.SetPrintHeaderFooter(TRtPrintHeaderFooter::rtrNever);
    p.PrintHeaderFooterOnLastPage = {TRtHeaderFooterKind::rtrHeader, TRtHeaderFooterKind::rtrFooter};
    p.SetPrintOptions({});
}

}  // namespace

void ApplyFormValues(TRtCustomRichText& editor, const TRtFormValues& own) {
    editor.SetEditBoxModes(own.LimitTextWidth ? TRtEditBoxModes{TRtEditBoxMode::rtemLimitTextWidth}
                                              : TRtEditBoxModes{});
    editor.SetLayoutMode(TRtLayoutMode::rtlayNormal);
    ApplyHeaderValues(editor.Header());
    ApplyPrintValues(editor.PrintParameter());
    editor.SetWYSIWYG(false);
    editor.SetReadOnly(false);
    editor.SetScreenResMode(TRtScreenResMode::rmNormal);
    editor.SetTextSaveFormat(own.TextSaveFormat);
    editor.SetTextLoadFormat("AUTO");
    editor.SetAutoZoom(TRtAutoZoom::rtAutoZoomOff);
    editor.SetZooming(100);
    editor.SetResizing(100);
    editor.SetInserting(true);
    editor.SetHTMLStoreComment(static_cast<int>(TStoreHTMLComment::shcFootnote));
    editor.SetViewOptions({});
    editor.SetEditOptions(rtDefaultEditOptions);
    // Insert points show red, hidden text stays hidden, hyperlinks and bookmarks are underlined
    // in blue and green.
    editor.InsertPointAttr().SetTextColor(fw::clRed);
    editor.InsertPointAttr().SetUseTextColor(true);
    editor.HiddenTextAttr().SetHidden(true);
    editor.HyperlinkTextAttr().SetUnderline(TThreeState::gdTRUE);
    editor.HyperlinkTextAttr().SetUnderlineColor(fw::clBlue);
    editor.BookmarkTextAttr().SetUnderline(TThreeState::gdTRUE);
    editor.BookmarkTextAttr().SetUnderlineColor(fw::clGreen);
    editor.SetWriteBitmapMode(TRtWriteBitmapMode::wbmDIBBitmap);
    editor.SetWriteObjectMode(TRtObjectWriteRTFModeGlobal::wobDependingOnObject);
    TRtFont font;
    font.Name = "Arial";
    font.Size = 11;
    font.Color = fw::clNone;
    font.BKColor = fw::clNone;
    editor.SetDefaultFont(font);
    editor.SetBorderStyle(own.BorderStyle);
    editor.SetWantTabs(true);
    editor.DragAndDropSupport = true;
    editor.SetScrollBars(own.ScrollBars);
    editor.SetHighLightColor(fw::clHighlight);
    editor.SetHighLightTextColor(fw::clHighlightText);
}

}  // namespace richtext
