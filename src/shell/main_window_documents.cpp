// The main window's document pages: filling a page's list from its document index with the
// comment filter, New, Browse, Open and Delete of each kind, and the graded-exam store.
#include "shell/main_window.h"

#include "controls/notebook.h"
#include "data/common_helpers.h"
#include "data/graded_exams.h"
#include "data/program_paths.h"
#include "data/server_replies.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/widgets/stdctrls.h"

namespace shell {

namespace {

constexpr int kMaxListedEntries = 999;

std::string WithoutTrailingBlanks(std::string text) {
    data::TrimTrailingBlanks(text);
    return text;
}

// A stored path as it lies on this disk (names looked up without regard to letter case).
std::string ExistingPath(const std::string& file) { return fw::ResolvePathNoCase(file); }

}  // namespace

void TTheMainForm::FillDocumentList(data::FileIoObj& index, fw::TComboBox& combo, fw::TButton& deleteButton,
                                    int mode, fw::TListBox& list) {
    const int count = data::IndexEntryCount(index);
    std::string file, comment, name;
    if (mode == -1) {
        // One filter per comment: comments that differ only in letter case or trailing
        // blanks are one filter.
        combo.Items().Clear();
        combo.Items().Add("All");
        std::vector<std::string> seen;
        for (int k = 1; k <= count; ++k) {
            data::GetIndexEntry(index, k, file, comment, name);
            std::string c = WithoutTrailingBlanks(comment);
            if (c.empty()) continue;
            const std::string key = fw::UpperCase(fw::Trim(c));
            bool present = false;
            for (const std::string& s : seen) present = present || s == key;
            if (present) continue;
            seen.push_back(key);
            combo.Items().Add(c);
        }
        combo.SetItemIndex(0);
    }
    const std::string filter = fw::UpperCase(combo.Text());
    list.Items().Clear();
    entryMap_.clear();
    for (int k = 1; k <= count; ++k) {
        data::GetIndexEntry(index, k, file, comment, name);
        if (file.empty()) continue;
        // The filter was listed without trailing blanks, so the comment is compared so too.
        if (!filter.empty() && filter != "ALL" && filter != fw::UpperCase(WithoutTrailingBlanks(comment))) continue;
        if (static_cast<int>(entryMap_.size()) >= kMaxListedEntries) continue;
        name = WithoutTrailingBlanks(name);
        list.Items().Add(name.empty() ? "No Name" : name);
        entryMap_.push_back(k);
    }
    deleteButton.SetVisible(list.ItemIndex() >= 0);
}

void TTheMainForm::RunDocumentFilter(int page) {
    TDocumentPage& d = docPages_[page];
    if (!d.Filter) return;
    const int mode = d.Filter->ItemIndex();
    FillDocumentList(*d.Index, *d.Filter, *d.Delete, mode, *d.List);
    if (mode == -1 && page == kPageExams) PostExam->SetVisible(true);
}

int TTheMainForm::EntryOfListPosition(int position) const {
    if (position < 0 || position >= static_cast<int>(entryMap_.size())) return -1;
    return entryMap_[static_cast<size_t>(position)];
}

void TTheMainForm::NewDocument(int page) {
    switch (page) {
        case kPageExams:
            if (data::IndexEntryCount(data::GbooksIndex) == 0) {
                if (data::AskYesNo("Before you create an exam, you need to create a class which will have access to "
                                   "the exam.  Would you like to create a new class now?")) {
                    StartNewClass(false);
                    FlushSetupFile();
                    return;
                }
                fw::ShowMessage("Remember to create a class when you are ready to post this exam.");
            }
            StartNewTestEditing();
            break;
        case kPageGradebook:
            StartNewClass(true);
            break;
        case kPageReports:
            StartNewReport();
            break;
        case kPageLessons:
            StartNewPlanner();
            break;
        default:
            return;
    }
    FlushSetupFile();
}

void TTheMainForm::OpenDocument(int page) {
    if (page == kPageGradedExams) {
        OpenGradedExams();
        FlushSetupFile();
        return;
    }
    std::string path;
    const int k = SelectedEntryFile(page, path);
    if (k < 0) return;
    switch (page) {
        case kPageExams: OpenTestWindow(path); break;
        case kPageGradebook: OpenGradebookWindow(path); break;
        case kPageReports: OpenReportWindow(path, k); break;
        case kPageLessons: OpenPlannerWindow(path, k); break;
        default: break;
    }
    FlushSetupFile();
}

int TTheMainForm::SelectedEntryFile(int page, std::string& path) {
    TDocumentPage& d = docPages_[page];
    if (!d.List) return -1;
    const int k = EntryOfListPosition(d.List->ItemIndex());
    if (k < 0) {
        fw::ShowMessage("Please select from the list first, or click NEW.");
        return -1;
    }
    std::string file, comment, name;
    data::GetIndexEntry(*d.Index, k, file, comment, name);
    path = ExistingPath(file);
    if (!fw::FileExists(path)) {
        fw::ShowMessage("This file [" + file + "] cannot be found.");
        return -1;
    }
    return k;
}

void TTheMainForm::BrowseDocument(int page) {
    TDocumentPage& d = docPages_[page];
    if (!d.Index) return;
    fw::TFileDialogRequest request;
    request.Filter = "Tests (*." + d.Extension + ")|*." + d.Extension + "|All Files (*.*)|*.*";
    request.DefaultExt = d.Extension;
    request.Options = fw::ofHideReadOnly;
    if (!fw::OpenFileDialog(request)) return;
    const std::string file = request.FileName;
    if (!fw::FileExists(file)) {
        fw::ShowMessage("Sorry, " + file + " could not be found.");
        return;
    }
    // Tests and classes are listed first. A browsed report or planner is not: the reports
    // window lists the report it opens as "Report" itself, and the planner opens unlisted, so
    // listing it here too would show the one file twice.
    if (page != kPageReports && d.Extension != "lsn") data::AddIndexEntry(*d.Index, file, "New Test", "");
    switch (page) {
        case kPageExams: OpenTestWindow(file); break;
        case kPageGradebook: OpenGradebookWindow(file); break;
        case kPageReports: OpenReportWindow(file, -1); break;
        case kPageLessons: OpenPlannerWindow(file, -1); break;
        default: break;
    }
    FlushSetupFile();
    UiNotebook1PageChanged();
}

void TTheMainForm::DeleteDocument(int page) {
    TDocumentPage& d = docPages_[page];
    if (!d.List) return;
    const int pos = d.List->ItemIndex();
    const int k = EntryOfListPosition(pos);
    if (page == kPageReports && k >= 0) {
        // The two reports the gradebook and the planner print with.
        const std::string shown = d.List->Items()[pos];
        if (shown == "Gradebook" &&
            !data::AskYesNo("You are trying to delete the gradebook report which is used by the gradebook to print "
                            "the entire grade worksheet.  Are you sure you want to do this?"))
            return;
        if (shown == "Lesson Plan" &&
            !data::AskYesNo("You are trying to delete the default lesson plan report which is used by the "
                            "Lessons/Calendar to print.  Are you sure you want to do this?"))
            return;
    }
    if (k < 0) {
        fw::ShowMessage("No file selected.");
        return;
    }
    if (!data::AskYesNo("Are you sure you want to delete " + d.List->Items()[pos] + "?")) return;
    std::string file, comment, name;
    data::GetIndexEntry(*d.Index, k, file, comment, name);
    if (page == kPageExams) {
        if (!gradedExams_) ReloadGradedExams();
        for (int i = 1; i <= gradedExams_->ExamCount(); ++i) {
            const data::examresulttype* exam = gradedExams_->ExamAt(i);
            if (exam && exam->ExamTestName == name) {
                fw::ShowMessage("Sorry, you have graded exams from this exam.  First delete the graded exams, before "
                                "you delete the actual exam.");
                return;
            }
        }
    }
    data::DeleteIndexEntry(*d.Index, k);
    fw::DeleteFile(ExistingPath(file));
    FlushSetupFile();
    UiNotebook1PageChanged();
}

void TTheMainForm::ReloadGradedExams() {
    if (gradedExams_) gradedExams_->ClearExams();
    gradedExams_ = std::make_unique<data::TestData>();
    gradedExams_->MergeHandedInExams(data::TempAnswersPath());
    SelectGradedExamLB->Items().Clear();
    for (const std::string& name : gradedExams_->ListTestNames()) SelectGradedExamLB->Items().Add(name);
}

}  // namespace shell
