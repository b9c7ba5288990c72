#include "shell/word_edit.h"

#include <memory>

#include "data/server_ports.h"
#include "data/shell_ports.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "image/gif_picture.h"
#include "richtext/document/rt_object.h"
#include "richtext/editor/component/form_values.h"
#include "richtext/editor/edit/object_env.h"
#include "richtext/editor/toolbar/toolbar_form_values.h"

namespace shell {

namespace {

// Size a picture gets in the text unless it is a GIF, whose own pixels decide.
constexpr int32_t kPictureWidthTW = 3000;
constexpr int32_t kPictureHeightTW = 1000;

fw::TMenuItem* AddItem(fw::TComponent* owner, fw::TMenuItem* parent, const std::string& name,
                       const std::string& caption, fw::TNotifyEvent onClick = nullptr) {
    auto* item = new fw::TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    item->OnClick = std::move(onClick);
    parent->Add(item);
    return item;
}

// An embedded object as the word editor inserts it: standard RTF form only, no font style,
// neither the parent's colour nor its font.
void PrepareInsertedObject(richtext::TRtObject& object) {
    object.SetWriteRTFMode(richtext::TRtObjectWriteRTFMode::wobOnlyStandard);
    object.Font.SetStyle(fw::TFontStyles{});
    object.SetParentColor(false);
    object.SetParentFont(false);
}

}  // namespace

TWordEdit::TWordEdit(fw::TComponent* owner) : fw::TForm(owner) {
    using namespace richtext;
    SetName("WordEdit");
    SetCaption("Word Edit");
    SetPosition(fw::TPosition::poScreenCenter);
    SetBounds(0, 0, 720, 520);

    RtToolBar1 = new TRtToolBar(this);
    RtToolBar1->SetName("RtToolBar1");
    RtToolBar1->SetAlign(fw::TAlign::alTop);
    RtToolBar1->SetParent(this);
    ApplyFormValues(*RtToolBar1,
                    {.StatusIcons = {TwpTbIcon::SelBold, TwpTbIcon::SelItalic, TwpTbIcon::SelUnder, TwpTbIcon::SelSuper,
                                     TwpTbIcon::SelSub, TwpTbIcon::SelLeft, TwpTbIcon::SelRight, TwpTbIcon::SelBlock,
                                     TwpTbIcon::SelCenter},
                     .ActionIcons = {TwpTbIcon2::SelZoomIn, TwpTbIcon2::SelZoomOut},
                     .EditIcons = {TwpTbIcon4::SelCopy, TwpTbIcon4::SelCut, TwpTbIcon4::SelPaste, TwpTbIcon4::SelFind,
                                   TwpTbIcon4::SelReplace},
                     .TableIcons = {TwpTbIcon5::SelCreateTable, TwpTbIcon5::SelSelRow, TwpTbIcon5::SelInsRow,
                                    TwpTbIcon5::SelDelRow, TwpTbIcon5::SelSelCol},
                     .OutlineIcons = {TwpTbIcon6::SelBullets, TwpTbIcon6::SelNumbers}});

    RtRuler1 = new TRtRuler(this);
    RtRuler1->SetName("RtRuler1");
    RtRuler1->SetAlign(fw::TAlign::alTop);
    RtRuler1->SetUnits(TRtRulerUnit::wrCentimeter);
    RtRuler1->SetParent(this);

    RtVertRuler1 = new TRtVertRuler(this);
    RtVertRuler1->SetName("RtVertRuler1");
    RtVertRuler1->SetAlign(fw::TAlign::alLeft);
    RtVertRuler1->SetUnits(TRtRulerUnit::wrCentimeter);
    RtVertRuler1->SetWidth(24);
    RtVertRuler1->SetParent(this);

    RtRichText1 = new TRtRichText(this);
    RtRichText1->SetName("RtRichText1");
    RtRichText1->SetAlign(fw::TAlign::alClient);
    RtRichText1->SetParent(this);
    RtRichText1->SetRtToolBar(RtToolBar1);
    RtRichText1->SetRtRuler(RtRuler1);
    RtRichText1->SetRtVertRuler(RtVertRuler1);
    // Lines break at the page's width, so the text scrolls both ways; the window's edges frame it.
    ApplyFormValues(*RtRichText1, {"AUTO", false, fw::TScrollStyle::ssBoth, fw::TBorderStyle::bsNone});

    MainMenu1 = new fw::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    Edit1 = AddItem(this, MainMenu1->Items(), "Edit1", "&Edit");
    Undo1 = AddItem(this, Edit1, "Undo1", "Undo", [this](fw::TObject*) { RtRichText1->Undo(); });
    AddItem(this, Edit1, "N1", "-");
    Cut1 = AddItem(this, Edit1, "Cut1", "Cut", [this](fw::TObject*) { RtRichText1->CutToClipboard(); });
    Copy1 = AddItem(this, Edit1, "Copy1", "Copy", [this](fw::TObject*) { RtRichText1->CopyToClipboard(); });
    Paste1 = AddItem(this, Edit1, "Paste1", "Paste", [this](fw::TObject*) { RtRichText1->PasteFromClipboard(); });
    Delete1 = AddItem(this, Edit1, "Delete1", "Delete", [this](fw::TObject*) { RtRichText1->DeleteSelection(); });
    SelectAll1 = AddItem(this, Edit1, "SelectAll1", "Select All", [this](fw::TObject*) { RtRichText1->SelectAll(); });
    Insert1 = AddItem(this, MainMenu1->Items(), "Insert1", "&Insert");
    Picture1 = AddItem(this, Insert1, "Picture1", "&Picture", [this](fw::TObject* s) { Picture1Click(s); });
    Object1 = AddItem(this, Insert1, "Object1", "&Object", [this](fw::TObject* s) { Object1Click(s); });
    // Embedded objects of other programs cannot be made here: the item stays out of sight.
    Object1->SetVisible(false);
    SetMenu(MainMenu1);

    PopupMenu1 = new fw::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    AddItem(this, PopupMenu1->Items(), "PopCut", "Cut", [this](fw::TObject*) { RtRichText1->CutToClipboard(); });
    AddItem(this, PopupMenu1->Items(), "PopCopy", "Copy", [this](fw::TObject*) { RtRichText1->CopyToClipboard(); });
    AddItem(this, PopupMenu1->Items(), "PopPaste", "Paste",
            [this](fw::TObject*) { RtRichText1->PasteFromClipboard(); });
    RtRichText1->SetPopupMenu(PopupMenu1);

    OpenDialog1 = new fw::TOpenDialog(this);
    OpenDialog1->SetName("OpenDialog1");

    OnCreate = [this](fw::TObject* sender) { FormCreate(sender); };
    // The teacher opens the window to write: the text takes the keys as the window comes up.
    OnShow = [this](fw::TObject*) { SetActiveControl(RtRichText1); };
}

TWordEdit::~TWordEdit() {
    if (boundPorts_) data::UiPorts().RichTextToHtml = nullptr;
}

void TWordEdit::FormCreate(fw::TObject*) { data::AllFormsCreated = true; }

void TWordEdit::PrepareEditor(const std::string&) {
    RtRichText1->SetTextLoadFormat("RTF");
    Picture1->SetVisible(true);
    Object1->SetVisible(false);
}

std::string TWordEdit::GetRtfText() {
    RtRichText1->SetTextSaveFormat("RTF");
    return GetEditorText(*RtRichText1);
}

std::string TWordEdit::GetPlainText() {
    RtRichText1->SetTextSaveFormat("ANSI");
    std::string text = GetEditorText(*RtRichText1);
    RtRichText1->SetTextSaveFormat("RTF");
    return text;
}

std::string TWordEdit::GetHtmlText() {
    RtRichText1->SetTextSaveFormat("HTML");
    std::string text = GetEditorText(*RtRichText1);
    RtRichText1->SetTextSaveFormat("RTF");
    return text;
}

void TWordEdit::Picture1Click(fw::TObject*) {
    using namespace richtext;
    OpenDialog1->Filter = "All Files|*.*|Gif Files|*.Gif";
    OpenDialog1->FilterIndex = 2;
    if (!OpenDialog1->Execute()) return;
    const std::string fileName = OpenDialog1->FileName;
    TRtObjectEnv& env = RtRichText1->GetObjectEnv();
    std::unique_ptr<TRtObject> object(env.LoadPictureObject(fileName, false));
    if (!object) {
        fw::ShowMessage("Sorry, the graphic file you selected is not currently supported.");
        return;
    }
    int32_t width = kPictureWidthTW, height = kPictureHeightTW;
    if (fw::UpperCase(fileName).find(".GIF") != std::string::npos) {
        // A GIF keeps its own size: its pixels at the window's font resolution.
        image::TGifPicture gif;
        try {
            gif.LoadFromFile(fileName);
            const double ppi = Font()->PixelsPerInch() > 0 ? Font()->PixelsPerInch() : 96;
            width = InchToTwips(gif.Width() / ppi);
            height = InchToTwips(gif.Height() / ppi);
        } catch (const fw::Exception&) {
            fw::ShowMessage("Sorry, the graphic file you selected is not currently supported.");
            return;
        }
    }
    object->SetWidthTW(width);
    object->SetHeightTW(height);
    PrepareInsertedObject(*object);
    TRtObject* raw = object.get();
    const uint16_t id = env.InsertObject(raw);
    if (id == 0) return;
    // The text now owns the object.
    object.release();
    env.SetObjectText(id, "Click to load " + fw::ExtractFileName(fileName));
}

void TWordEdit::Object1Click(fw::TObject*) {
    fw::ShowMessage("Sorry, embedded objects are not supported on this system.");
}

void TWordEdit::BindUiPorts() {
    data::UiPorts().RichTextToHtml = [this](const std::string& richText) {
        PrepareEditor("");
        SetEditorText(*RtRichText1, richText);
        return GetHtmlText();
    };
    boundPorts_ = true;
}

}  // namespace shell
