#include "reports/shipped_reports.h"

#include "data/ini_store.h"
#include "data/program_paths.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "reports/report_document.h"

namespace reports {

namespace {

void WriteShipped(const std::string& path, bool gradeBook) {
    if (fw::FileExists(path)) return;
    ReportType report;
    CreateReport(report);
    if (gradeBook) {
        SetGridObject(report, -1, glmStudents, true, false, true, false, {"", "", "", ""}, {"", "", "", ""});
        report.Objects.back().Lines = 1;
    } else {
        AddLessonPlanObject(report);
    }
    SaveReportToFile(report, path);
}

}  // namespace

void InstallShippedReports() {
    if (!data::EnsureProgramFolder()) return;
    const std::string folder = data::ProgramFolder();
    if (fw::FileExists(data::SetupFilePath()) || fw::FileExists(folder + "TINSTALL.TST")) return;
    fw::ForceDirectories(folder + "REPORTS");
    WriteShipped(folder + "REPORTS/GRADEBK.RPT", true);
    WriteShipped(folder + "REPORTS/LESSON.RPT", false);
    try {
        data::TMemIniFile install(folder + "TINSTALL.TST");
        install.WriteString("REPORTSs", "NT", "2");
        install.WriteString("REPORTS1", "FN", "GRADEBK.RPT");
        install.WriteString("REPORTS1", "N", kGradebookReportName);
        install.WriteString("REPORTS1", "C", "");
        install.WriteString("REPORTS2", "FN", "LESSON.RPT");
        install.WriteString("REPORTS2", "N", kLessonPlanReportName);
        install.WriteString("REPORTS2", "C", "");
        install.UpdateFile();
    } catch (const fw::Exception&) {
        // Without the installation file the program still starts; the reports can be added
        // by hand.
    }
}

}  // namespace reports
