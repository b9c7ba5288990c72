// The sixth stage of the teacher's year: a backup to a folder on disk with a password and one
// to the server; the program folder copied; every document folder lost; the restore from the
// server through the restore window; the program closed and started again; then every file of
// the program folder is the one copied before the loss, and the stand-in took each post once,
// in order.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/backup_transfer.h"
#include "app/year_road.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/stdctrls.h"
#include "shell/main_window.h"
#include "shell/restore_form.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace year_stage_backup {

namespace fs = std::filesystem;

// The folders that hold the teacher's documents.
const char* const kDocumentFolders[] = {"TEST", "GBOOKS", "REPORTS", "LESSONS", "DRIVERS"};

// Every file under the folder (relative names) with its bytes.
std::map<std::string, std::string> FilesUnder(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out[fs::relative(e.path(), folder).string()] = testsupport::ReadFile(e.path().string());
    return out;
}

// The INI file's keys as "section/key" to value (the setup file, compared key by key).
std::map<std::string, std::string> IniKeys(const std::string& bytes) {
    std::map<std::string, std::string> out;
    std::string section;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 1 && line.front() == '[' && line.back() == ']') section = line.substr(1, line.size() - 2);
        else if (const size_t eq = line.find('='); eq != std::string::npos)
            out[section + "/" + line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

// A backup the stand-in holds.
struct HeldBackup {
    std::string Name, Manifest, Archive;
};

}  // namespace year_stage_backup

namespace yearroad {

void TeacherYear::BackupAndRestore() {
    using namespace year_stage_backup;
    using shell::TheMainForm;
    // The stand-in keeps the backups it takes and gives them back, as the server does.
    std::mutex heldMutex;
    std::vector<HeldBackup> held;
    Server.SetHandler([&](const testsupport::RecordedRequest& r) {
        std::lock_guard<std::mutex> lock(heldMutex);
        if (r.Mode == "PBACK") {
            held.push_back({r.Field("FNAME"), approad::DecodePostedFile(r.Field("SDATA")),
                            approad::DecodePostedFile(r.Field("TDATA"))});
        } else if (r.Mode == "GETRLIST") {
            std::string list = "\t";
            for (size_t k = 0; k < held.size(); ++k)
                list += "-------------\r\n" + std::to_string(101 + k) + "\r\n" + held[k].Name + "\r\n";
            return testsupport::ScriptedReply{list + "\t"};
        } else if (r.Mode == "GETRFILE") {
            const size_t k = static_cast<size_t>(std::atoi(r.Field("FNUM").c_str()) - 101);
            if (k >= held.size()) return testsupport::ScriptedReply{testsupport::ReplyStatus("NOTGOOD")};
            return testsupport::ScriptedReply{"\t" + approad::Percent(held[k].Manifest) + "\t\r\n\t" +
                                              approad::Percent(held[k].Archive) + "\t\r\n\tSUCCESS\r\n\t"};
        }
        return testsupport::ScriptedReply{testsupport::ReplyStatus("SUCCESS")};
    });
    // The handler holds this stage's locals: it goes when the stage ends, however it ends.
    struct HandlerGone {
        testsupport::ProductServer& Server;
        ~HandlerGone() { Server.SetHandler(nullptr); }
    } handlerGone{Server};
    const size_t firstRequest = Server.RequestCount();
    // The memory stick lies outside the program folder.
    std::string stick = (fs::temp_directory_path() / "tallibar-stick-XXXXXX").string();
    ASSERT_NE(mkdtemp(stick.data()), nullptr);
    stick += "/";
    auto answerPassword = [this](const std::string& text) {
        Modals.Then([this, text](testsupport::FormDriver& d) {
            EXPECT_EQ(d.Form().ClassName(), "TPassForm");
            d.Focus("PasswordEdit");
            d.TypeKeys(text);
            d.Click("OkButton");
        });
    };

    std::map<std::string, std::string> before;
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        Dialogs.SetAutoOk(true);
        ClickTab(main, shell::kPageBackup);

        // To the memory stick, with a password.
        main.Focus("BackupName");
        TheMainForm->BackupName->SetText("");
        main.TypeKeys("End of term");
        Dialogs.AnswerFolder(stick).Answer(fw::IDYES).Answer(fw::IDYES);
        answerPassword("chalk");
        answerPassword("chalk");
        main.Click("BackupToDisk");
        EXPECT_EQ(Messages().back(), "Backup was a success!");
        int status = -1;
        // Passwords are kept in capitals, as typed in any case.
        testsupport::CommandOutput("unzip -tq -P CHALK '" + stick + "BACKUP.CLB'", &status);
        EXPECT_EQ(status, 0);
        testsupport::CommandOutput("unzip -tq -P wrong '" + stick + "BACKUP.CLB' 2>/dev/null", &status);
        EXPECT_NE(status, 0) << "the backup on the stick opens only with its password";

        // To the server, without one.
        Dialogs.Answer(fw::IDNO);
        main.Click("StartBackupButton");
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(held[0].Name, "End of term");
        Screenshot(*TheMainForm, "year-backups-made");

        // The copy, then the loss of every document folder.
        before = FilesUnder(Folder.Path());
        for (const char* f : kDocumentFolders) fs::remove_all(Folder.File(f));
        for (const auto& [name, file] : ClassFiles) ASSERT_FALSE(testsupport::FileExists(Folder.File(file))) << name;

        // The restore from the server: the list, the backup chosen, the restore window.
        main.Click("RestoreButton");
        ASSERT_EQ(Items(TheMainForm->RestoreLB->Items()), std::vector<std::string>{"End of term"});
        main.ChooseItem("RestoreLB", 0);
        Modals.Then([&](testsupport::FormDriver& d) {
            ASSERT_EQ(d.Form().ClassName(), "TRestoreForm");
            shell::TRestoreForm& f = *shell::RestoreForm;
            // Every document is missing, so every category with documents (classes, reports,
            // the planner) comes ticked.
            for (int c : {1, 2, 3}) EXPECT_TRUE(f.CategoryLB->Checked(c)) << c;
            EXPECT_EQ(Items(f.LB[2]->Items()), (std::vector<std::string>{kTypedClass, kImportedClass, kEnrolledClass}));
            Screenshot(d.Form(), "year-restore-window");
            d.Click("Button1");
        });
        main.Click("RestoreButton");
        Advance(0);
        const std::vector<std::string> messages = Messages();
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                [](const std::string& m) { return m.rfind("Restore complete.", 0) == 0; }))
            << testing::PrintToString(messages);
        for (const auto& [name, file] : ClassFiles)
            EXPECT_EQ(testsupport::ReadFile(Folder.File(file)), before[file]) << name;
        ClickTab(main, shell::kPageGradebook);
        EXPECT_EQ(Items(TheMainForm->SelectGBookLB->Items()),
                  (std::vector<std::string>{kTypedClass, kImportedClass, kEnrolledClass}));
        Screenshot(*TheMainForm, "year-restored");
        CloseMainWindow();
    });
    fs::remove_all(stick);

    // Started again, the program comes up on the restored documents.
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageGradebook);
        EXPECT_EQ(Items(TheMainForm->SelectGBookLB->Items()),
                  (std::vector<std::string>{kTypedClass, kImportedClass, kEnrolledClass}));
        Screenshot(*TheMainForm, "year-started-again");
        CloseMainWindow();
    });

    const std::map<std::string, std::string> after = FilesUnder(Folder.Path());
    std::set<std::string> names;
    for (const auto& [name, bytes] : before) names.insert(name);
    for (const auto& [name, bytes] : after) names.insert(name);
    for (const std::string& name : names) {
        const auto b = before.find(name);
        const auto a = after.find(name);
        // The transfer folder holds the last transfer's archive and members: after the
        // restore, the restored backup's, no longer the one made before the loss.
        if (name.rfind("TRANSFER/", 0) == 0) continue;
        // The bodies of the running program's posts are removed at every exit.
        if (name.rfind("SDATA", 0) == 0) {
            EXPECT_EQ(a, after.end()) << name << " was left after the exit";
            continue;
        }
        ASSERT_NE(b, before.end()) << name << " is new after the restore";
        ASSERT_NE(a, after.end()) << name << " was not restored";
        if (name == "TSETUP.TST") {
            // The setup file is rewritten at every start and exit; LPI is the main window's
            // page at the last exit (the backup page before the loss, the class page after).
            const std::map<std::string, std::string> was = IniKeys(b->second), is = IniKeys(a->second);
            std::set<std::string> keys;
            for (const auto& [key, value] : was) keys.insert(key);
            for (const auto& [key, value] : is) keys.insert(key);
            keys.erase("GLOBALSETUP/LPI");
            for (const std::string& key : keys) {
                const auto w = was.find(key), i = is.find(key);
                EXPECT_TRUE(w != was.end() && i != is.end() && w->second == i->second)
                    << key << ": " << (w == was.end() ? "(none)" : w->second) << " before, "
                    << (i == is.end() ? "(none)" : i->second) << " after";
            }
        } else {
            EXPECT_TRUE(a->second == b->second) << name << " differs after the restore";
        }
    }

    // Each post once, in order.
    std::vector<std::string> modes;
    for (size_t k = firstRequest; k < Server.RequestCount(); ++k) modes.push_back(Server.RequestAt(k).Mode);
    EXPECT_EQ(modes, (std::vector<std::string>{"STARTUP", "PBACK", "GETRLIST", "GETRFILE", "STARTUP"}));
}

}  // namespace yearroad
