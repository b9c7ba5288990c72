// Every document kind, damaged in each of the ways a file gets damaged, through every path that
// writes it: opening writes nothing and tells the teacher; after the write the damaged original
// is there byte for byte as the copy (or the write was refused and the file is as it was);
// nothing readable before the damage or after it is lost; no score the file lost becomes 0. A
// file damaged again after its first copy was kept gets a copy of its own; an original that
// cannot be kept leaves the file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "damaged_document_paths.h"
#include "data/class_object.h"
#include "data/damaged_documents.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "framework/core/files.h"
#include "support/damage_forms.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace damaged_documents_test {

using namespace damaged;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

// Every file under the program folder with its bytes.
using FolderBytes = std::map<std::string, std::string>;

FolderBytes BytesUnder(const std::string& home) {
    FolderBytes all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home))
        if (e.is_regular_file()) all[e.path().string().substr(home.size())] = ReadFile(e.path().string());
    return all;
}

// The names of the files that differ between two looks at a folder (made, removed or changed).
std::vector<std::string> Changed(const FolderBytes& before, const FolderBytes& after) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : after)
        if (!before.count(name) || before.at(name) != bytes) names.push_back(name);
    for (const auto& [name, bytes] : before)
        if (!after.count(name)) names.push_back(name);
    return names;
}

bool SaidDamaged(const testsupport::ScriptedDialogs& dialogs) {
    for (const auto& r : dialogs.Records())
        if (r.Text.find("damaged") != std::string::npos) return true;
    return false;
}

// The damages of a kind: those of every document, its count's, and its own.
std::vector<testsupport::DamageForm> DamagesOf(const KindInfo& kind) {
    std::vector<testsupport::DamageForm> all = testsupport::AllDamageForms(kind.CountLine, kind.PastCountIsDamage());
    for (const testsupport::DamageForm& own : kind.OwnDamages) all.push_back(own);
    return all;
}

// One path's case in a fresh program folder: the kind's intact document is made, then given
// the bytes the case wants; the path's steps run with every message answered OK.
struct PathRun {
    const WritePath& path;
    TempProgramFolder home;
    ProgramState state;
    PathContext context;
    std::string file;
    testsupport::ScriptedDialogs dialogs;

    explicit PathRun(const WritePath& p) : path(p), file(p.Kind.Make(home.Path(), context)) { dialogs.SetAutoOk(true); }
    // The document's bytes replaced, and the program readied as the path finds it.
    void Place(const std::string& bytes) {
        WriteFile(file, bytes);
        Ready();
    }
    void Ready() {
        state.Settle();
        if (path.Prepare) path.Prepare(file, context, dialogs);
    }
    void Open() {
        if (path.Open) path.Open(file, context);
    }
    void Write() { path.Write(file, context); }
};

// A NUL in the middle of the bytes: damage that leaves most of a document readable.
std::string NulInTheMiddle(std::string bytes) {
    bytes[bytes.size() / 2] = '\0';
    return bytes;
}

}  // namespace

TEST(DamagedDocuments, EveryKindEveryDamageEveryPath) {
    for (const WritePath& path : AllWritePaths()) {
        for (const testsupport::DamageForm& damage : DamagesOf(path.Kind)) {
            SCOPED_TRACE(path.Kind.Name + " / " + path.Name + " / " + damage.Name);
            PathRun run(path);
            const std::string& file = run.file;
            const std::string& home = run.home.Path();
            const std::string intact = ReadFile(file);
            const std::string damaged = damage.Apply(intact);
            ASSERT_NE(damaged, intact) << "the damage did not change the file";
            WriteFile(file, damaged);
            run.state.Settle();
            const FolderBytes before = BytesUnder(home);
            if (path.Prepare) path.Prepare(file, run.context, run.dialogs);
            if (path.Open) {
                run.Open();
                EXPECT_EQ(Changed(before, BytesUnder(home)), std::vector<std::string>{}) << "written by opening";
                // The teacher learns of the damage as the document opens, before any change.
                EXPECT_TRUE(SaidDamaged(run.dialogs)) << "not told when it opened";
            }
            run.Write();
            const FolderBytes after = BytesUnder(home);
            const std::string name = file.substr(home.size()), copy = name + ".DAMAGED";
            const bool refused = after.count(name) && after.at(name) == damaged;
            // A command that does not know the file for its own any more passes it by.
            if (!(refused && path.MayPassBy && !after.count(copy))) {
                EXPECT_TRUE(SaidDamaged(run.dialogs)) << "the teacher was not told";
            }
            if (!refused) {
                if (!after.count(copy)) {
                    ADD_FAILURE() << "the original was not kept";
                    continue;
                }
                EXPECT_EQ(after.at(copy), damaged) << "the original was not kept byte for byte";
                const std::string written = data::TextInCodePage(after.at(name), data::TextFormOf(after.at(name)));
                for (const std::string& m : testsupport::ReadableMarkers(damaged, path.Kind.Markers))
                    EXPECT_NE(written.find(m), std::string::npos) << "lost: " << m;
                if (path.Kind.NoLostZero) path.Kind.NoLostZero(written);
                // What a path writes is a sound document of its kind.
                data::TMemIniFile store("");
                store.LoadFromText(after.at(name));
                const data::TDocumentCheck check = data::CheckDocument(path.Kind.Kind, store);
                EXPECT_FALSE(check.Damaged()) << "written damaged: " << check.Why;
            }
            // Nothing but the document, its kept original and what the path itself changes.
            std::vector<std::string> changed = Changed(before, after);
            std::erase_if(changed, [&](const std::string& n) {
                return n == name || n == copy || std::find(path.AlsoChanged.begin(), path.AlsoChanged.end(), n) != path.AlsoChanged.end();
            });
            EXPECT_EQ(changed, std::vector<std::string>{});
        }
    }
}

// An intact document through every path: nothing said of damage, no copy kept.
TEST(DamagedDocuments, AnIntactDocumentKeepsNoCopy) {
    for (const WritePath& path : AllWritePaths()) {
        SCOPED_TRACE(path.Kind.Name + " / " + path.Name);
        PathRun run(path);
        run.Ready();
        run.Open();
        run.Write();
        EXPECT_FALSE(SaidDamaged(run.dialogs));
        EXPECT_FALSE(fw::FileExists(run.file + ".DAMAGED"));
        const std::string written = ReadFile(run.file);
        for (const std::string& m : path.Kind.Markers) EXPECT_NE(written.find(m), std::string::npos) << "lost: " << m;
    }
}

// A second save of a document that opened damaged keeps nothing more: the copy is made once.
TEST(DamagedDocuments, TheOriginalIsKeptOnce) {
    for (const WritePath& path : AllWritePaths()) {
        if (!path.Open) continue;
        SCOPED_TRACE(path.Kind.Name + " / " + path.Name);
        PathRun run(path);
        const std::string damaged = ReadFile(run.file).substr(0, ReadFile(run.file).size() / 2);
        run.Place(damaged);
        run.Open();
        run.Write();
        run.Write();
        EXPECT_EQ(ReadFile(run.file + ".DAMAGED"), damaged);
        EXPECT_FALSE(fw::FileExists(run.file + ".DAMAGED2"));
    }
}

// A document damaged again after its first save kept the damaged original: the second original
// is kept as a copy of its own, and the first copy stays as it was.
TEST(DamagedDocuments, ADocumentDamagedAgainKeepsItsSecondOriginalApart) {
    for (const WritePath& path : AllWritePaths()) {
        if (!path.Open) continue;
        SCOPED_TRACE(path.Kind.Name + " / " + path.Name);
        PathRun run(path);
        const std::string first = NulInTheMiddle(ReadFile(run.file));
        run.Place(first);
        run.Open();
        run.Write();
        ASSERT_EQ(ReadFile(run.file + ".DAMAGED"), first);

        // The file written is damaged in its turn, opened and written again.
        const std::string second = ReadFile(run.file).substr(0, ReadFile(run.file).size() * 2 / 3);
        ASSERT_NE(second, first);
        run.dialogs.ClearRecords();
        run.Place(second);
        run.Open();
        EXPECT_TRUE(SaidDamaged(run.dialogs)) << "not told when it opened again";
        run.Write();
        EXPECT_EQ(ReadFile(run.file + ".DAMAGED"), first) << "the first copy changed";
        EXPECT_EQ(ReadFile(run.file + ".DAMAGED2"), second) << "the second original was not kept apart";
        EXPECT_FALSE(fw::FileExists(run.file + ".DAMAGED3"));
    }
}

// A damaged original that cannot be kept (a folder stands where its copy would go) is not
// replaced: the teacher is told, and the file is as it was.
TEST(DamagedDocuments, AnOriginalThatCannotBeKeptIsNotReplaced) {
    for (const WritePath& path : AllWritePaths()) {
        SCOPED_TRACE(path.Kind.Name + " / " + path.Name);
        PathRun run(path);
        const std::string damaged = NulInTheMiddle(ReadFile(run.file));
        std::filesystem::create_directory(run.file + ".DAMAGED");
        run.Place(damaged);
        run.Open();
        run.Write();
        EXPECT_EQ(ReadFile(run.file), damaged) << "replaced without its original kept";
        const std::string told = "The damaged file " + run.file + " could not be kept as " + run.file +
                                 ".DAMAGED, so it was not replaced and your changes were not saved.";
        bool said = false;
        for (const auto& r : run.dialogs.Records()) said = said || r.Text.rfind(told, 0) == 0;
        EXPECT_TRUE(said) << "not told: " << told;
    }
}

// Files the program makes empty itself (a missing lesson database, test or planner file is
// created empty; an import into a new class starts from an empty class file): an empty file of
// any kind holds nothing to lose, opens with what its reader gives for a file that holds
// nothing, and no message at all shows, neither then nor at the write.
TEST(DamagedDocuments, AnEmptyFileOpensWithItsDefaultsAndNothingSaid) {
    for (const WritePath& path : AllWritePaths()) {
        SCOPED_TRACE(path.Kind.Name + " / " + path.Name);
        PathRun run(path);
        run.Place("");
        run.Open();
        EXPECT_EQ(run.dialogs.Count(), 0u) << run.dialogs.Last().Text;
        if (path.Open) {
            ASSERT_TRUE(path.ExpectReaderDefaults) << "no reader defaults for a path that opens its document";
            path.ExpectReaderDefaults(run.file, run.context);
        }
        run.Write();
        EXPECT_EQ(run.dialogs.Count(), 0u) << run.dialogs.Last().Text;
        EXPECT_FALSE(fw::FileExists(run.file + ".DAMAGED"));
    }
}

// The smallest class file: its class section with the class's name only. It opens as a class
// of that name with the defaults of every key, with nothing said.
TEST(DamagedDocuments, AClassFileOfItsNameOnlyOpensWithTheDefaults) {
    const std::vector<WritePath> paths = ClassWritePaths();
    PathRun run(paths.front());
    run.Place("[ClassH]\r\nCLASSNAME=Algebra\r\n");
    run.Open();
    EXPECT_EQ(run.dialogs.Count(), 0u) << run.dialogs.Last().Text;
    const data::gradebooktype& c = *run.context.session.Class();
    EXPECT_EQ(c.CLASSNAME, "Algebra");
    EXPECT_EQ(c.StudentFieldNames.size(), 15u);
    EXPECT_EQ(data::StudentCount(c), 1);
    EXPECT_EQ(c.CategoryNames, std::vector<std::string>{"Default"});
    EXPECT_EQ(c.AttendanceCodeNames.size(), 4u);
    EXPECT_EQ(c.TermStartDates, std::vector<std::string>{""});
    EXPECT_EQ(c.GeneralComments.size(), 2u);
    EXPECT_EQ(c.StudentStatistics, std::vector<std::string>{"Raw Score"});
    run.Write();
    EXPECT_FALSE(fw::FileExists(run.file + ".DAMAGED"));
    EXPECT_EQ(run.dialogs.Count(), 0u) << run.dialogs.Last().Text;
}

}  // namespace damaged_documents_test
