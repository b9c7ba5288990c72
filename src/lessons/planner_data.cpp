// The planner's model and files: the ".LSN" planner file, the shared forms file FDATA.TST,
// the class list, the LESSONS index registration and the change check against a snapshot.
#include "lessons/planner_data.h"

#include <algorithm>
#include <memory>
#include <set>

#include "data/damaged_documents.h"
#include "data/date_routines.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"
#include "lessons/ini_values.h"

namespace lessons {
namespace {

const char* const kDefaultCaptions[] = {
    "Lesson Overview:",
    "What is it that the students will learn?",
    "Students will use the following skills:",
    "Learning Goals:",
    "Subject Areas Addressed:",
    "Useful Internet Locations:",
    "Resources For The Teacher:",
    "Resources For The Student:",
    "Preparation Needed Prior To The Lesson:",
    "Teaching The Lesson:",
    "Evaluation Methods:",
};

const char* const kPlannerSection = "Lesson";
const char* const kFormsSection = "Forms";

}  // namespace

TPlannerData::TPlannerData() : FormsPath(data::ProgramFolder() + "FDATA.TST") { MakeDefaultForm(); }

void TPlannerData::SetClassIndex(int index) {
    classIndex_ = std::clamp(index, 0, static_cast<int>(ClassItems.size()) - 1);
    keepUnmatchedClass_ = false;
}

std::string TPlannerData::SelectedClassName() const {
    if (classIndex_ > 0 && classIndex_ < static_cast<int>(ClassItems.size())) return ClassItems[size_t(classIndex_)];
    return keepUnmatchedClass_ ? ClassNameText : std::string();
}

void TPlannerData::NewPlanner() {
    Events.clear();
    LoadFailed = false;
    FilePath = kUnnamedPlanner;
    PlannerName = kUnnamedPlanner;
    LessonName = kUnnamedPlanner;
    IndexEntry = -1;
    ClassItems.assign(1, kNoClassItem);
    const int classes = data::IndexEntryCount(data::GbooksIndex);
    for (int k = 1; k <= classes; ++k) {
        std::string file, comment, name;
        data::GetIndexEntry(data::GbooksIndex, k, file, comment, name);
        ClassItems.push_back(name);
    }
    classIndex_ = 0;
    keepUnmatchedClass_ = false;
    ClassNameText.clear();
    LoadForms();
    TakeSnapshot();
}

// ---- description forms ----
// Every text value of both files is written with its line breaks escaped (as field texts
// are): names and captions come from imports and the forms grid, and a raw CR LF would end
// the value's line and turn the rest into keys of their own.

void TPlannerData::MakeDefaultForm() {
    Forms.clear();
    FieldData form;
    form.name = kDefaultFormName;
    form.captions.assign(std::begin(kDefaultCaptions), std::end(kDefaultCaptions));
    Forms.push_back(std::move(form));
}

void TPlannerData::AddFormCaption(int formIndex, const std::string& caption) {
    if (formIndex >= 0 && formIndex < static_cast<int>(Forms.size())) Forms[size_t(formIndex)].captions.push_back(caption);
}

void TPlannerData::DeleteForm(int formIndex) {
    if (formIndex < 1 || formIndex >= static_cast<int>(Forms.size())) return;
    Forms.erase(Forms.begin() + formIndex);
    // Lessons name their form by position: those of later forms follow them down, and those
    // of the deleted form fall back to the default form, their texts kept in caption order.
    for (EventData& e : Events) {
        if (e.formIndex == formIndex) e.formIndex = 0;
        else if (e.formIndex > formIndex) --e.formIndex;
    }
}

void TPlannerData::LoadForms() {
    MakeDefaultForm();
    auto store = data::TMemIniFile2::OpenForReading(FormsPath);
    // The default form's own section is never read back: the built-in form always wins.
    const int count = BoundedCount(ReadIniInt(*store, kFormsSection, "NumF", "0"), store->SectionCount() + int64_t{1});
    // Every caption has a line of its own, so all forms together hold no more captions than
    // the file has lines.
    int64_t captionBudget = store->LineCount();
    for (int i = 2; i <= count; ++i) {
        const std::string section = kFormsSection + fw::IntToStr(i);
        FieldData form;
        form.name = data::ReadEscapedString(*store, section, "FNAME", "No Name");
        const int captions = BoundedCount(ReadIniInt(*store, section, "NITEMS", "0"), captionBudget);
        captionBudget -= captions;
        for (int j = 1; j <= captions; ++j) form.captions.push_back(data::ReadEscapedString(*store, section, "CAP" + fw::IntToStr(j), ""));
        Forms.push_back(std::move(form));
    }
}

void TPlannerData::SaveForms() {
    auto store = data::TMemIniFile2::Create(FormsPath);
    if (!store) return;
    EraseNumberedSections(*store, kFormsSection);
    WriteIniInt(*store, kFormsSection, "NumF", static_cast<int32_t>(Forms.size()));
    for (size_t i = 0; i < Forms.size(); ++i) {
        const std::string section = kFormsSection + fw::IntToStr(i + 1);
        data::WriteEscapedString(*store, section, "FNAME", Forms[i].name);
        WriteIniInt(*store, section, "NITEMS", static_cast<int32_t>(Forms[i].captions.size()));
        for (size_t j = 0; j < Forms[i].captions.size(); ++j)
            data::WriteEscapedString(*store, section, "CAP" + fw::IntToStr(j + 1), Forms[i].captions[j]);
    }
    data::TMemIniFile2::SaveAndFree(store);
}

// ---- the planner file ----

void TPlannerData::ReadEvents(data::TMemIniFile& store) {
    // Every lesson the file holds, whatever NumL says: a damaged count neither hides lessons
    // nor makes up blank ones.
    for (const int64_t i : data::SectionNumbers(store, kPlannerSection, 1)) {
        const std::string section = kPlannerSection + fw::IntToStr(i);
        EventData e;
        e.date = data::ReadEscapedString(store, section, "Date", "");
        data::DayNumberToDMY(data::DateStringToDayNumber(data::kStoredDatePicture, e.date, 0), e.day, e.month, e.year);
        e.description = data::ReadEscapedString(store, section, "Desc", "");
        e.hasTime = ReadIniFlag(store, section, "HasT");
        e.hour = ReadIniInt(store, section, "HasTH", "0");
        e.minute = ReadIniInt(store, section, "HasTM", "0");
        e.hasDuration = ReadIniFlag(store, section, "HasD");
        e.shared = ReadIniFlag(store, section, "SHARELP");
        e.duration = ReadIniInt(store, section, "HasDM", "0");
        e.formIndex = ReadIniInt(store, section, "FRECN", "0");
        if (e.formIndex < 0 || e.formIndex >= static_cast<int32_t>(Forms.size())) e.formIndex = 0;
        const size_t texts = Forms[size_t(e.formIndex)].captions.size();
        for (size_t j = 1; j <= texts; ++j)
            e.fieldTexts.push_back(data::ReadEscapedString(store, section, "FREC" + fw::IntToStr(j), ""));
        Events.push_back(std::move(e));
    }
}

bool TPlannerData::LoadPlanner(const std::string& path, int entry, bool loadClass, bool quiet) {
    IndexEntry = entry;
    if (!fw::FileExists(path)) {
        fw::ShowMessage("Could not find file on disk [" + path + "]");
        LoadFailed = true;
        return false;
    }
    LoadForms();
    FilePath = path;
    damaged_.Forget();
    std::string bytes;
    if (!fw::ReadFileBytes(path, bytes)) {
        fw::ShowMessage("Could not access file: [" + path + "]");
        LoadFailed = true;
        return false;
    }
    auto store = std::make_unique<data::TMemIniFile>("");
    store->LoadFromText(bytes);
    PlannerName = data::ReadEscapedString(*store, kPlannerSection, "LNAME", kUnnamedPlanner);
    ClassNameText = data::ReadEscapedString(*store, kPlannerSection, "CNAME", "");
    if (!quiet) {
        auto found = std::find(ClassItems.begin(), ClassItems.end(), ClassNameText);
        classIndex_ = found == ClassItems.end() ? 0 : static_cast<int>(found - ClassItems.begin());
        // A class that is not (or no longer) registered is written back as it was read.
        keepUnmatchedClass_ = classIndex_ == 0 && !ClassNameText.empty();
        if (loadClass && classIndex_ > 0 && OnLoadClass) {
            std::string file, comment, name;
            data::GetIndexEntry(data::GbooksIndex, classIndex_, file, comment, name);
            const std::string resolved = fw::ResolvePathNoCase(file);
            if (!file.empty() && fw::FileExists(resolved)) OnLoadClass(resolved);
        }
    }
    Events.clear();
    ReadEvents(*store);
    LessonName = PlannerName;
    SortDayEventsByTime();
    if (!quiet) TakeSnapshot();
    // A planner that reads short says so (a hidden reader stays quiet); its original is kept
    // beside it at the first save.
    const data::TDocumentCheck check = data::CheckDocument(data::TDocumentKind::dkPlanner, *store);
    damaged_.HoldWhenDamaged(data::TDocumentKind::dkPlanner, path, std::move(bytes), check, quiet);
    return true;
}

void TPlannerData::AppendPlannerFile(const std::string& path) {
    if (!fw::FileExists(path)) return;
    data::TMemIniFile store(path);
    ReadEvents(store);
    SortDayEventsByTime();
}

void TPlannerData::SavePlanner() {
    // The lessons name their description forms by number: without the forms on disk the
    // planner is not written either.
    try {
        SaveForms();
    } catch (const fw::EWriteError&) {
        throw fw::EWriteError(data::SaveFailureText("The lesson planner was not saved, because its description "
                                                    "forms could not be written to " + FormsPath + "."));
    }
    PlannerName = LessonName;
    data::MakeUniqueFileName(data::LessonsIndex, FilePath, PlannerName, kUnnamedPlanner, ".LSN");
    if (FilePath == kUnnamedPlanner) throw fw::Exception("Could not access file: [" + FilePath + "]");
    if (!damaged_.KeepBeforeReplacing(FilePath)) throw fw::Exception("The lesson planner was not saved.");
    auto store = data::TMemIniFile2::Create(FilePath);
    if (!store) throw fw::Exception("Could not access file: [" + FilePath + "]");
    EraseNumberedSections(*store, kPlannerSection);
    ClassNameText = SelectedClassName();
    WriteIniInt(*store, kPlannerSection, "NumL", static_cast<int32_t>(Events.size()));
    data::WriteEscapedString(*store, kPlannerSection, "CNAME", ClassNameText);
    data::WriteEscapedString(*store, kPlannerSection, "LNAME", PlannerName);
    for (size_t i = 0; i < Events.size(); ++i) {
        const EventData& e = Events[i];
        const std::string section = kPlannerSection + fw::IntToStr(i + 1);
        data::WriteEscapedString(*store, section, "Date", e.date);
        data::WriteEscapedString(*store, section, "Desc", e.description);
        WriteIniFlag(*store, section, "HasT", e.hasTime);
        WriteIniInt(*store, section, "HasTH", e.hour);
        WriteIniInt(*store, section, "HasTM", e.minute);
        WriteIniFlag(*store, section, "HasD", e.hasDuration);
        WriteIniInt(*store, section, "HasDM", e.duration);
        WriteIniFlag(*store, section, "SHARELP", e.shared);
        WriteIniInt(*store, section, "FRECN", e.formIndex);
        for (size_t j = 0; j < e.fieldTexts.size(); ++j)
            data::WriteEscapedString(*store, section, "FREC" + fw::IntToStr(j + 1), e.fieldTexts[j]);
    }
    try {
        data::TMemIniFile2::SaveAndFree(store);
    } catch (const fw::EWriteError&) {
        throw fw::EWriteError(data::SaveFailureText("Could not save the lesson planner to " + FilePath + "."));
    }
    damaged_.Written(data::TDocumentKind::dkPlanner, FilePath);
    if (IndexEntry < 1 || IndexEntry > data::IndexEntryCount(data::LessonsIndex)) {
        data::AddIndexEntry(data::LessonsIndex, FilePath, PlannerName, "");
        IndexEntry = data::IndexEntryCount(data::LessonsIndex);
    } else {
        data::SetIndexEntry(data::LessonsIndex, IndexEntry, FilePath, "", PlannerName);
    }
    TakeSnapshot();
}

// ---- change check ----

void TPlannerData::TakeSnapshot() {
    snapshot_.className = SelectedClassName();
    snapshot_.plannerName = LessonName;
    snapshot_.events = Events;
    snapshot_.forms = Forms;
}

bool TPlannerData::IsModified() const {
    return SelectedClassName() != snapshot_.className || LessonName != snapshot_.plannerName ||
           Events != snapshot_.events || Forms != snapshot_.forms;
}

}  // namespace lessons
