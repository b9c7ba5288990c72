#pragma once
// The data side of the lesson planner, kept apart from the planner window so it can be run by
// the window, by a hidden planner of the report renderer and by the gradebook posting, and be
// tested without a window: the lessons and description forms, the ".LSN" planner file and the
// shared forms file FDATA.TST, the change check against a snapshot, the orderings of lessons,
// the 12-hour time texts and the line-per-value texts posted to the product server.
// planner_data.cpp holds the model, files and snapshot; planner_texts.cpp the orderings and texts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/damaged_documents.h"
#include "data/ini_store.h"

namespace lessons {

// One lesson on a calendar day.
struct EventData {
    int32_t month = 0;
    int32_t day = 0;
    int32_t year = 0;
    std::string date;  // "mm-dd-yyyy" as stored (key Date)
    std::string description;
    bool hasTime = false;
    int32_t hour = 0;    // 0..23
    int32_t minute = 0;  // 0..59
    bool hasDuration = false;
    int32_t duration = 0;  // minutes
    bool shared = false;
    int32_t formIndex = 0;  // 0-based index into the description forms
    std::vector<std::string> fieldTexts;  // one rich or plain text per caption of the form

    bool operator==(const EventData&) const = default;
};

// One description form: a name and its captions.
struct FieldData {
    std::string name;
    std::vector<std::string> captions;

    bool operator==(const FieldData&) const = default;
};

// The placeholder path and name of a planner never saved.
inline constexpr const char* kUnnamedPlanner = "LESSONNONAME";
inline constexpr const char* kDefaultFormName = "Default Lesson Form";
inline constexpr const char* kNoClassItem = "No Class";

class TPlannerData {
public:
    TPlannerData();

    // The lessons and the description forms (form 0 is always the built-in default form).
    std::vector<EventData> Events;
    std::vector<FieldData> Forms;

    // The planner's file (the placeholder until first saved), its LESSONS index entry (-1 when
    // not registered) and the class name read from or written to the file.
    std::string FilePath = kUnnamedPlanner;
    int IndexEntry = -1;
    std::string PlannerName = kUnnamedPlanner;
    std::string ClassNameText;
    // What the window's name field holds; saves and the change check read it.
    std::string LessonName = kUnnamedPlanner;
    // The items of the planner's class list: "No Class", then the GBOOKS entries' names
    // (item k is entry k), and the selected item.
    std::vector<std::string> ClassItems{kNoClassItem};
    int ClassIndex() const { return classIndex_; }
    // The teacher picks a class (or "No Class" with 0).
    void SetClassIndex(int index);
    // The class name a save writes: the selected item's text, else empty; a class name read
    // from the file that names no registered class is kept until the teacher picks a class.
    std::string SelectedClassName() const;

    // Set when a load found no file: the window then closes without saving.
    bool LoadFailed = false;
    // Called when a load with its class finds the class's file; the window attaches it.
    std::function<void(const std::string& classFile)> OnLoadClass;

    // FDATA.TST in the program folder, fixed when the planner data is created.
    std::string FormsPath;

    // Empties the planner: no lessons, placeholder file and name, no index entry, the class
    // list filled from the GBOOKS index with "No Class" selected, the forms loaded, snapshot taken.
    void NewPlanner();
    // Loads a planner file; false (after "Could not find file on disk [path]") when it is missing.
    // A file that reads short opens with what was read and (unless quiet) a message saying it
    // is damaged; its original is kept beside it before the first save replaces it.
    bool LoadPlanner(const std::string& path, int entry, bool loadClass, bool quiet);
    const data::TDamagedOriginal& DamagedOriginal() const { return damaged_; }
    // Writes the forms and the planner file and registers the planner in the LESSONS index.
    // A failed write raises and leaves the files on disk as they were.
    void SavePlanner();
    // Appends the lessons of another planner file; a missing file is ignored.
    void AppendPlannerFile(const std::string& path);

    void LoadForms();
    void SaveForms();
    void MakeDefaultForm();
    void AddFormCaption(int formIndex, const std::string& caption);
    // Removes a form other than the default form; the lessons' form indexes follow.
    void DeleteForm(int formIndex);

    void TakeSnapshot();
    bool IsModified() const;

    // Orderings: by date (stable), and by time inside each run of lessons of one date.
    void SortEventsByDate();
    void SortDayEventsByTime();

    // Time texts: "h:mm am" / "h:mm pm", with " to " and the end time for a lesson with a
    // duration. EventTimeText takes the lesson number from 1 and adds the lines its text takes.
    std::string EventTimeText(int lessonNumber, int& lineCounter) const;
    static std::string EndTimeText(int hour, int minute, int duration);
    static std::string TwelveHourText(int hour, int minute);

    // The line-per-value texts posted with a gradebook (each line ended by a lone CR).
    std::string PlannerAsText();
    std::string SharedLessonsAsText() const;

private:
    // Reads lessons 1..n of the open planner store into Events (load and append).
    void ReadEvents(data::TMemIniFile& store);

    int classIndex_ = 0;
    bool keepUnmatchedClass_ = false;
    // The original of a planner file that opened damaged, until a save has kept it.
    data::TDamagedOriginal damaged_;

    struct Snapshot {
        std::string className;
        std::string plannerName;
        std::vector<EventData> events;
        std::vector<FieldData> forms;
    } snapshot_;
};

}  // namespace lessons
