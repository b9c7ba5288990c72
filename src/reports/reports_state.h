#pragma once
// What the reports window holds for its whole life: the open report and the merge engine
// that expands its texts. The engine evaluates against the class the window has open; the
// messaging form and the import/export drivers first hand it theirs.
#include "reports/merge_fields.h"
#include "reports/report_document.h"

namespace data {
struct gradebooktype;
}

namespace reports {

struct TReportsState {
    ReportType Report;
    TMergeEngine Merge;

    TReportsState() {
        CreateReport(Report);
        Merge.Report = &Report;
    }
    TReportsState(const TReportsState&) = delete;
    TReportsState& operator=(const TReportsState&) = delete;

    // The class the tags read (not owned); nullptr when no class is open.
    void SetClass(data::gradebooktype* cls) { Merge.Class = cls; }
};

}  // namespace reports
