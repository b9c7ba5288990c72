// The import from other classes: the window, the five kinds of data it copies, and the
// individual students page.
#include "gradebook/import_from_classes.h"

#include <algorithm>

#include "controls/controller.h"
#include "controls/notebook.h"
#include "data/class_file.h"
#include "data/date_routines.h"
#include "data/grade_computation.h"
#include "data/ini_store.h"
#include "data/setup_file.h"
#include "framework/core/captions.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/dupe_stud_form.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/page_controls.h"

namespace gradebook {

namespace {

const char* const kCopyWhatItems[] = {"Student Records", "Category Information", "Term Information",
                                      "Test Information", "General Notes"};
const char* const kAddedTexts[] = {" STUDENTS added.", " CATEGORIES added.", " TERMS added.", " TESTS added.",
                                   " GENERAL NOTES added."};

template <class T>
T At(const std::vector<T>& v, size_t i, T fallback = T()) {
    return i < v.size() ? v[i] : fallback;
}

int32_t StoredDay(const std::string& date) { return data::DateStringToDayNumber(data::kStoredDatePicture, date, 0); }

}  // namespace

bool IsDefaultGeneralComment(const std::string& text) {
    return text == "Need to spend more time on homework." || text == "Has shown improvement.";
}

bool TargetTermMeetsSourceTerm(const std::string& sourceStart, const std::string& sourceEnd,
                               const std::string& targetStart, const std::string& targetEnd) {
    // Two terms that share a day would count that day twice in the year's attendance, so any
    // shared day is enough, including a source term lying wholly inside a longer class term.
    // A term whose end comes before its start still covers the days between the two.
    int32_t from = StoredDay(sourceStart), to = StoredDay(sourceEnd);
    if (to < from) std::swap(from, to);
    int32_t first = StoredDay(targetStart), last = StoredDay(targetEnd);
    if (last < first) std::swap(first, last);
    // A date that does not read stands for the term's other end; a term with neither shares no day.
    if (first < 0) first = last;
    if (from < 0) from = to;
    if (first < 0 || from < 0) return false;
    return first <= to && from <= last;
}

TImportFromClasses::TImportFromClasses(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("ImportFromClasses");
    SetCaption("Import Data from other Classes!");
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(520);
    SetClientHeight(400);
    // The splitter and notebook controls find their controller among the form's components.
    new controls::TUiController(this);
    UiNotebook1 = Place<controls::TUiNotebook>(this, this, "UiNotebook1", "", 0, 0, 520, 400);
    UiNotebook1->AddPage("Class Information");
    UiNotebook1->AddPage("Individual Student Records");
    UiNotebook1->SetPageIndex(kImportClassPage);
    // The pages take their size now, so their controls can be reached before the first paint.
    UiNotebook1->LayoutTabs();
    UiNotebook1->PlacePages();
    fw::TWinControl* classPage = UiNotebook1->GetPage(kImportClassPage);
    fw::TWinControl* studentPage = UiNotebook1->GetPage(kImportStudentPage);

    Label1 = Place<fw::TLabel>(this, classPage, "Label1", "Copy from Classes:", 12, 10, 240, 16);
    CopyFromClasses = Place<fw::TCheckListBox>(this, classPage, "CopyFromClasses", "", 12, 28, 240, 280);
    Label2 = Place<fw::TLabel>(this, classPage, "Label2", "Import data from Classes:", 266, 10, 230, 16);
    CopyWhat = Place<fw::TCheckListBox>(this, classPage, "CopyWhat", "", 266, 28, 230, 120);
    BitBtn2 = Place<fw::TBitBtn>(this, classPage, "BitBtn2", "Perform Import Now!", 266, 250, 230, 27);
    Button1 = Place<fw::TButton>(this, classPage, "Button1", "Close", 266, 284, 230, 25);

    Label3 = Place<fw::TLabel>(this, studentPage, "Label3", "Import the following Student Records to Current Class:",
                               12, 10, 480, 16);
    IndStudLB = Place<fw::TCheckListBox>(this, studentPage, "IndStudLB", "", 12, 28, 484, 250);
    BitBtn1 = Place<fw::TBitBtn>(this, studentPage, "BitBtn1", "Import Selected Students", 12, 288, 230, 27);
    CancelButton = Place<fw::TButton>(this, studentPage, "CancelButton", "Close", 266, 288, 230, 27);

    BitBtn2->OnClick = [this](fw::TObject* s) { BitBtn2Click(s); };
    BitBtn1->OnClick = [this](fw::TObject* s) { BitBtn1Click(s); };
    Button1->OnClick = [this](fw::TObject* s) { Button1Click(s); };
    CancelButton->OnClick = [this](fw::TObject* s) { Button1Click(s); };
    UiNotebook1->OnPageChanged = [this](fw::TObject*, int page) { UiNotebook1PageChanged(page); };
    // Whichever way the window closes, the next run starts on the first page.
    OnClose = [this](fw::TObject*, fw::TCloseAction&) {
        if (UiNotebook1->PageIndex() != kImportClassPage) UiNotebook1->SetPageIndex(kImportClassPage);
    };
}

TImportFromClasses::~TImportFromClasses() = default;

void TImportFromClasses::ShowImportForClass(data::gradebooktype& target) {
    target_ = &target;
    candidates_.clear();
    ResetCounts();
    CopyFromClasses->Items().Clear();
    CopyWhat->Items().Clear();
    IndStudLB->Items().Clear();
    for (const char* item : kCopyWhatItems) CopyWhat->Items().Add(item);
    if (data::SetupFile) {
        const int count = data::IndexEntryCount(data::GbooksIndex);
        for (int k = 1; k <= count; ++k) {
            std::string file, comment, name;
            data::GetIndexEntry(data::GbooksIndex, k, file, comment, name);
            CopyFromClasses->Items().Add(name);
        }
    }
    if (UiNotebook1->PageIndex() != kImportClassPage) UiNotebook1->SetPageIndex(kImportClassPage);
    ShowModal();
}

void TImportFromClasses::ResetCounts() { std::fill(std::begin(added_), std::end(added_), 0); }

TDupeStudForm& TImportFromClasses::DupeQuestion() {
    if (DupeStudForm) return *DupeStudForm;
    if (!ownDupeForm_) ownDupeForm_ = std::make_unique<TDupeStudForm>(nullptr);
    return *ownDupeForm_;
}

std::unique_ptr<data::gradebooktype> TImportFromClasses::LoadEntry(int entry) {
    std::string file, comment, name;
    data::GetIndexEntry(data::GbooksIndex, entry, file, comment, name);
    const std::string path = fw::ResolvePathNoCase(file);
    if (!file.empty() && fw::FileExists(path)) {
        try {
            auto source = data::NewClassObject();
            data::TMemIniFile store(path);
            data::LoadClassFile(*source, store);
            return source;
        } catch (const fw::Exception&) {
            // Told below like a missing file.
        }
    }
    fw::ShowMessage("Could not load class file " + name);
    return nullptr;
}

// ---- the five kinds of data ----

bool TImportFromClasses::ImportStudentRecord(const data::gradebooktype& source, int n) {
    if (!target_ || !data::StudentAt(source, n)) return false;
    data::gradebooktype& target = *target_;
    const std::string name = data::GetStudentField(source, 1, n);
    int duplicate = 0;
    for (int i = 1; i <= data::StudentCount(target); ++i)
        if (data::GetStudentField(target, 1, i) == name) duplicate = i;
    int choice = kDupeAddNew;
    if (duplicate > 0) {
        TDupeStudForm& question = DupeQuestion();
        if (!question.DoNotReAsk->Checked()) {
            question.StudName->SetCaption(fw::EscapeAccelerators(name));
            // Closed without an answer, the question leaves this student out.
            if (question.ShowModal() != fw::mrOk) return false;
        }
        choice = question.Choice;
        if (choice < kDupeSkip || choice > kDupeAddNew) choice = kDupeSkip;
        if (choice == kDupeSkip) return false;
    }
    for (const std::string& field : source.StudentFieldNames)
        if (data::StudentFieldIndex(target, field) < 1) data::AddStudentField(target, field);
    int student = duplicate;
    if (choice != kDupeOverwrite) {
        student = data::AddStudent(target, false);
    }
    for (size_t f = 0; f < source.StudentFieldNames.size(); ++f) {
        const int into = data::StudentFieldIndex(target, source.StudentFieldNames[f]);
        if (into >= 1) data::SetStudentField(target, into, student, data::GetStudentField(source, int(f) + 1, n));
    }
    return true;
}

void TImportFromClasses::ImportStudents(const data::gradebooktype& source) {
    for (int n = 1; n <= data::StudentCount(source); ++n)
        if (ImportStudentRecord(source, n)) ++added_[kCopyStudents];
}

void TImportFromClasses::ImportCategories(const data::gradebooktype& source) {
    if (!target_) return;
    data::gradebooktype& target = *target_;
    for (size_t k = 0; k < source.CategoryNames.size(); ++k) {
        const std::string& name = source.CategoryNames[k];
        if (std::find(target.CategoryNames.begin(), target.CategoryNames.end(), name) != target.CategoryNames.end())
            continue;
        // The parallel lists of a class read from a file may be short; they are made whole first.
        const size_t n = target.CategoryNames.size();
        target.CategoryWeights.resize(n);
        target.CategoryScales.resize(n);
        target.CategoryDrops.resize(n, 0);
        target.CategoryNames.push_back(name);
        target.CategoryWeights.push_back(At(source.CategoryWeights, k));
        target.CategoryScales.push_back(At(source.CategoryScales, k));
        target.CategoryDrops.push_back(At(source.CategoryDrops, k));
        target.CN = static_cast<int32_t>(target.CategoryNames.size());
        ++added_[kCopyCategories];
    }
}

void TImportFromClasses::ImportTerms(const data::gradebooktype& source) {
    if (!target_) return;
    data::gradebooktype& target = *target_;
    for (size_t t = 0; t < source.TermStartDates.size(); ++t) {
        const std::string& start = source.TermStartDates[t];
        const std::string end = At(source.TermEndDates, t, start);
        bool overlaps = false;
        for (size_t u = 0; u < target.TermStartDates.size() && !overlaps; ++u)
            overlaps = TargetTermMeetsSourceTerm(start, end, target.TermStartDates[u], At(target.TermEndDates, u, target.TermStartDates[u]));
        if (overlaps) continue;
        const size_t n = target.TermStartDates.size();
        target.TermEndDates.resize(n);
        target.TermNames.resize(n);
        target.TermStartDates.push_back(start);
        target.TermEndDates.push_back(end);
        target.TermNames.push_back(At(source.TermNames, t));
        target.TI = static_cast<int32_t>(target.TermStartDates.size());
        ++added_[kCopyTerms];
    }
    // The per-term results follow the new terms.
    if (added_[kCopyTerms] > 0) data::ComputeStudentGrade(target, nullptr);
}

void TImportFromClasses::ImportTests(const data::gradebooktype& source) {
    if (!target_) return;
    data::gradebooktype& target = *target_;
    for (size_t j = 0; j < source.AssignmentNames.size(); ++j) {
        const std::string& name = source.AssignmentNames[j];
        if (std::find(target.AssignmentNames.begin(), target.AssignmentNames.end(), name) != target.AssignmentNames.end())
            continue;
        const int added = data::AddAssignment(target, name, 0, 0, "");
        data::ExamValues& values = target.HeaderValues[static_cast<size_t>(added - 1)];
        const data::ExamValues empty;
        const data::ExamValues& from = j < source.HeaderValues.size() ? source.HeaderValues[j] : empty;
        for (size_t i = 0; i < source.HeaderFieldNames.size(); ++i) {
            const auto into = std::find(target.HeaderFieldNames.begin(), target.HeaderFieldNames.end(),
                                        source.HeaderFieldNames[i]);
            if (into == target.HeaderFieldNames.end()) continue;
            const size_t p = static_cast<size_t>(into - target.HeaderFieldNames.begin());
            if (values.size() <= p) values.resize(p + 1);
            values[p] = At(from, i);
        }
        ++added_[kCopyTests];
    }
}

void TImportFromClasses::ImportGeneralNotes(const data::gradebooktype& source) {
    if (!target_) return;
    data::gradebooktype& target = *target_;
    for (const std::string& comment : source.GeneralComments) {
        if (IsDefaultGeneralComment(comment)) continue;
        if (std::find(target.GeneralComments.begin(), target.GeneralComments.end(), comment) !=
            target.GeneralComments.end())
            continue;
        data::AddGeneralComment(target, comment);
        ++added_[kCopyGeneralNotes];
    }
}

// ---- the class page ----

void TImportFromClasses::BitBtn2Click(fw::TObject*) {
    if (!target_) return;
    DupeQuestion().DoNotReAsk->SetChecked(false);
    fw::ShowMessage("Tallibar will now import data to your class.  Please note that this operation can take a while "
                    "depending on how much data is being compared.");
    ResetCounts();
    bool anyClass = false, anyKind = false;
    for (int i = 0; i < CopyFromClasses->Items().Count(); ++i) {
        if (!CopyFromClasses->Checked(i)) continue;
        anyClass = true;
        std::unique_ptr<data::gradebooktype> source = LoadEntry(i + 1);
        if (!source) continue;
        for (int kind = 0; kind < CopyWhat->Items().Count(); ++kind) {
            if (!CopyWhat->Checked(kind)) continue;
            anyKind = true;
            switch (kind) {
                case kCopyStudents: ImportStudents(*source); break;
                case kCopyCategories: ImportCategories(*source); break;
                case kCopyTerms: ImportTerms(*source); break;
                case kCopyTests: ImportTests(*source); break;
                case kCopyGeneralNotes: ImportGeneralNotes(*source); break;
                default: break;
            }
        }
    }
    if (!anyClass) {
        fw::ShowMessage("You did not select any classes.");
        return;
    }
    // No import ran: no kind was ticked, or no ticked class could be read. Nothing was copied,
    // so the window stays open for another choice.
    if (!anyKind) {
        fw::ShowMessage("You did not make any data selections to copy.");
        return;
    }
    int total = 0;
    for (int a : added_) total += a;
    if (total == 0) {
        fw::ShowMessage("No new data was found to import to your class.");
    } else {
        data::MarkClassModified(*target_);
        for (int kind = kCopyStudents; kind <= kCopyGeneralNotes; ++kind)
            if (added_[kind] > 0) fw::ShowMessage(fw::IntToStr(added_[kind]) + kAddedTexts[kind]);
    }
    fw::ShowMessage("Import Complete.");
    SetModalResult(fw::mrOk);
}

void TImportFromClasses::Button1Click(fw::TObject*) { SetModalResult(fw::mrCancel); }

// ---- the individual students page ----

void TImportFromClasses::UiNotebook1PageChanged(int page) {
    if (page == kImportStudentPage) LoadStudentsOfClasses();
}

void TImportFromClasses::LoadStudentsOfClasses() {
    candidates_.clear();
    IndStudLB->Items().Clear();
    std::vector<int> entries;
    const auto& select = GradebookPorts().SelectClasses;
    if (!select || !select("Select Classes to look at data...", entries) || entries.empty()) {
        fw::ShowMessage("Importing of individual students aborted.");
        UiNotebook1->SetPageIndex(kImportClassPage);
        return;
    }
    for (int entry : entries) {
        std::unique_ptr<data::gradebooktype> source = LoadEntry(entry);
        if (source) CollectStudentsOfClass(*source, entry);
    }
}

void TImportFromClasses::CollectStudentsOfClass(const data::gradebooktype& source, int entry) {
    for (int n = 1; n <= data::StudentCount(source); ++n) {
        candidates_.push_back(Candidate{data::GetStudentField(source, 1, n), n, entry});
        IndStudLB->Items().Add(candidates_.back().Name);
    }
}

void TImportFromClasses::BitBtn1Click(fw::TObject*) {
    if (!target_) return;
    DupeQuestion().DoNotReAsk->SetChecked(false);
    std::unique_ptr<data::gradebooktype> source;
    int loadedEntry = 0;
    int count = 0;
    for (int i = 0; i < IndStudLB->Items().Count() && static_cast<size_t>(i) < candidates_.size(); ++i) {
        if (!IndStudLB->Checked(i)) continue;
        const Candidate& candidate = candidates_[static_cast<size_t>(i)];
        if (candidate.Entry != loadedEntry) {
            loadedEntry = candidate.Entry;
            source = LoadEntry(candidate.Entry);
        }
        if (!source) continue;  // its class could not be read: its students are skipped
        if (ImportStudentRecord(*source, candidate.Student)) ++count;
    }
    added_[kCopyStudents] = count;
    fw::ShowMessage("Added " + fw::IntToStr(count) + " Students to your Gradebook!");
    if (count > 0) data::MarkClassModified(*target_);
    SetModalResult(fw::mrOk);
}

}  // namespace gradebook
