// The editor window control on a real form, offscreen: what a new control holds, the window made
// once it has a parent, its answers to window messages, the edit-box modes, edit permission,
// the display attributes, the background picture and the pictures a document names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/url_opener.h"
#include "framework/system/image_files.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/picture.h"
#include "framework/widgets/clipboard.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/window_api.h"
#include "image/gif_picture.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/text_header.h"
#include "richtext/editor/objects/rt_embedded_objects.h"
#include "richtext/editor/window/rt_edit.h"
#include "richtext/editor/window/rt_edit_p.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace window_control_test {

using namespace richtext;

namespace {

// A form with one editor on it, the editor sized before it gets its parent (as a form that
// sets the stored bounds first).
struct EditorForm {
    explicit EditorForm(int w = 300, int h = 200, bool parent = true) {
        InitializeRichTextDocument();
        InitializeEmbeddedObjects();
        form.SetBounds(0, 0, w + 20, h + 20);
        ed = new TRtCustomRtfEdit(&form);
        ed->SetName("Editor");
        ed->SetBounds(10, 10, w, h);
        if (parent) ed->SetParent(&form);
    }
    TRtEditorEngine& E() { return ed->Engine(); }
    void Load(const std::string& rtf) {
        E().LoadFromString(rtf, "RTF");
        E().ReformatAll();
    }
    fw::TForm form;
    TRtCustomRtfEdit* ed = nullptr;
};

// A machine with one printer measured at 600 dots per inch.
struct OnePrinter : TPrinterListPort {
    std::vector<std::string> Printers() override { return {"Office"}; }
    std::string DefaultPrinter() override { return "Office"; }
};
struct PrinterInstalled {
    PrinterInstalled() {
        ReleasePrinterDC();
        SetPrinterListPort(&port);
    }
    ~PrinterInstalled() {
        ReleasePrinterDC();
        SetPrinterListPort(nullptr);
        SelectDefaultPrinterDC();  // back to "no printer"
    }
    OnePrinter port;
};

// The widths the layout measured for the characters of a paragraph (hidden text included).
int32_t MeasuredWidth(TRtEditorEngine& e, int index) {
    int32_t w = 0;
    for (TLine* l = e.ParagraphAt(index)->FirstLine; l; l = l->Next)
        for (int i = 0; i < l->Len && l->Attrs; ++i) w += l->Attrs[i].Width;
    return w;
}

int32_t ParagraphWidth(TRtEditorEngine& e, int index) {
    int32_t w = 0;
    for (TLine* l = e.ParagraphAt(index)->FirstLine; l; l = l->Next) w += e.LineTextWidth(l);
    return w;
}

TEST(RtWindowControl, NewControlHoldsItsDefaultsAndWaitsForAParent) {
    EditorForm f(300, 200, false);
    TRtCustomRtfEdit& ed = *f.ed;
    EXPECT_TRUE(ed.WYSIWYG());
    EXPECT_TRUE(ed.EditBoxModes.Empty());
    EXPECT_EQ(ed.EditOptions().Bits(), 23293u);
    EXPECT_EQ(f.E().EditOptions.Bits(), 23293u);
    EXPECT_EQ(ed.LayoutMode(), TRtLayoutMode::rtlayNormal);
    EXPECT_FALSE(ed.GetReadOnly());
    EXPECT_TRUE(ed.ViewOptions().Empty());
    EXPECT_EQ(ed.ScreenResMode(), TRtScreenResMode::rmNormal);
    EXPECT_EQ(ed.BorderStyle(), fw::TBorderStyle::bsSingle);
    EXPECT_EQ(ed.ScrollBars(), fw::TScrollStyle::ssNone);
    EXPECT_TRUE(ed.WantTabs());
    EXPECT_FALSE(ed.TabStop());  // the control is no tab stop unless its form makes it one
    EXPECT_EQ(ed.Color(), fw::clWindow);
    EXPECT_EQ(f.E().Color, static_cast<uint32_t>(fw::clWindow));
    EXPECT_EQ(ed.Cursor(), fw::crIBeam);
    EXPECT_FALSE(ed.ParentFont());
    EXPECT_FALSE(ed.ParentColor());
    EXPECT_TRUE(ed.Visible());
    EXPECT_TRUE(ed.BackgroundScrolling());
    EXPECT_FALSE(ed.Transparent());
    EXPECT_EQ(ed.XOffset(), 0);
    EXPECT_TRUE(ed.DBCSMode().Empty());
    EXPECT_EQ(ed.WriteBitmapMode(), TRtWriteBitmapMode::wbmDIBBitmap);
    EXPECT_EQ(ed.WriteObjectMode(), TRtObjectWriteRTFModeGlobal::wobDependingOnObject);
    EXPECT_EQ(ed.Caret().Width, 1);
    EXPECT_EQ(ed.St().HyperlinkStyleBit, static_cast<uint8_t>(afsHyperLink));
    // Nothing without a parent: no window, the engine paints nothing and posts nothing.
    EXPECT_FALSE(ed.WindowCreated());
    EXPECT_TRUE(f.E().PaintMode & rtpmSuspended);
    EXPECT_FALSE(f.E().OnPostUpdate(&f.E()));

    ed.SetParent(&f.form);
    EXPECT_TRUE(ed.WindowCreated());
    EXPECT_TRUE(ed.IsLoaded());
    EXPECT_EQ(ed.St().NormalCursor, fw::crIBeam);
    EXPECT_FALSE(f.E().PaintMode & rtpmSuspended);
    // The text area lies inside the single border.
    EXPECT_EQ(ed.BorderInset(), 1);
    EXPECT_EQ(f.E().OriginX, 1);
    EXPECT_EQ(f.E().OriginY, 1);
    EXPECT_EQ(f.E().WindowWidth, ed.ClientWidth() - 2);
    EXPECT_EQ(f.E().WindowHeight, ed.ClientHeight() - 2);
    EXPECT_EQ(f.E().Canvas(), &ed.Canvas());
    EXPECT_TRUE(ed.WindowStyle() & TRtCustomRtfEdit::WS_BORDER);
    EXPECT_FALSE(ed.WindowStyle() & TRtCustomRtfEdit::WS_TABSTOP);
    EXPECT_FALSE(ed.WindowExStyle() & TRtCustomRtfEdit::WS_EX_TRANSPARENT);

    // Taken off the form the window goes and the engine rests again; a new parent brings it back.
    ed.SetParent(nullptr);
    EXPECT_FALSE(ed.WindowCreated());
    EXPECT_TRUE(f.E().PaintMode & rtpmSuspended);
    ed.SetBorderStyle(fw::TBorderStyle::bsNone);
    ed.SetParent(&f.form);
    EXPECT_FALSE(ed.WindowStyle() & TRtCustomRtfEdit::WS_BORDER);
    EXPECT_TRUE(ed.WindowStyle() & TRtCustomRtfEdit::WS_CLIPCHILDREN);
}

TEST(RtWindowControl, NewWindowWritesWithTheAttributeAtTheCursor) {
    struct Case {
        const char* what;
        int paragraph, offset;
        TOneWrtStyle expected;
    } cases[] = {
        {"on a bold character", 0, 0, afsBold},
        {"on an italic character", 0, 5, afsItalic},
        {"at the end of a line: the next line's first character", 0, 8, afsUnderline},
        {"on an empty paragraph: the next one with text", 2, 0, afsUnderline},
    };
    for (const Case& c : cases) {
        EditorForm f(300, 120, false);
        TRtEditorEngine& e = f.E();
        e.LoadFromString("{\\rtf1\\ansi {\\b Bold}{\\i Ital}\\par {\\ul Under}\\par \\par {\\ul Last}\\par}", "RTF");
        e.CurPar = e.ParagraphAt(c.paragraph);
        e.CurLine = e.CurPar->FirstLine;
        e.CurPos = c.offset;
        e.WritingAttr = TAttr();
        f.ed->SetParent(&f.form);
        EXPECT_TRUE(e.WritingAttr.Style.Contains(c.expected)) << c.what;
    }
}

TEST(RtWindowControl, WysiwygLayoutNeedsAPrinterAndAFormMayAskForScreenLayout) {
    {
        // No printer on the machine: the property stays, the layout uses the screen.
        ReleasePrinterDC();
        EditorForm f;
        EXPECT_TRUE(f.ed->WYSIWYG());
        EXPECT_FALSE(f.E().WYSIWYG);
    }
    PrinterInstalled printer;
    {
        EditorForm f;
        EXPECT_TRUE(f.E().WYSIWYG);
        EXPECT_TRUE(PrinterReference().Selected);
        EXPECT_EQ(PrinterReference().Name, "Office");
    }
    {
        // A form storing WYSIWYG False: screen layout although a printer is there.
        EditorForm f(300, 200, false);
        f.ed->SetWYSIWYG(false);
        f.ed->SetParent(&f.form);
        EXPECT_FALSE(f.ed->WYSIWYG());
        EXPECT_FALSE(f.E().WYSIWYG);
        // Switching it on later lays the text out for the printer.
        f.ed->SetWYSIWYG(true);
        EXPECT_TRUE(f.E().WYSIWYG);
    }
}

TEST(RtWindowControl, EditBoxModesExcludeEachOtherAndSetWrapAndScrollBars) {
    using M = TRtEditBoxModes;
    const fw::TScrollStyle none = fw::TScrollStyle::ssNone, horz = fw::TScrollStyle::ssHorizontal,
                           vert = fw::TScrollStyle::ssVertical, both = fw::TScrollStyle::ssBoth;
    struct Case {
        const char* what;
        M before;
        fw::TScrollStyle bars;
        M set;
        M expected;
        bool wrap;
        fw::TScrollStyle barsAfter;
    } cases[] = {
        {"both limits switched on at once", {}, none, {rtemLimitTextHeight, rtemCheckTextFlow}, {rtemLimitTextHeight},
         false, none},
        {"text flow switched on later wins", {rtemLimitTextHeight}, none, {rtemLimitTextHeight, rtemCheckTextFlow},
         {rtemCheckTextFlow}, false, none},
        {"limit height switched on later wins", {rtemCheckTextFlow}, none, {rtemLimitTextHeight, rtemCheckTextFlow},
         {rtemLimitTextHeight}, false, none},
        {"limited width wraps", {}, both, {rtemLimitTextWidth}, {rtemLimitTextWidth}, true, both},
        {"limited height keeps a horizontal bar", {}, both, {rtemLimitTextHeight}, {rtemLimitTextHeight}, false, horz},
        {"limited height has no vertical bar", {}, vert, {rtemLimitTextHeight}, {rtemLimitTextHeight}, false, none},
        {"limited height and width: no bars", {}, both, {rtemLimitTextHeight, rtemLimitTextWidth},
         {rtemLimitTextHeight, rtemLimitTextWidth}, true, none},
        {"nothing limited unwraps", {rtemLimitTextWidth}, vert, {}, {}, false, vert},
    };
    for (const Case& c : cases) {
        EditorForm f;
        f.ed->SetEditBoxModes(c.before);
        f.ed->SetScrollBars(c.bars);
        f.ed->SetEditBoxModes(c.set);
        EXPECT_EQ(f.ed->EditBoxModes, c.expected) << c.what;
        EXPECT_EQ(f.E().WordWrap, c.wrap) << c.what;
        EXPECT_EQ(f.ed->ScrollBars(), c.barsAfter) << c.what;
        // The engine keeps its whole-text copy exactly while a mode needs it.
        EXPECT_EQ(f.E().OverflowEngine != nullptr, !c.expected.Empty()) << c.what;
    }
}

TEST(RtWindowControl, LimitedHeightRefusesEditsOnceTheTextIsTallerThanTheWindow) {
    std::string tall = "{\\rtf1\\ansi ";
    for (int i = 0; i < 12; ++i) tall += "Line " + std::to_string(i) + "\\par ";
    tall += "}";
    const std::string shortText = "{\\rtf1\\ansi One line.\\par}";
    struct Case {
        const char* what;
        const std::string* text;
        bool undo;      // rtActivateUndo
        bool keyDelete; // inside a Backspace or Delete key
        bool allowed;
    } cases[] = {
        {"tall text, undo copy active", &tall, true, false, false},
        {"tall text, undo inactive", &tall, false, false, true},
        {"tall text while a key deletes", &tall, true, true, true},
        {"short text", &shortText, true, false, true},
    };
    for (const Case& c : cases) {
        EditorForm f(200, 60);
        f.Load(*c.text);
        TRtEditOptions options = rtDefaultEditOptions;
        options.Set(rtActivateUndo, c.undo);
        f.ed->SetEditOptions(options);
        f.ed->SetEditBoxModes({rtemLimitTextHeight});
        ASSERT_EQ(f.E().FormattedTextHeight - f.E().LayoutHeight > 4, c.text == &tall) << c.what;
        // A change made behind the copy's back: only a renewed copy holds it.
        f.E().InsertTextInParagraph(f.E().Paragraphs, 0, &f.E().WritingAttr, "X");
        f.ed->St().KeyDeletion = c.keyDelete;
        f.ed->Modified = false;
        EXPECT_EQ(f.ed->CanEdit(), c.allowed) << c.what;
        EXPECT_EQ(f.ed->Modified, c.allowed) << c.what;
        EXPECT_EQ(f.ed->St().EditFlag, c.allowed) << c.what;
        // The copy taken for a granted edit is the text as it is now.
        const bool renewed = c.allowed && c.undo && !c.keyDelete;
        EXPECT_EQ(f.ed->St().UndoCopyValid, renewed) << c.what;
        ASSERT_NE(f.E().OverflowEngine, nullptr) << c.what;
        EXPECT_EQ(f.E().OverflowEngine->ParagraphText(0)[0] == 'X', renewed) << c.what;
    }
    // After the Delete key the next edit renews nothing: the copy is marked invalid, the mark goes.
    EditorForm f(200, 60);
    f.Load(shortText);
    f.ed->SetEditBoxModes({rtemLimitTextHeight});
    f.ed->St().DeletePending = true;
    f.ed->St().UndoCopyValid = true;
    EXPECT_TRUE(f.ed->CanEdit());
    EXPECT_FALSE(f.ed->St().UndoCopyValid);
    EXPECT_FALSE(f.ed->St().DeletePending);
    // A read-only editor allows nothing.
    f.ed->SetReadOnly(true);
    f.ed->Modified = false;
    EXPECT_FALSE(f.ed->CanEdit());
    EXPECT_FALSE(f.ed->Modified);
}

TEST(RtWindowControl, HyperlinkAttributeChangeRelaysLinksButHiddenTextWaits) {
    EditorForm f(400, 200);
    f.Load("{\\rtf1\\ansi Visit the school site today.\\par Plain words only.\\par "
           "Some {\\v secret }words.\\par}");
    TRtEditorEngine& e = f.E();
    // "school site" becomes a link.
    e.SelectOffsets(10, 11);
    e.ChangeStyle(WrtStyle{afsHyperLink}, true);
    e.SelectOffsets(0, 0);
    e.ReformatAll();
    const int32_t link = ParagraphWidth(e, 0), plain = ParagraphWidth(e, 1), hidden = MeasuredWidth(e, 2);

    // Links drawn bold are wider: the paragraph holding one is laid out again, the others not.
    f.ed->HyperlinkTextAttr().SetBold(TThreeState::gdTRUE);
    EXPECT_GT(ParagraphWidth(e, 0), link);
    EXPECT_EQ(ParagraphWidth(e, 1), plain);
    EXPECT_FALSE(e.ParagraphAt(1)->Flags & parChanged);

    // Hidden text shown: no new layout until the text is laid out for another reason.
    f.ed->HiddenTextAttr().SetHidden(false);
    EXPECT_EQ(MeasuredWidth(e, 2), hidden);
    e.MeasureParagraph(e.ParagraphAt(2));
    EXPECT_GT(MeasuredWidth(e, 2), hidden);
}

TEST(RtWindowControl, DialogCodeWantsTabsOnlyWithWantTabs) {
    EditorForm f;
    EXPECT_EQ(f.ed->Perform(fw::WM_GETDLGCODE), 135);
    f.ed->SetWantTabs(false);
    EXPECT_EQ(f.ed->Perform(fw::WM_GETDLGCODE), 133);
}

// Takes the auto-zoom messages waiting for the editor out of the queue; answers their number.
int TakeAutoZoomMessages(TRtCustomRtfEdit& ed, bool dispatch) {
    int n = 0;
    fw::TMsg msg;
    while (fw::PeekMessage(msg, ed.Handle(), WM_RT_AUTOZOOM, WM_RT_AUTOZOOM, fw::PM_REMOVE)) {
        ++n;
        if (dispatch) fw::DispatchMessage(msg);
    }
    return n;
}

TEST(RtWindowControl, ResizingWithAutoZoomPostsOneMessageForManySizes) {
    EditorForm f;
    TRtCustomRtfEdit& ed = *f.ed;
    ed.St().AutoZoom = TRtAutoZoom::rtAutoZoomWidth;
    for (int w = 210; w < 260; w += 7) ed.SetBounds(10, 10, w, 150);
    EXPECT_EQ(TakeAutoZoomMessages(ed, true), 1);
    EXPECT_FALSE(ed.St().AutoZoomPending);
    // Handled, the next resize posts again.
    ed.SetBounds(10, 10, 280, 160);
    ed.SetBounds(10, 10, 290, 160);
    EXPECT_EQ(TakeAutoZoomMessages(ed, true), 1);
    // With word wrap on, or without auto zoom, the size is taken at once.
    ed.SetWordWrap(true);
    ed.SetBounds(10, 10, 240, 160);
    EXPECT_EQ(TakeAutoZoomMessages(ed, true), 0);
    ed.SetWordWrap(false);
    ed.St().AutoZoom = TRtAutoZoom::rtAutoZoomOff;
    ed.SetBounds(10, 10, 250, 170);
    EXPECT_EQ(TakeAutoZoomMessages(ed, true), 0);
}

TEST(RtWindowControl, MessagesReachTheirOperations) {
    EditorForm f;
    TRtCustomRtfEdit& ed = *f.ed;
    int changes = 0;
    ed.OnChange = [&](fw::TObject* sender) {
        EXPECT_EQ(sender, &ed);
        ++changes;
    };
    ed.Perform(TRtCustomRtfEdit::CN_COMMAND, static_cast<fw::WPARAM>(TRtCustomRtfEdit::EN_CHANGE) << 16, 0);
    EXPECT_EQ(changes, 1);
    ed.Perform(TRtCustomRtfEdit::CN_COMMAND, 0, 0);
    EXPECT_EQ(changes, 1);
    // The window's text is loaded as the document, its format detected whatever the load
    // format says (which it keeps), and the load is reported as a change.
    ed.SetTextLoadFormat("ANSI");
    const std::string text = "{\\rtf1\\ansi From the window text.\\par}";
    ed.Perform(fw::WM_SETTEXT, 0, reinterpret_cast<fw::LPARAM>(text.c_str()));
    EXPECT_EQ(f.E().ParagraphText(0), "From the window text.");
    EXPECT_EQ(ed.TextLoadFormat(), "ANSI");
    EXPECT_EQ(changes, 2);
    // The clipboard messages: a cut and a paste only where an edit is allowed.
    ed.SetTextString("{\\rtf1\\ansi abc def}");
    f.E().SelectOffsets(0, 4);
    ed.Perform(fw::WM_COPY);
    EXPECT_EQ(fw::Clipboard().AsText(), "abc ");
    ed.Perform(fw::WM_CLEAR);
    EXPECT_EQ(f.E().PlainText(), "def");
    ed.SetReadOnly(true);
    f.E().SelectOffsets(0, 1);
    ed.Perform(fw::WM_CUT);
    ed.Perform(fw::WM_PASTE);
    EXPECT_EQ(f.E().PlainText(), "def");
    EXPECT_EQ(fw::Clipboard().AsText(), "abc ");
    ed.SetReadOnly(false);
    ed.Perform(fw::WM_CUT);
    EXPECT_EQ(f.E().PlainText(), "ef");
    ed.Perform(fw::WM_PASTE);
    EXPECT_EQ(f.E().PlainText(), "def");
    // Erasing: only a window with a background picture or a transparent one leaves it.
    EXPECT_EQ(ed.Perform(fw::WM_ERASEBKGND), 0);
    fw::TPicture picture;
    picture.Bitmap().SetSize(8, 8);
    ed.SetBackgroundImage(&picture);
    EXPECT_EQ(ed.Perform(fw::WM_ERASEBKGND), 1);
    // Events of the control fire with the control as sender.
    std::string link;
    ed.HyperLinkEvent = [&](fw::TObject*, const std::string& t, const std::string& stamp, int32_t line) {
        link = t + "|" + stamp + "|" + std::to_string(line);
    };
    ed.DoHyperLink("https://school.example", "s1", 3);
    EXPECT_EQ(link, "https://school.example|s1|3");
    bool marked = false, clip = false;
    ed.EditStateEvent = [&](fw::TObject*, bool m, bool c) { marked = m, clip = c; };
    ed.DoEditState(&ed, true, true);
    EXPECT_TRUE(marked && clip);
}

TEST(RtWindowControl, MetafileBackgroundIsRefusedAndTheOldOneStays) {
    EditorForm f;
    TRtCustomRtfEdit& ed = *f.ed;
    fw::TPicture bitmapPicture;
    bitmapPicture.Bitmap().SetSize(16, 12);
    ed.SetBackgroundImage(&bitmapPicture);
    ASSERT_NE(f.E().Background, nullptr);
    EXPECT_EQ(f.E().Background->Width(), 16);
    EXPECT_TRUE(f.E().HasBackgroundPicture());

    fw::TPicture metafilePicture;
    metafilePicture.Metafile().SetWidth(30);
    metafilePicture.Metafile().SetHeight(20);
    try {
        ed.SetBackgroundImage(&metafilePicture);
        ADD_FAILURE() << "a metafile was taken as background";
    } catch (const fw::Exception& error) {
        EXPECT_EQ(error.Message, "Please use only bitmaps");
    }
    EXPECT_NE(dynamic_cast<fw::TBitmap*>(ed.BackgroundImage().Graphic()), nullptr);
    EXPECT_EQ(ed.BackgroundImage().Width(), 16);
    EXPECT_EQ(f.E().Background->Width(), 16);

    // Nil clears it; so does a transparent window paint its parent instead.
    ed.SetBackgroundImage(nullptr);
    EXPECT_EQ(ed.BackgroundImage().Graphic(), nullptr);
    EXPECT_FALSE(f.E().HasBackgroundPicture());
    ed.SetTransparent(true);
    EXPECT_TRUE(ed.WindowExStyle() & TRtCustomRtfEdit::WS_EX_TRANSPARENT);
    EXPECT_TRUE(f.E().PaintMode & rtpmTransparent);
    ed.SetTransparent(false);
    EXPECT_FALSE(f.E().PaintMode & rtpmTransparent);
}

TEST(RtWindowControl, DocumentPicturesLoadOnlyFromInsideTheDocumentsFolder) {
    testsupport::TempProgramFolder dir;
    fw::ForceDirectories(dir.File("docs/sub"));
    fw::ForceDirectories(dir.File("elsewhere"));
    fw::TBitmap(7, 5).SaveToFile(dir.File("docs/pic.bmp"));
    fw::TBitmap(9, 4).SaveToFile(dir.File("docs/sub/deep.bmp"));
    fw::TBitmap(11, 3).SaveToFile(dir.File("elsewhere/secret.bmp"));
    struct Case {
        std::string name;
        int32_t width;  // 0: nothing read
    } cases[] = {
        {"pic.bmp", 7},
        {"sub/deep.bmp", 9},
        {"sub\\\\deep.bmp", 9},
        {dir.File("elsewhere/secret.bmp"), 0},
        {"../elsewhere/secret.bmp", 0},
        {"sub/../../elsewhere/secret.bmp", 0},
        {"..\\\\elsewhere\\\\secret.bmp", 0},
        {"missing.bmp", 0},
    };
    for (const Case& c : cases) {
        EditorForm f;
        const std::string doc = dir.File("docs/letter.rtf");
        testsupport::WriteFile(doc, "{\\rtf1\\ansi A picture: {\\field{\\*\\fldinst INCLUDEPICTURE \"" + c.name +
                                        "\" \\\\* MERGEFORMAT}}.\\par}");
        f.E().LoadFromFile(doc);
        ASSERT_EQ(f.E().TextObjects().size(), 1u) << c.name;
        auto* image = dynamic_cast<TRtOImage*>(f.E().TextObjects()[0]->Object);
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->GetPicture()->Width(), c.width) << c.name;
        EXPECT_EQ(f.ed->St().CurrentObject, image) << c.name;
    }
}

TEST(RtWindowControl, APictureAskedOfTheProgramMustBeABitmapOrMetafile) {
    EditorForm f;
    TRtCustomRtfEdit& ed = *f.ed;
    int asked = 0;
    std::vector<std::string> loadStreamCalls;
    ed.OnTextObjectLoadStreamEvent = [&](TRtObject*, const std::string& name, int state, bool& done) {
        loadStreamCalls.push_back(name + ":" + std::to_string(state));
        done = false;
    };
    struct Case {
        const char* kind;
        int32_t width;
        bool askedLoadStream;
    } cases[] = {{"bitmap", 6, false}, {"metafile", 40, false}, {"gif", 0, false}, {"none", 0, true}};
    for (const Case& c : cases) {
        ed.OnHTMLBitmapRequest = [&](fw::TObject* sender, const std::string& name,
                                     std::unique_ptr<fw::TGraphic>& graphic) {
            EXPECT_EQ(sender, &ed);
            EXPECT_EQ(name, "logo.bmp");
            ++asked;
            const std::string kind = c.kind;
            if (kind == "bitmap") graphic = std::make_unique<fw::TBitmap>(6, 6);
            if (kind == "metafile") {
                auto m = std::make_unique<fw::TMetafile>();
                m->SetWidth(40);
                m->SetHeight(30);
                graphic = std::move(m);
            }
            if (kind == "gif") graphic = std::make_unique<image::TGifPicture>();
        };
        loadStreamCalls.clear();
        TRtOImage image;
        image.SetStreamName("logo.bmp");
        bool again = false;
        ed.AttachObject(&image, again);
        EXPECT_EQ(image.GetPicture()->Width(), c.width) << c.kind;
        EXPECT_EQ(image.DataLoaded, !c.askedLoadStream) << c.kind;
        EXPECT_EQ(loadStreamCalls, c.askedLoadStream ? std::vector<std::string>{"logo.bmp:1"}
                                                     : std::vector<std::string>{})
            << c.kind;
    }
    EXPECT_EQ(asked, 4);
}

TEST(RtWindowControl, EngineSettingsFollowTheirProperties) {
    EditorForm f;
    TRtCustomRtfEdit& ed = *f.ed;
    const std::pair<TRtLayoutMode, uint8_t> layouts[] = {{TRtLayoutMode::rtlayPageGap, 0x40},
                                                         {TRtLayoutMode::rtlayLayout, 0x8F},
                                                         {TRtLayoutMode::rtlayFullLayout, 0xBF},
                                                         {TRtLayoutMode::rtlayNormal, 0}};
    for (auto [mode, flags] : layouts) {
        ed.SetLayoutMode(mode);
        EXPECT_EQ(f.E().LayoutFlags, flags);
        EXPECT_EQ(ed.LayoutMode(), mode);
    }
    // The empty margin beside the page moves the text in the window.
    ed.SetXOffset(12);
    EXPECT_EQ(f.E().XOffset, 12);
    EXPECT_EQ(f.E().LeftOffset, 12);
    using D = TRtDBCSOneMode;
    struct DbcsCase {
        TRtDBCSMode mode;
        bool enabled, onlyNotAnsi, calcWidth, noWrap;
    } dbcs[] = {
        {{D::rtdb_Enabled, D::rtdb_CalcCharWidth}, true, false, true, false},
        {{D::rtdb_Enabled, D::rtdb_OnlyNotANSIChar, D::rtdb_NoWordWrapAtSpace}, true, true, false, true},
        {{D::rtdb_CalcCharWidth, D::rtdb_NoWordWrapAtSpace}, false, false, false, false},  // not enabled
    };
    for (const DbcsCase& c : dbcs) {
        ed.SetDBCSMode(c.mode);
        EXPECT_EQ(f.E().DBCSEnabled, c.enabled);
        EXPECT_EQ(f.E().DBCSOnlyNotANSIChar, c.onlyNotAnsi);
        EXPECT_EQ(f.E().DBCSCalcCharWidth, c.calcWidth);
        EXPECT_EQ(f.E().DBCSNoWordWrapAtSpace, c.noWrap);
    }
    ed.SetNoBlockMarking(true);
    EXPECT_TRUE(f.E().NoBlockMarking);
    ed.SetNoBlockMarking(false);
    EXPECT_FALSE(f.E().NoBlockMarking);
    ed.SetColor(fw::clYellow);
    EXPECT_EQ(f.E().Color, static_cast<uint32_t>(fw::clYellow));
}

TEST(RtWindowControl, ScreenResolutionModeSwitchesAndComesBackToTheWindowWidth) {
    EditorForm f(300, 120);
    TRtCustomRtfEdit& ed = *f.ed;
    ed.SetWordWrap(true);
    f.Load("{\\rtf1\\ansi A paragraph long enough to wrap onto more than one line of the window.\\par}");
    const int lines = [&] {
        int n = 0;
        for (TLine* l = f.E().Paragraphs->FirstLine; l; l = l->Next) ++n;
        return n;
    }();
    ASSERT_GT(lines, 1);
    ed.SetScreenResMode(TRtScreenResMode::rm1440);
    EXPECT_EQ(f.E().ScreenResMode, TRtScreenResMode::rm1440);
    EXPECT_FALSE(f.E().RepaintLock);
    ed.SetScreenResMode(TRtScreenResMode::rmNormal);
    EXPECT_EQ(f.E().ScreenResMode, TRtScreenResMode::rmNormal);
    EXPECT_EQ(f.E().WindowWidth, ed.TextAreaWidth());
    int again = 0;
    for (TLine* l = f.E().Paragraphs->FirstLine; l; l = l->Next) ++again;
    EXPECT_EQ(again, lines);
}

// Pixels darker than mid grey inside the frame of the control's picture.
int InkInside(fw::TBitmap& b) {
    int n = 0;
    for (int y = 2; y < b.Height() - 2; ++y)
        for (int x = 2; x < b.Width() - 2; ++x) {
            const fw::TColor c = b.PixelColor(x, y);
            if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 384) ++n;
        }
    return n;
}

TEST(RtWindowControl, PaintingWaitsForTheUpdateLockAndInvalidateForTheRepaintLock) {
    EditorForm f(200, 80);
    TRtCustomRtfEdit& ed = *f.ed;
    testsupport::FormDriver driver(f.form);
    driver.Show();
    f.Load("{\\rtf1\\ansi Quiz on Monday.\\par}");
    ed.St().UpdateLockCount = 1;
    ed.Invalidate();
    driver.ProcessMessages();
    EXPECT_EQ(InkInside(*testsupport::Snapshot(ed)), 0);
    ed.St().UpdateLockCount = 0;
    ed.Invalidate();
    driver.ProcessMessages();
    EXPECT_GT(InkInside(*testsupport::Snapshot(ed)), 20);
    // Under the engine's repaint lock nothing is marked for painting.
    EXPECT_TRUE(ed.BufferValid());
    f.E().RepaintLock = true;
    ed.Invalidate();
    EXPECT_TRUE(ed.BufferValid());
    f.E().RepaintLock = false;
    ed.Invalidate();
    EXPECT_FALSE(ed.BufferValid());
}

TEST(RtWindowControl, TransparentWindowShowsWhatLiesBeneath) {
    EditorForm f(200, 80);
    TRtCustomRtfEdit& ed = *f.ed;
    f.form.SetColor(fw::clBtnFace);
    testsupport::FormDriver driver(f.form);
    driver.Show();
    f.Load("{\\rtf1\\ansi Note.\\par}");
    ed.Invalidate();
    driver.ProcessMessages();
    const fw::TColor window = fw::ColorToRGB(fw::clWindow), face = fw::ColorToRGB(fw::clBtnFace);
    ASSERT_NE(window, face);
    EXPECT_EQ(testsupport::Snapshot(ed)->PixelColor(150, 60), window);
    ed.SetTransparent(true);
    ed.Invalidate();
    driver.ProcessMessages();
    auto shot = testsupport::Snapshot(ed);
    EXPECT_EQ(shot->PixelColor(150, 60), face);
    EXPECT_GT(InkInside(*shot), 10);  // the text stands on it
    EXPECT_FALSE(f.E().BackgroundScrolling);
    ed.SetTransparent(false);
    EXPECT_TRUE(f.E().BackgroundScrolling);
    ed.Invalidate();
    driver.ProcessMessages();
    EXPECT_EQ(testsupport::Snapshot(ed)->PixelColor(150, 60), window);
}

// The picture of a window holding an editor: typed text, a bold word and a table. Compared with
// the one kept in tests/fixtures/richtext (TALLIBAR_UPDATE_GOLDEN set freezes the present one).
TEST(RtWindowControl, AWindowShowsTypedTextABoldWordAndATable) {
    InitializeRichTextDocument();
    fw::TForm form;
    form.SetBounds(0, 0, 420, 250);
    form.SetColor(fw::clBtnFace);
    auto* ed = new TRtCustomRtfEdit(&form);
    ed->SetName("Editor");
    ed->SetBounds(10, 10, 400, 230);
    ed->SetParent(&form);
    testsupport::FormDriver driver(form);
    driver.Show();
    driver.Focus(*ed);
    ed->SetWordWrap(true);
    TRtEditorEngine& e = ed->Engine();

    // The teacher's text, typed key by key.
    driver.TypeKeys("Dear class,");
    driver.PressKey(fw::VK_RETURN);
    driver.TypeKeys("The test on Friday covers chapters 3 and 4. Bring a pencil.");
    driver.PressKey(fw::VK_RETURN);
    driver.ProcessMessages();
    // "Friday" bold.
    const std::string second = e.ParagraphText(1);
    const int32_t friday = static_cast<int32_t>(e.ParagraphText(0).size()) + 1 +
                           static_cast<int32_t>(second.find("Friday"));
    e.SelectOffsets(friday, 6);
    TAttr bold;
    bold.Style = WrtStyle{afsBold};
    ed->SetSelAttr(bold, 0x20);
    e.SelectOffsets(e.CursorOffset(), 0);
    // A table of two rows with ruled cells after the text.
    ASSERT_TRUE(ed->CanEdit());
    TParProps cells[3];
    const char* texts[2][3] = {{"Chapter", "Pages", "Points"}, {"3", "41-60", "20"}};
    const TAttr plain = e.Paragraphs->FirstLine->Attrs[0];
    for (auto& row : texts) {
        for (int i = 0; i < 3; ++i) {
            cells[i].Text = row[i];
            // one line between the rows: only the first row has a top border
            cells[i].Border = brdOn | brdBottom | brdLeft | brdRight | (&row == &texts[0] ? brdTop : 0);
            cells[i].Attribute = plain;
        }
        TParagraph* last = e.LastParagraph();
        ASSERT_TRUE(e.AddTableRow(last, 3, cells));
    }
    e.ReformatAll();
    ed->Invalidate();
    driver.ProcessMessages();

    // What the engine holds: three paragraphs of text (the last one empty before the table)
    // and six cells.
    EXPECT_EQ(e.ParagraphText(0), "Dear class,");
    EXPECT_EQ(e.ParagraphText(1), "The test on Friday covers chapters 3 and 4. Bring a pencil.");
    int cellsFound = 0;
    for (TParagraph* p = e.Paragraphs; p; p = p->Next)
        if (p->Flags & parIsCell) ++cellsFound;
    EXPECT_EQ(cellsFound, 6);
    EXPECT_TRUE(e.ParagraphAt(1)->FirstLine->Attrs[static_cast<size_t>(second.find("Friday"))].Style.Contains(afsBold));

    auto shot = testsupport::Snapshot(*ed);
    ASSERT_NE(shot, nullptr);
    testsupport::SaveSnapshot(*ed, testsupport::SnapshotFolder() + "editor_window.png");
    // The frame of the single border is the window frame's colour all round: the first line
    // of text stands inside it and covers none of its top or left line.
    EXPECT_EQ(shot->Canvas().Pixels(0, 100), fw::ColorToRGB(fw::clWindowFrame));
    EXPECT_EQ(shot->Canvas().Pixels(399, 100), fw::ColorToRGB(fw::clWindowFrame));
    int broken = 0;
    for (int x = 0; x < ed->ClientWidth(); ++x) broken += shot->Canvas().Pixels(x, 0) != fw::ColorToRGB(fw::clWindowFrame);
    for (int y = 0; y < ed->ClientHeight(); ++y) broken += shot->Canvas().Pixels(0, y) != fw::ColorToRGB(fw::clWindowFrame);
    EXPECT_EQ(broken, 0);
    const std::string golden = testsupport::FixturePath("richtext/editor_window.png");
    std::string error;
    if (std::getenv("TALLIBAR_UPDATE_GOLDEN")) {
        ASSERT_TRUE(fw::SaveBitmapAsPng(golden, *shot, error)) << error;
        return;
    }
    fw::TBitmap expected;
    ASSERT_TRUE(fw::ReadImageFile(golden, 24, expected, error)) << error;
    ASSERT_EQ(expected.Width(), shot->Width());
    ASSERT_EQ(expected.Height(), shot->Height());
    int differing = 0;
    for (int y = 0; y < shot->Height(); ++y)
        for (int x = 0; x < shot->Width(); ++x)
            if (expected.PixelColor(x, y) != shot->PixelColor(x, y) && differing++ == 0)
                ADD_FAILURE() << "first difference at " << x << "," << y;
    EXPECT_EQ(differing, 0);
}


// The links a window without a hyperlink handler follows go to the URL opener; anything but a
// web or mail link is never opened, and a window's own handler takes every link instead.
class RecordingOpener : public fw::IUrlOpener {
public:
    RecordingOpener() : old_(fw::SetUrlOpener(this)) {}
    ~RecordingOpener() override { fw::SetUrlOpener(old_); }
    bool OpenURL(const std::string& url) override {
        Opened.push_back(url);
        return true;
    }
    std::vector<std::string> Opened;

private:
    fw::IUrlOpener* old_;
};

TEST(RtWindowControl, TheSingleBorderStaysWhereTheTextIsPaintedAgain) {
    // A note whose text runs past the window's bottom: the line cut by the bottom edge, and
    // whatever the text paints between two paints of the window (a key, a scroll, a repaint
    // of the text), leaves the one dark line round the control as the window painted it.
    InitializeRichTextDocument();
    fw::TForm form;
    form.SetBounds(0, 0, 340, 150);
    auto* ed = new TRtCustomRtfEdit(&form);
    ed->SetName("Editor");
    ed->SetBounds(10, 10, 300, 97);
    ed->SetParent(&form);
    testsupport::FormDriver driver(form);
    driver.Show();
    driver.Focus(*ed);
    ed->SetWordWrap(true);
    TRtEditorEngine& e = ed->Engine();
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
    for (int i = 0; i < 40; ++i) rtf += "Line " + std::to_string(i) + " of the note, long enough to wrap once in the box\\par ";
    e.LoadFromString(rtf + "}", "RTF");
    e.ReformatAll();
    ed->Invalidate();
    driver.ProcessMessages();
    const fw::TBitmap& buffer = ed->BackBuffer();
    const fw::TColor frame = buffer.PixelColor(0, 0);
    auto borderKept = [&] {
        std::string off;
        for (int x = 0; x < buffer.Width(); ++x)
            for (int y : {0, buffer.Height() - 1})
                if (buffer.PixelColor(x, y) != frame) off += std::to_string(x) + "," + std::to_string(y) + " ";
        for (int y = 0; y < buffer.Height(); ++y)
            for (int x : {0, buffer.Width() - 1})
                if (buffer.PixelColor(x, y) != frame) off += std::to_string(x) + "," + std::to_string(y) + " ";
        return off.substr(0, 80);
    };
    ASSERT_EQ(borderKept(), "");
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"the text painted again", [&] { e.Repaint(); }},
        {"a key typed", [&] { driver.TypeKeys("x"); }},
        {"a line down", [&] { driver.PressKey(fw::VK_DOWN); }},
        {"a page down", [&] { driver.PressKey(fw::VK_NEXT); }},
        {"a scroll by a few pixels", [&] { e.ScrollDown(7); }},
        {"the end of the text", [&] { driver.PressKey(fw::VK_END, {fw::ssCtrl}); }},
        {"Enter at the end", [&] { driver.PressKey(fw::VK_RETURN); }},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(borderKept(), "") << s.what;
    }
}

TEST(RtWindowControl, HyperlinksWithoutAHandlerOpenOnlyWebAndMailLinks) {
    InitializeRichTextDocument();
    TRtCustomRtfEdit ed;
    RecordingOpener opener;
    struct Case {
        std::string Text, Stamp, Opened;
    };
    const std::vector<Case> cases = {
        {"site", " http://x.org/", "http://x.org/"},
        {"https://school.example/grades", "", "https://school.example/grades"},
        {"write", "mailto:teacher@school.example", "mailto:teacher@school.example"},
        {"notes", "file:///etc/passwd", ""},
        {"run", "../grades.exe", ""},
        {"plain words", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text + " | " + c.Stamp);
        opener.Opened.clear();
        ed.DoHyperLink(c.Text, c.Stamp, 0);
        if (c.Opened.empty()) {
            EXPECT_TRUE(opener.Opened.empty());
        } else {
            EXPECT_EQ(opener.Opened, std::vector<std::string>{c.Opened});
        }
    }
    std::vector<std::string> handled;
    ed.HyperLinkEvent = [&](fw::TObject*, const std::string& text, const std::string&, int32_t) { handled.push_back(text); };
    opener.Opened.clear();
    ed.DoHyperLink("site", "http://x.org/", 0);
    EXPECT_EQ(handled, std::vector<std::string>{"site"});
    EXPECT_TRUE(opener.Opened.empty());
}

}  // namespace
}  // namespace window_control_test
