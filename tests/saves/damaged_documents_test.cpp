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

// A NUL in the middle of the bytes: damage that leaves most of a document readable.
std::string NulInTheMiddle(std::string bytes) {
    bytes[bytes.size() / 2] = '\0';
    return bytes;
}

}  // namespace

TEST(DamagedDocuments, EveryKindEveryDamageEveryPath) {
    for (const WritePath& path : AllWritePaths()) {
        for (const testsupport::DamageForm& damage : DamagesOf(path.Kind)) {
            TempProgramFolder home;
            ProgramState state;
            SCOPED_TRACE(path.Kind.Name + " / " + path.Name + " / " + damage.Name);
            PathContext context;
            const std::string file = path.Kind.Make(home.Path(), context);
            const std::string intact = ReadFile(file);
            const std::string damaged = damage.Apply(intact);
            ASSERT_NE(damaged, intact) << "the damage did not change the file";
            WriteFile(file, damaged);
            state.Settle();
            const FolderBytes before = BytesUnder(home.Path());

            testsupport::ScriptedDialogs dialogs;
            dialogs.SetAutoOk(true);
            if (path.Prepare) path.Prepare(file, context, dialogs);
            if (path.Open) {
                path.Open(file, context);
                EXPECT_EQ(Changed(before, BytesUnder(home.Path())), std::vector<std::string>{}) << "written by opening";
                // The teacher learns of the damage as the document opens, before any change.
                EXPECT_TRUE(SaidDamaged(dialogs)) << "not told when it opened";
            }
            path.Write(file, context);
            const FolderBytes after = BytesUnder(home.Path());
            const std::string name = file.substr(home.Path().size()), copy = name + ".DAMAGED";
            const bool refused = after.count(name) && after.at(name) == damaged;
            // A command that does not know the file for its own any more passes it by.
            if (!(refused && path.MayPassBy && !after.count(copy))) {
                EXPECT_TRUE(SaidDamaged(dialogs)) << "the teacher was not told";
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
        TempProgramFolder home;
        ProgramState state;
        SCOPED_TRACE(path.Kind.Name + " / " + path.Name);
        PathContext context;
        const std::string file = path.Kind.Make(home.Path(), context);
        state.Settle();
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        if (path.Prepare) path.Prepare(file, context, dialogs);
        if (path.Open) path.Open(file, context);
        path.Write(file, context);
        EXPECT_FALSE(SaidDamaged(dialogs));
        EXPECT_FALSE(fw::FileExists(file + ".DAMAGED"));
        const std::string written = ReadFile(file);
        for (const std::string& m : path.Kind.Markers) EXPECT_NE(written.find(m), std::string::npos) << "lost: " << m;
    }
}

// A second save of a document that opened damaged keeps nothing more: the copy is made once.
TEST(DamagedDocuments, TheOriginalIsKeptOnce) {
    for (const WritePath& path : AllWritePaths()) {
        if (!path.Open) continue;
        TempProgramFolder home;
        ProgramState state;
        SCOPED_TRACE(path.Kind.Name + " / " + path.Name);
        PathContext context;
        const std::string file = path.Kind.Make(home.Path(), context);
        const std::string damaged = ReadFile(file).substr(0, ReadFile(file).size() / 2);
        WriteFile(file, damaged);
        state.Settle();
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        if (path.Prepare) path.Prepare(file, context, dialogs);
        path.Open(file, context);
        path.Write(file, context);
        path.Write(file, context);
        EXPECT_EQ(ReadFile(file + ".DAMAGED"), damaged);
        EXPECT_FALSE(fw::FileExists(file + ".DAMAGED2"));
    }
}

// A document damaged again after its first save kept the damaged original: the second original
// is kept as a copy of its own, and the first copy stays as it was.
TEST(DamagedDocuments, ADocumentDamagedAgainKeepsItsSecondOriginalApart) {
    for (const WritePath& path : AllWritePaths()) {
        if (!path.Open) continue;
        TempProgramFolder home;
        ProgramState state;
        SCOPED_TRACE(path.Kind.Name + " / " + path.Name);
        PathContext context;
        const std::string file = path.Kind.Make(home.Path(), context);
        const std::string first = NulInTheMiddle(ReadFile(file));
        WriteFile(file, first);
        state.Settle();
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        if (path.Prepare) path.Prepare(file, context, dialogs);
        path.Open(file, context);
        path.Write(file, context);
        ASSERT_EQ(ReadFile(file + ".DAMAGED"), first);

        // The file written is damaged in its turn, opened and written again.
        const std::string second = ReadFile(file).substr(0, ReadFile(file).size() * 2 / 3);
        ASSERT_NE(second, first);
        WriteFile(file, second);
        dialogs.ClearRecords();
        if (path.Prepare) path.Prepare(file, context, dialogs);
        path.Open(file, context);
        EXPECT_TRUE(SaidDamaged(dialogs)) << "not told when it opened again";
        path.Write(file, context);
        EXPECT_EQ(ReadFile(file + ".DAMAGED"), first) << "the first copy changed";
        EXPECT_EQ(ReadFile(file + ".DAMAGED2"), second) << "the second original was not kept apart";
        EXPECT_FALSE(fw::FileExists(file + ".DAMAGED3"));
    }
}

// A damaged original that cannot be kept (a folder stands where its copy would go) is not
// replaced: the teacher is told, and the file is as it was.
TEST(DamagedDocuments, AnOriginalThatCannotBeKeptIsNotReplaced) {
    for (const WritePath& path : AllWritePaths()) {
        TempProgramFolder home;
        ProgramState state;
        SCOPED_TRACE(path.Kind.Name + " / " + path.Name);
        PathContext context;
        const std::string file = path.Kind.Make(home.Path(), context);
        const std::string damaged = NulInTheMiddle(ReadFile(file));
        WriteFile(file, damaged);
        std::filesystem::create_directory(file + ".DAMAGED");
        state.Settle();
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        if (path.Prepare) path.Prepare(file, context, dialogs);
        if (path.Open) path.Open(file, context);
        path.Write(file, context);
        EXPECT_EQ(ReadFile(file), damaged) << "replaced without its original kept";
        const std::string told = "The damaged file " + file + " could not be kept as " + file +
                                 ".DAMAGED, so it was not replaced and your changes were not saved.";
        bool said = false;
        for (const auto& r : dialogs.Records()) said = said || r.Text.rfind(told, 0) == 0;
        EXPECT_TRUE(said) << "not told: " << told;
    }
}

// Files the program makes empty itself (a missing lesson database, test or planner file is
// created empty; an import into a new class starts from an empty class file): an empty file of
// any kind holds nothing to lose, opens with its reader's defaults, and nothing is said of it.
TEST(DamagedDocuments, AnEmptyFileOpensWithItsDefaultsAndNothingSaid) {
    for (const WritePath& path : AllWritePaths()) {
        TempProgramFolder home;
        ProgramState state;
        SCOPED_TRACE(path.Kind.Name + " / " + path.Name);
        PathContext context;
        const std::string file = path.Kind.Make(home.Path(), context);
        WriteFile(file, "");
        state.Settle();
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        if (path.Prepare) path.Prepare(file, context, dialogs);
        if (path.Open) path.Open(file, context);
        EXPECT_FALSE(SaidDamaged(dialogs)) << dialogs.Last().Text;
        path.Write(file, context);
        EXPECT_FALSE(SaidDamaged(dialogs)) << dialogs.Last().Text;
        EXPECT_FALSE(fw::FileExists(file + ".DAMAGED"));
    }
}

// The smallest class file: its class section with the class's name only. It opens as a class
// of that name with the defaults of every key, with nothing said.
TEST(DamagedDocuments, AClassFileOfItsNameOnlyOpensWithTheDefaults) {
    TempProgramFolder home;
    ProgramState state;
    PathContext context;
    const std::string file = ClassKind().Make(home.Path(), context);
    WriteFile(file, "[ClassH]\r\nCLASSNAME=Algebra\r\n");
    state.Settle();
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    ASSERT_TRUE(context.session.Load(file));
    EXPECT_EQ(dialogs.Count(), 0u) << dialogs.Last().Text;
    const data::gradebooktype& c = *context.session.Class();
    EXPECT_EQ(c.CLASSNAME, "Algebra");
    EXPECT_EQ(c.StudentFieldNames.size(), 15u);
    EXPECT_EQ(data::StudentCount(c), 1);
    EXPECT_EQ(c.CategoryNames, std::vector<std::string>{"Default"});
    EXPECT_EQ(c.AttendanceCodeNames.size(), 4u);
    context.session.Save();
    EXPECT_FALSE(fw::FileExists(file + ".DAMAGED"));
    EXPECT_EQ(dialogs.Count(), 0u) << dialogs.Last().Text;
}

}  // namespace damaged_documents_test
