// The product server failing a teacher's request in each of its ways: garbage for an answer,
// an error status (500), a reply cut off on the way and no answer at all. "Get enrolments",
// "Post Test to Internet", "Retrieve Handed-In Exams From Internet" and "Start Backup" each say
// what happened in plain words, never show the reply's bytes, and leave the program folder
// byte for byte as it was (the waiting enrollee and the time stamp of the last fetch among it).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/server_road.h"
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "framework/core/dialogs.h"
#include "shell/main_window.h"
#include "shell/select_classes.h"
#include "support/temp_folder.h"

namespace server_failure_road_test {

using shell::TheMainForm;

namespace {

// Every file under the folder (relative names) with its bytes.
std::map<std::string, std::string> FilesUnder(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            out[std::filesystem::relative(e.path(), folder).string()] = testsupport::ReadFile(e.path().string());
    return out;
}

struct Failure {
    const char* Name;
    testsupport::ScriptedReply Reply;
    const char* Told;
};

// A reply of the server's own form that a cut stops short of.
const std::string kWholeReply = testsupport::ReplyStatus("SUCCESS") + std::string(400, ' ');

std::vector<Failure> Failures() {
    testsupport::ScriptedReply garbage;
    static const char kGarbage[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x07\x06SMSG\x07\xff\xfe\t\x01\x07";
    garbage.Body = std::string(kGarbage, sizeof kGarbage - 1);
    testsupport::ScriptedReply error;
    error.Body = "<html><body>Internal Server Error</body></html>";
    error.Status = 500;
    testsupport::ScriptedReply cut;
    cut.Body = kWholeReply;
    cut.CutAfter = 12;
    testsupport::ScriptedReply nothing;
    nothing.Drop = true;
    return {{"garbage", garbage, data::kUnreadableReplyText},
            {"500", error, data::kServerErrorText},
            {"cut reply", cut, data::kReplyCutText},
            {"nothing", nothing, data::kNoReplyText}};
}

class ServerFailureRoad : public approad::ServerRoad {
protected:
    // Runs the teacher's command once per failure with the stand-in answering it so; then
    // checks the messages (the failure named first, the command's own words after it) and the
    // program folder.
    void EachFailure(const std::string& mode, const std::function<void()>& command,
                     const std::vector<std::string>& after = {}) {
        for (const Failure& f : Failures()) {
            SCOPED_TRACE(f.Name);
            const auto before = FilesUnder(Folder.Path());
            const size_t posts = RequestsOf(mode).size();
            Dialogs.ClearRecords();
            Server.QueueReply(f.Reply);
            command();
            Advance(0);
            EXPECT_EQ(RequestsOf(mode).size(), posts + 1);
            std::vector<std::string> expected = {f.Told};
            expected.insert(expected.end(), after.begin(), after.end());
            EXPECT_EQ(Messages(), expected);
            EXPECT_EQ(FilesUnder(Folder.Path()), before) << "the program folder changed";
        }
    }
};

}  // namespace

TEST_F(ServerFailureRoad, GetEnrolmentsKeepsTheWaitingEnrolleeAndTheStamp) {
    Registered();
    Setting("LNRF", "20261201080000");
    testsupport::WriteFile(Folder.File("TempEnr.ANS"), "-------------\r\n41\r\nCy Dee\r\ncy@home.example\r\n");
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageGradebook);
        EachFailure("GETENR", [&] { main.Click("Button2"); });
        // A reply of text alone, no enrolments in it: refused the same way.
        Dialogs.ClearRecords();
        Server.QueueReply("\tThe answer to everything\r\n\t\t42\r\n\t");
        main.Click("Button2");
        Advance(0);
        EXPECT_EQ(Messages(), std::vector<std::string>{data::kEnrolmentReplyUnreadableText});
        EXPECT_EQ(data::GlobalSetup.LNRF, "20261201080000");
        EXPECT_EQ(testsupport::ReadFile(Folder.File("TempEnr.ANS")), "-------------\r\n41\r\nCy Dee\r\ncy@home.example\r\n");
        Screenshot(*TheMainForm, "server-failure-enrolments");
        CloseMainWindow();
    });
    for (const auto& r : RequestsOf("GETENR")) EXPECT_EQ(r.Field("DTIME"), "20261201080000");
}

TEST_F(ServerFailureRoad, PostingAnExamSaysWhatHappenedAndLeavesTheTestUnposted) {
    Seed("online_exams");
    Registered();
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);
        EachFailure(
            "POSTEXAM",
            [&] {
                main.ChooseItem("SelectExamLB", 0);
                Dialogs.Answer(fw::IDNO);  // randomise the matching answers first? No
                Modals.Then([&](testsupport::FormDriver& f) {
                    auto& dialog = static_cast<shell::TSelectClasses&>(f.Form());
                    dialog.ListLB->SetChecked(0, true);
                    f.Click("OkButton");
                });
                // What happened, that the exam was not posted, then: send the exam to another
                // teacher? No
                Dialogs.AnswerOk().AnswerOk().Answer(fw::IDNO);
                main.Click("PostExam");
            },
            {"Error: Could not post exam."});
        CloseMainWindow();
    });
    EXPECT_EQ(IniValues(Folder.File("TEST/PLANETS.TST"), {"Main/PTOI"}), "0");
}

// "Retrieve Handed-In Exams From Internet" that gets nothing tells the failure alone: no "Done
// Retrieving Exams." after it, no exam in the list and no file touched.
TEST_F(ServerFailureRoad, RetrievingExamsSaysOnlyWhatWentWrong) {
    Seed("online_exams");
    Registered();
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageGradedExams);
        EachFailure("GETEXAMS", [&] { main.Click("BitBtn1"); });
        EXPECT_EQ(TheMainForm->SelectGradedExamLB->Items().Count(), 0);
        Screenshot(*TheMainForm, "server-failure-retrieve-exams");
        CloseMainWindow();
    });
}

TEST_F(ServerFailureRoad, BackingUpToTheServerSaysWhatHappenedAndKeepsNoArchive) {
    Seed("exams_and_reports");
    Registered();
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageBackup);
        EachFailure("PBACK", [&] {
            Dialogs.Answer(fw::IDNO);  // a password for the backup? No
            main.Click("StartBackupButton");
        });
        Screenshot(*TheMainForm, "server-failure-backup");
        CloseMainWindow();
    });
}

}  // namespace server_failure_road_test
