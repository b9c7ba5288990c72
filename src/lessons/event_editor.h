#pragma once
// TLessonsObj: the event editor of the planner. It edits one lesson: its title, start time
// and duration, and one rich-text field per caption of the lesson's description form; the
// field labels ("ED_L_" + p) and editors ("ED_RTR_" + p) are made at run time for the chosen
// form. It works on the description forms of the planner window (Lessons) directly and ends
// with modal result 1 (OK), 2 (Cancel) or 3 (delete the lesson).
//
// event_editor.cpp holds the dialog, its field editors and its buttons; the lesson database
// buttons are in event_editor_database.cpp.
#include <string>
#include <vector>

#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"
#include "lessons/planner_data.h"

namespace controls {
class TUiSpeedButton;
}
namespace richtext {
class TRtRichText;
class TRtToolBar;
}  // namespace richtext

namespace lessons {

// The modal results the planner window reads.
inline constexpr fw::TModalResult kEventOk = 1;
inline constexpr fw::TModalResult kEventCancel = 2;
inline constexpr fw::TModalResult kEventDelete = 3;

class TLessonsObj : public fw::TForm {
public:
    explicit TLessonsObj(fw::TComponent* owner = nullptr);
    ~TLessonsObj() override;
    std::string ClassName() const override { return "TLessonsObj"; }

    void PrepareNewEvent(int month, int day, int year);
    void LoadEvent(const EventData& lesson);
    EventData GetEvent();
    // The page goes into the first field of the form "import from Zentavio".
    void LoadPageIntoFirstField(const std::string& page);
    void SelectImportForm();

    void ShowEventDate();
    void FillFormList();
    // Remakes the labels and editors for the current form, keeping the texts by position.
    void BuildFieldEditors(bool keepTexts);
    void UpdateTimeControls();
    int FormIndex() const { return formIndex_; }
    const std::vector<fw::TLabel*>& FieldLabels() const { return labels_; }
    const std::vector<richtext::TRtRichText*>& FieldEditors() const { return editors_; }
    // The text of field editor i (from 0) as it would be stored.
    std::string FieldText(size_t i);
    void SetFieldText(size_t i, const std::string& text);

    // ---- handlers ----
    void FieldFormChange();
    void Button1Click();
    void OkButtonClick();
    void CancelButtonClick();
    void DeleteEventButtonClick();
    void FormCloseQuery(bool& canClose);
    void EditorEnter(richtext::TRtRichText* editor);
    void UiSpeedButton1Click();
    void UiSpeedButton2Click();

    fw::TLabel* Label1 = nullptr;
    fw::TLabel* DateEvent = nullptr;
    fw::TLabel* Label2 = nullptr;
    fw::TEdit* Descr = nullptr;
    fw::TGroupBox* GroupBox1 = nullptr;
    fw::TRadioButton* RadioButton1 = nullptr;
    fw::TRadioButton* RadioButton2 = nullptr;
    fw::TComboBox* TimeHour = nullptr;
    fw::TComboBox* TimeMins = nullptr;
    fw::TGroupBox* GroupBox2 = nullptr;
    fw::TRadioButton* RadioButton3 = nullptr;
    fw::TRadioButton* RadioButton4 = nullptr;
    fw::TComboBox* DurationMins = nullptr;
    fw::TLabel* Label4 = nullptr;
    fw::TLabel* Label6 = nullptr;
    fw::TComboBox* FieldForm = nullptr;
    fw::TButton* Button1 = nullptr;
    fw::TLabel* Label5 = nullptr;
    fw::TPanel* Panel1 = nullptr;
    fw::TScrollBox* SBox = nullptr;
    richtext::TRtToolBar* RtToolBar1 = nullptr;
    fw::TPopupMenu* PopupMenu1 = nullptr;
    fw::TMenuItem* Cut1 = nullptr;
    fw::TMenuItem* Copy1 = nullptr;
    fw::TMenuItem* Paste1 = nullptr;
    controls::TUiSpeedButton* UiSpeedButton1 = nullptr;
    controls::TUiSpeedButton* UiSpeedButton2 = nullptr;
    controls::TUiSpeedButton* UiSpeedButton3 = nullptr;
    fw::TCheckBox* SharePlan = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;
    fw::TButton* DeleteEventButton = nullptr;

private:
    void BuildControls();
    void ShowTimes(bool hasTime, int hour, int minute, bool hasDuration, int duration);
    void FreeFieldEditors();
    richtext::TRtRichText* ToolbarEditor() const;

    int month_ = 1, day_ = 1, year_ = 2000;
    int formIndex_ = 0;
    std::vector<fw::TLabel*> labels_;
    std::vector<richtext::TRtRichText*> editors_;
    int toolbarEditor_ = -1;
    bool closedByButton_ = false;
    // The texts of a lesson whose form is no longer in the list: given back unchanged.
    std::vector<std::string> orphanTexts_;
};

extern TLessonsObj* LessonsObj;

// The description forms the dialogs work on: those of the planner window.
std::vector<FieldData>& PlannerForms();

}  // namespace lessons
