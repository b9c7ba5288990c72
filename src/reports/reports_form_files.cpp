// The reports window's documents: starting a new report on the class on view, opening a
// registered report, the save question, saving under a unique name or a chosen one, and
// closing back to the window the reports window stood in for.
#include <algorithm>

#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/text_utils.h"
#include "data/date_routines.h"
#include "data/date_texts.h"
#include "data/ports.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/widgets/chart.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/stdctrls.h"
#include "reports/reports_form.h"

namespace reports {

void TReportsForm::PrepareNewReport() {
    for (fw::TChart* chart : Charts) chart->SetVisible(false);
    CloseOnShow = false;
    Renderer.Suppressed = false;
    ReportEntry = -1;
    ViewPage->SetItemIndex(1);
    State.Report.LoopMode = lmStudents;
    data::CurrentReportFile = kReportNoName;
    ReportName = SavedReportName = kReportNoName;
    Renderer.Page = 1;
    CreateReport(State.Report);
    State.Report.LoopMode = lmStudents;
    ObjectsCB->SetItemIndex(0);

    fw::TStrings& classes = ViewClassLB->Items();
    classes.Clear();
    const int count = data::IndexEntryCount(data::GbooksIndex);
    std::string& lcll = data::GlobalSetup.LCLL;
    int line = -1;
    for (int k = 1; k <= count; ++k) {
        std::string file, comment, name;
        data::GetIndexEntry(data::GbooksIndex, k, file, comment, name);
        classes.Add(name);
        if (file == lcll && line < 0) line = k - 1;
    }
    ViewClassLB->SetItemIndex(line);
    // Without the last class on disk the teacher picks one; with no class registered at all
    // the chooser says so, and the designer stays closed until a gradebook exists.
    if (!fw::FileExists(fw::ResolvePathNoCase(lcll))) {
        int entry = -1;
        std::string file, comment, name;
        if (!data::SelectClassFile(false, entry, file, comment, name)) {
            CloseOnShow = true;
            Renderer.Suppressed = true;
            return;
        }
        ViewClassLB->SetItemIndex(std::max(-1, entry - 1));
        lcll = file;
        data::FlushGlobalSettings();
    }
    lcll = data::TrimRightBlanks(lcll);
    if (lcll.empty() || !fw::FileExists(fw::ResolvePathNoCase(lcll))) {
        if (count > 0) {
            std::string file, comment, name;
            data::GetIndexEntry(data::GbooksIndex, 1, file, comment, name);
            lcll = file;
        } else {
            lcll = data::ProgramFolder() + "TEST" + "\\" + "TEST1.TST";
        }
        data::FlushGlobalSettings();
    }
    // A class file that cannot be found is said so; the page is then drawn against an empty
    // class in memory, and nothing is created or rewritten on disk for it.
    std::unique_ptr<data::gradebooktype> cls;
    if (!fw::FileExists(fw::ResolvePathNoCase(lcll))) fw::ShowMessage("Error: Could not locate report file " + lcll);
    else cls = ReadClass(lcll);
    SetClass(std::move(cls));
    FillObjectList();
    FillPageList();
}

bool TReportsForm::OpenReport(const std::string& file, int entry) {
    const std::string current = data::CurrentReportFile;
    if (entry == -1) {
        data::CurrentReportFile = file;
        data::AddCurrentToIndex(data::ReportsIndex, "Report", "");
        entry = data::IndexEntryCount(data::ReportsIndex);
    }
    std::string path, comment, name;
    data::GetIndexEntry(data::ReportsIndex, entry, path, comment, name);
    // A file that cannot be opened is not made the current one: a save must never write over
    // it.
    if (!LoadReportFromFile(State.Report, fw::ResolvePathNoCase(path))) {
        data::CurrentReportFile = current;
        return false;
    }
    ReportEntry = entry;
    data::CurrentReportFile = path;
    ReportName = SavedReportName = name;
    PrepareLessonPlanObject();
    FillPageList();
    SelectLessonPlanObject();
    RenderReport();
    FillObjectList();
    return true;
}

bool TReportsForm::ChooseAndOpenReport() {
    data::ISelectReportDialog* dialog = data::SelectReportDialog();
    if (!dialog) return false;
    std::vector<std::string> names;
    for (int k = 1; k <= data::IndexEntryCount(data::ReportsIndex); ++k) {
        std::string file, comment, name;
        data::GetIndexEntry(data::ReportsIndex, k, file, comment, name);
        names.push_back(name);
    }
    int line = -1;
    const int result = dialog->ShowModal("Select File", names, true, line);
    if (result == fw::mrCancel) return false;
    if (result == fw::mrOk && line >= 0) {
        if (!AskSaveChanges()) return true;
        std::string file, comment, name;
        data::GetIndexEntry(data::ReportsIndex, line + 1, file, comment, name);
        // A report that cannot be opened leaves the open one, and its file, current.
        if (LoadReportFromFile(State.Report, fw::ResolvePathNoCase(file))) {
            ReportEntry = line + 1;
            data::CurrentReportFile = file;
            ReportName = SavedReportName = name;
        }
        FillPageList();
        ScrollPreviewHome();
        RenderReport();
    }
    FillObjectList();
    return true;
}

void TReportsForm::PrepareLessonPlanObject() {
    for (size_t i = 0; i < State.Report.Objects.size(); ++i) {
        ReportObject& o = State.Report.Objects[i];
        if (o.Kind != rkLessonPlan) continue;
        const size_t marker = o.PlannerFile.find(kPlanMarker);
        if (marker == std::string::npos ||
            !fw::FileExists(fw::ResolvePathNoCase(o.PlannerFile.substr(marker + std::string(kPlanMarker).size()))))
            o.PlannerFile.clear();
        o.StartDay = o.EndDay = data::TodayText();
        if (PlannerHandOver.Active) {
            const TPlannerHandOver& h = PlannerHandOver;
            o.PlannerFile = h.PlanText;
            o.StartDay = o.EndDay =
                data::DMYToDateString(data::kStoredDatePicture, h.StartDay, h.StartMonth, h.StartYear, 0, false);
            if (h.EndGiven)
                o.EndDay = data::DMYToDateString(data::kStoredDatePicture, h.EndDay, h.EndMonth, h.EndYear, 0, false);
        }
        PlannerHandOver.Active = false;
        PlannerHandOver.EndGiven = false;
        // The planner and the days the report opens on are no change the teacher made: closing
        // a report that was only printed asks nothing.
        SnapshotReportObject(State.Report, static_cast<int>(i));
        return;
    }
}

void TReportsForm::SelectLessonPlanObject() {
    auto& objects = State.Report.Objects;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].Kind == rkLessonPlan) {
            for (ReportObject& o : objects) o.Selected = false;
            objects[i].Selected = true;
            return;
        }
}

// ---- saving ----

bool TReportsForm::AskSaveChanges() {
    if (!IsReportModified(State.Report)) return true;
    const int answer = fw::MessageDlg("Do you want to save the changes you made to " + ReportName + "?",
                                      fw::TMsgDlgType::mtConfirmation,
                                      fw::mbYesNoCancel,
                                      0);
    if (answer == fw::mrCancel) return false;
    if (answer == fw::mrYes) return SaveReport();
    return true;
}

void TReportsForm::Save1Click(fw::TObject*) { SaveReport(); }

bool TReportsForm::SaveReport() {
    if (data::CurrentReportFile == kReportNoName)
        data::MakeUniqueFileName(data::ReportsIndex, data::CurrentReportFile, ReportName, kReportNoName, ".RPT");
    if (data::CurrentReportFile == kReportNoName) return false;
    WriteReportFile();
    return true;
}

void TReportsForm::WriteReportFile() {
    if (!SaveReportToFile(State.Report, data::CurrentReportFile)) return;
    if (ReportEntry == -1) {
        data::AddCurrentToIndex(data::ReportsIndex, ReportName, "");
        ReportEntry = data::IndexEntryCount(data::ReportsIndex);
    } else {
        data::SetIndexEntry(data::ReportsIndex, ReportEntry, data::CurrentReportFile, "", ReportName);
    }
    SavedReportName = ReportName;
}

bool TReportsForm::SaveReportAs() {
    for (;;) {
        fw::TSaveDialog dialog(this);
        dialog.Filter = "Reports (*.rpt)|*.rpt|All Files (*.*)|*.*";
        dialog.DefaultExt = "RPT";
        dialog.FileName = data::CurrentReportFile == kReportNoName ? std::string() : data::CurrentReportFile;
        if (!dialog.Execute()) return false;
        const std::string path = data::TrimRightBlanks(dialog.FileName);
        // The dialog has added the default extension by now, so the reserved name is looked
        // for without it.
        if (fw::UpperCase(fw::ChangeFileExt(fw::ExtractFileName(path), "")) == kReportNoName) {
            fw::ShowMessage("Please name your report other than REPORTNONAME.  This name is reserved for temporary "
                            "storage.");
            continue;
        }
        if (fw::FileExists(path) &&
            fw::MessageDlg("Are you sure you want to overwrite an existing file " + path + "?",
                           fw::TMsgDlgType::mtConfirmation, fw::mbYesNo,
                           0) != fw::mrYes)
            continue;
        data::CurrentReportFile = path;
        WriteReportFile();
        return true;
    }
}

void TReportsForm::FileNewClick(fw::TObject*) {
    if (!AskSaveChanges()) return;
    PrepareNewReport();
    RenderReport();
}

void TReportsForm::FormCloseQuery(fw::TObject*, bool& CanClose) {
    try {
        CanClose = CloseOnShow || AskSaveChanges();
    } catch (const fw::Exception&) {
        CanClose = true;
    }
}

void TReportsForm::FormClose(fw::TObject*, fw::TCloseAction&) {
    try {
        // The planner may be changed while the designer is closed.
        Renderer.ForgetPlannerFile();
        ScrollPreviewHome();
        const TReportsOpener from = OpenedFrom;
        OpenedFrom = TReportsOpener::Main;
        TReportsPorts& ports = ReportsPorts();
        const bool gradebookShows = ports.GradebookVisible && ports.GradebookVisible();
        if (ports.ShowOpener) {
            if (from == TReportsOpener::Planner) ports.ShowOpener(from);
            else if (!gradebookShows)
                ports.ShowOpener(from == TReportsOpener::Gradebook ? from : TReportsOpener::Main);
        }
    } catch (const fw::Exception&) {
    }
}

}  // namespace reports
