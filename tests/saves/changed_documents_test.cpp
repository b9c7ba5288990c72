// Every document a window opens and saves, changed on disk by another program between the
// window's reading and its save: the save keeps that version beside the file byte for byte
// (".CHANGED"), tells the teacher where, and writes the window's own version; both are on disk
// afterwards. A document nobody else touched keeps no copy, however often it is saved.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/files.h"
#include "save_cases.h"
#include "support/temp_folder.h"

namespace changed_documents_test {

using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

bool Kept(const std::string& file) { return fw::FileExists(file + ".CHANGED"); }

// The ways another program changes a document: a section added, and a value of two digits
// changed to two others, which leaves the file as long as it was.
const struct {
    const char* name;
    void (saves::WindowDocumentRun::*change)();
} kChanges[] = {{"a section added", &saves::WindowDocumentRun::ChangeOnDisk},
                {"a value of two digits changed", &saves::WindowDocumentRun::ChangeValueOnDisk}};

}  // namespace

TEST(ChangedDocuments, AVersionWrittenElsewhereIsKeptBesideItAndTheTeacherIsTold) {
    for (const auto& [name, make] : saves::WindowDocuments()) {
        for (const auto& change : kChanges) {
            SCOPED_TRACE(name + " / " + change.name);
            // One row: a failed assertion ends the row, and the next row still runs.
            [&] {
                TempProgramFolder home;
                auto run = make(home.Path(), false);
                const std::string file = run->File();
                const size_t before = ReadFile(file).size();
                ((*run).*change.change)();
                if (change.change == &saves::WindowDocumentRun::ChangeValueOnDisk) ASSERT_EQ(ReadFile(file).size(), before);
                EXPECT_FALSE(run->Save()) << (run->Told.empty() ? "" : run->Told.back());
                ASSERT_TRUE(Kept(file));
                EXPECT_TRUE(ReadFile(file + ".CHANGED") == run->Elsewhere) << "the other version was not kept byte for byte";
                // The window's own version is the file now; the kept one is the other program's.
                EXPECT_NE(ReadFile(file).find(run->WindowMark), std::string::npos);
                EXPECT_EQ(run->Elsewhere.find(run->WindowMark), std::string::npos);
                ASSERT_EQ(run->Told.size(), 1u);
                EXPECT_NE(run->Told[0].find(" " + file + " was changed by another program after Tallibar read it.  That "
                                            "version was kept as " + file + ".CHANGED before your changes replace it."),
                          std::string::npos)
                    << run->Told[0];
                // The next save replaces what this one wrote: nothing more is kept, nothing said.
                run->Told.clear();
                EXPECT_FALSE(run->Save());
                EXPECT_TRUE(run->Told.empty());
                EXPECT_FALSE(fw::FileExists(file + ".CHANGED2"));
                // A change after a save is one too: kept under the next free name.
                ((*run).*change.change)();
                run->Told.clear();
                EXPECT_FALSE(run->Save());
                ASSERT_TRUE(fw::FileExists(file + ".CHANGED2"));
                EXPECT_TRUE(ReadFile(file + ".CHANGED2") == run->Elsewhere);
                EXPECT_EQ(run->Told.size(), 1u);
            }();
        }
    }
}

TEST(ChangedDocuments, ADocumentNobodyElseWroteKeepsNoCopy) {
    for (const auto& [name, make] : saves::WindowDocuments()) {
        SCOPED_TRACE(name);
        TempProgramFolder home;
        auto run = make(home.Path(), false);
        for (int save = 0; save < 2; ++save) EXPECT_FALSE(run->Save());
        EXPECT_TRUE(run->Told.empty()) << run->Told.front();
        EXPECT_FALSE(Kept(run->File()));
    }
}

// A file another program removed has nothing to keep: the save writes it anew.
TEST(ChangedDocuments, AFileRemovedSinceIsWrittenAnew) {
    for (const auto& [name, make] : saves::WindowDocuments()) {
        SCOPED_TRACE(name);
        TempProgramFolder home;
        auto run = make(home.Path(), false);
        ASSERT_TRUE(fw::DeleteFile(run->File()));
        EXPECT_FALSE(run->Save()) << (run->Told.empty() ? "" : run->Told.front());
        EXPECT_TRUE(fw::FileExists(run->File()));
        EXPECT_FALSE(Kept(run->File()));
    }
}

// A copy that cannot be kept (its name is taken by a folder) refuses the save: the file stays
// as the other program wrote it, and the teacher is told.
TEST(ChangedDocuments, AVersionThatCannotBeKeptIsNotReplaced) {
    for (const auto& [name, make] : saves::WindowDocuments()) {
        SCOPED_TRACE(name);
        TempProgramFolder home;
        auto run = make(home.Path(), true);
        const std::string file = run->File();
        ASSERT_TRUE(fw::ForceDirectories(file + ".CHANGED"));
        EXPECT_TRUE(run->Save());
        EXPECT_TRUE(ReadFile(file) == run->Elsewhere);
        ASSERT_FALSE(run->Told.empty());
        EXPECT_NE(run->Told[0].find("could not be kept as " + file + ".CHANGED, so it was not replaced and your "
                                    "changes were not saved."),
                  std::string::npos)
            << run->Told[0];
    }
}

}  // namespace changed_documents_test
