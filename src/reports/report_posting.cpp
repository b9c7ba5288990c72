// Posting the open report as web pages: for every class the teacher ticks, each page of the
// report's page loop is rendered into HTML behind a small record naming whose page it is,
// and everything goes to the product server in one POSTHTML request.
#include "data/class_object.h"
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/captions.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/line_breaks.h"
#include "reports/report_posting.h"
#include "reports/reports_form.h"

namespace reports {

namespace {

const char* const kPasswordWarning =
    " have not been assigned a password.  You need to email passwords first before posting a report. They will not "
    "be able to access the report.";

}  // namespace

std::string PageRecord(const ReportType& report, const data::gradebooktype& c, int page, const std::string& reportName) {
    // Each value is one line of the record: a line break in it (a name pasted with one, an
    // assignment named with one) goes out as a blank, so the lines after it keep their places.
    auto line = [](const std::string& value) { return fw::LineBreaksAsBlanks(value) + "\r\n"; };
    std::string record = "\x08---\r\n";
    if (report.LoopMode == lmStudents) {
        const data::studenttype* s = data::StudentAt(c, page);
        record += line(s ? data::GetStudentField(c, 1, page) : std::string());
        record += line(s && s->StudentPasswordState == 2 ? s->StudentPassword : std::string());
        record += line(s && s->ParentPasswordState == 2 ? s->ParentPassword : std::string());
    } else {
        record += "\x07---\r\n";
        record += std::to_string(c.IDNOC) + "\r\n";
    }
    record += line(PageTitle(report, c, page, reportName));
    return record;
}

std::string PageTitle(const ReportType& report, const data::gradebooktype& c, int page, const std::string& reportName) {
    if (report.LoopMode == lmExams && page >= 1 && page <= static_cast<int>(c.AssignmentNames.size()))
        return reportName + ": " + c.AssignmentNames[static_cast<size_t>(page - 1)];
    return reportName;
}

void TReportsForm::PostReportButtonClick(fw::TObject*) { PostReports(); }

void TReportsForm::PostReports() {
    data::TUiPorts& ui = data::UiPorts();
    const bool registered = ui.EnsureRegistered ? ui.EnsureRegistered() : data::GlobalSetup.WR;
    if (!registered) return;
    ReportType& report = State.Report;
    for (const ReportObject& o : report.Objects)
        if (o.Kind == rkChart) {
            fw::ShowMessage("Please be aware that this version does not yet send CHARTS to the web.");
            break;
        }
    std::vector<int> entries;
    TReportsPorts& ports = ReportsPorts();
    if (ui.ShowStatus) ui.ShowStatus("Processing Post...", "");
    if (ui.HideStatus) ui.HideStatus();
    if (!ports.SelectClasses || !ports.SelectClasses(entries) || entries.empty()) {
        fw::ShowMessage("Posting of report aborted.");
        return;
    }
    Renderer.Html.Clear();
    try {
        const TKeptView kept(*this);
        for (int entry : entries) {
            std::string file, comment, name;
            data::GetIndexEntry(data::GbooksIndex, entry, file, comment, name);
            if (ui.ShowStatus) ui.ShowStatus("Processing Post...", "Posting Reports for " + fw::EscapeAccelerators(name));
            auto cls = ReadClass(file);
            if (!cls) {
                fw::ShowMessage("Could not load class file " + name);
                continue;
            }
            SetClass(std::move(cls));
            const data::gradebooktype& c = *Class();
            if (report.LoopMode == lmStudents) {
                if (data::StudentPasswordsPending(c)) fw::ShowMessage("Some students in " + name + kPasswordWarning);
                if (data::ParentPasswordsPending(c)) fw::ShowMessage("Some PARENTS in " + name + kPasswordWarning);
            }
            const int pages = PageCount();
            for (int p = 1; p <= pages; ++p) {
                Renderer.Page = p;
                Renderer.Html.HtmlWrite(PageRecord(report, c, p, ReportName));
                Renderer.Html.HtmlBeginPage(PageTitle(report, c, p, ReportName));
                const bool box = report.Options.Box;
                Renderer.HtmlMode = true;
                Renderer.WindowVisible = true;
                Renderer.RenderReport(false);
                Renderer.HtmlMode = false;
                report.Options.Box = box;
                Renderer.Html.HtmlEndPage();
            }
        }
        if (ui.ShowStatus) ui.ShowStatus("Processing Post...", "Sending Reports via Internet to Server...");
        if (ui.SetStatusProgress) ui.SetStatusProgress("Processing Request..");
        const std::string body = "FORMMODE=POSTHTML&" + data::ServerAuthFields() +
                                 "&POSTREPORT=" + data::EscapeFormValue(Renderer.Html.Buffer);
        const std::string reply = data::PostRequest(body, "Sending Reports via Internet to Server...", true);
        if (!reply.empty()) data::HandleActionReply(reply);
    } catch (const fw::Exception&) {
        // The client's events and the status box have told the teacher.
    }
    Renderer.HtmlMode = false;
    Renderer.Html.Clear();
    RenderReport();
    if (ui.HideStatus) ui.HideStatus();
}

}  // namespace reports
