#pragma once
// The import/export engine: runs a driver (a list of items, item 0 the default item) over a
// plain text file. Export walks the items and writes the class's values, named by merge tags,
// into lines ended by CR LF; import reads LF or CR LF lines, cuts each into values by the
// items' size, enclosing and separator rules, finds or adds students and assignments, and
// stores the values through the merge-field engine. The engine needs no window: the file's
// bytes come in and go out as text, and the one question it asks (an assignment chosen at
// run time) goes through a callback.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "reports/merge_fields.h"

namespace data {
struct gradebooktype;
}

namespace reports {

// One driver item; the comments give the item's key in the driver file.
struct FieldR {
    std::string KEY;       // KEY: the merge tag read or written; empty for control items
    std::string FN;        // FN: category + ":" + item ("Misc:Loop"), "Default Setting" for item 0
    bool FFF = false;      // FFF: the value occupies exactly MS characters
    bool UMS = false;      // UMS: the value is cut to MS characters
    int32_t MS = 0;        // MS: size of fixed and limited fields
    int32_t J = 0;         // J: justification (kept, never applied)
    bool UEC = false;      // UEC: the value stands between two enclosing characters
    std::string EC;        // EC: the enclosing character ("#" + code or a text)
    bool UFF = false;      // UFF: a separator follows the value
    std::string FF;        // FF: the separator ("," or "#13#10", "#9" and the like)
    std::string TFC;       // TFC: fill of fixed fields (" ", "#0" or a text)
    int32_t SL = 0;        // SL: lines a "Misc:Skip Line" item skips
};

// Item names the engine acts on.
inline constexpr const char* kItemAllScores = "Student Fields:All Scores";
inline constexpr const char* kItemSelectExam = "Misc:Select Exam at run";
inline constexpr const char* kItemSkipLine = "Misc:Skip Line";
inline constexpr const char* kItemLoop = "Misc:Loop";
inline constexpr const char* kItemEndLoop = "Misc:End Loop";
inline constexpr const char* kItemNextStudent = "Misc:Next Student";
inline constexpr const char* kItemNextExam = "Misc:Next Exam";
inline constexpr const char* kLineEndSeparator = "#13#10";

// The character an enclose, separator or fill value stands for: "#" + number is the character
// of that code, any other text its first character, an empty text a blank. -1 when the code
// names no single byte: "#13#10" (its digits read as one number) is no character a line holds.
int DecodeDriverChar(const std::string& text);
// What a written enclose or separator value puts into the file: nothing for an empty value,
// CR LF for "#13#10", the character for "#" + number, any other text as it stands.
std::string DriverSeparatorText(const std::string& text);

enum class TDriverDirection { Export, Import };

class TDriverEngine {
public:
    // The class the run reads or fills (not owned) and the driver's items (copied).
    TDriverEngine(data::gradebooktype& cls, const std::vector<FieldR>& fields);

    // Asked by "Misc:Select Exam at run": the chosen assignment (from 1), or the current one
    // when the teacher chose none. Unset: the current one stays.
    std::function<int(int current)> SelectExamAtRun;

    // Writes the class into text lines (CR LF ended where the driver puts line ends).
    std::string Export();
    // Reads the file's bytes into the class.
    void Import(const std::string& bytes);

    // Adds the student fields the driver names ("Student Fields:" + field) that the class
    // lacks.
    static void AddDriverStudentFields(data::gradebooktype& cls, const std::vector<FieldR>& fields);

private:
    void Run();
    void RunItem(const FieldR& item);
    void ExportField(const FieldR& item, int k);
    void ImportDataItem(const FieldR& item);
    enum class TStoreMode { Store, Locate };
    void ImportField(const FieldR& item, TStoreMode mode, int k);
    std::string ReadValue(const FieldR& item);
    void StoreValue(const FieldR& item, TStoreMode mode, int k, std::string value);
    void LocateStudent(const FieldR& item, std::string value);
    void LocateAssignment(const FieldR& item, std::string value);
    void EndLoop();
    // A loop pass starts (at the loop start, or going back to it): what progress is measured from.
    void StartPass();
    void SkipToEndLoop();
    void SkipLines(const FieldR& item);
    // The input: the next line into line_ (false at the end of the file).
    bool ReadLine();
    bool AtEof() const { return inPos_ >= input_.size(); }
    std::string RawScore(int k) const;

    data::gradebooktype& class_;
    const std::vector<FieldR> fields_;
    TMergeEngine merge_;
    TDriverDirection direction_ = TDriverDirection::Export;
    int student_ = 1;
    int assignment_ = 1;
    // The assignment chosen for the run ("Misc:Select Exam at run"; the first one unless an
    // item chose another): every record starts on it.
    int chosenAssignment_ = 1;
    int studentCount_ = 0;
    int assignmentCount_ = 0;
    size_t item_ = 1;
    bool blankLine_ = false;
    bool studentPending_ = false;
    bool assignmentPending_ = false;
    bool finished_ = false;
    // Export: the text written.
    std::string output_;
    // Import: the file, the read offset, the current line, how many of its characters are
    // consumed (its length + 1 once its line end is) and how many lines were read.
    std::string input_;
    size_t inPos_ = 0;
    std::string line_;
    size_t pos_ = 0;
    uint64_t lineNo_ = 0;
    // Where each loop pass went back from: a pass that brings the run back to a state it
    // was in before (export) or consumed no input (import) would run for ever.
    // Export: the loop start, student and assignment each pass began with.
    std::set<std::tuple<size_t, int, int>> seen_;
    bool advanced_ = false;
    uint64_t markLine_ = 0;
    size_t markPos_ = 0;
};

}  // namespace reports
