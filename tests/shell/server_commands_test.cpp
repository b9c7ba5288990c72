// The main window's server requests as data: the support text cut, the gradebook's fields and
// their order with and without a planner, the e-card's address check and fields; and file
// sharing: the recipient list, the waiting-file list, what a fetch reports and asks the
// server to delete, and a received gradebook's new class number.
#include "shell/server_commands.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "shell/file_sharing.h"
#include "shell/share_files_form.h"
#include "shell_fixture.h"
#include "support/product_server.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace server_commands_test {

using shelltest::RecordingFactory;
using shelltest::ShellScope;
using testsupport::ParseFormFields;

namespace {

std::vector<std::string> FieldNames(const std::string& body) {
    std::vector<std::string> out;
    for (const auto& f : ParseFormFields(body)) out.push_back(f.first);
    return out;
}

std::string Field(const std::string& body, const std::string& name) {
    for (const auto& f : ParseFormFields(body))
        if (f.first == name) return f.second;
    return "<absent>";
}

// A registered teacher fetching shared files: the clients go with their posts; each answers
// reply(n), n counting the posts from 0, and what each was given is kept in Bodies.
struct FetchScope {
    explicit FetchScope(std::function<std::string(size_t)> reply) {
        data::GlobalSetup.WR = true;
        dialogs.SetAutoOk(true);
        data::SetHttpRequestFactory([this, reply] {
            auto client = std::make_unique<shelltest::RecordingClient>();
            client->Reply = reply(Bodies.size());
            client->Wait = [this](shelltest::RecordingClient& c) { Bodies.push_back(c.Data); };
            return client;
        });
    }
    ShellScope scope;
    RecordingFactory factory;
    testsupport::ScriptedDialogs dialogs;
    std::vector<std::string> Bodies;
};

std::unique_ptr<data::gradebooktype> SmallClass() {
    auto cls = data::NewClassObject();
    data::InitNewClass(*cls);
    cls->CLASSNAME = "Algebra I";
    cls->CLASSIDNAME = "MTH-1";
    cls->CLASSDESCR = "Room 4";
    cls->IDNOC = 17;
    return cls;
}

}  // namespace

TEST(ServerCommands, SupportTextIsCutAt48999Characters) {
    ShellScope scope;
    data::GlobalSetup.EM = "t@school.example";
    const std::string body = shell::SupportRequestBody("Help", std::string(60000, 'q'));
    EXPECT_EQ(Field(body, "TMSG").size(), 48999u);
    EXPECT_EQ(Field(body, "FORMMODE"), "SENDTOSUPPORT");
    EXPECT_EQ(Field(body, "FROMEMAIL"), "t@school.example");
    EXPECT_EQ(Field(body, "SUBJECT"), "Help");
    EXPECT_EQ(shell::CutServerText("short"), "short");
}

TEST(ServerCommands, GradebookWithoutPlannerSendsItsFieldsInOrder) {
    ShellScope scope;
    auto cls = SmallClass();
    const shell::TPlannerTexts planner = shell::PlannerTextsForClass(*cls);
    EXPECT_TRUE(planner.Planner.empty());
    const std::string body = shell::GradebookInfoBody(*cls, planner);
    std::vector<std::string> expected{"FORMMODE", "VER",    "WWWNAME", "WWWPASSWORD", "CLASSI", "CIDNUM",
                                      "CINFO1",   "CINFO2", "CINFO3",  "GBOOKDATA",   "NF"};
    const int n = static_cast<int>(cls->StudentFieldNames.size());
    ASSERT_GT(n, 0);
    for (int i = 1; i <= n; ++i) expected.push_back("NF" + std::to_string(i));
    EXPECT_EQ(FieldNames(body), expected);
    EXPECT_EQ(Field(body, "CIDNUM"), "17");
    EXPECT_EQ(Field(body, "CINFO1"), "Algebra I");
    EXPECT_EQ(Field(body, "NF"), std::to_string(n));
    EXPECT_EQ(Field(body, "NF1"), cls->StudentFieldNames[0]);
    // The class text travels with its "=" masked as the server expects.
    std::string text = data::ClassToText(*cls);
    for (char& ch : text)
        if (ch == '=') ch = '\x05';
    EXPECT_EQ(Field(body, "GBOOKDATA"), text);
}

TEST(ServerCommands, GradebookWithItsPlannerSendsThePlannerTexts) {
    ShellScope scope;
    auto cls = SmallClass();
    const std::string plan = data::ProgramFolder() + "LESSONS/ALG.LSN";
    testsupport::WriteFile(plan, "[Lesson]\r\nCNAME=ALGEBRA i\r\nNumL=1\r\n[Lesson1]\r\nDate=03-14-2026\r\n"
                                 "Desc=Fractions\r\n");
    data::AddIndexEntry(data::LessonsIndex, plan, "Algebra Plan", "");
    const shell::TPlannerTexts planner = shell::PlannerTextsForClass(*cls);
    EXPECT_FALSE(planner.Planner.empty());
    EXPECT_EQ(planner.Classes, "\x08" "Algebra I\x08" "17");
    const std::string body = shell::GradebookInfoBody(*cls, planner);
    const std::vector<std::string> names = FieldNames(body);
    const auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("GBOOKDATA"), at("TESTDATA"));
    EXPECT_LT(at("TESTDATA"), at("TOSHARE"));
    EXPECT_LT(at("TOSHARE"), at("CLASSES"));
    EXPECT_LT(at("CLASSES"), at("NF"));
    EXPECT_EQ(Field(body, "TESTDATA"), planner.Planner);
}

TEST(ServerCommands, ECardChecksTheAddressAndCarriesNoAccount) {
    struct Row {
        const char* address;
        bool ok;
    } rows[] = {{"ann@example.com", true}, {"@a.b", false}, {"ab@cd", false}, {"a.b@cd", true}, {"", false}};
    for (const Row& r : rows) EXPECT_EQ(shell::ECardAddressValid(r.address), r.ok) << r.address;

    ShellScope scope;
    data::GlobalSetup.WN = "JOHN";
    data::GlobalSetup.WP = "SECRET";
    data::GlobalSetup.FN = "John Doe";
    data::GlobalSetup.EM = "john@school.example";
    const std::string body = shell::ECardBody("ann@example.com", "Hi");
    EXPECT_NE(body.find("remail=ann%40example%2Ecom"), std::string::npos) << body;
    EXPECT_EQ(FieldNames(body), (std::vector<std::string>{"FORMMODE", "remail", "rname", "card_font", "card_color",
                                                          "msg", "yname", "yemail", "code", "j"}));
    EXPECT_EQ(Field(body, "msg"), "Hi");
    EXPECT_EQ(Field(body, "yname"), "John Doe");
    EXPECT_EQ(body.find("SECRET"), std::string::npos);
}

TEST(FileSharing, RecipientListSkipsOneselfAndDropsTheOldest) {
    ShellScope scope;
    data::GlobalSetup.WN = "ME";
    shell::AddRecipient("ME", "");
    EXPECT_TRUE(data::GlobalSetup.ShareNames.empty());
    // The first name comes late in the alphabet, so dropping the alphabetically first would
    // keep it.
    shell::AddRecipient("ZED", "a.example");
    for (int i = 0; i < 99; ++i) shell::AddRecipient("T" + std::to_string(100 + i), "");
    shell::AddRecipient("T100", "");  // known already: nothing changes
    ASSERT_EQ(data::GlobalSetup.ShareNames.size(), 100u);
    shell::AddRecipient("AARON", "b.example");
    const auto sorted = shell::SortedRecipients();
    ASSERT_EQ(sorted.size(), 100u);
    EXPECT_EQ(sorted.front().first, "AARON");
    EXPECT_EQ(sorted.front().second, "b.example");
    EXPECT_EQ(sorted[1].first, "T100");
    EXPECT_TRUE(std::none_of(sorted.begin(), sorted.end(), [](const auto& r) { return r.first == "ZED"; }));
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    // An empty host is the teacher's own server.
    EXPECT_EQ(sorted[1].second, shell::ShareServerHost(data::GlobalSetup.FS == 1 ? 1 : 0));
}

TEST(FileSharing, WaitingFileListReadsKindTitleSenderAndMessage) {
    ShellScope scope;
    const auto files = shell::ParseSharedFileList(
        "\tnote\r\n-------------\r\n1\r\n2\r\nGrades Fall\r\nmary  \r\nHello\r\nsee you\r\n-------------\r\nx\r\n1\r\n"
        "Quiz\r\nbob\r\n\t");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].Kind, 2);
    EXPECT_EQ(files[0].Title, "Grades Fall");
    EXPECT_EQ(files[0].Sender, "mary  ");
    EXPECT_EQ(files[0].Message, "Hello\r\nsee you");
    EXPECT_EQ(files[1].Kind, 1);
    EXPECT_EQ(files[1].Message, "");
    // A sender who wrote something is remembered, upper-cased without trailing blanks.
    EXPECT_EQ(data::GlobalSetup.ShareNames, std::vector<std::string>{"MARY"});
    EXPECT_STREQ(shell::SharedKindName(2), "Gradebook");
    EXPECT_STREQ(shell::SharedKindName(9), "Unknown");
}

TEST(FileSharing, AddedTextCountsEachKind) {
    const int a[5] = {0, 1, 0, 2, 0};
    EXPECT_EQ(shell::AddedFilesText(a), "Added 1 exam; 2 reports");
    const int b[5] = {0, 0, 3, 0, 1};
    EXPECT_EQ(shell::AddedFilesText(b), "Added 3 gradebooks; 1 lesson");
}

TEST(FileSharing, FetchingCheckedFilesRegistersThemAndDeletesThemOnTheServer) {
    struct Case {
        std::vector<int> kinds;
        std::vector<int> checked;  // positions from 0
        std::string toSend;
        std::string added;
    } cases[] = {
        {{1, 3, 3, 1}, {1, 3}, "2;4", "Added 1 exam; 1 report"},
        {{1, 3, 3, 1}, {0, 1, 2}, "1;2;3", "Added 1 exam; 2 reports"},
    };
    for (const Case& c : cases) {
        // A file that reads as an exam and as a report, whichever was asked for.
        FetchScope fetch([](size_t n) {
            return "\t[Main]\r\nTestName=Item " + std::to_string(n + 1) + "\r\n[RHEAD]\r\nNumO=0\r\n[RHEAD0]\r\nRN=Item\r\n\t";
        });
        const std::vector<std::string>& bodies = fetch.Bodies;
        testsupport::ScriptedDialogs& dialogs = fetch.dialogs;
        shell::TShareFilesForm form;
        std::vector<shell::TSharedFile> files;
        for (size_t i = 0; i < c.kinds.size(); ++i) files.push_back({c.kinds[i], "Item " + std::to_string(i + 1), "", "x"});
        form.SetFiles(files);
        for (int p : c.checked) form.FLB->SetChecked(p, true);
        form.RetrieveClick();
        ASSERT_EQ(bodies.size(), c.checked.size() + 1);
        const std::string last = bodies.back();
        EXPECT_EQ(Field(last, "FORMMODE"), "SHAR_DL");
        EXPECT_EQ(Field(last, "ToSend"), c.toSend);
        EXPECT_NE(last.find("ToSend=" + std::string(c.toSend == "2;4" ? "2%3B4" : "1%3B2%3B3")), std::string::npos);
        EXPECT_EQ(dialogs.Last().Text, c.added);
        EXPECT_EQ(data::IndexEntryCount(data::TestIndex) + data::IndexEntryCount(data::ReportsIndex),
                  static_cast<int>(c.checked.size()));
        std::string file, comment, name;
        data::GetIndexEntry(data::ReportsIndex, 1, file, comment, name);
        EXPECT_EQ(name, "Item 2");
        EXPECT_TRUE(fw::FileExists(file)) << file;
        EXPECT_EQ(fw::ExtractFileName(file), "SHARE.RPT");
    }
}

// A received file of which nothing of its kind can be read (here a gradebook that is no class
// file at all) is said so, set aside as it arrived, and neither registered nor counted nor
// deleted on the server; the readable one beside it comes in.
TEST(FileSharing, AReceivedFileThatCannotBeReadIsSaidSoAndNotRegistered) {
    const std::string garbage = "Dear colleague, here is my class.\r\n";
    FetchScope fetch([&](size_t n) { return n == 0 ? "\t" + garbage + "\t" : "\t[Main]\r\nTestName=Quiz\r\n\t"; });
    const std::vector<std::string>& bodies = fetch.Bodies;
    testsupport::ScriptedDialogs& dialogs = fetch.dialogs;
    shell::TShareFilesForm form;
    form.SetFiles({{shell::kShareGradebook, "Period 2", "", "x"}, {shell::kShareExam, "Quiz", "", "x"}});
    form.FLB->SetChecked(0, true);
    form.FLB->SetChecked(1, true);
    form.RetrieveClick();
    const std::string received = data::ProgramFolder() + "GBOOKS/SHARE.CSF";
    EXPECT_EQ(data::IndexEntryCount(data::GbooksIndex), 0);
    EXPECT_EQ(data::IndexEntryCount(data::TestIndex), 1);
    EXPECT_FALSE(fw::FileExists(received));
    // The payload as the fetch wrote it (its lines ended as the reply reader ends them).
    EXPECT_EQ(testsupport::ReadFile(received + ".DAMAGED").rfind(garbage, 0), 0u);
    std::vector<std::string> told;
    for (const auto& r : dialogs.Records()) told.push_back(r.Text);
    EXPECT_EQ(told, (std::vector<std::string>{
                        "The received gradebook \"Period 2\" could not be read: it is not a class file.  It "
                        "was not added to your classes; the file as it arrived was kept as " +
                            received + ".DAMAGED.",
                        "Added 1 exam"}));
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(Field(bodies.back(), "FORMMODE"), "SHAR_DL");
    EXPECT_EQ(Field(bodies.back(), "ToSend"), "2");
}

TEST(FileSharing, NothingCheckedKeepsTheWindowAndPostsNothing) {
    ShellScope scope;
    RecordingFactory factory;
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk();
    shell::TShareFilesForm form;
    form.SetFiles({{1, "Quiz", "", "bob"}});
    form.RetrieveClick();
    EXPECT_TRUE(factory.Made.empty());
    EXPECT_EQ(dialogs.Last().Text, "You did not select any files.  You need to check the file to retrieve by clicking "
                                   "the rectangular box on the left of the description.");
}

TEST(FileSharing, ReceivedGradebookWithATakenNumberIsRenumbered) {
    ShellScope scope;
    auto mine = SmallClass();
    const std::string minePath = data::ProgramFolder() + "GBOOKS/MINE.CSF";
    data::SaveClassFile(*mine, minePath);
    data::AddIndexEntry(data::GbooksIndex, minePath, "Mine", "");
    data::GlobalSetup.GBID = 20;

    auto theirs = SmallClass();
    data::GlobalSetup.GBID = 20;
    data::AddStudent(*theirs, true);
    data::StudentAt(*theirs, 1)->StudentPassword = "KEY1";
    data::StudentAt(*theirs, 1)->StudentPasswordState = 1;
    data::StudentAt(*theirs, 1)->ParentPassword = "KEY2";
    const std::string received = data::ProgramFolder() + "GBOOKS/SHARE.CSF";
    data::SaveClassFile(*theirs, received);
    ASSERT_TRUE(shell::PrepareReceivedClass(received));
    auto check = data::NewClassObject();
    {
        data::TMemIniFile store(received);
        data::LoadClassFile(*check, store);
    }
    EXPECT_EQ(check->IDNOC, 21);
    EXPECT_EQ(data::StudentAt(*check, 1)->StudentPassword, "");
    EXPECT_EQ(data::StudentAt(*check, 1)->ParentPassword, "");
    EXPECT_EQ(data::StudentAt(*check, 1)->StudentPasswordState, 0);

    // A new number is kept with its passwords and raises the counter.
    theirs->IDNOC = 40;
    data::SaveClassFile(*theirs, received);
    ASSERT_TRUE(shell::PrepareReceivedClass(received));
    auto kept = data::NewClassObject();
    {
        data::TMemIniFile store(received);
        data::LoadClassFile(*kept, store);
    }
    EXPECT_EQ(kept->IDNOC, 40);
    EXPECT_EQ(data::StudentAt(*kept, 1)->StudentPassword, "KEY1");
    EXPECT_EQ(data::GlobalSetup.GBID, 40);
}
}  // namespace server_commands_test
