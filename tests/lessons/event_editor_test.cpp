// The event editor and the description forms dialog, driven offscreen: a new lesson's
// defaults, the run-time field editors of a form, texts kept by position across forms, a lesson
// whose form is gone, editing and deleting forms, and the lesson database buttons.
#include <gtest/gtest.h>

#include "controls/speed_button.h"
#include "data/ini_store.h"
#include "framework/core/random.h"
#include "grid/datagrid/data_grid.h"
#include "planner_windows_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/toolbar_rows.h"

namespace event_editor_test {

using lessons::EventData;
using lessons::FieldData;
using plannertest::PlannerWindows;

namespace {

// The editor with the given form chosen as the teacher would.
void ChooseForm(PlannerWindows& w, testsupport::FormDriver& d, const std::string& name) {
    d.ChooseItem("FieldForm", w.editor->FieldForm->Items().IndexOf(name));
    d.ProcessMessages();
}

std::vector<std::string> ItemsOf(fw::TStrings& strings) {
    std::vector<std::string> out;
    for (int i = 0; i < strings.Count(); ++i) out.push_back(strings[i]);
    return out;
}

}  // namespace

TEST(EventEditor, NewLessonDefaultsAndAnEmptyTitleIsStoredNoName) {
    PlannerWindows w;
    w.editor->PrepareNewEvent(3, 22, 2027);
    EXPECT_EQ(w.editor->Label1->Caption(), "New Event");
    EXPECT_EQ(w.editor->Label1->Font()->Color(), fw::RGB(128, 0, 0));
    EXPECT_EQ(w.editor->DateEvent->Caption(), "Monday, March 22nd");
    EXPECT_FALSE(w.editor->DeleteEventButton->Visible());
    EXPECT_TRUE(w.editor->RadioButton1->Checked());
    EXPECT_FALSE(w.editor->TimeHour->Enabled());
    EXPECT_FALSE(w.editor->DurationMins->Enabled());
    ASSERT_EQ(w.editor->FieldEditors().size(), 11u);
    EXPECT_EQ(w.editor->FieldLabels()[10]->Name(), "ED_L_11");
    EXPECT_EQ(w.editor->FieldLabels()[10]->Caption(), "Evaluation Methods:");
    EXPECT_EQ(w.editor->FieldEditors()[10]->Name(), "ED_RTR_11");
    EXPECT_EQ(w.editor->FieldEditors()[0]->Height(), 65);
    EXPECT_EQ(w.editor->TimeHour->Items().Strings(0), "12 am");
    EXPECT_EQ(w.editor->TimeHour->Items().Strings(13), "1 pm");
    EXPECT_EQ(w.editor->TimeHour->Items().Strings(23), "11 pm");
    EXPECT_EQ(w.editor->TimeMins->Items().Count(), 60);
    EXPECT_EQ(w.editor->TimeMins->Items().Strings(59), "59 mins");
    EXPECT_EQ(w.editor->DurationMins->Items().Count(), 801);

    w.editor->Descr->SetText("   ");
    const EventData e = w.editor->GetEvent();
    EXPECT_EQ(e.description, "No Name");
    EXPECT_EQ(e.date, "03-22-2027");
    EXPECT_FALSE(e.hasTime);
    EXPECT_EQ(e.formIndex, 0);
    EXPECT_EQ(e.fieldTexts, std::vector<std::string>(11, ""));
}

TEST(EventEditor, AFieldEditorEnteredShowsTheToolbarWithTheFontListsAndFiveIcons) {
    PlannerWindows w;
    w.editor->PrepareNewEvent(3, 22, 2027);
    testsupport::FormDriver d(*w.editor);
    d.Show();
    EXPECT_FALSE(w.editor->RtToolBar1->Visible());
    d.Focus(*w.editor->FieldEditors()[1]);
    ASSERT_TRUE(w.editor->RtToolBar1->Visible());
    EXPECT_EQ(testsupport::ToolbarRows(*w.editor->RtToolBar1), testsupport::SmallEditorToolbarRows());
    w.editor->Hide();
}

TEST(EventEditor, TimeControlsFollowTheRadioButtons) {
    PlannerWindows w;
    w.editor->PrepareNewEvent(3, 22, 2027);
    testsupport::FormDriver d(*w.editor);
    d.Show();
    d.Click("RadioButton2");
    EXPECT_TRUE(w.editor->TimeHour->Enabled());
    EXPECT_FALSE(w.editor->DurationMins->Enabled());
    d.Click("RadioButton4");
    EXPECT_TRUE(w.editor->DurationMins->Enabled());
    d.ChooseItem("TimeHour", 23);
    d.ChooseItem("TimeMins", 30);
    d.ChooseItem("DurationMins", 60);
    w.editor->Descr->SetText("Night sky  ");
    const EventData e = w.editor->GetEvent();
    EXPECT_EQ(e.description, "Night sky");
    EXPECT_TRUE(e.hasTime && e.hasDuration);
    EXPECT_EQ(std::make_tuple(e.hour, e.minute, e.duration), std::make_tuple(23, 30, 60));
    // "No Time" takes the time and the duration controls with it.
    d.Click("RadioButton1");
    for (fw::TControl* c : std::initializer_list<fw::TControl*>{w.editor->TimeHour, w.editor->TimeMins, w.editor->RadioButton3,
                                                                w.editor->RadioButton4, w.editor->DurationMins})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    w.editor->Hide();
}

TEST(EventEditor, OneCaptionFormShowsOneTallEditorAndTextsFollowPositions) {
    PlannerWindows w;
    w.Forms().push_back({"Three", {"A:", "B:", "C:"}});
    w.Forms().push_back({"Two", {"X:", "Y:"}});
    w.Forms().push_back({"One", {"Notes:"}});
    w.editor->PrepareNewEvent(3, 22, 2027);
    testsupport::FormDriver d(*w.editor);
    d.Show();

    ChooseForm(w, d, "One");
    ASSERT_EQ(w.editor->FieldEditors().size(), 1u);
    EXPECT_EQ(w.editor->FieldEditors()[0]->Height(), 195);
    EXPECT_EQ(w.editor->FieldEditors()[0]->Name(), "ED_RTR_1");
    EXPECT_EQ(w.editor->FieldLabels()[0]->Caption(), "Notes:");

    ChooseForm(w, d, "Three");
    ASSERT_EQ(w.editor->FieldEditors().size(), 3u);
    EXPECT_EQ(w.editor->FieldEditors()[0]->Height(), 65);
    for (size_t i = 0; i < 3; ++i) w.editor->SetFieldText(i, std::string(1, char('a' + i)) + " text");
    ChooseForm(w, d, "Two");
    EXPECT_EQ(w.FieldTexts(), (std::vector<std::string>{"a text", "b text"}));
    EXPECT_EQ(w.editor->FieldLabels()[1]->Caption(), "Y:");
    ChooseForm(w, d, "Three");
    EXPECT_EQ(w.FieldTexts(), (std::vector<std::string>{"a text", "b text", ""}));
    const EventData e = w.editor->GetEvent();
    EXPECT_EQ(e.formIndex, 1);
    EXPECT_EQ(e.fieldTexts.size(), 3u);
    w.editor->Hide();
}

// A form's captions are the teacher's own words: an "&" in one shows as typed and makes no
// accelerator of the letter after it.
TEST(EventEditor, AFieldCaptionWithAnAmpersandShowsAsTyped) {
    PlannerWindows w;
    w.Forms().push_back({"Q&A", {"Questions & Answers:", "R&D:"}});
    w.editor->PrepareNewEvent(3, 22, 2027);
    testsupport::FormDriver d(*w.editor);
    d.Show();
    ChooseForm(w, d, "Q&A");
    ASSERT_EQ(w.editor->FieldLabels().size(), 2u);
    struct Row {
        size_t label;
        const char* shown;
        char letter;
    } rows[] = {{0, "Questions & Answers:", ' '}, {0, "Questions & Answers:", 'A'}, {1, "R&D:", 'D'}};
    for (const Row& r : rows) {
        const fw::TLabel& label = *w.editor->FieldLabels()[r.label];
        EXPECT_EQ(label.DisplayText(), r.shown);
        EXPECT_FALSE(label.IsAccel(r.letter)) << label.Caption();
    }
    w.editor->Hide();
}

TEST(EventEditor, LoadingALessonShowsItsTimesShareAndTexts) {
    PlannerWindows w;
    EventData lesson;
    lesson.month = 3;
    lesson.day = 2;
    lesson.year = 2027;
    lesson.description = "Atoms";
    lesson.hasTime = true;
    lesson.hour = 9;
    lesson.minute = 30;
    lesson.hasDuration = true;
    lesson.duration = 50;
    lesson.shared = true;
    lesson.fieldTexts = {"Protons", "{\\rtf1\\ansi Neutrons\\par}"};
    w.editor->LoadEvent(lesson);
    EXPECT_EQ(w.editor->Label1->Font()->Color(), fw::RGB(0, 128, 0));
    EXPECT_EQ(w.editor->DateEvent->Caption(), "Tuesday, March 2nd");
    EXPECT_TRUE(w.editor->SharePlan->Checked());
    EXPECT_TRUE(w.editor->RadioButton2->Checked());
    EXPECT_TRUE(w.editor->RadioButton4->Checked());
    EXPECT_EQ(std::make_tuple(w.editor->TimeHour->ItemIndex(), w.editor->TimeMins->ItemIndex(),
                              w.editor->DurationMins->ItemIndex()),
              std::make_tuple(9, 30, 50));
    EXPECT_TRUE(w.editor->DurationMins->Enabled());
    std::vector<std::string> texts(11, "");
    texts[0] = "Protons";
    texts[1] = "Neutrons";
    EXPECT_EQ(w.FieldTexts(), texts);
    const EventData back = w.editor->GetEvent();
    EXPECT_TRUE(back.shared);
    EXPECT_EQ(back.date, "03-02-2027");
}

TEST(EventEditor, LessonWhoseFormIsGoneKeepsItsTextsThroughOk) {
    PlannerWindows w;
    EventData lesson;
    lesson.month = 3;
    lesson.day = 2;
    lesson.year = 2027;
    lesson.description = "Old lab";
    lesson.formIndex = 7;
    lesson.fieldTexts = {"kept one", "kept two"};
    w.editor->LoadEvent(lesson);
    EXPECT_EQ(w.editor->Label1->Caption(), "Edit Event");
    EXPECT_TRUE(w.editor->DeleteEventButton->Visible());
    EXPECT_EQ(w.editor->FieldForm->ItemIndex(), 0);
    EXPECT_TRUE(w.editor->FieldEditors().empty());
    const EventData back = w.editor->GetEvent();
    EXPECT_EQ(back.formIndex, 7);
    EXPECT_EQ(back.fieldTexts, lesson.fieldTexts);
}

// Without the word editor's text service a field still reads a text as what it is, also in
// the field a downloaded page left with the load format "RTF".
TEST(EventEditor, FieldTextsReadAsWhatTheyAreWithoutTheTextService) {
    PlannerWindows w;
    lessons::LessonPorts().SetEditorText = nullptr;
    struct Row {
        const char* what;
        std::string text;
        std::string shown;
    } rows[] = {
        {"plain", "Bring a ruler", "Bring a ruler"},
        {"HTML", "<html><body><p>Graph paper</p></body></html>", "Graph paper"},
        {"RTF", "{\\rtf1\\ansi Compass\\par}", "Compass"},
    };
    w.editor->PrepareNewEvent(3, 22, 2027);
    w.editor->LoadPageIntoFirstField("<html><body><p>Page</p></body></html>");
    ASSERT_EQ(w.editor->FieldEditors().size(), 1u);
    ASSERT_EQ(w.editor->FieldEditors()[0]->TextLoadFormat(), "RTF");
    for (const Row& r : rows) {
        w.editor->SetFieldText(0, r.text);
        EXPECT_EQ(w.FieldTexts(), std::vector<std::string>{r.shown}) << r.what;
    }
}

// One OK in twenty (the random draw 1 of 0..19) first tells of publishing on Zentavio.
TEST(EventEditor, OkNowAndThenTellsOfPublishingOnZentavio) {
    PlannerWindows w;
    testsupport::ScriptedDialogs dialogs;
    testsupport::ModalScript modals;
    for (const uint32_t seed : {0u, 2u}) {
        fw::SetRandSeed(seed);
        if (seed == 2u) dialogs.AnswerOk();
        modals.Then([](testsupport::FormDriver& e) { e.Click("OkButton"); });
        w.planner->NewEvent();
    }
    EXPECT_EQ(w.planner->Planner().Events.size(), 2u);
    ASSERT_EQ(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.Last().Text,
              "Did you know you can share your lessons with others by posting to Zentavio?  Just click the publish to "
              "Zentavio button next time.");
    EXPECT_EQ(w.editor->UiSpeedButton3->Caption(), "Publish this plan to Zentavio now!!!");
}

TEST(EventEditor, ClosingWithoutAButtonAsksAndNoKeepsItOpen) {
    PlannerWindows w;
    w.editor->PrepareNewEvent(3, 22, 2027);
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::mrNo).Answer(fw::mrYes);
    bool canClose = true;
    w.editor->FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    w.editor->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(dialogs.Last().Text, "Are you sure you want to cancel?");
}

TEST(LessonForms, DeletingAFormMovesTheLessonsOfLaterForms) {
    PlannerWindows w;
    w.Forms().push_back({"Lab", {"Materials:"}});
    w.Forms().push_back({"Trip", {"Where:", "When:"}});
    w.Forms().push_back({"Debate", {"Motion:"}});
    auto& events = w.planner->Planner().Events;
    for (int form : {0, 1, 2, 3}) {
        EventData e;
        e.formIndex = form;
        events.push_back(e);
    }
    w.forms->BackupForms();
    w.forms->ShowForms();
    EXPECT_EQ(w.forms->FieldForm->ItemIndex(), 1);
    EXPECT_EQ(w.forms->gdGrid1->Rows(), 2);
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    w.forms->FieldForm->SetItemIndex(0);
    w.forms->Button2Click();
    EXPECT_EQ(dialogs.Last().Text, "You may not delete the default form.");
    dialogs.Answer(fw::mrYes);
    w.forms->FieldForm->SetItemIndex(2);  // "Trip"
    w.forms->Button2Click();
    ASSERT_EQ(w.Forms().size(), 3u);
    EXPECT_EQ(w.Forms()[2].name, "Debate");
    std::vector<int> indexes;
    for (const EventData& e : events) indexes.push_back(e.formIndex);
    // The Trip lesson falls back to the default form; the Debate lesson follows its form.
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 0, 2}));

    // Cancel gives back the forms and the lessons' forms as they were.
    w.forms->CancelButtonClick();
    EXPECT_EQ(w.Forms().size(), 4u);
    indexes.clear();
    for (const EventData& e : events) indexes.push_back(e.formIndex);
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3}));
}

TEST(LessonForms, CaptionsAreEditedInTheGridButNotOnTheDefaultForm) {
    PlannerWindows w;
    w.forms->BackupForms();
    w.forms->ShowForms();
    EXPECT_EQ(w.forms->FieldForm->ItemIndex(), 0);
    EXPECT_EQ(w.forms->gdGrid1->Rows(), 12);
    EXPECT_EQ(w.forms->gdGrid1CellLoaded(1), "Lesson Overview:");
    EXPECT_EQ(w.forms->gdGrid1CellLoaded(12), "");
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    w.forms->gdGrid1CellEdit(1, "Changed");
    EXPECT_EQ(dialogs.Last().Text, "You may not edit the default form.  Click the add button to create your own.");
    EXPECT_EQ(w.Forms()[0].captions[0], "Lesson Overview:");

    // A new form: a taken name is refused, then the new one comes with "Description".
    dialogs.AnswerText("Default Lesson Form").AnswerOk().AnswerText("Field Trip  ");
    w.forms->Button1Click();
    EXPECT_EQ(dialogs.At(2).Text,
              "The Name, Default Lesson Form, is already in use by another Form.  Please use a different name.");
    ASSERT_EQ(w.Forms().size(), 2u);
    EXPECT_EQ(w.Forms()[1].name, "Field Trip");
    EXPECT_EQ(w.forms->FieldForm->ItemIndex(), 1);
    w.forms->gdGrid1CellEdit(1, "Where:");
    w.forms->gdGrid1CellEdit(2, "Bus leaves at:");
    EXPECT_EQ(w.Forms()[1].captions, (std::vector<std::string>{"Where:", "Bus leaves at:"}));
    EXPECT_EQ(w.forms->gdGrid1->Rows(), 3);
    w.forms->OkButtonClick();
    EXPECT_EQ(w.Forms().size(), 2u);
}

// The forms dialog closed by its close box asks first: No keeps it open, Yes gives back the
// forms as they were; a new form's name may be empty while no form has that name.
TEST(LessonForms, TheCloseBoxAsksAndYesDiscardsTheChanges) {
    PlannerWindows w;
    w.forms->BackupForms();
    w.forms->ShowForms();
    testsupport::ScriptedDialogs dialogs;
    dialogs.Cancel();
    w.forms->Button1Click();
    EXPECT_EQ(dialogs.Last().Caption, "New Form");
    EXPECT_EQ(dialogs.Last().Text, "Please enter the name of the new form:");
    EXPECT_EQ(w.Forms().size(), 1u);
    dialogs.AnswerText("");
    w.forms->Button1Click();
    ASSERT_EQ(w.Forms().size(), 2u);
    EXPECT_EQ(w.Forms()[1], (FieldData{"", {"Description"}}));
    dialogs.Answer(fw::mrNo).Answer(fw::mrNo).Answer(fw::mrYes);
    w.forms->Button2Click();
    EXPECT_EQ(dialogs.At(dialogs.Count() - 1).Text, "Are you sure you want to delete this form?");
    EXPECT_EQ(w.Forms().size(), 2u);
    bool canClose = true;
    w.forms->FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(w.Forms().size(), 2u);
    w.forms->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(dialogs.Last().Text, "Are you sure you want to cancel?");
    EXPECT_EQ(w.Forms().size(), 1u);
}

TEST(LessonForms, AfterEditFormsTheEditorKeepsItsFormAndListsTheNewOnes) {
    PlannerWindows w;
    w.Forms().push_back({"Lab", {"Materials:", "Steps:"}});
    w.editor->PrepareNewEvent(3, 22, 2027);
    testsupport::FormDriver d(*w.editor);
    d.Show();
    d.ChooseItem("FieldForm", 1);
    d.ProcessMessages();
    testsupport::ScriptedDialogs dialogs;
    testsupport::ModalScript modals;
    dialogs.AnswerText("Trip");
    modals.Then([](testsupport::FormDriver& f) {
        f.Click("Button1");
        f.Click("OkButton");
    });
    d.Click("Button1");
    d.ProcessMessages();
    EXPECT_EQ(ItemsOf(w.editor->FieldForm->Items()), (std::vector<std::string>{"Default Lesson Form", "Lab", "Trip"}));
    EXPECT_EQ(w.editor->FieldForm->Text(), "Lab");
    EXPECT_EQ(w.editor->FieldEditors().size(), 2u);
    w.editor->Hide();
}

TEST(LessonDatabaseButtons, AddingSavesTheFileBeforeSayingSo) {
    PlannerWindows w;
    lessons::LoadLessonDatabase();
    w.editor->PrepareNewEvent(3, 22, 2027);
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    w.editor->UiSpeedButton1Click();
    EXPECT_EQ(dialogs.Last().Text, "Please enter a description of your lesson plan first.");
    EXPECT_TRUE(lessons::LessonDatabase().Plans.empty());

    w.editor->Descr->SetText("Erosion");
    w.editor->SetFieldText(0, "Rivers carve valleys.");
    dialogs.AnswerOk();
    w.editor->UiSpeedButton1Click();
    EXPECT_EQ(dialogs.Last().Text, "Lesson Plan has been saved!");
    data::TMemIniFile file(lessons::LessonDatabasePath());
    EXPECT_EQ(file.ReadString("L", "N", ""), "1");
    EXPECT_EQ(file.ReadString("L0", "A", ""), "Erosion");
    EXPECT_EQ(file.ReadString("L0", "NF", ""), "11");
    EXPECT_EQ(file.ReadString("L0", "FDA0", ""), "Lesson Overview:");
    EXPECT_EQ(file.ReadString("L0", "FDB0", ""), "Rivers carve valleys.");
}

TEST(LessonDatabaseButtons, EmptyDatabaseIsReportedAndAForeignPlanMakesCustomFormOnce) {
    PlannerWindows w;
    testsupport::WriteFile(lessons::LessonDatabasePath(), "[L]\r\nN=0\r\n");
    lessons::LoadLessonDatabase();
    w.editor->PrepareNewEvent(3, 22, 2027);
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    w.editor->UiSpeedButton2Click();
    EXPECT_EQ(dialogs.Last().Text, "Sorry, you do not have any lesson plans in your database.");

    lessons::LessonDatabase() = {};
    testsupport::WriteFile(lessons::LessonDatabasePath(),
                           "[L]\r\nN=2\r\n[L0]\r\nA=Pond life\r\nB=1\r\nC=10\r\nD=45\r\nE=0\r\nF=0\r\nG=4\r\nNF=2\r\n"
                           "FDA0=Site:\r\nFDB0=The school pond\r\nFDA1=Nets:\r\nFDB1=Six\r\n"
                           "[L1]\r\nA=Overview only\r\nNF=1\r\nFDA0=Lesson Overview:\r\nFDB0=Short\r\n");
    lessons::LoadLessonDatabase();
    testsupport::ModalScript modals;
    for (int round = 0; round < 2; ++round) {
        modals.Then([](testsupport::FormDriver& d) {
            auto& pickDialog = static_cast<lessons::TLessonsImport&>(d.Form());
            EXPECT_EQ(pickDialog.ListBox1->ItemIndex(), 0);
            pickDialog.ListBox1DblClick();
        });
        dialogs.Answer(fw::mrYes);
        w.editor->UiSpeedButton2Click();
        EXPECT_EQ(w.editor->Descr->Text(), "Pond life");
        EXPECT_EQ(w.editor->FieldForm->Items().Strings(w.editor->FieldForm->ItemIndex()), "Custom Form");
        EXPECT_EQ(w.FieldTexts(), (std::vector<std::string>{"The school pond", "Six"}));
        EXPECT_TRUE(w.editor->RadioButton2->Checked());
        EXPECT_EQ(w.editor->TimeMins->ItemIndex(), 45);
    }
    int custom = 0;
    for (const FieldData& f : w.Forms()) custom += f.name == "Custom Form";
    EXPECT_EQ(custom, 1);
    // The lesson takes the new form with the plan's texts, keeping its own date.
    const EventData lesson = w.editor->GetEvent();
    EXPECT_EQ(w.Forms()[size_t(lesson.formIndex)].name, "Custom Form");
    EXPECT_EQ(lesson.fieldTexts, (std::vector<std::string>{"The school pond", "Six"}));
    EXPECT_EQ(lesson.date, "03-22-2027");
    // The new form went to FDATA.TST.
    data::TMemIniFile formsFile(w.planner->Planner().FormsPath);
    EXPECT_EQ(formsFile.ReadString("Forms", "NumF", ""), "2");
    EXPECT_EQ(formsFile.ReadString("Forms2", "FNAME", ""), "Custom Form");
}

TEST(LessonsImportDialog, DeletingNeedsASelectionAndDeletingTheLastPlanCloses) {
    PlannerWindows w;
    lessons::LessonDatabase().Loaded = true;
    for (const char* name : {"Algebra tiles", "Graphing"}) {
        lessons::LessonDBData plan;
        plan.name = name;
        lessons::LessonDatabase().Plans.push_back(plan);
    }
    testsupport::ScriptedDialogs dialogs;
    testsupport::ModalScript modals;
    modals.Then([&](testsupport::FormDriver& d) {
        auto& pickDialog = static_cast<lessons::TLessonsImport&>(d.Form());
        EXPECT_EQ(pickDialog.ListBox1->Items().Count(), 2);
        EXPECT_EQ(pickDialog.ListBox1->ItemIndex(), 0);
        pickDialog.ListBox1->SetItemIndex(-1);
        dialogs.AnswerOk();
        d.Click("DeleteExam");
        EXPECT_EQ(dialogs.Last().Text, "Please select a lesson plan to delete first.");
        d.ChooseItem("ListBox1", 0);
        d.Click("DeleteExam");
        // One plan left: the list shows it with nothing selected and the dialog stays.
        EXPECT_EQ(pickDialog.ListBox1->Items().Count(), 1);
        EXPECT_EQ(pickDialog.ListBox1->Items().Strings(0), "Graphing");
        EXPECT_EQ(pickDialog.ListBox1->ItemIndex(), -1);
        d.ChooseItem("ListBox1", 0);
        d.Click("DeleteExam");
    });
    EXPECT_EQ(lessons::PickLessonFromDatabase(), -1);
    EXPECT_TRUE(lessons::LessonDatabase().Plans.empty());
}
}  // namespace event_editor_test
