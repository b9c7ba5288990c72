// The lesson database file LESSONS.DB: section L with the number of plans N, and one section
// L<i> per plan (numbered from 0) with keys A to G, NF and the caption and text pairs
// FDA<j>/FDB<j> (numbered from 0). Texts are written with their line breaks escaped so a
// CR LF in a plain-text field cannot end its line of the file.
#include "lessons/lesson_database.h"

#include <algorithm>

#include "data/damaged_documents.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"
#include "lessons/ini_values.h"

namespace lessons {

namespace {

const char* const kSection = "L";

}  // namespace

TLessonDatabase& LessonDatabase() {
    static TLessonDatabase database;
    return database;
}

std::string LessonDatabasePath() { return data::ProgramFolder() + "LESSONS.DB"; }

namespace {

// The number of fields a plan section holds: the fields are numbered from 0 and each is a
// caption and a text, so every field up to the highest one present is read (a field whose
// lines a damaged file lost reads empty, keeping the others at their places).
int FieldsHeld(data::TCustomIniFile& store, const std::string& section) {
    std::vector<std::string> keys;
    store.ReadSection(section, keys);
    int64_t fields = 0;
    for (const std::string& key : keys)
        fields = std::max({fields, data::NumberAfterPrefix(key, "FDA") + 1, data::NumberAfterPrefix(key, "FDB") + 1});
    return static_cast<int>(std::min<int64_t>(fields, INT32_MAX));
}

}  // namespace

void LoadLessonDatabase() {
    TLessonDatabase& db = LessonDatabase();
    if (db.Loaded) return;
    db.Plans.clear();
    db.Modified = false;
    db.Original.Forget();
    // Read only: the file is written at exit when the plans were loaded, never by reading.
    const std::string path = LessonDatabasePath();
    std::string bytes;
    const bool present = fw::FileExists(path);
    if (present && !fw::ReadFileBytes(path, bytes)) throw fw::EFOpenError("Cannot open file \"" + path + "\"");
    data::TMemIniFile store("");
    store.LoadFromText(bytes);
    // Every field takes two lines, so all plans together hold no more fields than that.
    int64_t fieldBudget = store.LineCount() / 2;
    // Every plan present is read, whatever N says: a damaged count neither hides plans nor
    // makes up empty ones (the writer erases every plan section before it writes).
    for (const int64_t i : data::SectionNumbers(store, kSection, 0)) {
        const std::string section = kSection + fw::IntToStr(i);
        LessonDBData plan;
        plan.name = data::ReadEscapedString(store, section, "A", "");
        plan.hasTime = ReadIniFlag(store, section, "B");
        plan.hour = ReadIniInt(store, section, "C", "0");
        plan.minute = ReadIniInt(store, section, "D", "0");
        plan.hasDuration = ReadIniFlag(store, section, "E");
        plan.duration = ReadIniInt(store, section, "F", "0");
        plan.formIndex = ReadIniInt(store, section, "G", "0");
        const int fields = BoundedCount(FieldsHeld(store, section), fieldBudget);
        fieldBudget -= fields;
        for (int j = 0; j < fields; ++j) {
            plan.captions.push_back(data::ReadEscapedString(store, section, "FDA" + fw::IntToStr(j), ""));
            plan.fieldTexts.push_back(data::ReadEscapedString(store, section, "FDB" + fw::IntToStr(j), ""));
        }
        db.Plans.push_back(std::move(plan));
    }
    db.Loaded = true;
    // A database that reads short is said so once, here; its original is kept beside it before
    // the first write replaces it.
    if (!present) return;
    const data::TDocumentCheck check = data::CheckDocument(data::TDocumentKind::dkLessonDatabase, store);
    db.Original.HoldWhenDamaged(data::TDocumentKind::dkLessonDatabase, path, std::move(bytes), check);
}

bool WriteLessonDatabase() {
    TLessonDatabase& db = LessonDatabase();
    if (!db.Original.KeepBeforeReplacing(LessonDatabasePath())) return false;
    auto store = data::TMemIniFile2::Create(LessonDatabasePath());
    if (!store) throw fw::Exception("Could not access file: [" + LessonDatabasePath() + "]");
    EraseNumberedSections(*store, kSection);
    WriteIniInt(*store, kSection, "N", static_cast<int32_t>(db.Plans.size()));
    for (size_t i = 0; i < db.Plans.size(); ++i) {
        const LessonDBData& plan = db.Plans[i];
        const std::string section = kSection + fw::IntToStr(i);
        data::WriteEscapedString(*store, section, "A", plan.name);
        WriteIniFlag(*store, section, "B", plan.hasTime);
        WriteIniInt(*store, section, "C", plan.hour);
        WriteIniInt(*store, section, "D", plan.minute);
        WriteIniFlag(*store, section, "E", plan.hasDuration);
        WriteIniInt(*store, section, "F", plan.duration);
        WriteIniInt(*store, section, "G", plan.formIndex);
        const size_t fields = std::min(plan.captions.size(), plan.fieldTexts.size());
        WriteIniInt(*store, section, "NF", static_cast<int32_t>(fields));
        for (size_t j = 0; j < fields; ++j) {
            data::WriteEscapedString(*store, section, "FDA" + fw::IntToStr(j), plan.captions[j]);
            data::WriteEscapedString(*store, section, "FDB" + fw::IntToStr(j), plan.fieldTexts[j]);
        }
    }
    data::TMemIniFile2::SaveAndFree(store);
    db.Original.Written(data::TDocumentKind::dkLessonDatabase, LessonDatabasePath());
    db.Modified = false;
    return true;
}

void SaveLessonDatabase() {
    TLessonDatabase& db = LessonDatabase();
    if (!db.Loaded) return;
    try {
        if (db.Modified) WriteLessonDatabase();
    } catch (...) {
        db.Plans.clear();
        db.Loaded = false;
        db.Modified = false;
        throw;
    }
    db.Plans.clear();
    db.Loaded = false;
    db.Modified = false;
}

void AddLessonToDatabase(const EventData& lesson, const std::vector<FieldData>& forms) {
    // Plans added before the file was read would be lost at the next save.
    LoadLessonDatabase();
    LessonDBData plan;
    plan.name = lesson.description;
    plan.hasTime = lesson.hasTime;
    plan.hour = lesson.hour;
    plan.minute = lesson.minute;
    plan.hasDuration = lesson.hasDuration;
    plan.duration = lesson.duration;
    plan.formIndex = lesson.formIndex;
    const bool validForm = lesson.formIndex >= 0 && lesson.formIndex < static_cast<int32_t>(forms.size());
    for (size_t j = 0; j < lesson.fieldTexts.size(); ++j) {
        const auto& captions = validForm ? forms[size_t(lesson.formIndex)].captions : std::vector<std::string>{};
        plan.captions.push_back(j < captions.size() ? captions[j] : std::string());
        plan.fieldTexts.push_back(lesson.fieldTexts[j]);
    }
    LessonDatabase().Plans.push_back(std::move(plan));
    LessonDatabase().Modified = true;
}

void DeleteLessonFromDatabase(int index) {
    auto& plans = LessonDatabase().Plans;
    if (index < 0 || index >= static_cast<int>(plans.size())) return;
    plans.erase(plans.begin() + index);
    LessonDatabase().Modified = true;
}

int FindFormWithCaptions(const std::vector<FieldData>& forms, const std::vector<std::string>& captions) {
    for (size_t i = 0; i < forms.size(); ++i)
        if (forms[i].captions == captions) return static_cast<int>(i);
    return -1;
}

}  // namespace lessons
