// Backup and restore as rows of data: the manifest and its member names, the archive read by
// Info-ZIP and Python, the disk target name, the server's backup list and download, the
// restore lists, the restore window's All and None, the password questions of a restore, and
// the restore of documents and grade scales.
#include "shell/backup_engine.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/grade_scales.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "controls/notebook.h"
#include "shell/restore_form.h"
#include "shell_fixture.h"
#include "support/commands.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"
#include "zip/zip_crypt.h"

namespace backup_engine_test {

using shelltest::ShellScope;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// A program folder with its indexes, a fixed day (14 March 2026), scripted boxes and modal
// forms.
struct BackupScope : ShellScope {
    BackupScope() : clock(fw::EncodeDate(2026, 3, 14) + 0.5) {
        fw::SetClock(&clock);
        data::GlobalScales = data::NewGradeScaleSet();
        data::SetBuiltInGradeScales(data::GlobalScales);
        shell::RestoreLists = shell::TRestoreLists{};
        shell::ForgetRestorePassword();
    }
    ~BackupScope() { fw::SetClock(nullptr); }

    // A document file in its folder, listed in the index.
    std::string AddDocument(data::FileIoObj& index, const std::string& name, const std::string& bytes,
                            const std::string& display, const std::string& comment = "") {
        const std::string path = data::ProgramFolder() + index.Prefix + "/" + name;
        WriteFile(path, bytes);
        data::AddIndexEntry(index, path, display, comment);
        return path;
    }
    // The password dialog answered with text and OK.
    void AnswerPassword(const std::string& text) {
        modals.Then([text](testsupport::FormDriver& d) {
            d.Focus("PasswordEdit");
            d.TypeKeys(text);
            d.Click("OkButton");
        });
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& r : dialogs.Records())
            if (r.Kind == testsupport::DialogKind::ShowMessage) out.push_back(r.Text);
        return out;
    }

    fw::TFakeClock clock;
    testsupport::ScriptedDialogs dialogs;
    testsupport::ModalScript modals;
};

std::string Python() { return testsupport::FileExists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// The sections of an INI file in order, as Python's configparser reads it (cp1252, no
// interpolation), one per line.
std::string SectionsOf(const std::string& file) {
    return testsupport::RunCapture(Python() +
                                   " -c \"import configparser,sys; c=configparser.RawConfigParser(); "
                                   "c.optionxform=str; c.read(sys.argv[1], encoding='cp1252'); "
                                   "print(' '.join(c.sections()), end='')\" " +
                                   Quote(file));
}

std::string IniValue(const std::string& file, const std::string& section, const std::string& key) {
    return testsupport::RunCapture(Python() +
                                   " -c \"import configparser,sys; c=configparser.RawConfigParser(); "
                                   "c.optionxform=str; c.read(sys.argv[1], encoding='cp1252'); "
                                   "print(c.get(sys.argv[2], sys.argv[3]), end='')\" " +
                                   Quote(file) + " " + Quote(section) + " " + Quote(key));
}

// The index sections of a manifest, in order.
std::string IndexSectionsOf(const std::string& sections) {
    std::string out;
    size_t at = 0;
    while (at < sections.size()) {
        size_t end = sections.find(' ', at);
        if (end == std::string::npos) end = sections.size();
        const std::string s = sections.substr(at, end - at);
        for (const char* p : {"TEST", "GBOOKS", "REPORTS", "DRIVERS", "LESSONS"})
            if (s.rfind(p, 0) == 0 && (s.size() == std::strlen(p) || std::isdigit(static_cast<unsigned char>(s[std::strlen(p)])))) {
                if (!out.empty()) out += ' ';
                out += s;
            }
        at = end + 1;
    }
    return out;
}

}  // namespace

TEST(BackupInterop, DiskArchiveOpensWithPeersAndListsEveryEntry) {
    SKIP_WITHOUT_PROGRAMS("unzip", "python3");
    BackupScope scope;
    scope.AddDocument(data::TestIndex, "ALG.TST", "[Main]\r\nTestName=Algebra\r\n", "Algebra", "Math");
    scope.AddDocument(data::GbooksIndex, "alg.tst", "[ClassH]\r\nCLASSNAME=Algebra I\r\n", "Algebra Class");
    scope.AddDocument(data::ReportsIndex, "EMPTY.RPT", "", "Nothing Yet");
    scope.AddDocument(data::LessonsIndex, "PLAN.LSN", "[Lesson]\r\nCNAME=Algebra I\r\n", "Plan");
    scope.dialogs.Answer(fw::IDYES);
    scope.AnswerPassword("secret ");
    scope.AnswerPassword("secret ");

    ASSERT_TRUE(shell::BuildBackupArchive("Spring"));
    const std::string archive = shell::TransferArchivePath();
    const std::string manifest = shell::TransferManifestPath();
    // The manifest goes first; every member is stored under its manifest name, the repeated
    // name as F1 + name; the empty report is listed but not archived.
    EXPECT_EQ(testsupport::RunCapture("unzip -Z1 " + Quote(archive)), "BSETUP.BSE\nALG.TST\nF1ALG.TST\nPLAN.LSN\n");
    int status = -1;
    testsupport::CommandOutput("unzip -tq -P SECRET " + Quote(archive), &status);
    EXPECT_EQ(status, 0);
    testsupport::CommandOutput("unzip -tq -P secret " + Quote(archive) + " >/dev/null 2>&1", &status);
    EXPECT_NE(status, 0) << "the password is upper-cased";
    EXPECT_EQ(testsupport::RunCapture("unzip -p -P SECRET " + Quote(archive) + " F1ALG.TST"),
              "[ClassH]\r\nCLASSNAME=Algebra I\r\n");

    const int32_t ctime = static_cast<int32_t>(((((2026u - 1980u) << 9) | (3u << 5) | 14u)) << 16);
    EXPECT_EQ(IniValue(manifest, "BACKUP", "CTIME"), std::to_string(ctime));
    EXPECT_EQ(IniValue(manifest, "BACKUP", "CNAME"), "Spring");
    const std::string sections = SectionsOf(manifest);
    EXPECT_EQ(sections.rfind("BACKUP GLOBALSETUP GSH", 0), 0u) << sections;
    EXPECT_EQ(IndexSectionsOf(sections), "TEST TEST1 GBOOKS GBOOKS1 REPORTS REPORTS1 DRIVERS LESSONS LESSONS1");
    EXPECT_EQ(IniValue(manifest, "TEST1", "FN"), "ALG.TST");
    EXPECT_EQ(IniValue(manifest, "TEST1", "C"), "Math");
    EXPECT_EQ(IniValue(manifest, "GBOOKS1", "FN"), "F1ALG.TST");
    EXPECT_EQ(IniValue(manifest, "REPORTS1", "FN"), "EMPTY.RPT");
    EXPECT_EQ(IniValue(manifest, "REPORTS1", "N"), "Nothing Yet");
    EXPECT_EQ(IniValue(manifest, "DRIVERS", "NT"), "0");
    EXPECT_EQ(ReadFile(shell::TransferManifestCopyPath()), ReadFile(manifest));
}

TEST(Backup, PasswordQuestionsAskAgainOnMismatchAndCancelMeansNone) {
    BackupScope scope;
    scope.dialogs.Answer(fw::IDYES);
    scope.AnswerPassword("one");
    scope.AnswerPassword("two");
    scope.dialogs.AnswerOk();
    scope.AnswerPassword("Three  ");
    scope.AnswerPassword("three");
    EXPECT_EQ(shell::ChooseBackupPassword(), "THREE");
    EXPECT_EQ(scope.Messages(), std::vector<std::string>{"You did not type the same password.  Please try again."});

    // Cancelled at the second entry, or an empty first entry: no password.
    scope.dialogs.Answer(fw::IDYES);
    scope.AnswerPassword("abc");
    scope.modals.Then([](testsupport::FormDriver& d) { d.Click("CancelButton"); });
    EXPECT_EQ(shell::ChooseBackupPassword(), "");
    scope.dialogs.Answer(fw::IDYES);
    scope.AnswerPassword("");
    EXPECT_EQ(shell::ChooseBackupPassword(), "");
    scope.dialogs.Answer(fw::IDNO);
    EXPECT_EQ(shell::ChooseBackupPassword(), "");
}

TEST(Backup, DiskTargetTakesTheFirstFreeName) {
    testsupport::TempProgramFolder folder;
    const std::string dir = folder.Path() + "usb";
    std::filesystem::create_directories(dir);
    bool taken = true;
    EXPECT_EQ(shell::DiskBackupTarget(dir, taken), dir + "/BACKUP.CLB");
    EXPECT_FALSE(taken);
    WriteFile(dir + "/BACKUP.CLB", "x");
    for (int n = 1; n <= 3; ++n) WriteFile(dir + "/BACKUP" + std::to_string(n) + ".CLB", "x");
    EXPECT_EQ(shell::DiskBackupTarget(dir + "/", taken), dir + "/BACKUP4.CLB");
    EXPECT_FALSE(taken);
    for (int n = 4; n <= 9998; ++n) WriteFile(dir + "/BACKUP" + std::to_string(n) + ".CLB", "");
    EXPECT_EQ(shell::DiskBackupTarget(dir, taken), dir + "/BACKUP9998.CLB");
    EXPECT_TRUE(taken);
}

TEST(Backup, MemberNamesFromAManifestStayInsideTheirFolder) {
    struct Row {
        const char* name;
        bool safe;
    } rows[] = {{"ALG.TST", true},     {"F1ALG.TST", true}, {"..", false},      {".", false},
                {"../TSETUP.TST", false}, {"a/b.tst", false}, {"a\\b.tst", false}, {"C:X.TST", false},
                {"/etc/passwd", false}, {"", false}};
    for (const Row& r : rows) EXPECT_EQ(shell::IsSafeMemberName(r.name), r.safe) << r.name;

    BackupScope scope;
    data::TMemIniFile manifest("");
    manifest.WriteString("TEST", "NT", "3");
    manifest.WriteString("TEST1", "FN", "../TSETUP.TST");
    manifest.WriteString("TEST2", "FN", "OK.TST");
    manifest.WriteString("TEST3", "FN", "C:\\WIN.INI");
    shell::LoadRestoreListsFrom(manifest, false);
    ASSERT_EQ(shell::RestoreLists.Of(1).size(), 1u);
    EXPECT_EQ(shell::RestoreLists.Of(1)[0].Member, "OK.TST");
    EXPECT_EQ(shell::RestoreLists.Of(1)[0].Name, "Name N/A");
}

// A manifest's count bounds its entries: entries up to it are offered. A count that is missing
// or no number while entries are there is damage: the entries present are offered, and the
// teacher is told.
TEST(Backup, AManifestReadsUpToItsCountAndAMissingCountIsDamage) {
    struct Row {
        const char* name;
        const char* count;  // the GBOOKS count line's value; nullptr: no such line
        std::vector<std::string> offered;
        const char* told;  // "" when nothing is said
    } rows[] = {
        {"counted", "2", {"A.CSF", "B.CSF"}, ""},
        {"a count short of its entries bounds them", "1", {"A.CSF"}, ""},
        {"no count", nullptr, {"A.CSF", "B.CSF", "D.CSF"},
         "The list of files of this backup (BSETUP.BSE) is damaged: it does not say how many classes it holds.  What "
         "could be read is offered: 3 classes (the file does not say how many)."},
        {"a count that is no number", "two", {"A.CSF", "B.CSF", "D.CSF"},
         "The list of files of this backup (BSETUP.BSE) is damaged: its count of classes cannot be read.  What could "
         "be read is offered: 3 classes (the file does not say how many)."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BackupScope scope;
        scope.dialogs.SetAutoOk(true);
        data::TMemIniFile manifest("");
        if (r.count) manifest.WriteString("GBOOKS", "NT", r.count);
        // Entry 3 was lost: 4 follows 2.
        for (const auto& [k, member] : {std::pair{1, "A.CSF"}, std::pair{2, "B.CSF"}, std::pair{4, "D.CSF"}})
            manifest.WriteString("GBOOKS" + std::to_string(k), "FN", member);
        shell::LoadRestoreListsFrom(manifest, false);
        std::vector<std::string> offered;
        for (const shell::TRestoreItem& item : shell::RestoreLists.Of(2)) offered.push_back(item.Member);
        EXPECT_EQ(offered, r.offered);
        EXPECT_EQ(scope.Messages(), *r.told ? std::vector<std::string>{r.told} : std::vector<std::string>{});
    }
    // Grade scales the same way; a manifest without entries of a kind says nothing of it.
    BackupScope scope;
    scope.dialogs.SetAutoOk(true);
    data::TMemIniFile manifest("");
    manifest.WriteString("GSH1", "NAM", "Letters");
    shell::LoadRestoreListsFrom(manifest, true);
    ASSERT_EQ(shell::RestoreLists.Of(shell::kScaleCategory).size(), 1u);
    EXPECT_EQ(shell::RestoreLists.Of(shell::kScaleCategory)[0].Scale, 1);
    EXPECT_EQ(scope.Messages(), std::vector<std::string>{
                                    "The list of files of this backup (BSETUP.BSE) is damaged: it does not say how many "
                                    "grade scales it holds.  What could be read is offered: 1 grade scales (the file "
                                    "does not say how many)."});
}

TEST(Backup, UniqueMemberNamesCountUp) {
    std::set<std::string> used{"BSETUP.BSE", "A.TST", "F1A.TST"};
    EXPECT_EQ(shell::UniqueMemberName("/x/b.tst", used), "B.TST");
    EXPECT_EQ(shell::UniqueMemberName("/x/a.tst", used), "F2A.TST");
    EXPECT_EQ(shell::UniqueMemberName("/x/bsetup.bse", used), "F1BSETUP.BSE");
}

TEST(Backup, RestoreListsCheckWhatIsNewOrMissing) {
    BackupScope scope;
    const std::string local = scope.AddDocument(data::TestIndex, "OLD.TST", "x", "Old");
    const int32_t localAge = fw::FileAge(local);
    data::AddGradeScale(data::GlobalScales, "Letters");
    data::GlobalScales.Scales.back().ChangeStamp = 5000;

    data::TMemIniFile manifest("");
    manifest.WriteString("TEST", "NT", "3");
    manifest.WriteString("TEST1", "FN", "OLD.TST");  // the local copy is as new: unchecked
    manifest.WriteString("TEST1", "D", std::to_string(localAge));
    manifest.WriteString("TEST2", "FN", "NEW.TST");  // missing here: checked
    manifest.WriteString("TEST2", "D", std::to_string(localAge));
    manifest.WriteString("TEST3", "FN", "old.tst");  // newer than the local copy: checked
    manifest.WriteString("TEST3", "D", std::to_string(localAge + 1));
    manifest.WriteString("GSH", "NGS", "3");
    manifest.WriteString("GSH1", "NAM", "letters");
    manifest.WriteString("GSH1", "CTIME", "4000");
    manifest.WriteString("GSH2", "NAM", "~Curve:Quiz 1");
    manifest.WriteString("GSH3", "NAM", "Letters");
    manifest.WriteString("GSH3", "CTIME", "6000");

    shell::LoadRestoreListsFrom(manifest, false);
    const auto& tests = shell::RestoreLists.Of(1);
    ASSERT_EQ(tests.size(), 3u);
    EXPECT_FALSE(tests[0].Checked);
    EXPECT_TRUE(tests[1].Checked);
    EXPECT_TRUE(tests[2].Checked);
    EXPECT_TRUE(shell::RestoreLists.AnyChecked(1));
    EXPECT_FALSE(shell::RestoreLists.AnyChecked(2));
    // The class scale is not offered for picking.
    const auto& scales = shell::RestoreLists.Of(shell::kScaleCategory);
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_EQ(scales[0].Scale, 1);
    EXPECT_FALSE(scales[0].Checked);
    EXPECT_EQ(scales[1].Scale, 3);
    EXPECT_TRUE(scales[1].Checked);

    shell::LoadRestoreListsFrom(manifest, true);
    ASSERT_EQ(shell::RestoreLists.Of(shell::kScaleCategory).size(), 3u);
    EXPECT_EQ(shell::RestoreLists.Of(shell::kScaleCategory)[1].Name, "~Curve:Quiz 1");
}

TEST(Backup, RestoreWindowAllAndNoneTickWholeListsAndShowTheirPages) {
    BackupScope scope;
    shell::RestoreLists = shell::TRestoreLists{};
    shell::RestoreLists.Of(1) = {{"A.TST", "Algebra", "", 0, true}, {"B.TST", "Biology", "", 0, false}};
    shell::RestoreLists.Of(2) = {{"C.CSF", "Room 5", "", 0, false}};
    shell::TRestoreForm form;
    testsupport::FormDriver d(form);
    form.FillFromLists();
    d.Show();
    auto ticks = [](const fw::TCheckListBox& list) {
        std::vector<bool> out;
        for (int i = 0; i < list.Count(); ++i) out.push_back(list.Checked(i));
        return out;
    };
    auto pagesShown = [&] {
        std::vector<bool> out;
        for (int p = 1; p <= shell::kRestoreCategories; ++p) out.push_back(form.NoteBook->GetPage(p)->PageVisible());
        return out;
    };
    const std::vector<bool> none(6, false), all(6, true);
    EXPECT_EQ(ticks(*form.CategoryLB), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(pagesShown(), ticks(*form.CategoryLB));
    d.Click("AllButton0");
    EXPECT_EQ(ticks(*form.CategoryLB), all);
    EXPECT_EQ(pagesShown(), all) << "every category's page shows";
    d.Click("NoneButton0");
    EXPECT_EQ(ticks(*form.CategoryLB), none);
    EXPECT_EQ(pagesShown(), none);
    EXPECT_EQ(ticks(*form.LB[1]), (std::vector<bool>{true, false})) << "the items keep their ticks";
    d.Click("AllButton0");

    // On a category's page the buttons tick its items only.
    form.NoteBook->SetPageIndex(1);
    d.ProcessMessages();
    d.Click("AllButton1");
    EXPECT_EQ(ticks(*form.LB[1]), (std::vector<bool>{true, true}));
    EXPECT_EQ(ticks(*form.LB[2]), std::vector<bool>{false});
    d.Click("NoneButton1");
    EXPECT_EQ(ticks(*form.LB[1]), (std::vector<bool>{false, false}));
    EXPECT_EQ(ticks(*form.CategoryLB), all);
    form.NoteBook->SetPageIndex(2);
    d.ProcessMessages();
    d.Click("AllButton2");
    EXPECT_EQ(ticks(*form.LB[2]), std::vector<bool>{true});
    EXPECT_EQ(ticks(*form.LB[1]), (std::vector<bool>{false, false}));
    form.Hide();
}

TEST(Backup, RestoredScaleKeepsItsOwnerKindAndStamp) {
    BackupScope scope;
    data::AddGradeScale(data::GlobalScales, "~Curve:Quiz 1");
    const size_t before = data::GlobalScales.Scales.size();
    data::TMemIniFile manifest("");
    manifest.WriteString("GSH", "NGS", "1");
    manifest.WriteString("GSH1", "NAM", "~Curve:Quiz 1");
    manifest.WriteString("GSH1", "CUSTS", "7");
    manifest.WriteString("GSH1", "GPA4S", "1");
    manifest.WriteString("GSH1", "CTIME", "123456");
    manifest.WriteString("GSH1", "NS", "2");
    manifest.WriteString("GSH1", "NS1GD", "A");
    manifest.WriteString("GSH1", "NS1GM", "90");
    manifest.WriteString("GSH1", "NS1GC", "4");
    manifest.WriteString("GSH1", "NS2GD", "B");
    manifest.WriteString("GSH1", "NS2GM", "80");
    manifest.WriteString("GSH1", "NS2GCL", "255");
    shell::LoadRestoreListsFrom(manifest, true);
    EXPECT_EQ(shell::RestoreGradeScales(manifest, true), 1);

    const data::ScaleSetType& set = data::GlobalScales;
    ASSERT_EQ(set.Scales.size(), before);
    EXPECT_EQ(set.ScaleNames.back(), "~Curve:Quiz 1");
    EXPECT_EQ(set.ScaleOwners.back(), 7);
    EXPECT_TRUE(set.Scales.back().GPAScale);
    EXPECT_EQ(set.Scales.back().ChangeStamp, 123456);
    ASSERT_EQ(set.Scales.back().Steps.size(), 2u);
    EXPECT_EQ(set.Scales.back().Steps[0].Symbol, "A");
    EXPECT_EQ(set.Scales.back().Steps[0].MinPercent, 90);
    EXPECT_EQ(set.Scales.back().Steps[0].GC, 4);
    EXPECT_EQ(set.Scales.back().Steps[1].Colour, 255);
    // A class finds its own scale again.
    EXPECT_GE(data::FindGradeScale(set, "~Curve:Quiz 1", 7), 1);
}

TEST(Backup, RestoreMessageCountsFilesAndScales) {
    EXPECT_EQ(shell::RestoreCompleteText(1, 0), "Restore complete.  1 file has been restored and 0 gradescales.");
    EXPECT_EQ(shell::RestoreCompleteText(1, 2), "Restore complete.  1 file has been restored and 2 gradescales.");
    EXPECT_EQ(shell::RestoreCompleteText(3, 1), "Restore complete.  3 files have been restored and 1 gradescale.");
    EXPECT_EQ(shell::RestoreCompleteText(0, 0), "Restore complete.  0 files have been restored and 0 gradescales.");
}

TEST(Backup, ServerListReadsNumberAndNameOfEachRecord) {
    const auto list =
        shell::ParseBackupList("\t-------------\r\n12\r\nBackup A\r\nx\r\n-------------\r\n13\r\nAUTOBACK\r\n\t");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Number, 12);
    EXPECT_EQ(list[0].Name, "Backup A");
    EXPECT_EQ(list[1].Number, 13);
    EXPECT_EQ(list[1].Name, "AUTOBACK");
    // Lines before the first record, and a record cut after its number, list nothing more.
    EXPECT_TRUE(shell::ParseBackupList("\tjunk\r\n7\r\n\t").empty());
    const auto cut = shell::ParseBackupList("\t-------------\r\nnone\r\nNo Number\r\n-------------\r\n4\t");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].Number, 0);
}

namespace {

std::string Percent(const std::string& bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

TEST(Backup, DownloadWritesManifestAndArchiveByteForByte) {
    BackupScope scope;
    std::string archive;
    for (int i = 0; i < 3000; ++i) archive += static_cast<char>((i * 7) & 0xFF);
    // An escape that starts at byte 1024 of the encoded region.
    std::string manifest(1023, 'A');
    manifest += "%\t\r\nend";
    ASSERT_EQ(Percent(manifest)[1023], '%');
    const std::string reply = "\t" + Percent(manifest) + "\t\r\n\t" + Percent(archive) + "\t\r\n\tSUCCESS\r\n\t";
    const std::string m = shell::TransferFolder() + "M.BSE";
    const std::string a = shell::TransferFolder() + "A.CLB";
    fw::ForceDirectories(shell::TransferFolder());
    EXPECT_TRUE(shell::ReadBackupReply(reply, m, a));
    EXPECT_TRUE(shell::BackupRetrieved);
    EXPECT_EQ(ReadFile(m), manifest);
    EXPECT_EQ(ReadFile(a), archive);
    EXPECT_TRUE(scope.Messages().empty());

    // A refusal writes nothing and takes the manifest away.
    scope.dialogs.AnswerOk();
    EXPECT_FALSE(shell::ReadBackupReply("\tNOTGOOD\r\n\t", m, a));
    EXPECT_FALSE(shell::BackupRetrieved);
    EXPECT_FALSE(fw::FileExists(m));
    EXPECT_EQ(scope.Messages(), std::vector<std::string>{"Did not retrieve file."});

    // Only the sixth region's first seven bytes say whether the download came.
    struct Row {
        const char* reply;
        bool retrieved;
    };
    const Row rows[] = {
        {"\tM\t\r\n\tA\t\r\n\tSUCCESS2\r\n\t", true},
        {"\tM\t\r\n\tA\t\r\n\tSUCCESSFUL\t", true},
        {"\tM\t\r\n\tA\t\r\n\t SUCCESS\r\n\t", false},
        {"\tSUCCESS\t\r\n\tA\t\r\n\tNOTGOOD\r\n\t", false},
        {"\tM\t\r\n\tA\t\r\n\tNOTGOOD\t\tSUCCESS\t", false},
    };
    scope.dialogs.SetAutoOk(true);
    for (const Row& r : rows) {
        EXPECT_EQ(shell::ReadBackupReply(r.reply, m, a), r.retrieved) << r.reply;
        EXPECT_EQ(fw::FileExists(m), r.retrieved) << r.reply;
    }
}

namespace {

// A backup made by Info-ZIP with a hand-written manifest, put in TRANSFER as a restore from
// disk puts it.
void PeerBackupIntoTransfer(const std::string& algebra) {
    const std::string staging = data::ProgramFolder() + "staging/";
    fw::ForceDirectories(staging);
    WriteFile(staging + "BSETUP.BSE",
              "[BACKUP]\r\nCNAME=Hand Made\r\nCTIME=0\r\n[TEST]\r\nNT=1\r\n[TEST1]\r\nFN=ALG.TST\r\nN=Algebra Quiz\r\n"
              "C=Math\r\nD=0\r\n[GBOOKS]\r\nNT=0\r\n");
    WriteFile(staging + "ALG.TST", algebra);
    int status = -1;
    testsupport::CommandOutput("cd " + Quote(staging) + " && zip -q -j -P SECRET B.CLB BSETUP.BSE ALG.TST", &status);
    ASSERT_EQ(status, 0);
    shell::EmptyTransferFolder();
    ASSERT_TRUE(fw::CopyFile(staging + "B.CLB", shell::TransferArchivePath(), false));
}

}  // namespace

TEST(BackupInterop, RestoresAPeerArchiveWithItsPasswordAskedOnce) {
    SKIP_WITHOUT_PROGRAMS("zip");
    BackupScope scope;
    const std::string algebra = "[Main]\r\nTestName=Algebra Quiz\r\n\xe9t\xe9\r\n";
    PeerBackupIntoTransfer(algebra);
    scope.AnswerPassword("secret");
    ASSERT_TRUE(shell::ExtractBackupMembers("BSETUP.BSE"));
    shell::LoadRestoreLists(false);
    ASSERT_EQ(shell::RestoreLists.Of(1).size(), 1u);
    EXPECT_TRUE(shell::RestoreLists.Of(1)[0].Checked);
    scope.dialogs.SetAutoOk(true);
    EXPECT_TRUE(shell::RunRestore(false));
    EXPECT_EQ(scope.modals.FormsShown().size(), 1u);
    EXPECT_EQ(ReadFile(data::ProgramFolder() + "TEST/ALG.TST"), algebra);
    EXPECT_EQ(scope.Messages(),
              std::vector<std::string>{"Restore complete.  1 file has been restored and 0 gradescales."});
    ASSERT_EQ(data::IndexEntryCount(data::TestIndex), 1);
    std::string file, comment, name;
    data::GetIndexEntry(data::TestIndex, 1, file, comment, name);
    EXPECT_EQ(name, "Algebra Quiz");
    EXPECT_EQ(comment, "Math");
}

// Whether a password passes the one-byte password check of the first member of an archive's
// bytes, or of the transfer archive.
static bool PasswordFits(const std::string& z, const std::string& password) {
    if (z.size() < 30) return false;
    auto u16 = [&](size_t at) { return uint32_t(uint8_t(z[at])) | uint32_t(uint8_t(z[at + 1])) << 8; };
    // Written with a data descriptor the check is the DOS time's high byte, else the CRC's.
    const uint8_t check = (u16(6) & 8) ? uint8_t(z[11]) : uint8_t(z[17]);
    const size_t header = 30 + u16(26) + u16(28);
    if (z.size() < header + 12) return false;
    zip::TArZDecoder decoder(password, true, 0, nullptr);
    decoder.InitKeys();
    uint8_t h[12];
    std::copy(z.begin() + static_cast<std::ptrdiff_t>(header), z.begin() + static_cast<std::ptrdiff_t>(header + 12), h);
    decoder.DecryptBuffer(h, 12);
    return h[11] == check;
}
static bool PasswordFitsCheck(const std::string& password) {
    return PasswordFits(ReadFile(shell::TransferArchivePath()), password);
}

// Encrypts the transfer archive's first member again under its password, with other bytes at
// the head of its encryption header, so that the empty password fits that header's one-byte
// check or misses it, as asked: the member's data and its check bytes stay as they were.
static bool MakeEmptyPasswordFit(const std::string& password, bool fits) {
    const std::string archive = shell::TransferArchivePath();
    std::string z = ReadFile(archive);
    auto u16 = [&](size_t at) { return uint32_t(uint8_t(z[at])) | uint32_t(uint8_t(z[at + 1])) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    const size_t end = z.rfind(std::string("PK\x05\x06", 4));
    if (z.size() < 30 || end == std::string::npos || end + 22 > z.size()) return false;
    const size_t directory = u32(end + 16);
    if (directory + 46 > z.size()) return false;
    const size_t at = 30 + u16(26) + u16(28), size = u32(directory + 20);  // header included
    if (size < 12 || at + size > z.size()) return false;
    std::string plain = z.substr(at, size);
    zip::TArZDecoder decoder(password, true, 0, nullptr);
    decoder.InitKeys();
    decoder.DecryptBuffer(reinterpret_cast<uint8_t*>(plain.data()), plain.size());
    for (int i = 0; i < 65536; ++i) {
        plain[0] = static_cast<char>(i & 0xFF);
        plain[1] = static_cast<char>(i >> 8);
        std::string cipher = plain;
        zip::TArZDecoder encoder(password, true, 0, nullptr);
        encoder.InitKeys();
        encoder.EncryptBuffer(reinterpret_cast<uint8_t*>(cipher.data()), cipher.size());
        z.replace(at, size, cipher);
        if (PasswordFits(z, "") == fits && PasswordFits(z, password)) {
            WriteFile(archive, z);
            return true;
        }
    }
    return false;
}

// A wrong password (in capitals, as the password box gives it) that passes the one-byte
// password check of the transfer archive's first member, or that fails it: with the check one
// byte, about one wrong password in 256 passes and the member's data then fail to inflate.
static std::string WrongPassword(bool passesCheck) {
    for (int i = 0; i < 100000; ++i) {
        const std::string password = "GUESS" + std::to_string(i);
        if (PasswordFitsCheck(password) == passesCheck) return password;
    }
    return "";
}

TEST(BackupInterop, AWrongPasswordIsAskedOnceThenTheRestoreFails) {
    SKIP_WITHOUT_PROGRAMS("zip");
    for (const bool passesCheck : {false, true}) {
        SCOPED_TRACE(passesCheck ? "the password passes the check byte" : "the password fails the check byte");
        BackupScope scope;
        PeerBackupIntoTransfer("content");
        const std::string guess = WrongPassword(passesCheck);
        ASSERT_FALSE(guess.empty());
        scope.dialogs.SetAutoOk(true);
        scope.AnswerPassword(guess);
        shell::RestoreLists.Of(1).push_back({"ALG.TST", "Algebra", "", 0, true});
        EXPECT_FALSE(shell::RunRestore(false));
        EXPECT_EQ(scope.modals.FormsShown(), std::vector<std::string>{"TPassForm"});
        EXPECT_EQ(scope.Messages(), std::vector<std::string>{"Restore Failed..."});
        EXPECT_FALSE(fw::FileExists(data::ProgramFolder() + "TEST/ALG.TST"));
        EXPECT_EQ(data::IndexEntryCount(data::TestIndex), 0);
    }
}

// A backup made with a password is restored with none in hand at first: the teacher is asked
// once, before a member is read, and the restore goes on with the answer. So it is too where
// the empty password happens to fit the first member's one-byte check (about one archive in
// 256), which would otherwise pass that check and fail on the member's CRC.
TEST(Backup, ARestoreAsksForThePasswordWhereverTheEmptyOneFallsOnTheCheck) {
    for (const bool fits : {false, true}) {
        SCOPED_TRACE(fits ? "the empty password fits the check" : "the empty password misses the check");
        BackupScope scope;
        scope.AddDocument(data::TestIndex, "A.TST", "test a", "A");
        scope.dialogs.Answer(fw::IDYES);
        scope.AnswerPassword("secret");
        scope.AnswerPassword("secret");
        ASSERT_TRUE(shell::BuildBackupArchive("Spring"));
        ASSERT_TRUE(MakeEmptyPasswordFit("SECRET", fits));
        ASSERT_EQ(PasswordFitsCheck(""), fits);
        shell::ForgetRestorePassword();
        const size_t before = scope.modals.FormsShown().size();
        scope.AnswerPassword("secret");
        EXPECT_TRUE(shell::ExtractBackupMembers("*.*"));
        EXPECT_EQ(scope.modals.FormsShown().size(), before + 1) << "asked once";
        EXPECT_EQ(ReadFile(shell::TransferFolder() + "A.TST"), "test a");
        EXPECT_TRUE(scope.Messages().empty()) << scope.Messages().front();
    }
}

TEST(Backup, OwnArchiveRestoresEveryDocumentInAutoMode) {
    BackupScope scope;
    const std::string a = scope.AddDocument(data::TestIndex, "A.TST", "test a", "A");
    const std::string b = scope.AddDocument(data::ReportsIndex, "a.tst", "report a", "Report A", "Parents");
    data::GlobalSetup.WN = "ANN";
    data::GlobalSetup.WP = "PW";
    data::GlobalSetup.EM = "ann@example.com";
    ASSERT_TRUE(shell::BuildBackupArchive("AUTOBACK", false));
    ASSERT_TRUE(shell::VerifyBackupArchive());
    EXPECT_EQ(shell::LastBackupMembers().size(), 2u);

    // Everything goes, as the exit of the save-on-server mode leaves it.
    for (data::FileIoObj* index : {&data::TestIndex, &data::ReportsIndex})
        while (data::IndexEntryCount(*index) > 0) data::DeleteIndexEntry(*index, 1);
    fw::DeleteFile(a);
    fw::DeleteFile(b);
    data::GlobalSetup.EM.clear();
    data::GlobalSetup.WP.clear();

    scope.dialogs.SetAutoOk(true);
    shell::LoadRestoreLists(true);
    EXPECT_TRUE(shell::RunRestore(true));
    EXPECT_EQ(ReadFile(data::ProgramFolder() + "TEST/A.TST"), "test a");
    EXPECT_EQ(ReadFile(data::ProgramFolder() + "REPORTS/F1A.TST"), "report a");
    EXPECT_EQ(data::GlobalSetup.EM, "ann@example.com");
    EXPECT_EQ(data::GlobalSetup.WP, "PW");
    std::string file, comment, name;
    data::GetIndexEntry(data::ReportsIndex, 1, file, comment, name);
    EXPECT_EQ(name, "Report A");
    EXPECT_EQ(comment, "Parents");
    EXPECT_EQ(scope.Messages().back().rfind("Restore complete.  2 files have been restored", 0), 0u);
}

// A restore does not write the class the gradebook holds (its next save would write over it):
// it is said so and left; the other files are restored.
TEST(Backup, RestoreLeavesTheClassOpenInTheGradebook) {
    BackupScope scope;
    const std::string algebra = scope.AddDocument(data::GbooksIndex, "ALG.CSF", "[ClassH]\r\nCLASSNAME=Algebra\r\n", "Algebra");
    const std::string quiz = scope.AddDocument(data::TestIndex, "Q.TST", "[Main]\r\nTestName=Quiz\r\n", "Quiz");
    ASSERT_TRUE(shell::BuildBackupArchive("AUTOBACK", false));
    WriteFile(algebra, "[ClassH]\r\nCLASSNAME=Algebra, edited\r\n");
    WriteFile(quiz, "[Main]\r\nTestName=Quiz, edited\r\n");
    data::CurrentClassFile = algebra;
    data::UiPorts().GradebookHoldsClass = [] { return true; };
    scope.dialogs.SetAutoOk(true);
    shell::LoadRestoreLists(false);
    for (int c : {1, 2})
        for (shell::TRestoreItem& item : shell::RestoreLists.Of(c)) item.Checked = true;
    EXPECT_TRUE(shell::RunRestore(false));
    data::UiPorts().GradebookHoldsClass = nullptr;
    data::CurrentClassFile = data::kUnnamedClass;
    EXPECT_EQ(ReadFile(algebra), "[ClassH]\r\nCLASSNAME=Algebra, edited\r\n");
    EXPECT_EQ(ReadFile(quiz), "[Main]\r\nTestName=Quiz\r\n");
    EXPECT_EQ(scope.Messages().front(), "Could not restore it; the class Algebra is open in the gradebook.  Close the "
                                        "gradebook and restore it again.");
}

// A full restore writes each document to the file of that name already on disk, whatever its
// letter case (the archive holds upper-cased names), and asks before writing over one newer
// than the backup.
TEST(Backup, FullRestoreAsksBeforeOverwritingANewerFile) {
    const struct {
        const char* file;
        bool newer;
    } rows[] = {{"A.TST", true}, {"quiz.tst", true}, {"A.TST", false}, {"quiz.tst", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.file) + (r.newer ? " newer" : " older"));
        BackupScope scope;
        const std::string a = scope.AddDocument(data::TestIndex, r.file, "old", "Quiz");
        const int64_t backedUp = fw::FileTimeUnix(a);
        ASSERT_TRUE(shell::BuildBackupArchive("AUTOBACK", false));
        WriteFile(a, "edited");
        ASSERT_TRUE(fw::FileSetTimeUnix(a, backedUp + (r.newer ? 3600 : -3600)));
        if (r.newer) scope.dialogs.Answer(fw::IDNO);
        scope.dialogs.AnswerOk();
        shell::LoadRestoreLists(true);
        EXPECT_TRUE(shell::RunRestore(true));
        EXPECT_EQ(ReadFile(a), r.newer ? "edited" : "old");
        if (r.newer)
            EXPECT_EQ(scope.dialogs.At(0).Text, "The file " + a +
                                                    " on disk is newer than the file retrieved. Are you sure you want "
                                                    "to over-write this file?");
        else
            EXPECT_EQ(scope.dialogs.At(0).Text.find("is newer"), std::string::npos);
        // No second copy under the upper-cased name; the list still opens the one file.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(data::ProgramFolder() + "TEST"))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{r.file});
        ASSERT_EQ(data::IndexEntryCount(data::TestIndex), 1);
        std::string file, comment, name;
        data::GetIndexEntry(data::TestIndex, 1, file, comment, name);
        EXPECT_EQ(file, a);
    }
}
}  // namespace backup_engine_test
