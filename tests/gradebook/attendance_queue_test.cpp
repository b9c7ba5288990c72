// The close check of queued parent notices: which notices still apply, the sending question,
// and that only the queue reaches the class file when the teacher declined to save the class
// (a class never saved is not written at all).
#include <gtest/gtest.h>

#include <array>

#include "data/class_object.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "framework/core/files.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/attendance_queue.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/student_editor.h"
#include "gradebook_fixture.h"
#include "grid/datagrid/data_grid.h"
#include "support/scripted_dialogs.h"

namespace attendance_queue_test {

using namespace gradebook;

namespace {

constexpr int kAbsent = 1, kPresent = 0;  // the default codes: Present does not e-mail parents

void SetParent(data::gradebooktype& c, int n, const std::string& address) {
    data::SetStudentField(c, data::StudentFieldIndex(c, "Parent Email Address"), n, address);
}

void SetDayCode(data::gradebooktype& c, int n, int day, int code) {
    data::studenttype& s = *data::StudentAt(c, n);
    if (s.DayCodes.size() < static_cast<size_t>(day)) s.DayCodes.resize(static_cast<size_t>(day), 0);
    s.DayCodes[static_cast<size_t>(day - 1)] = static_cast<uint8_t>(code);
}

void Queue(data::gradebooktype& c, std::vector<std::array<std::string, 3>> entries) {
    c.AAEMPN = static_cast<int32_t>(entries.size());
    c.PendingNoticeNames.clear();
    c.PendingNoticeDates.clear();
    c.PendingNoticeParentEmails.clear();
    for (const auto& e : entries) {
        c.PendingNoticeNames.push_back(e[0]);
        c.PendingNoticeDates.push_back(e[1]);
        c.PendingNoticeParentEmails.push_back(e[2]);
    }
}

TEST(AttendanceQueue, OnlyNoticesWhoseStudentStillHoldsAnEmailingCodeAreSent) {
    gradebooktest::GradebookHome home;
    auto c = home.LoadFixture("algebra.csf");  // attendance starts 09-01-2026
    SetParent(*c, 1, "mum@x.org");
    SetParent(*c, 2, "dad@x.org");
    SetDayCode(*c, 1, 2, kAbsent);   // 09-02
    SetDayCode(*c, 1, 3, kPresent);  // 09-03: changed back since
    SetDayCode(*c, 2, 2, 3);         // Tardy
    Queue(*c, {{"Ann Lee", "09-02-2026", "mum@x.org"},
               {"Ann Lee", "09-03-2026", "mum@x.org"},
               {"Ann Lee", "09-02-2026", "old@x.org"},   // the address changed
               {"Cy Diaz", "09-02-2026", "mum@x.org"},   // left the class
               {"Bo Chan", "09-02-2026", "dad@x.org"},
               {"Bo Chan", "08-31-2026", "dad@x.org"}}); // before the attendance start
    EXPECT_EQ(MatchPendingNotices(*c), TNoticeCheck::ncToSend);
    EXPECT_EQ(c->PendingNoticeStudents, (std::vector<int32_t>{1, 0, 0, 0, 2, 0}));
    EXPECT_EQ(c->PendingNoticeNames[0], "Absent");
    EXPECT_EQ(c->PendingNoticeNames[4], "Tardy");
    EXPECT_EQ(c->PendingNoticeNames[1], "Ann Lee");

    Queue(*c, {{"Ann Lee", "09-03-2026", "mum@x.org"}});
    EXPECT_EQ(MatchPendingNotices(*c), TNoticeCheck::ncNothingToSend);
    // Without the parent field the queue is left as it is.
    c->StudentFieldNames[size_t(data::StudentFieldIndex(*c, "Parent Email Address") - 1)] = "Guardian";
    c->PendingNoticeStudents = {7};
    EXPECT_EQ(MatchPendingNotices(*c), TNoticeCheck::ncNoParentField);
    EXPECT_EQ(c->PendingNoticeStudents, (std::vector<int32_t>{7}));
}

TEST(AttendanceQueue, OnlyTheQueueIsWrittenAndNeverIntoAClassNeverSaved) {
    gradebooktest::GradebookHome home;
    const std::string path = home.PlaceFixture("algebra.csf", "ALGEBRA.CSF");
    auto c = home.LoadFixture("algebra.csf");
    c->CLASSNAME = "Changed but not saved";
    Queue(*c, {{"Ann Lee", "09-02-2026", "mum@x.org"}, {"Bo Chan", "09-03-2026", "dad@x.org"}});
    ASSERT_TRUE(WriteNoticeQueue(*c, path));
    c->AAEMPN = 1;
    ASSERT_TRUE(WriteNoticeQueue(*c, path));
    data::TMemIniFile store(path);
    EXPECT_EQ(store.ReadString("ClassH", "CLASSNAME", ""), "Algebra");
    EXPECT_EQ(store.ReadString("ClassH", "AAEMPN", ""), "1");
    EXPECT_EQ(store.ReadString("ClassH", "AAEMPSN1", ""), "Ann Lee");
    EXPECT_EQ(store.ReadString("ClassH", "AAEMPSNP1", ""), "mum@x.org");
    EXPECT_EQ(store.ReadString("ClassH", "AAEMPSD2", "gone"), "gone");
    EXPECT_FALSE(WriteNoticeQueue(*c, data::kUnnamedClass));
    EXPECT_FALSE(WriteNoticeQueue(*c, home.Gbooks("NEVER.CSF")));
    EXPECT_FALSE(fw::FileExists(home.Gbooks("NEVER.CSF")));
}

// Closing the gradebook after declining to save a typed score: the queued notice is offered
// and, whatever happens to it, the score stays unsaved.
TEST(AttendanceQueue, ClosingOffersTheNoticesAndWritesOnlyTheQueue) {
    const struct {
        int code;          // Ann's code on 09-02
        int sendAnswer;    // 0: no question expected
        bool sent;         // what the messaging form reports
        const char* aaempn;
        const char* name1;
    } cases[] = {
        {kAbsent, fw::IDNO, false, "1", "Ann Lee"},   // kept for the next close, names as queued
        {kAbsent, fw::IDYES, true, "0", ""},
        {kAbsent, fw::IDYES, false, "1", "Ann Lee"},  // the form was closed without sending
        {kPresent, 0, false, "0", ""},                // nothing applies: the queue is emptied
    };
    for (const auto& k : cases) {
        gradebooktest::EditorWindow w(46280.0 + 10 / 24.0, 900, 560);
        {
            data::TMemIniFile store(w.file);
            store.WriteString("ClassH", "AAEMPN", "1");
            store.WriteString("ClassH", "AAEMPSN1", "Ann Lee");
            store.WriteString("ClassH", "AAEMPSD1", "09-02-2026");
            store.WriteString("ClassH", "AAEMPSNP1", "mum@x.org");
            store.WriteString("STUD1", "NF4", "mum@x.org");
            store.UpdateFile();
        }
        w.Open();
        data::gradebooktype& c = *w.editor->Class();
        SetDayCode(c, 1, 2, k.code);
        int offered = 0;
        std::vector<int32_t> students;
        GradebookPorts().SendAttendanceMessages = [&](data::gradebooktype& cls) {
            ++offered;
            students = cls.PendingNoticeStudents;
            return k.sent;
        };
        data::UiPorts().EnsureRegistered = [] { return true; };
        testsupport::ScriptedDialogs dialogs;
        w.driver->Focus(*w.editor->AllGrid);
        w.editor->AllGrid->SetCurrentDataCol(7);
        w.editor->AllGrid->SetCurrentDataRow(10);
        w.driver->TypeKeys("6");
        w.editor->AllGrid->EndCellEdit(true);
        dialogs.Answer(fw::mrNo);
        if (k.sendAnswer) dialogs.Answer(k.sendAnswer);
        w.editor->Close();
        w.driver->ProcessMessages();
        EXPECT_FALSE(w.editor->Visible());
        const char* last = k.sendAnswer ? "Send waiting messages to parents in regards to Attendance now?"
                                        : "Do you want to save the changes you made to Algebra?";
        EXPECT_EQ(dialogs.Last().Text, last);
        EXPECT_EQ(offered, k.sendAnswer == fw::IDYES ? 1 : 0);
        if (offered) {
            EXPECT_EQ(students, (std::vector<int32_t>{1}));
        }
        EXPECT_TRUE(c.PendingNoticeStudents.empty());
        data::TMemIniFile store(w.file);
        EXPECT_EQ(store.ReadString("ClassH", "AAEMPN", ""), k.aaempn) << k.code << " " << k.sendAnswer;
        EXPECT_EQ(store.ReadString("ClassH", "AAEMPSN1", ""), k.name1);
        EXPECT_EQ(store.ReadString("STUD2", "ES2", "?"), "");  // the declined score
    }
}

}  // namespace
}  // namespace attendance_queue_test
