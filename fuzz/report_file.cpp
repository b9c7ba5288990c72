// Report files (".RPT") from outside (other teachers, backups, the server): read into a
// report, written back and read again, which must give the same objects and nothing damaged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/damaged_documents.h"
#include "data/ini_store.h"
#include "framework/core/exception.h"
#include "reports/report_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    data::TMemIniFile ini("");
    ini.LoadFromText(std::string(reinterpret_cast<const char*>(bytes), size));
    reports::ReportType report;
    reports::CreateReport(report);
    try {
        if (!reports::LoadReportFile(report, ini)) return 0;
    } catch (const fw::Exception&) {
        return 0;
    }
    (void)reports::IsReportModified(report);
    for (int i = 1; i <= reports::ReportObjectCount(report); ++i) (void)reports::ReportObjectKindName(report, i);
    data::TMemIniFile copy("");
    reports::SaveReportFile(report, copy);
    // What is written reads back whole, with nothing found wrong.
    reports::ReportType back;
    data::TDocumentCheck check = data::CheckDocument(data::TDocumentKind::dkReport, copy);
    if (!reports::LoadReportFile(back, copy, &check) || check.Damaged()) std::abort();
    if (back.Objects.size() != report.Objects.size()) std::abort();
    for (size_t i = 0; i < back.Objects.size(); ++i)
        if (data::EscapeLineBreaks(back.Objects[i].Content) != data::EscapeLineBreaks(report.Objects[i].Content) ||
            back.Objects[i].ColumnHeadings != report.Objects[i].ColumnHeadings)
            std::abort();
    return 0;
}
