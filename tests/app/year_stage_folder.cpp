// The program folder a stage of the teacher's year leaves, kept in the build folder so the
// stages after it run as tests of their own: the test that runs a stage keeps its folder, and
// the next starts from a copy of it (CTest runs the keeping test first). The folder's own path
// is kept as "%HOME%/" in every file. A stamp of the test program and of the day goes with it:
// a folder another build of the roads left, or one left on another day (its dates are that
// day's), is not used.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/road_helpers.h"
#include "app/year_road.h"
#include "data/ini_store.h"
#include "framework/core/pascal.h"
#include "support/temp_folder.h"

namespace year_stage_folder {

namespace fs = std::filesystem;

constexpr const char* kHomeMark = "%HOME%/";

fs::path KeptFolder(const std::string& stage) { return fs::path(TALLIBAR_YEAR_STAGES_DIR) / stage; }

// The test program's build and today's date.
std::string Stamp(const std::string& today) {
    struct stat st {};
    ::stat("/proc/self/exe", &st);
    return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " + today;
}

// Every folder and file under from copied to to, the text from replaced by the text to.
void CopyReplacing(const fs::path& from, const fs::path& to, const std::string& fromText, const std::string& toText) {
    fs::create_directories(to);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(e.path(), from);
        if (e.is_directory())
            fs::create_directories(target);
        else if (e.is_regular_file())
            testsupport::WriteFile(target.string(),
                                   approad::Replaced(testsupport::ReadFile(e.path().string()), fromText, toText));
    }
}

}  // namespace year_stage_folder

namespace yearroad {

using namespace year_stage_folder;

void TeacherYear::ForgetStage(const std::string& stage) {
    std::error_code ec;
    fs::remove_all(KeptFolder(stage), ec);
}

void TeacherYear::KeepStage(const std::string& stage) {
    ForgetStage(stage);
    const fs::path kept = KeptFolder(stage);
    CopyReplacing(Folder.Path(), kept / "home", Folder.Path(), kHomeMark);
    testsupport::WriteFile((kept / "stamp").string(), Stamp(StoredDate(0)));
}

bool TeacherYear::StartFromStage(const std::string& stage) {
    const fs::path kept = KeptFolder(stage);
    if (!testsupport::FileExists((kept / "stamp").string()) ||
        testsupport::ReadFile((kept / "stamp").string()) != Stamp(StoredDate(0)))
        return false;
    CopyReplacing(kept / "home", Folder.Path(), kHomeMark, Folder.Path());
    // The classes as the GBOOKS index lists them, with their students in class order.
    data::TMemIniFile setup(Folder.File("TSETUP.TST"));
    const int classes = setup.ReadInteger("GBOOKSs", "NT", 0);
    for (int k = 1; k <= classes; ++k) {
        const std::string section = "GBOOKS" + fw::IntToStr(k);
        const std::string name = setup.ReadString(section, "N", "");
        const std::string file = setup.ReadString(section, "FN", "");
        ClassFiles[name] = InFolder(file);
        data::TMemIniFile gradebook(file);
        std::vector<std::string>& names = Students[name];
        names.clear();
        const int count = gradebook.ReadInteger("ClassHeaderFields", "NUMST", 0);
        for (int s = 1; s <= count; ++s) names.push_back(gradebook.ReadString("STUD" + fw::IntToStr(s), "NF1", ""));
    }
    return classes > 0;
}

int TeacherYear::StartFromKept(int last) {
    if (last >= 3 && StartFromStage(kAfterTerms)) return 3;
    if (last >= 2 && StartFromStage(kAfterClasses)) return 2;
    std::printf("No folder of the stages before was kept by this build today: they run first.\n");
    return 0;
}

bool TeacherYear::RunStages(int done, int last) {
    using ::testing::Test;
    if (done > 0) {
        // The plain messages the first stage's teacher confirms as they come, as before.
        Dialogs.SetAutoOk(true);
        FinishStartup();
        if (Test::HasFatalFailure()) return false;
    }
    if (done < 1 && last >= 1) {
        FirstStart();
        if (Test::HasFatalFailure()) return false;
    }
    if (done < 2 && last >= 2) {
        ThreeClasses();
        if (Test::HasFatalFailure()) return false;
    }
    if (done < 3 && last >= 3) {
        TheTerms();
        if (Test::HasFatalFailure()) return false;
    }
    return true;
}

}  // namespace yearroad
