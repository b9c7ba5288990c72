#pragma once
// The class the tests of every command that writes a class file behind the gradebook use
// (tests/fixtures/gradebook/four_students.csf: four students, each with a name, an e-mail
// address, two nonzero scores and a note), spoiled by one NUL inside the third student's
// e-mail address, and what such a command must leave of it: all four students with their
// values (the spoiled address aside), the damaged original kept byte for byte, the teacher told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/damaged_documents.h"
#include "data/ini_store.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace datatest {

inline std::string FourStudentClass() {
    return testsupport::ReadFile(testsupport::FixturePath("gradebook/four_students.csf"));
}

// One NUL inside the third student's e-mail address: every line after it (the rest of the
// third student, the whole fourth) is what a reading that stops at the NUL loses.
inline std::string WithNulInThirdStudent(std::string text) {
    const size_t at = text.find("NF2=cy@school.example");
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text[at + 6] = '\0';
    return text;
}

struct FixtureStudent {
    std::string Name, Email, Note, Quiz, Essay;
};

inline const std::vector<FixtureStudent>& FourStudents() {
    static const std::vector<FixtureStudent> students = {
        {"Ann Lee", "ann@school.example", "Sits by the window", "18", "44"},
        {"Bo Chan", "bo@school.example", "Plays the cello", "15", "39"},
        {"Cy Dee", "cy@school.example", "Joined in October", "12", "47"},
        {"Di Eve", "di@school.example", "Captain of the debate team", "19", "41"},
    };
    return students;
}

// The class file at path reads sound and holds the four students first, with their values
// (the third student's e-mail address, the spoiled value, aside), and students in all.
inline void ExpectFourStudents(const std::string& path, int students = 4) {
    SCOPED_TRACE(path);
    data::TMemIniFile store("");
    store.LoadFromText(testsupport::ReadFile(path));
    data::TDocumentCheck check;
    auto cls = data::NewClassObject();
    data::LoadClassFile(*cls, store, &check);
    EXPECT_FALSE(check.Damaged()) << check.Why;
    ASSERT_EQ(data::StudentCount(*cls), students);
    const int email = data::StudentFieldIndex(*cls, "Student Email Address");
    const int quiz = data::FindAssignment(*cls, "Quiz 1"), essay = data::FindAssignment(*cls, "Essay");
    ASSERT_TRUE(email >= 1 && quiz >= 1 && essay >= 1);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("student " + std::to_string(n));
        const FixtureStudent& want = FourStudents()[size_t(n - 1)];
        const data::studenttype& s = *data::StudentAt(*cls, n);
        EXPECT_EQ(data::GetStudentField(*cls, 1, n), want.Name);
        EXPECT_EQ(data::GetStudentField(*cls, email, n), n == 3 ? std::string() : want.Email);
        EXPECT_EQ(s.Notes, std::vector<std::string>{want.Note});
        ASSERT_GE(s.RawScores.size(), size_t(essay));
        EXPECT_EQ(s.RawScores[size_t(quiz - 1)], want.Quiz);
        EXPECT_EQ(s.RawScores[size_t(essay - 1)], want.Essay);
    }
}

// The teacher was told that the class file at path is damaged, what was read and that the
// original was kept as path + ".DAMAGED".
inline bool ToldDamagedAndKept(const testsupport::ScriptedDialogs& dialogs, const std::string& path) {
    // In one message, or (a command that said so when it read the class) in two.
    bool told = false, kept = false;
    for (const auto& r : dialogs.Records()) {
        told = told || (r.Text.find("The class file " + path + " is damaged: it holds bytes that are not text") == 0 &&
                        r.Text.find("could be read ") != std::string::npos &&
                        r.Text.find(": 4 of 4 students") != std::string::npos);
        kept = kept || r.Text.find("kept as " + path + ".DAMAGED ") != std::string::npos;
    }
    return told && kept;
}

// The teacher was told that the file at path is read-only and was left as it is.
inline bool ToldReadOnly(const testsupport::ScriptedDialogs& dialogs, const std::string& path) {
    for (const auto& r : dialogs.Records())
        if (r.Text.find(path) != std::string::npos && r.Text.find("read-only") != std::string::npos) return true;
    return false;
}

}  // namespace datatest
