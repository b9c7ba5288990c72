// The last two stages of the teacher's year on their own: the program folder the first four
// stages would leave (three classes with their students, two terms, categories with weights,
// scored assignments and a seating chart each, the account registered) is written before the
// start, then the reports, messages and lessons of the term run through the windows, the
// program closes, and the backups, the loss of every document folder and the restore from the
// server follow.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/year_road.h"
#include "data/ini_store.h"
#include "framework/core/files.h"
#include "reports/shipped_reports.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace year_reports_road_test {

using namespace yearroad;

const char* const kFirstNames[] = {"Ann",   "Bo",    "Cy",    "Dana", "Eli",   "Fay",  "Gus",  "Hana", "Ike",
                                   "Jo",    "Kim",   "Lou",   "Max",  "Nia",   "Otto", "Pia",  "Quin", "Rosa",
                                   "Sam",   "Tess",  "Uma",   "Vic",  "Wes",   "Xena", "Yuri"};
const char* const kLastNames[] = {"Lee", "Chan", "Diaz", "Okafor", "Novak"};

struct YearClass {
    const char* Name;
    const char* File;
    int Students;
    int Number;
    bool PasswordsSent;
};

// The typed class's web passwords are not sent yet: the gradebook offers to send them.
const YearClass kClasses[] = {{kTypedClass, "GBOOKS/ALGEBRA1.CSF", kTypedStudents, 31, false},
                              {kImportedClass, "GBOOKS/BIOLOGY.CSF", kImportedStudents, 32, true},
                              {kEnrolledClass, "GBOOKS/CHEMISTRY.CSF", kEnrolledStudents, 33, true}};

// The class file a class has after the first terms of the year: two terms (the fall one
// around today), tests weighing 60 and homework 40, forty assignments of which the fall
// twenty are scored, every student with an e-mail address of his own and one of a parent
// (and, when sent, web passwords for both), and a seating chart of rows of six seats.
std::string YearClassText(const YearClass& yc, const std::vector<std::string>& names,
                          const std::function<std::string(int)>& storedDate) {
    std::string t = "[ClassH]\r\nCLASSNAME=" + std::string(yc.Name) + "\r\nFGRADMETH=Default GradeScale\r\nIDNOC=" +
                    std::to_string(yc.Number) + "\r\nHDNOC=0\r\nNE=" + std::to_string(kAssignmentsPerClass) + "\r\n";
    std::string category, term, maximum, date, style;
    for (int j = 1; j <= kAssignmentsPerClass; ++j) {
        const bool test = j % 4 == 0;
        const bool fall = j <= kAssignmentsPerClass / 2;
        const std::string n = std::to_string(j);
        t += "NE" + n + "=" + (test ? "Test " : "HW ") + n + "\r\n";
        category += "NEFV1_" + n + "=" + (test ? "Tests" : "Homework") + "\r\n";
        term += "NEFV2_" + n + "=" + (fall ? storedDate(-60) : storedDate(61)) + "\r\n";
        maximum += "NEFV4_" + n + "=" + (test ? "50" : "10") + "\r\n";
        date += "NEFV6_" + n + "=" + (fall ? storedDate(-58 + 3 * j) : storedDate(61 + 3 * j)) + "\r\n";
        style += "NEFV7_" + n + "=Normal\r\n";
    }
    t += "NEF=7\r\nNEF1=Category\r\n" + category + "NEF2=Term\r\n" + term + "NEF3=Weight\r\nNEF4=Max Points\r\n" +
         maximum + "NEF5=Grade Method\r\nNEF6=Date\r\n" + date + "NEF7=Test Style\r\n" + style;
    t += "ATTNDS=" + storedDate(-60) +
         "\r\nCN=2\r\nCNN1=Tests\r\nCNW1=60\r\nCGS1=Default GradeScale\r\nCND1=0\r\nCNN2=Homework\r\nCNW2=40\r\n"
         "CGS2=Default GradeScale\r\nCND2=0\r\nTI=2\r\nTIND1=Fall\r\nTISD1=" +
         storedDate(-60) + "\r\nTIED1=" + storedDate(60) + "\r\nTIND2=Spring\r\nTISD2=" + storedDate(61) +
         "\r\nTIED2=" + storedDate(200) + "\r\n";
    const int seats = static_cast<int>(names.size());
    t += "NUMSCHA=1\r\nSCHART0_N=Seating Chart\r\nSCHART0_TL=0\r\nSCHART0_NS=" + std::to_string(seats) +
         "\r\nSCHART0_NPS=1\r\n";
    for (int s = 1; s <= seats; ++s) {
        const std::string q = "SCHART0_" + std::to_string(s);
        t += q + "_x=" + std::to_string(20 + ((s - 1) % 6) * 90) + "\r\n" + q + "_y=" +
             std::to_string(20 + ((s - 1) / 6) * 70) + "\r\n" + q + "_w=80\r\n" + q + "_h=60\r\n";
    }
    for (int s = 1; s <= seats; ++s) t += "SCHART0_" + std::to_string(s) + "_sn0=" + std::to_string(s) + "\r\n";
    t += "\r\n[ClassHeaderFields]\r\nF1=Name\r\nF2=Student Email Address\r\nF3=ID Number\r\n"
         "F4=Parent Email Address\r\nF5=General Notes\r\nNF=5\r\nNUMST=" +
         std::to_string(seats) + "\r\n";
    for (int n = 1; n <= seats; ++n) {
        const std::string login = "s" + std::to_string(yc.Number) + "n" + std::to_string(n);
        t += "\r\n[STUD" + std::to_string(n) + "]\r\nNF=5\r\nNF1=" + names[static_cast<size_t>(n - 1)] + "\r\nNF2=" +
             login + "@school.example\r\nNF3=" + std::to_string(yc.Number * 1000 + n) + "\r\nNF4=parent." + login +
             "@home.example\r\n";
        if (yc.PasswordsSent)
            t += "STWP=S" + std::to_string(yc.Number) + "I" + std::to_string(n) + "st\r\nSTWPB=2\r\nPRWP=P" +
                 std::to_string(yc.Number) + "I" + std::to_string(n) + "pa\r\nPRWPB=2\r\nSQURL=" +
                 std::to_string(yc.Number) + "I" + std::to_string(n) + "\r\n";
        for (int j = 1; j <= kAssignmentsPerClass; ++j) {
            const int top = j % 4 == 0 ? 50 : 10;
            // Spread over the scale, so the final grades differ from student to student; the
            // spring's scores are still blank.
            const int score = top - (n * 7 + j * 3) % (top / 2 + 1);
            t += "ES" + std::to_string(j) + "=" + (j <= kAssignmentsPerClass / 2 ? std::to_string(score) : "") + "\r\n";
        }
    }
    return t;
}

}  // namespace year_reports_road_test

namespace yearroad {

TEST_F(TeacherYear, ReportsAndBackupOnTheirOwn) {
    using namespace year_reports_road_test;
    Registered();
    // The first start in the empty folder installed the shipped reports.
    reports::InstallShippedReports();
    fw::ForceDirectories(Folder.File("GBOOKS"));
    {
        data::TMemIniFile setup(Folder.File("TSETUP.TST"));
        int entry = 0, student = 0;
        for (const YearClass& yc : kClasses) {
            std::vector<std::string>& names = Students[yc.Name];
            for (int n = 0; n < yc.Students; ++n, ++student)
                names.push_back(std::string(kFirstNames[student % 25]) + " " + kLastNames[(student / 25 + n) % 5]);
            ClassFiles[yc.Name] = yc.File;
            testsupport::WriteFile(Folder.File(yc.File),
                                   YearClassText(yc, names, [this](int days) { return StoredDate(days); }));
            const std::string section = "GBOOKS" + std::to_string(++entry);
            setup.WriteString(section, "FN", Folder.File(yc.File));
            setup.WriteString(section, "N", yc.Name);
            setup.WriteString(section, "C", "");
        }
        setup.WriteString("GBOOKSs", "NT", std::to_string(entry));
        setup.UpdateFile();
    }
    Run([&] {
        FinishStartup();
        ReportsMessagesAndLessons();
        CloseMainWindow();
    });
    BackupAndRestore();
}

}  // namespace yearroad
