#pragma once
// The lesson database: the teacher's store of reusable lesson plans in LESSONS.DB, read once
// during the data start-up and written back at program exit, kept in memory as one
// process-wide list. The event editor adds the lesson it shows and fills itself from a stored
// plan; the pick dialog lists and deletes plans.
#include <cstdint>
#include <string>
#include <vector>

#include "data/damaged_documents.h"
#include "lessons/planner_data.h"

namespace lessons {

// One stored plan.
struct LessonDBData {
    std::string name;
    bool hasTime = false;
    int32_t hour = 0;
    int32_t minute = 0;
    bool hasDuration = false;
    int32_t duration = 0;
    int32_t formIndex = 0;  // the form the plan was made with (kept, not used when importing)
    std::vector<std::string> captions;
    std::vector<std::string> fieldTexts;

    bool operator==(const LessonDBData&) const = default;
};

struct TLessonDatabase {
    std::vector<LessonDBData> Plans;
    bool Loaded = false;
    // A plan was added or deleted since the file was read or last written.
    bool Modified = false;
    // The bytes of a database that read damaged, until the first write has kept them beside it.
    data::TDamagedOriginal Original;
};
TLessonDatabase& LessonDatabase();

// LESSONS.DB in the program folder.
std::string LessonDatabasePath();

// Reads the file once (a missing file reads as empty); later calls do nothing. Reading never
// writes the file: every plan present is read, and a damaged file is said so (once, here) and
// its original held to be kept beside it as LESSONS.DB.DAMAGED before the first write.
void LoadLessonDatabase();
// Writes every plan when the database was loaded and a plan was added or deleted since the
// file was last written, then empties it and clears the loaded flag.
void SaveLessonDatabase();
// Writes every plan and keeps them (the file follows each addition at once). Raises when
// the file cannot be written; the old file then stays whole. False, with nothing written,
// when the damaged original read could not be kept first (the teacher was told).
bool WriteLessonDatabase();
// Appends the lesson as a plan: its fields with the captions of its form in forms.
void AddLessonToDatabase(const EventData& lesson, const std::vector<FieldData>& forms);
// Removes plan index (from 0); an index outside the list does nothing.
void DeleteLessonFromDatabase(int index);

// The first form (from the default form on) whose captions equal the given ones exactly;
// -1 when none does.
int FindFormWithCaptions(const std::vector<FieldData>& forms, const std::vector<std::string>& captions);

}  // namespace lessons
