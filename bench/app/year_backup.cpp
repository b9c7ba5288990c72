// The backup to disk and the restore of the year benchmark. A step runs in the program folder
// of its class size: the folder is made once (outside the timed sections), entered for the
// step with its own setup file and indexes, and left again afterwards, so the other steps
// keep the benchmark's main program folder.
#include "year_backup.h"

#include <benchmark/benchmark.h>

#include <filesystem>

#include "controls/notebook.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "shell/backup_engine.h"
#include "shell/main_window.h"
#include "shell/pass_form.h"
#include "shell/restore_form.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"
#include "year_steps.h"

namespace appbench {

namespace {

namespace fs = std::filesystem;

// The folders that hold the teacher's documents: what a backup carries and a loss takes.
const char* const kDocumentFolders[] = {"TEST", "GBOOKS", "REPORTS", "LESSONS", "DRIVERS"};
constexpr const char* kPassword = "chalk";
constexpr const char* kBackupFile = "BACKUP.CLB";
// The teacher's three classes, each made at the folder's size.
constexpr int kClassesPerFolder = 3;

// Every file of the document folders (names relative to the program folder) with its bytes.
std::map<std::string, std::string> DocumentsUnder(const std::string& programFolder) {
    std::map<std::string, std::string> out;
    for (const char* folder : kDocumentFolders) {
        const fs::path root = fs::path(programFolder) / folder;
        std::error_code ec;
        if (!fs::is_directory(root, ec)) continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file())
                out[fs::relative(e.path(), programFolder).string()] = testsupport::ReadFile(e.path().string());
    }
    return out;
}

// The program works in another program folder while this lives: its own setup file (with
// the document indexes) and its own document folders.
class TProgramFolderScope {
public:
    explicit TProgramFolderScope(const std::string& folder) : previous_(data::ProgramFolder()) { Enter(folder); }
    ~TProgramFolderScope() { Enter(previous_); }
    TProgramFolderScope(const TProgramFolderScope&) = delete;
    TProgramFolderScope& operator=(const TProgramFolderScope&) = delete;

private:
    static void Enter(const std::string& folder) {
        if (data::SetupFile) data::SetupFile->UpdateFile();
        data::SetProgramFolder(folder);
        data::OpenSetupFile();
        data::CreateFileIndexes();
    }
    std::string previous_;
};

struct TIndexedDocument {
    data::FileIoObj* Index;
    std::string File, Comment, Name;
};

// The year's exam, reports and planners as the main program folder lists them.
std::vector<TIndexedDocument> YearDocuments() {
    std::vector<TIndexedDocument> out;
    for (data::FileIoObj* index : {&data::TestIndex, &data::ReportsIndex, &data::LessonsIndex})
        for (int k = 1; k <= data::IndexEntryCount(*index); ++k) {
            TIndexedDocument d{index, "", "", ""};
            data::GetIndexEntry(*index, k, d.File, d.Comment, d.Name);
            if (fw::FileExists(d.File)) out.push_back(d);
        }
    return out;
}

// Messages shown since the last clear, in order; the records are cleared.
std::vector<std::string> TakeMessages(testsupport::ScriptedDialogs& dialogs) {
    std::vector<std::string> out;
    for (const testsupport::DialogRecord& r : dialogs.Records())
        if (r.Kind == testsupport::DialogKind::ShowMessage) out.push_back(r.Text);
    dialogs.ClearRecords();
    return out;
}

void TypePassword(testsupport::ModalScript& modals) {
    modals.Then([](testsupport::FormDriver& d) {
        d.Focus("PasswordEdit");
        d.TypeKeys(kPassword);
        d.Click("OkButton");
    });
}

// The main window shown on its Server/Backup page while this lives.
class TBackupPage {
public:
    explicit TBackupPage(shell::TTheMainForm& main) : main_(main), driver_(main) {
        main_.Show();
        main_.UiNotebook1->SetPageIndex(shell::kPageBackup);
        main_.BackupName->SetText("End of term");
        driver_.ProcessMessages();
    }
    ~TBackupPage() {
        main_.Hide();
        driver_.ProcessMessages();
    }
    testsupport::FormDriver& Driver() { return driver_; }

private:
    shell::TTheMainForm& main_;
    testsupport::FormDriver driver_;
};

}  // namespace

TBackupBench::TBackupBench(shell::TTheMainForm& main, testsupport::ScriptedDialogs& dialogs)
    : main_(main), dialogs_(dialogs) {
    passForm_ = std::make_unique<shell::TPassForm>(nullptr);
    shell::PassForm = passForm_.get();
    restoreForm_ = std::make_unique<shell::TRestoreForm>(nullptr);
    shell::RestoreForm = restoreForm_.get();
}

TBackupBench::~TBackupBench() {
    shell::RestoreForm = nullptr;
    shell::PassForm = nullptr;
    restoreForm_.reset();
    passForm_.reset();
    for (const auto& [students, folder] : folders_) {
        std::error_code ec;
        fs::remove_all(folder.Path, ec);
        fs::remove_all(folder.Stick, ec);
    }
}

TBackupBench::TSizeFolder& TBackupBench::FolderOf(const TClassSize& size) {
    const auto found = folders_.find(size.Students);
    if (found != folders_.end()) return found->second;
    TSizeFolder& f = folders_[size.Students];
    f.Path = testsupport::NewTempFolder("tallibar-year-home");
    f.Stick = testsupport::NewTempFolder("tallibar-year-stick");
    const std::vector<TIndexedDocument> documents = YearDocuments();
    for (int k = 0; k < kClassesPerFolder; ++k) f.ClassNames.push_back(std::string(size.Name) + " " + char('A' + k));
    TProgramFolderScope scope(f.Path);
    for (const TIndexedDocument& d : documents) {
        const std::string target = f.Path + d.Index->Prefix + "/" + fw::ExtractFileName(d.File);
        fs::copy_file(d.File, target, fs::copy_options::overwrite_existing);
        data::AddIndexEntry(*d.Index, target, d.Name, d.Comment);
    }
    for (int k = 0; k < kClassesPerFolder; ++k) {
        const TClassSize cls{f.ClassNames[size_t(k)].c_str(), size.Students, size.Assignments};
        MakeClassFile(cls, "CLASS" + std::to_string(k + 1) + ".CSF");
    }
    data::SetupFile->UpdateFile();
    f.Documents = DocumentsUnder(f.Path);
    return f;
}

bool TBackupBench::BackUp(benchmark::State& state, const TSizeFolder& folder, double* seconds) {
    fw::DeleteFile(folder.Stick + kBackupFile);
    dialogs_.ClearRecords();
    testsupport::ModalScript modals;
    TypePassword(modals);
    TypePassword(modals);
    // The folder; Yes to a password; Yes to the file the backup makes.
    dialogs_.AnswerFolder(folder.Stick).Answer(fw::IDYES).Answer(fw::IDYES);
    testsupport::FormDriver driver(main_);
    const double took = Timed([&] { driver.Click("BackupToDisk"); });
    if (seconds) *seconds = took;
    const std::vector<std::string> messages = TakeMessages(dialogs_);
    const bool made = !messages.empty() && messages.back() == "Backup was a success!" &&
                      fw::FileExists(folder.Stick + kBackupFile) &&
                      shell::LastBackupMembers().size() == folder.Documents.size() &&
                      modals.FormsShown() == std::vector<std::string>{"TPassForm", "TPassForm"};
    if (!made)
        state.SkipWithError(("backup: " + (messages.empty() ? std::string("no message") : messages.back()) + ", " +
                             std::to_string(shell::LastBackupMembers().size()) + " documents of " +
                             std::to_string(folder.Documents.size()))
                                .c_str());
    return made;
}

void TBackupBench::Backup(benchmark::State& state, const TClassSize& size) {
    TSizeFolder& folder = FolderOf(size);
    TProgramFolderScope scope(folder.Path);
    TBackupPage page(main_);
    for (auto _ : state) {
        double seconds = 0;
        if (!BackUp(state, folder, &seconds)) break;
        state.SetIterationTime(seconds);
    }
}

void TBackupBench::Restore(benchmark::State& state, const TClassSize& size) {
    TSizeFolder& folder = FolderOf(size);
    TProgramFolderScope scope(folder.Path);
    TBackupPage page(main_);
    if (!BackUp(state, folder, nullptr)) return;
    for (auto _ : state) {
        // Every document folder is lost.
        for (const char* f : kDocumentFolders) fs::remove_all(folder.Path + f);
        dialogs_.ClearRecords();
        testsupport::ModalScript modals;
        TypePassword(modals);
        size_t offered = 0;
        modals.Then([&offered](testsupport::FormDriver& d) {
            // With every document lost, every one of them comes ticked.
            shell::TRestoreForm& form = *shell::RestoreForm;
            for (int c = 1; c < shell::kScaleCategory; ++c)
                for (int i = 0; i < form.LB[c]->Count(); ++i) offered += form.LB[c]->Checked(i) ? 1 : 0;
            d.Click("Button1");
        });
        dialogs_.AnswerFile(folder.Stick + kBackupFile);
        state.SetIterationTime(Timed([&] { page.Driver().Click("RestoreFromDisk"); }));
        const std::vector<std::string> messages = TakeMessages(dialogs_);
        const std::map<std::string, std::string> restored = DocumentsUnder(folder.Path);
        const bool complete = !messages.empty() && messages.back().rfind("Restore complete.", 0) == 0;
        if (!complete || restored != folder.Documents || offered != folder.Documents.size() ||
            modals.FormsShown() != std::vector<std::string>{"TPassForm", "TRestoreForm"}) {
            size_t same = 0;
            for (const auto& [name, bytes] : folder.Documents) {
                const auto r = restored.find(name);
                same += r != restored.end() && r->second == bytes ? 1 : 0;
            }
            state.SkipWithError(("restore: " + std::to_string(same) + " of " + std::to_string(folder.Documents.size()) +
                                 " documents restored as backed up, " + std::to_string(offered) + " offered; " +
                                 (messages.empty() ? std::string("no message") : messages.back()))
                                    .c_str());
            break;
        }
    }
}

}  // namespace appbench
