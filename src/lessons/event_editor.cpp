// The event editor: its controls, the drop-downs of time and duration, the run-time field
// labels and editors of the chosen description form, and its closing buttons.
#include "lessons/event_editor.h"

#include <algorithm>

#include "controls/speed_button.h"
#include "data/date_routines.h"
#include "framework/core/captions.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "framework/core/random.h"
#include "framework/core/streams.h"
#include "framework/graphics/canvas.h"
#include "lessons/calendar_layout.h"
#include "lessons/form_building.h"
#include "lessons/lesson_forms.h"
#include "lessons/lessons_ports.h"
#include "lessons/lessons_window.h"
#include "richtext/editor/component/rich_text.h"
#include "richtext/editor/toolbar/toolbar_form_values.h"

namespace lessons {

TLessonsObj* LessonsObj = nullptr;

std::vector<FieldData>& PlannerForms() {
    static std::vector<FieldData> none;
    return Lessons ? Lessons->Planner().Forms : none;
}

namespace {

const fw::TColor kMaroon = fw::RGB(128, 0, 0);

// The form a lesson imported from Zentavio, the partner site, is shown with.
const char* const kImportFormName = "import from Zentavio";

fw::TMenuItem* AddItem(fw::TComponent* owner, fw::TMenuItem* parent, const std::string& name,
                       const std::string& caption, fw::TNotifyEvent onClick) {
    auto* item = new fw::TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    item->OnClick = std::move(onClick);
    parent->Add(item);
    return item;
}

bool ValidForm(int index) { return index >= 0 && index < static_cast<int>(PlannerForms().size()); }

}  // namespace

TLessonsObj::TLessonsObj(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("LessonsObj");
    SetCaption("Lesson Planner: Edit Event");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(560);
    SetClientHeight(600);
    SetVisible(false);
    BuildControls();

    // The drop-downs are filled once: the item index is the hour, the minute, the duration.
    TimeHour->Items().Add("12 am");
    for (int h = 1; h <= 11; ++h) TimeHour->Items().Add(fw::IntToStr(h) + " am");
    TimeHour->Items().Add("12 pm");
    for (int h = 1; h <= 11; ++h) TimeHour->Items().Add(fw::IntToStr(h) + " pm");
    for (int m = 0; m <= 59; ++m) TimeMins->Items().Add(fw::IntToStr(m) + " mins");
    for (int d = 0; d <= 800; ++d) DurationMins->Items().Add(fw::IntToStr(d));

    // The form is not on the screen yet when OnShow runs, so the focus is named rather than
    // moved: the showing then puts it in Title, not on the button pressed at the last use.
    OnShow = [this](fw::TObject*) { SetActiveControl(Descr); };
    OnCloseQuery = [this](fw::TObject*, bool& canClose) { FormCloseQuery(canClose); };
}

TLessonsObj::~TLessonsObj() {
    FreeFieldEditors();
    if (LessonsObj == this) LessonsObj = nullptr;
}

void TLessonsObj::BuildControls() {
    Label1 = MakeControl<fw::TLabel>(this, this, "Label1", "New Event", 8, 8, 200, 22);
    Label1->Font()->SetSize(12);
    Label1->Font()->SetStyle({fw::TFontStyle::fsBold});
    DateEvent = MakeControl<fw::TLabel>(this, this, "DateEvent", "", 240, 10, 312, 20);
    DateEvent->SetAlignment(fw::TAlignment::taRightJustify);
    DateEvent->Font()->SetStyle({fw::TFontStyle::fsBold});

    Label2 = MakeControl<fw::TLabel>(this, this, "Label2", "Title", 8, 40, 48, 16);
    Descr = MakeControl<fw::TEdit>(this, this, "Descr", "", 60, 36, 492, 21);

    GroupBox1 = MakeControl<fw::TGroupBox>(this, this, "GroupBox1", " Scheduled At: ", 8, 64, 268, 74);
    RadioButton1 = MakeControl<fw::TRadioButton>(this, GroupBox1, "RadioButton1", "No Time", 10, 18, 90, 18);
    RadioButton2 = MakeControl<fw::TRadioButton>(this, GroupBox1, "RadioButton2", "Time At:", 10, 44, 76, 18);
    TimeHour = MakeControl<fw::TComboBox>(this, GroupBox1, "TimeHour", "", 88, 42, 80, 21);
    TimeMins = MakeControl<fw::TComboBox>(this, GroupBox1, "TimeMins", "", 172, 42, 86, 21);
    GroupBox2 = MakeControl<fw::TGroupBox>(this, this, "GroupBox2", " Duration: ", 284, 64, 268, 74);
    RadioButton3 = MakeControl<fw::TRadioButton>(this, GroupBox2, "RadioButton3", "No Limit", 10, 18, 90, 18);
    RadioButton4 = MakeControl<fw::TRadioButton>(this, GroupBox2, "RadioButton4", "Max Time:", 10, 44, 84, 18);
    DurationMins = MakeControl<fw::TComboBox>(this, GroupBox2, "DurationMins", "", 96, 42, 70, 21);
    Label4 = MakeControl<fw::TLabel>(this, GroupBox2, "Label4", "minutes", 172, 46, 60, 16);
    for (fw::TComboBox* box : {TimeHour, TimeMins, DurationMins}) {
        box->SetStyle(fw::TComboBoxStyle::csDropDownList);
        box->SetDropDownCount(16);
    }
    for (fw::TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        r->OnClick = [this](fw::TObject*) { UpdateTimeControls(); };

    Label6 = MakeControl<fw::TLabel>(this, this, "Label6", "Select Description Form:", 8, 150, 130, 16);
    FieldForm = MakeControl<fw::TComboBox>(this, this, "FieldForm", "", 140, 146, 250, 21);
    FieldForm->SetStyle(fw::TComboBoxStyle::csDropDownList);
    FieldForm->OnChange = [this](fw::TObject*) { FieldFormChange(); };
    Button1 = MakeControl<fw::TButton>(this, this, "Button1", "Edit Forms", 398, 145, 90, 23);
    Button1->OnClick = [this](fw::TObject*) { Button1Click(); };

    Label5 = MakeControl<fw::TLabel>(this, this, "Label5", "Description Fields", 8, 176, 200, 16);
    Label5->Font()->SetStyle({fw::TFontStyle::fsBold});
    RtToolBar1 = MakeControl<richtext::TRtToolBar>(this, this, "RtToolBar1", "", 8, 192, 544, 25);
    richtext::ApplyFormValues(*RtToolBar1, {});
    RtToolBar1->SetVisible(false);
    Panel1 = MakeControl<fw::TPanel>(this, this, "Panel1", "", 8, 222, 544, 290);
    Panel1->SetBevelOuter(fw::TPanelBevel::bvLowered);
    SBox = MakeControl<fw::TScrollBox>(this, Panel1, "SBox", "", 1, 1, 542, 288);
    SBox->SetAlign(fw::TAlign::alClient);

    PopupMenu1 = new fw::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Cut1 = AddItem(this, PopupMenu1->Items(), "Cut1", "Cut", [this](fw::TObject*) {
        if (auto* e = ToolbarEditor()) e->CutToClipboard();
    });
    Copy1 = AddItem(this, PopupMenu1->Items(), "Copy1", "Copy", [this](fw::TObject*) {
        if (auto* e = ToolbarEditor()) e->CopyToClipboard();
    });
    Paste1 = AddItem(this, PopupMenu1->Items(), "Paste1", "Paste", [this](fw::TObject*) {
        if (auto* e = ToolbarEditor()) e->PasteFromClipboard();
    });

    UiSpeedButton1 = MakeControl<controls::TUiSpeedButton>(this, this, "UiSpeedButton1",
                                                   "Add This Plan to your Lessons Database!", 8, 520, 220, 25);
    UiSpeedButton1->OnClick = [this](fw::TObject*) { UiSpeedButton1Click(); };
    UiSpeedButton2 = MakeControl<controls::TUiSpeedButton>(this, this, "UiSpeedButton2",
                                                   "Import Plan from Lesson Database!", 232, 520, 196, 25);
    UiSpeedButton2->OnClick = [this](fw::TObject*) { UiSpeedButton2Click(); };
    UiSpeedButton3 = MakeControl<controls::TUiSpeedButton>(this, this, "UiSpeedButton3",
                                                   "Publish this plan to Zentavio now!!!", 8, 550, 220, 25);
    UiSpeedButton3->OnClick = [](fw::TObject*) {
        if (LessonPorts().PublishLesson) LessonPorts().PublishLesson();
    };

    SharePlan = MakeControl<fw::TCheckBox>(this, this, "SharePlan", "Share this plan", 432, 522, 120, 20);
    SharePlan->SetVisible(false);

    DeleteEventButton = MakeControl<fw::TButton>(this, this, "DeleteEventButton", "Delete This Event", 240, 566, 120, 27);
    DeleteEventButton->OnClick = [this](fw::TObject*) { DeleteEventButtonClick(); };
    OkButton = MakeControl<fw::TButton>(this, this, "OkButton", "&OK", 382, 566, 80, 27);
    OkButton->SetDefault(true);
    OkButton->OnClick = [this](fw::TObject*) { OkButtonClick(); };
    CancelButton = MakeControl<fw::TButton>(this, this, "CancelButton", "&Cancel", 472, 566, 80, 27);
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](fw::TObject*) { CancelButtonClick(); };

    // Entering anything but a field editor hides the rich-text toolbar.
    auto hideToolbar = [this](fw::TObject*) { RtToolBar1->SetVisible(false); };
    for (fw::TWinControl* c : std::initializer_list<fw::TWinControl*>{
             Descr, GroupBox1, GroupBox2, RadioButton1, RadioButton2, RadioButton3, RadioButton4, TimeHour, TimeMins,
             DurationMins, FieldForm, Button1, OkButton, CancelButton, DeleteEventButton})
        c->OnEnter = hideToolbar;
}

// ---- the lesson in and out ----

void TLessonsObj::ShowEventDate() { DateEvent->SetCaption(EventDateText(day_, month_, year_)); }

void TLessonsObj::FillFormList() {
    FieldForm->Items().Clear();
    for (const FieldData& f : PlannerForms()) FieldForm->Items().Add(f.name);
}

void TLessonsObj::ShowTimes(bool hasTime, int hour, int minute, bool hasDuration, int duration) {
    RadioButton1->SetChecked(true);
    RadioButton2->SetChecked(hasTime);
    if (!hasTime) RadioButton1->SetChecked(true);
    RadioButton3->SetChecked(true);
    RadioButton4->SetChecked(hasDuration);
    if (!hasDuration) RadioButton3->SetChecked(true);
    TimeHour->SetItemIndex(0);
    TimeMins->SetItemIndex(0);
    DurationMins->SetItemIndex(0);
    if (hasTime) {
        TimeHour->SetItemIndex(std::clamp(hour, 0, 23));
        TimeMins->SetItemIndex(std::clamp(minute, 0, 59));
    }
    if (hasDuration) DurationMins->SetItemIndex(std::clamp(duration, 0, 800));
    UpdateTimeControls();
}

void TLessonsObj::PrepareNewEvent(int month, int day, int year) {
    closedByButton_ = false;
    orphanTexts_.clear();
    DeleteEventButton->SetVisible(false);
    month_ = month;
    day_ = day;
    year_ = year;
    ShowEventDate();
    Label1->SetCaption("New Event");
    Label1->Font()->SetColor(kMaroon);
    Descr->SetText("");
    SharePlan->SetChecked(false);
    formIndex_ = 0;
    FillFormList();
    FieldForm->SetItemIndex(0);
    BuildFieldEditors(false);
    ShowTimes(false, 0, 0, false, 0);
}

void TLessonsObj::LoadEvent(const EventData& lesson) {
    closedByButton_ = false;
    DeleteEventButton->SetVisible(true);
    Label1->SetCaption("Edit Event");
    Label1->Font()->SetColor(fw::clGreen);
    month_ = lesson.month;
    day_ = lesson.day;
    year_ = lesson.year;
    ShowEventDate();
    Descr->SetText(lesson.description);
    SharePlan->SetChecked(lesson.shared);
    formIndex_ = lesson.formIndex;
    FillFormList();
    const bool valid = ValidForm(formIndex_);
    orphanTexts_ = valid ? std::vector<std::string>{} : lesson.fieldTexts;
    const std::string name = valid ? PlannerForms()[size_t(formIndex_)].name : std::string(kDefaultFormName);
    FieldForm->SetItemIndex(FieldForm->Items().IndexOf(name));
    BuildFieldEditors(false);
    for (size_t i = 0; i < editors_.size() && i < lesson.fieldTexts.size(); ++i) SetFieldText(i, lesson.fieldTexts[i]);
    ShowTimes(lesson.hasTime, lesson.hour, lesson.minute, lesson.hasDuration, lesson.duration);
}

EventData TLessonsObj::GetEvent() {
    EventData e;
    e.month = month_;
    e.day = day_;
    e.year = year_;
    e.date = data::DMYToDateString(data::kStoredDatePicture, day_, month_, year_, 0, false);
    e.shared = SharePlan->Checked();
    e.description = fw::TrimRight(Descr->Text());
    if (e.description.empty()) e.description = "No Name";
    e.hasTime = RadioButton2->Checked();
    e.hour = std::max(0, TimeHour->ItemIndex());
    e.minute = std::max(0, TimeMins->ItemIndex());
    e.hasDuration = RadioButton4->Checked();
    e.duration = std::max(0, DurationMins->ItemIndex());
    e.formIndex = formIndex_;
    if (ValidForm(formIndex_)) {
        for (size_t i = 0; i < editors_.size(); ++i) e.fieldTexts.push_back(FieldText(i));
    } else {
        // A lesson whose form is gone keeps its texts: they reach the file unchanged.
        e.fieldTexts = orphanTexts_;
    }
    return e;
}

std::string TLessonsObj::FieldText(size_t i) {
    if (i >= editors_.size()) return {};
    richtext::TRtRichText& editor = *editors_[i];
    if (LessonPorts().GetEditorText) return LessonPorts().GetEditorText(editor);
    fw::TMemoryStream stream;
    editor.SaveToStream(stream);
    return stream.DataString();
}

void TLessonsObj::SetFieldText(size_t i, const std::string& text) {
    if (i >= editors_.size()) return;
    richtext::TRtRichText& editor = *editors_[i];
    if (LessonPorts().SetEditorText) {
        LessonPorts().SetEditorText(editor, text);
        return;
    }
    // Without the word editor's service the text is still read as what it is (RTF, HTML or
    // plain text), whatever load format the editor was left with by a page import.
    editor.LoadTextDetectingFormat(text);
}

void TLessonsObj::LoadPageIntoFirstField(const std::string& page) {
    SelectImportForm();
    if (editors_.empty()) return;
    richtext::TRtRichText& editor = *editors_.front();
    editor.SetTextLoadFormat("HTML");
    std::string buffer = page;
    buffer.resize(page.size() + 10, '\0');
    editor.LoadFromBuffer(buffer.data(), static_cast<int32_t>(page.size()));
    editor.SetTextLoadFormat("RTF");
}

void TLessonsObj::SelectImportForm() {
    std::vector<FieldData>& forms = PlannerForms();
    int found = -1;
    for (size_t i = 0; i < forms.size(); ++i)
        if (forms[i].name == kImportFormName) found = static_cast<int>(i);
    if (found < 0) {
        forms.push_back({kImportFormName, {"Lesson Plan"}});
        found = static_cast<int>(forms.size()) - 1;
    }
    FillFormList();
    FieldForm->SetItemIndex(found);
    formIndex_ = found;
    BuildFieldEditors(true);
}

// ---- the field editors ----

richtext::TRtRichText* TLessonsObj::ToolbarEditor() const {
    return toolbarEditor_ >= 0 && toolbarEditor_ < static_cast<int>(editors_.size()) ? editors_[size_t(toolbarEditor_)]
                                                                                     : nullptr;
}

void TLessonsObj::FreeFieldEditors() {
    for (richtext::TRtRichText* editor : editors_) {
        editor->SetRtToolBar(nullptr);
        editor->SetVisible(false);
        delete editor;
    }
    for (fw::TLabel* label : labels_) delete label;
    editors_.clear();
    labels_.clear();
    toolbarEditor_ = -1;
}

void TLessonsObj::BuildFieldEditors(bool keepTexts) {
    RtToolBar1->SetVisible(false);
    std::vector<std::string> kept;
    if (keepTexts)
        for (size_t i = 0; i < editors_.size(); ++i) kept.push_back(FieldText(i));
    FreeFieldEditors();
    if (ValidForm(formIndex_)) {
        const FieldData& form = PlannerForms()[size_t(formIndex_)];
        fw::TCanvas measure;
        measure.SetFont(*Font());
        measure.Font().SetSize(10);
        measure.Font().SetStyle({fw::TFontStyle::fsBold});
        const int rowHeight = measure.TextHeight("ABCDGabgyY") + 2;
        const int pitch = rowHeight + 70;
        const bool single = form.captions.size() == 1;
        const int width = SBox->Width() - 35;
        for (size_t p = 1; p <= form.captions.size(); ++p) {
            auto* label = new fw::TLabel(this);
            label->SetName("ED_L_" + fw::IntToStr(p));
            label->SetParent(SBox);
            label->Font()->SetSize(10);
            label->Font()->SetStyle({fw::TFontStyle::fsBold});
            label->SetBounds(3, static_cast<int>(p - 1) * pitch + 2, width, rowHeight);
            label->SetCaption(fw::EscapeAccelerators(form.captions[p - 1]));
            labels_.push_back(label);

            auto* editor = new richtext::TRtRichText(this);
            editor->SetName("ED_RTR_" + fw::IntToStr(p));
            editor->SetParent(SBox);
            editor->SetWYSIWYG(false);
            editor->SetBounds(5, label->Top() + rowHeight + 1, width, single ? 195 : 65);
            editor->SetScrollBars(single ? fw::TScrollStyle::ssBoth : fw::TScrollStyle::ssVertical);
            editor->SetTextSaveFormat("RTF");
            editor->SetTag(static_cast<int>(p) - 1);
            editor->SetPopupMenu(PopupMenu1);
            editor->OnEnter = [this, editor](fw::TObject*) { EditorEnter(editor); };
            editors_.push_back(editor);
            SetFieldText(p - 1, p <= kept.size() ? kept[p - 1] : std::string());
        }
    }
    SBox->UpdateScrollRange();
    Invalidate();
}

void TLessonsObj::EditorEnter(richtext::TRtRichText* editor) {
    for (richtext::TRtRichText* e : editors_)
        if (e != editor) e->SetRtToolBar(nullptr);
    editor->SetRtToolBar(RtToolBar1);
    RtToolBar1->SetVisible(true);
    toolbarEditor_ = editor->Tag();
}

void TLessonsObj::UpdateTimeControls() {
    const bool timed = !RadioButton1->Checked();
    TimeHour->SetEnabled(timed);
    TimeMins->SetEnabled(timed);
    RadioButton3->SetEnabled(timed);
    RadioButton4->SetEnabled(timed);
    DurationMins->SetEnabled(timed && RadioButton4->Checked());
}

// ---- handlers ----

void TLessonsObj::FieldFormChange() {
    formIndex_ = FieldForm->ItemIndex();
    if (ValidForm(formIndex_)) BuildFieldEditors(true);
}

void TLessonsObj::Button1Click() {
    if (!LessonForms) return;
    LessonForms->BackupForms();
    LessonForms->ShowForms();
    LessonForms->ShowModal();
    const int selected = FieldForm->ItemIndex();
    const std::string name = selected >= 0 ? FieldForm->Items().Strings(selected) : std::string();
    FillFormList();
    FieldForm->SetItemIndex(std::max(0, FieldForm->Items().IndexOf(name)));
    FieldFormChange();
}

void TLessonsObj::OkButtonClick() {
    if (fw::Random(20) == 1)
        fw::ShowMessage(
            "Did you know you can share your lessons with others by posting to Zentavio?  Just click the publish to "
            "Zentavio button next time.");
    closedByButton_ = true;
    SetModalResult(kEventOk);
}

void TLessonsObj::CancelButtonClick() {
    closedByButton_ = true;
    SetModalResult(kEventCancel);
}

void TLessonsObj::DeleteEventButtonClick() {
    if (fw::MessageDlg("Are you sure you want to delete this event?", fw::TMsgDlgType::mtConfirmation, fw::mbYesNo) !=
        fw::mrYes)
        return;
    closedByButton_ = true;
    SetModalResult(kEventDelete);
}

void TLessonsObj::FormCloseQuery(bool& canClose) {
    if (closedByButton_) {
        canClose = true;
        return;
    }
    try {
        canClose = fw::MessageDlg("Are you sure you want to cancel?", fw::TMsgDlgType::mtConfirmation, fw::mbYesNo) ==
                   fw::mrYes;
    } catch (...) {
        canClose = true;
    }
}

}  // namespace lessons
