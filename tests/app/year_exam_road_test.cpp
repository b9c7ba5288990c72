// The exam stage of the teacher's year on its own: the program folder as the first three stages
// leave it (a registered account; the three classes of the year with their students, two
// terms, weighted categories, scored assignments and a seating chart of tables of three;
// typed and imported students without web passwords), written as class files before the
// start, then the stage through the windows.
#include <gtest/gtest.h>

#include <functional>

#include "app/year_road.h"
#include "data/ini_store.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "shell/main_window.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace year_exam_road_test {

using namespace yearroad;

const char* const kFirst[] = {"Ann", "Bo", "Cy", "Dee", "Eli", "Fay", "Gus", "Hal", "Ida", "Jo", "Kim", "Lou"};
const char* const kLast[] = {"Lee", "Chan", "Diaz", "Evans", "Ford", "Gray"};

struct ClassSpec {
    const char* Name;
    const char* File;
    int Students;
    int Number;         // on-line class number
    bool StudentWords;  // students already hold web passwords (enrolled on line)
};

// A class file as the first stages leave one: two terms, two weighted categories, four scored
// assignments across the terms, every student with an address, and one seating chart whose
// desks stand in tables of three (so three exam versions keep neighbours apart).
std::string ClassText(const ClassSpec& spec, int firstStudent, const std::function<std::string(int)>& date,
                      std::vector<std::string>& names) {
    const std::string N = "\r\n";
    std::string t = "[ClassH]" + N + "CLASSNAME=" + spec.Name + N + "FGRADMETH=Default GradeScale" + N +
                    "IDNOC=" + fw::IntToStr(spec.Number) + N + "HDNOC=0" + N + "NE=4" + N +
                    "NE1=Test 1" + N + "NE2=HW 1" + N + "NE3=Test 2" + N + "NE4=HW 2" + N + "NEF=7" + N +
                    "NEF1=Category" + N + "NEFV1_1=Tests" + N + "NEFV1_2=Homework" + N + "NEFV1_3=Tests" + N +
                    "NEFV1_4=Homework" + N + "NEF2=Term" + N + "NEFV2_1=" + date(-60) + N + "NEFV2_2=" + date(-60) +
                    N + "NEFV2_3=" + date(31) + N + "NEFV2_4=" + date(31) + N + "NEF3=Weight" + N +
                    "NEF4=Max Points" + N + "NEFV4_1=50" + N + "NEFV4_2=10" + N + "NEFV4_3=50" + N + "NEFV4_4=10" +
                    N + "NEF5=Grade Method" + N + "NEF6=Date" + N + "NEF7=Test Style" + N + "NEFV7_1=Normal" + N +
                    "NEFV7_2=Normal" + N + "NEFV7_3=Normal" + N + "NEFV7_4=Normal" + N + "ATTNDS=" + date(-60) + N +
                    "CN=2" + N + "CNN1=Tests" + N + "CNW1=60" + N + "CGS1=Default GradeScale" + N + "CND1=0" + N +
                    "CNN2=Homework" + N + "CNW2=40" + N + "CGS2=Default GradeScale" + N + "CND2=0" + N + "TI=2" + N +
                    "TIND1=Fall" + N + "TISD1=" + date(-60) + N + "TIED1=" + date(30) + N + "TIND2=Spring" + N +
                    "TISD2=" + date(31) + N + "TIED2=" + date(150) + N;
    t += "NUMSCHA=1" + N + "SCHART0_N=Tables of three" + N + "SCHART0_TL=0" + N +
         "SCHART0_NS=" + fw::IntToStr(spec.Students) + N + "SCHART0_NPS=1" + N;
    for (int s = 0; s < spec.Students; ++s) {
        const int table = s / 3, place = s % 3;
        const int x = (table % 4) * 200 + (place == 1 ? 50 : place == 2 ? 25 : 0);
        const int y = (table / 4) * 200 + (place == 2 ? 40 : 0);
        const std::string q = "SCHART0_" + fw::IntToStr(s + 1);
        t += q + "_x=" + fw::IntToStr(x) + N + q + "_y=" + fw::IntToStr(y) + N + q + "_w=40" + N + q + "_h=30" + N +
             q + "_sn0=" + fw::IntToStr(s + 1) + N;
    }
    t += N + "[ClassHeaderFields]" + N + "F1=Name" + N + "F2=Student Email Address" + N + "F3=ID Number" + N +
         "F4=Parent Email Address" + N + "F5=General Notes" + N + "NF=5" + N +
         "NUMST=" + fw::IntToStr(spec.Students) + N;
    for (int n = 1; n <= spec.Students; ++n) {
        const int k = firstStudent + n - 1;
        const std::string name = std::string(kFirst[k % 12]) + " " + kLast[(k / 12) % 6];
        names.push_back(name);
        std::string mailbox = fw::LowerCase(name);
        for (char& c : mailbox)
            if (c == ' ') c = '.';
        t += N + "[STUD" + fw::IntToStr(n) + "]" + N + "NF=5" + N + "NF1=" + name + N + "NF2=" + mailbox +
             "@pupils.example" + N + "NF3=" + fw::IntToStr(1000 + k) + N + "NF4=home." + mailbox + "@family.example" +
             N + "ES1=" + fw::IntToStr(30 + k % 20) + N + "ES2=" + fw::IntToStr(5 + k % 5) + N + "ES3=" +
             fw::IntToStr(25 + k % 25) + N + "ES4=" + fw::IntToStr(k % 10) + N;
        if (spec.StudentWords)
            t += "STWP=S" + fw::IntToStr(spec.Number) + "I" + fw::IntToStr(n) + "pw" + N + "STWPB=2" + N +
                 "PRWP=P" + fw::IntToStr(spec.Number) + "I" + fw::IntToStr(n) + "pw" + N + "PRWPB=2" + N;
    }
    return t;
}

}  // namespace year_exam_road_test

namespace yearroad {

TEST_F(TeacherYear, TheExamOnItsOwn) {
    using namespace year_exam_road_test;
    Registered();
    const ClassSpec classes[] = {{kTypedClass, "GBOOKS/ALGEBRA1.CSF", kTypedStudents, 31, false},
                                 {kImportedClass, "GBOOKS/BIOLOGY.CSF", kImportedStudents, 32, false},
                                 {kEnrolledClass, "GBOOKS/CHEMISTR.CSF", kEnrolledStudents, 33, true}};
    fw::ForceDirectories(Folder.File("GBOOKS"));
    {
        data::TMemIniFile setup(Folder.File("TSETUP.TST"));
        setup.WriteString("GBOOKSs", "NT", "3");
        int first = 0, entry = 1;
        for (const ClassSpec& spec : classes) {
            std::vector<std::string>& names = Students[spec.Name];
            testsupport::WriteFile(Folder.File(spec.File),
                                   ClassText(spec, first, [&](int days) { return StoredDate(days); }, names));
            first += spec.Students;
            ClassFiles[spec.Name] = spec.File;
            const std::string section = "GBOOKS" + fw::IntToStr(entry++);
            setup.WriteString(section, "FN", Folder.File(spec.File));
            setup.WriteString(section, "N", spec.Name);
            setup.WriteString(section, "C", "Room " + fw::IntToStr(spec.Number));
        }
        setup.UpdateFile();
    }
    Run([&] {
        FinishStartup();
        TheExam();
        EXPECT_TRUE(shell::TheMainForm->Visible());
        CloseMainWindow();
    });
}

}  // namespace yearroad
