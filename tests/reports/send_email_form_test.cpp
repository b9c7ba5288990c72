// The messaging form: the bytes of a message record and of the password records, the
// single-student warnings, parent messages with the parent's password, attendance notices
// with their type and date, grades messages, and class sends with the recipient list and the
// password broadcast to new students only.
#include <gtest/gtest.h>

#include <functional>

#include "data/class_fixture.h"
#include "data/class_file.h"
#include "data/damaged_class.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "data/setup_file.h"
#include "framework/widgets/stdctrls.h"
#include "reports/email_records.h"
#include "reports/merge_fields.h"
#include "reports/reports_ports.h"
#include "reports/send_email_form.h"
#include "support/scripted_dialogs.h"
#include "support/pasted_breaks.h"
#include "support/ui/form_driver.h"

namespace send_email_form_test {

namespace {

using namespace reports;

// The posts the form makes, answered as the server would (success unless told otherwise).
struct PostRecorder {
    struct Post {
        std::string Messages, Passwords;
    };
    std::vector<Post> Posts;
    bool Succeed = true;
    bool Reach = true;
    PostRecorder() {
        ReportsPorts().PostEmailMessages = [this](const std::string& m, const std::string& p, bool& posted) {
            Posts.push_back({m, p});
            posted = Reach;
            return Reach && Succeed;
        };
    }
    ~PostRecorder() { ReportsPorts().PostEmailMessages = nullptr; }
};

struct Messaging : ::testing::Test {
    datatest::ClassFixture fx;
    testsupport::ScriptedDialogs dialogs;
    PostRecorder server;
    std::unique_ptr<TSendEmailForm> form;
    std::unique_ptr<TConfirm> confirm;

    void SetUp() override {
        data::GlobalSetup.CLASSID = 4711;
        data::gradebooktype& c = *fx.cls;
        c.CLASSNAME = "Biology";
        c.IDNOC = 12;
        // A new class has both address fields.
        EXPECT_GE(data::StudentFieldIndex(c, "Student Email Address"), 1);
        EXPECT_GE(data::StudentFieldIndex(c, "Parent Email Address"), 1);
        AddStudent("Ann", "ann@school.org", "mum@home.org", "SAnnPW", "PAnnPW", "12I1");
        AddStudent("Bo", "bo-at-school", "dad@home.org", "SBoPW", "PBoPW", "12I2");
        form = std::make_unique<TSendEmailForm>(nullptr);
        confirm = std::make_unique<TConfirm>(nullptr);
        Confirm = confirm.get();
    }
    void TearDown() override { Confirm = nullptr; }

    void AddStudent(const std::string& name, const std::string& mail, const std::string& parent, const std::string& spw,
                    const std::string& ppw, const std::string& login) {
        data::studenttype& s = fx.Student(name, {});
        data::gradebooktype& c = *fx.cls;
        s.FieldValues.resize(c.StudentFieldNames.size());
        s.FieldValues[size_t(data::StudentFieldIndex(c, "Student Email Address") - 1)] = mail;
        s.FieldValues[size_t(data::StudentFieldIndex(c, "Parent Email Address") - 1)] = parent;
        s.StudentPassword = spw;
        s.ParentPassword = ppw;
        s.StudentPasswordState = s.ParentPasswordState = 2;
        s.LoginId = login;
    }
    // Registers the fixture's class under its name in a class file of its own.
    std::string RegisterClass() {
        const std::string path = data::ProgramFolder() + "GBOOKS/BIO.CSF";
        data::SaveClassFile(*fx.cls, path);
        data::AddIndexEntry(data::GbooksIndex, path, fx.cls->CLASSNAME, "");
        return path;
    }
    std::unique_ptr<data::gradebooktype> ReadBack(const std::string& path) {
        auto c = data::NewClassObject();
        data::TMemIniFile store(path);
        data::LoadClassFile(*c, store);
        return c;
    }
};

TEST_F(Messaging, RecordsAreCrSeparatedWithTagsExpandedForTheRecipient) {
    TMergeEngine engine;
    engine.Class = fx.cls.get();
    // CR LF pairs become CR, the class login number and the lower-case password go in first,
    // then the other tags.
    EXPECT_EQ(MessageRecord("ann@school.org", "Hello <STUDF:Name>", "Code <MISC:Class Id>\r\nPassword: <STUDF:Password>",
                            engine, 1, "SAnnPW"),
              "\x08---\rann@school.org\rHello Ann\rCode 4711\rPassword: sannpw\r");
    EXPECT_EQ(PasswordRecords(*fx.cls, *fx.cls->Students[0]),
              "---\rS12\rAnn\rSAnnPW\r12I1\r\r---\rP12\rAnn\rPAnnPW\r12I1\r");
    // The attendance type and date are placed before any tag is expanded, so a tag they hold
    // is expanded too.
    EXPECT_EQ(FillAttendanceTags("<ATYPE> on <ADATE>, <ATYPE>", "Absent <STUDF:Name>", "09-03-2026"),
              "Absent <STUDF:Name> on 09-03-2026, Absent <STUDF:Name>");
}

// A name or address pasted with a line break keeps its one part of the record: each break (a
// CR LF pair, a lone CR, a lone LF) goes out as one blank, so the subject, the message and the
// password records' later lines stay in their places. The message is the record's last part
// and may hold lines: the name goes into it as it stands.
TEST_F(Messaging, ALineBreakInANameOrAddressGoesOutAsOneBlank) {
    data::studenttype& ann = *fx.cls->Students[0];
    for (const testsupport::PastedBreak& k : testsupport::PastedBreaks()) {
        SCOPED_TRACE(testing::PrintToString(k.Break));
        const std::string name = std::string("Ben") + k.Break + "Baker Jr";
        const std::string folded = std::string("Ben") + k.Blank + "Baker Jr";
        data::SetStudentField(*fx.cls, 1, 1, name);
        TMergeEngine engine;
        engine.Class = fx.cls.get();
        EXPECT_EQ(MessageRecord(std::string("ben@school.org") + k.Break, "Hello <STUDF:Name>", "Dear <STUDF:Name>\r\nBye",
                                engine, 1, ann.StudentPassword),
                  "\x08---\rben@school.org" + k.Blank + "\rHello " + folded + "\rDear Ben" + k.Break +
                      "Baker Jr\rBye\r");
        EXPECT_EQ(PasswordRecords(*fx.cls, ann),
                  "---\rS12\r" + folded + "\rSAnnPW\r12I1\r\r---\rP12\r" + folded + "\rPAnnPW\r12I1\r");
    }
}

TEST_F(Messaging, OneStudentSkipsAnAddressWithoutAtAndNamesIt) {
    data::gradebooktype& c = *fx.cls;
    struct Case {
        bool students, parents;
        std::vector<std::string> warnings;
        std::string records;
    } cases[] = {
        {true, false, {"Student email address bo-at-school is not valid.", "There is no email address to mail this message to."}, ""},
        {true, true, {"Student email address bo-at-school is not valid."}, "\x08---\rdad@home.org\rNote\rFor Bo: pbopw\r"},
    };
    for (const Case& k : cases) {
        form->SetupForStudent(c.Students[1].get(), &c, 2);
        form->PeopleSelect->SetChecked(0, k.students);
        form->PeopleSelect->SetChecked(1, k.parents);
        form->Subject->SetText("Note");
        form->MsgMemo->SetText("For <STUDF:Name>: <STUDF:Password>");
        server.Posts.clear();
        dialogs.ClearRecords();
        for (size_t i = 0; i < k.warnings.size(); ++i) dialogs.AnswerOk();
        form->SetModalResult(fw::mrOk);
        form->OkButtonClick(form->OkButton);
        ASSERT_EQ(dialogs.Count(), k.warnings.size());
        for (size_t i = 0; i < k.warnings.size(); ++i) EXPECT_EQ(dialogs.At(i).Text, k.warnings[i]);
        if (k.records.empty()) {
            EXPECT_TRUE(server.Posts.empty());
            EXPECT_EQ(form->ModalResult(), fw::mrNone);  // stays open
        } else {
            ASSERT_EQ(server.Posts.size(), 1u);
            // The parent's message carries the parent's password, in lower case.
            EXPECT_EQ(server.Posts[0].Messages, k.records);
            EXPECT_EQ(server.Posts[0].Passwords, "");
            EXPECT_EQ(form->ModalResult(), fw::mrOk);
        }
    }
    // Neither kind ticked.
    form->PeopleSelect->SetChecked(0, false);
    form->PeopleSelect->SetChecked(1, false);
    dialogs.AnswerOk();
    form->OkButtonClick(form->OkButton);
    EXPECT_EQ(dialogs.Last().Text, "You need to select either Students or Parents first.");
}

// A message to one student names him above the message as typed, "&" included.
TEST_F(Messaging, OneStudentIsNamedAsTyped) {
    data::gradebooktype& c = *fx.cls;
    data::SetStudentField(c, 1, 1, "Ann & Bo");
    form->SetupForStudent(c.Students[0].get(), &c, 1);
    EXPECT_EQ(form->Classes->DisplayText(), "Ann & Bo");
    EXPECT_FALSE(form->Classes->IsAccel(' ')) << form->Classes->Caption();
}

// A click on a student field puts its tag in the message at the caret and hands the keys back
// to the message, the caret after the tag: what the teacher types next follows the tag.
TEST_F(Messaging, AClickedFieldGoesInAtTheCaretAndTheTypingGoesOnAfterIt) {
    data::gradebooktype& c = *fx.cls;
    // Typing steps; a step naming a field (in angle brackets) clicks that field's line, and
    // "{Left}" presses the left arrow.
    struct Case {
        std::vector<std::string> steps;
        std::string message;
    } cases[] = {
        {{"Hello ", "<Name>", ", the field trip is on Friday."}, "Hello <STUDF:Name>, the field trip is on Friday."},
        // The caret moved back into the text: the tag goes in there and the typing goes on there.
        {{"Hi !", "{Left}", "<Name>", " and family"}, "Hi <STUDF:Name> and family!"},
        {{"Dear ", "<Name>", " (", "<ID Number>", "),"}, "Dear <STUDF:Name> (<STUDF:ID Number>),"},
        // The line still chosen in the list, clicked again: the field goes in again.
        {{"Dear ", "<Name>", " and ", "<Name>", "Y"}, "Dear <STUDF:Name> and <STUDF:Name>Y"},
    };
    testsupport::FormDriver d(*form);
    for (const Case& k : cases) {
        form->SetupForStudent(c.Students[0].get(), &c, 1);
        d.Show();
        d.Focus("MsgMemo");
        for (const std::string& step : k.steps) {
            if (step == "{Left}") {
                d.PressKey(fw::VK_LEFT);
            } else if (step.front() == '<') {
                const int line = form->FieldsLB->Items().IndexOf(step.substr(1, step.size() - 2));
                ASSERT_GE(line, 0) << step;
                const fw::TRect r = form->FieldsLB->ItemRect(line);
                d.ClickAt(*form->FieldsLB, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            } else {
                d.TypeKeys(step);
            }
        }
        EXPECT_EQ(form->MsgMemo->Text(), k.message);
        form->Hide();
    }
    // The message sent is the one with the text typed after the field.
    form->SetupForStudent(c.Students[0].get(), &c, 1);
    d.Show();
    d.Focus("Subject");
    d.TypeKeys("Trip");
    d.Focus("MsgMemo");
    d.TypeKeys("Hello ");
    const fw::TRect name = form->FieldsLB->ItemRect(0);
    d.ClickAt(*form->FieldsLB, (name.Left + name.Right) / 2, (name.Top + name.Bottom) / 2);
    d.TypeKeys(", the field trip is on Friday.");
    form->SetModalResult(fw::mrOk);
    form->OkButtonClick(form->OkButton);
    form->Hide();
    ASSERT_EQ(server.Posts.size(), 1u);
    EXPECT_EQ(server.Posts[0].Messages, "\x08---\rann@school.org\rTrip\rHello Ann, the field trip is on Friday.\r");
}

// The form lives for the whole run: each opening starts the caret on what the teacher fills
// first (the class or assignment list when it shows, else the subject), not on the button the
// last use ended with.
TEST_F(Messaging, EachOpeningStartsOnWhatTheTeacherFillsFirst) {
    data::gradebooktype& c = *fx.cls;
    RegisterClass();
    struct Case {
        const char* use;
        std::function<void()> setup;
        const char* closedWith;
        fw::TWinControl* caret;
    } cases[] = {
        {"class send", [&] { form->BeginSendMessage(true); }, "CancelButton", form->SelectClassLB},
        {"one student", [&] { form->SetupForStudent(c.Students[0].get(), &c, 1); }, "OkButton", form->Subject},
        {"attendance", [&] { form->SetupAttendanceMessage(&c); }, "CancelButton", form->Subject},
        {"grades", [&] { form->SetupGradesMessage(&c); }, "CancelButton", form->SelectClassLB},
        {"class send again", [&] { form->BeginSendMessage(true); }, "CancelButton", form->SelectClassLB},
    };
    testsupport::ModalScript modals;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.use);
        k.setup();
        fw::TWinControl* caret = nullptr;
        modals.Then([&](testsupport::FormDriver& d) {
            caret = d.Form().ActiveControl();
            d.Focus(k.closedWith);  // the use ends on a button
            d.Form().SetModalResult(fw::mrCancel);
        });
        form->ShowModal();
        EXPECT_EQ(caret, k.caret) << (caret ? caret->Name() : "none");
    }
}

// A class send the server never received says so and keeps the form open for another try.
TEST_F(Messaging, AClassSendThatDoesNotReachTheServerSaysSoAndStaysOpen) {
    RegisterClass();
    server.Reach = false;
    form->BeginSendMessage(true);
    form->TickClasses({"Biology"});
    form->PeopleSelect->SetChecked(0, true);
    form->Subject->SetText("Trip");
    form->MsgMemo->SetText("Hello");
    testsupport::ModalScript modals;
    modals.Then([](testsupport::FormDriver& d) { d.Click("BitBtn1"); });
    dialogs.AnswerOk();
    form->SetModalResult(fw::mrOk);
    form->OkButtonClick(form->OkButton);
    ASSERT_EQ(server.Posts.size(), 1u);
    EXPECT_EQ(dialogs.Last().Text, "Error trying to send message.  Message not sent.");
    EXPECT_EQ(form->ModalResult(), fw::mrNone);
}

// The message is read up to its 49,000th character.
TEST_F(Messaging, ALongerMessageGoesOutCutTo49000Characters) {
    data::gradebooktype& c = *fx.cls;
    form->SetupForStudent(c.Students[0].get(), &c, 1);
    form->Subject->SetText("Long");
    form->MsgMemo->SetText(std::string(49500, 'a'));
    form->SetModalResult(fw::mrOk);
    form->OkButtonClick(form->OkButton);
    ASSERT_EQ(server.Posts.size(), 1u);
    EXPECT_EQ(server.Posts[0].Messages, "\x08---\rann@school.org\rLong\r" + std::string(49000, 'a') + "\r");
}

TEST_F(Messaging, OneStudentsAccountLetterCarriesThePasswordRecords) {
    data::gradebooktype& c = *fx.cls;
    data::GlobalSetup.FN = "John Doe";
    form->BeginSendMessage(true);
    form->SetupForStudent(c.Students[0].get(), &c, 1);
    form->AddAccountLetter();
    form->SwitchOnPasswordMode();
    EXPECT_EQ(form->Classes->Caption(), "Ann");
    EXPECT_FALSE(form->SelectClassLB->Visible());
    EXPECT_EQ(form->FieldsLB->Items().Strings(form->FieldsLB->Items().Count() - 1), "Password");
    form->Subject->SetText("Your account");
    form->SetModalResult(fw::mrOk);
    form->OkButtonClick(form->OkButton);
    ASSERT_EQ(server.Posts.size(), 1u);
    const std::string& record = server.Posts[0].Messages;
    EXPECT_EQ(record.rfind("\x08---\rann@school.org\rYour account\rAnn,\r\rYour teacher has created an account", 0), 0u)
        << record;
    EXPECT_NE(record.find("\rClass Code #: 4711\rName: Ann\rPassword: sannpw\r"), std::string::npos) << record;
    EXPECT_EQ(record.substr(record.size() - 11), "\r\rJohn Doe\r");
    EXPECT_EQ(record.find("\r\n"), std::string::npos);
    EXPECT_EQ(server.Posts[0].Passwords, PasswordRecords(c, *c.Students[0]));
    EXPECT_EQ(form->ModalResult(), fw::mrOk);
}

TEST_F(Messaging, AttendanceNoticesCarryTypeAndDateAndReportTheSend) {
    data::gradebooktype& c = *fx.cls;
    c.AAEMPN = 3;
    c.PendingNoticeNames = {"Absent", "Tardy", "Absent"};
    c.PendingNoticeDates = {"09-03-2026", "09-04-2026", "09-05-2026"};
    c.PendingNoticeParentEmails = {"mum@home.org", "dad@home.org", "mum@home.org"};
    c.PendingNoticeStudents = {1, 0, 2};  // the second notice no longer applies
    form->SetupAttendanceMessage(&c);
    EXPECT_EQ(form->Caption(), "EMail Parents About Student's Attendance");
    EXPECT_FALSE(form->SelectClassLB->Visible());
    EXPECT_TRUE(form->PeopleSelect->Checked(1));
    EXPECT_FALSE(form->PeopleSelect->Checked(0));
    form->MsgMemo->SetText("<STUDF:Name> was <ATYPE> on <ADATE>.");
    form->SetModalResult(fw::mrOk);
    form->OkButtonClick(form->OkButton);
    ASSERT_EQ(server.Posts.size(), 1u);
    EXPECT_EQ(server.Posts[0].Messages,
              "\x08---\rmum@home.org\rStudent Attendance\rAnn was Absent on 09-03-2026.\r"
              "\x08---\rdad@home.org\rStudent Attendance\rBo was Absent on 09-05-2026.\r");
    EXPECT_TRUE(form->AttendanceSent);

    // A failed post keeps the notices unsent and the form open.
    server.Succeed = false;
    form->SetupAttendanceMessage(&c);
    form->SetModalResult(fw::mrOk);
    form->OkButtonClick(form->OkButton);
    EXPECT_FALSE(form->AttendanceSent);
    EXPECT_EQ(form->ModalResult(), fw::mrNone);
}

TEST_F(Messaging, GradesListTheTickedAssignmentsWithScoreAndGrade) {
    data::gradebooktype& c = *fx.cls;
    fx.Assignment("Quiz 1", "Default", 10);
    fx.Assignment("Lab", "Default", 20);
    for (auto& s : c.Students) s->RawScores.resize(2);
    c.Students[0]->RawScores = {"9", "15"};
    data::PrepareWorkingScores(c, nullptr);
    EXPECT_EQ(GradesMessageText("Well done.", c, 1, {2}),
              "Well done.\r\rLab\rScore: 15(" + data::ScoreToGradeText(c, 2, 15) + ")\r\r");
    form->SetupGradesMessage(&c);
    EXPECT_EQ(form->Classes->Caption(), "Select Assignments:");
    ASSERT_EQ(form->SelectClassLB->Items().Count(), 2);
    form->SelectClassLB->SetChecked(0, true);
    form->MsgMemo->SetText("Hi");
    dialogs.AnswerOk();  // Bo's address is not valid
    form->OkButtonClick(form->OkButton);
    ASSERT_EQ(server.Posts.size(), 1u);
    EXPECT_EQ(server.Posts[0].Messages, "\x08---\rann@school.org\rGraded Assignment\rHi\r\rQuiz 1\rScore: 9(" +
                                            data::ScoreToGradeText(c, 1, 9) + ")\r\r\r");
}

// A letter typed as a score is mailed with the grade it stands for, and a score not given yet with
// no grade, as the gradebook shows them (not as the grade of a score of 0).
TEST_F(Messaging, GradesOfTypedLettersAndBlankScoresAreThoseTheGradebookShows) {
    data::gradebooktype& c = *fx.cls;
    fx.Assignment("Quiz 1", "Default", 10);
    for (auto& s : c.Students) s->RawScores.resize(1);
    c.Students[0]->RawScores = {"B"};
    c.Students[1]->RawScores = {""};
    data::PrepareWorkingScores(c, nullptr);
    EXPECT_EQ(GradesMessageText("", c, 1, {1}), "\r\rQuiz 1\rScore: B(B)\r\r");
    EXPECT_EQ(GradesMessageText("", c, 2, {1}), "\r\rQuiz 1\rScore: (N/A)\r\r");
}

TEST_F(Messaging, ParentOnlyClassSendListsParentsAndAsksFirst) {
    const std::string path = RegisterClass();
    form->BeginSendMessage(true);
    EXPECT_EQ(form->Caption(), "Send a Message");
    form->TickClasses({"Biology"});
    form->PeopleSelect->SetChecked(1, true);
    form->Subject->SetText("Trip");
    form->MsgMemo->SetText("Dear parent of <STUDF:Name>");
    testsupport::ModalScript modals;
    std::vector<std::string> listed;
    // No keeps the form open and sends nothing; Yes sends.
    for (int answer : {0, 1}) {
        modals.Then([&, answer](testsupport::FormDriver& d) {
            auto& list = *static_cast<TConfirm&>(d.Form()).ListBox1;
            listed.clear();
            for (int i = 0; i < list.Items().Count(); ++i) listed.push_back(list.Items().Strings(i));
            d.Click(answer ? "BitBtn1" : "BitBtn2");
        });
    }
    dialogs.AnswerOk();
    form->SetModalResult(fw::mrOk);
    form->OkButtonClick(form->OkButton);
    EXPECT_EQ(dialogs.Last().Text, "Messages not sent.");
    EXPECT_EQ(form->ModalResult(), fw::mrNone);
    EXPECT_TRUE(server.Posts.empty());
    form->SetModalResult(fw::mrOk);
    form->OkButtonClick(form->OkButton);
    EXPECT_EQ(listed, (std::vector<std::string>{"Ann's Parent", "Bo's Parent"}));
    ASSERT_EQ(server.Posts.size(), 1u);
    EXPECT_EQ(server.Posts[0].Messages, "\x08---\rmum@home.org\rTrip\rDear parent of Ann\r"
                                        "\x08---\rdad@home.org\rTrip\rDear parent of Bo\r");
    // Every student taken by a class send gives its two password records.
    EXPECT_EQ(server.Posts[0].Passwords,
              PasswordRecords(*fx.cls, *fx.cls->Students[0]) + PasswordRecords(*fx.cls, *fx.cls->Students[1]));
    EXPECT_EQ(form->ModalResult(), fw::mrOk);
    EXPECT_TRUE(fw::FileExists(path));
}

TEST_F(Messaging, PasswordBroadcastToNewStudentsOnlyMarksThemCreated) {
    data::gradebooktype& c = *fx.cls;
    // Bo has a valid address now and has never been given a student password.
    c.Students[1]->FieldValues[size_t(data::StudentFieldIndex(c, "Student Email Address") - 1)] = "bo@school.org";
    c.Students[1]->StudentPassword.clear();
    c.Students[1]->StudentPasswordState = 0;
    const std::string path = RegisterClass();
    testsupport::ModalScript modals;
    std::vector<std::string> listed;
    modals.Then([&](testsupport::FormDriver& d) {
        auto& f = static_cast<TSendEmailForm&>(d.Form());
        EXPECT_EQ(f.Caption(), "Broadcast (new) Passwords");
        EXPECT_TRUE(f.SelectClassLB->Checked(0));
        EXPECT_TRUE(f.PeopleSelect->Checked(0));
        EXPECT_EQ(f.FieldsLB->Items().Strings(f.FieldsLB->Items().Count() - 1), "Password");
        f.MsgMemo->SetText("<STUDF:Name> <STUDF:Password>");
        d.Click("OkButton");
    });
    modals.Then([&](testsupport::FormDriver& d) {
        auto& list = *static_cast<TConfirm&>(d.Form()).ListBox1;
        for (int i = 0; i < list.Items().Count(); ++i) listed.push_back(list.Items().Strings(i));
        d.Click("BitBtn1");
    });
    EXPECT_EQ(form->ShowPasswordBroadcastForClasses({"Biology"}, true), fw::mrOk);
    EXPECT_FALSE(form->OnlyNewStudents);
    EXPECT_EQ(listed, (std::vector<std::string>{"Bo"}));
    ASSERT_EQ(server.Posts.size(), 1u);
    auto back = ReadBack(path);
    const data::studenttype& bo = *back->Students[1];
    EXPECT_EQ(bo.StudentPasswordState, 2);
    EXPECT_FALSE(bo.StudentPassword.empty());
    // The letter carries Bo's new password in lower case, and the password records the same.
    EXPECT_EQ(server.Posts[0].Messages, "\x08---\rbo@school.org\rNew password for Biology\rBo " +
                                            fw::LowerCase(bo.StudentPassword) + "\r");
    EXPECT_EQ(server.Posts[0].Passwords, PasswordRecords(*back, bo));
    EXPECT_EQ(back->Students[0]->StudentPassword, "SAnnPW");
}

// A class send over a class spoiled inside its third student writes the class only when
// passwords went out: a plain message, a list the teacher declined, a post the server refused
// and a class without a valid address leave the file byte for byte; passwords that went out
// are kept in it after its original.
TEST_F(Messaging, AClassSendThatSendsNothingWritesNoClass) {
    const std::string path = data::ProgramFolder() + "GBOOKS/HISTORY.CSF";
    data::AddIndexEntry(data::GbooksIndex, path, "History", "");
    const std::string damaged = datatest::WithNulInThirdStudent(datatest::FourStudentClass());
    std::string noAddresses = damaged;
    for (size_t at; (at = noAddresses.find("@")) != std::string::npos;) noAddresses[at] = '.';
    const struct {
        const char* name;
        std::string file;
        bool passwords, agree, serverTakes, written;
        const char* told;
    } sends[] = {
        {"a message", damaged, false, true, true, false, nullptr},
        {"a message declined", damaged, false, false, true, false, "Messages not sent."},
        {"passwords declined", damaged, true, false, true, false, "Messages not sent."},
        {"passwords the server refused", damaged, true, true, false, false, nullptr},
        {"no valid address", noAddresses, true, true, true, false, "There were no valid email addresses to send messages to."},
        {"passwords sent", damaged, true, true, true, true, nullptr},
    };
    for (const auto& send : sends) {
        SCOPED_TRACE(send.name);
        fw::DeleteFile(path + ".DAMAGED");
        testsupport::WriteFile(path, send.file);
        server.Posts.clear();
        server.Succeed = send.serverTakes;
        form->BeginSendMessage(true);
        if (send.passwords) form->SetupPasswordBroadcast();
        form->TickClasses({"History"});
        form->PeopleSelect->SetChecked(0, true);
        form->MsgMemo->SetText("Dear <STUDF:Name>");
        testsupport::ModalScript modals;
        const bool asked = std::string(send.name) != "no valid address";
        if (asked) modals.Then([&](testsupport::FormDriver& d) { d.Click(send.agree ? "BitBtn1" : "BitBtn2"); });
        dialogs.SetAutoOk(true);
        dialogs.ClearRecords();
        form->SetModalResult(fw::mrOk);
        form->OkButtonClick(form->OkButton);
        EXPECT_EQ(server.Posts.size(), asked && send.agree ? 1u : 0u);
        if (send.told) {
            ASSERT_GE(dialogs.Count(), 1u);
            EXPECT_EQ(dialogs.Last().Text, send.told);
        }
        if (!send.written) {
            EXPECT_TRUE(testsupport::ReadFile(path) == send.file);
            EXPECT_FALSE(fw::FileExists(path + ".DAMAGED"));
            continue;
        }
        EXPECT_TRUE(testsupport::ReadFile(path + ".DAMAGED") == damaged);
        datatest::ExpectFourStudents(path);
        auto back = ReadBack(path);
        for (int n = 1; n <= 4; ++n) EXPECT_FALSE(data::StudentAt(*back, n)->StudentPassword.empty()) << n;
    }
    server.Succeed = true;
}

TEST_F(Messaging, ClassSendWithoutRecipientsOrClassesSaysSo) {
    RegisterClass();
    form->BeginSendMessage(true);
    form->PeopleSelect->SetChecked(0, true);
    dialogs.AnswerOk();
    form->OkButtonClick(form->OkButton);
    EXPECT_EQ(dialogs.Last().Text, "No classes selected.");
    // Only Bo, whose address lacks "@", would be a student recipient... and Ann's is taken
    // away: nobody is left.
    fx.cls->Students[0]->FieldValues[size_t(data::StudentFieldIndex(*fx.cls, "Student Email Address") - 1)] = "";
    RegisterClass();
    form->BeginSendMessage(true);
    form->PeopleSelect->SetChecked(0, true);
    form->SelectClassLB->SetChecked(1, true);
    dialogs.AnswerOk();
    form->OkButtonClick(form->OkButton);
    EXPECT_EQ(dialogs.Last().Text, "There were no valid email addresses to send messages to.");
    EXPECT_TRUE(server.Posts.empty());
}


// Notices whose parents have no valid address, or whose student is gone, leave nothing to send:
// the teacher is told, nothing is posted and the notices stay pending.
TEST_F(Messaging, AttendanceWithoutAValidParentAddressSendsNothingAndSaysSo) {
    data::gradebooktype& c = *fx.cls;
    c.Students[0]->FieldValues[size_t(data::StudentFieldIndex(c, "Parent Email Address") - 1)] = "mum-at-home";
    c.AAEMPN = 2;
    c.PendingNoticeNames = {"Absent", "Tardy"};
    c.PendingNoticeDates = {"09-03-2026", "09-04-2026"};
    c.PendingNoticeParentEmails = {"", ""};
    c.PendingNoticeStudents = {1, 9};  // the class has no ninth student
    form->SetupAttendanceMessage(&c);
    dialogs.AnswerOk().AnswerOk();
    form->SetModalResult(fw::mrOk);
    form->OkButtonClick(form->OkButton);
    ASSERT_EQ(dialogs.Count(), 2u);
    EXPECT_EQ(dialogs.At(0).Text, "Parent email address mum-at-home is not valid.");
    EXPECT_EQ(dialogs.At(1).Text, "None of your students in this class have an email address to mail this message to.");
    EXPECT_TRUE(server.Posts.empty());
    EXPECT_EQ(form->ModalResult(), fw::mrNone);
    EXPECT_FALSE(form->AttendanceSent);
}

}  // namespace
}  // namespace send_email_form_test
