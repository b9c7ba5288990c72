#include "data/class_object.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "data/common_helpers.h"
#include "data/date_routines.h"
#include "data/grade_computation.h"
#include "data/grade_scales.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/text_utils.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/random.h"

namespace data {

const char* const StandardHeaderFields[7] = {"Category",     "Term", "Weight",    "Max Points",
                                             "Grade Method", "Date", "Test Style"};

namespace {

const char* const kRequiredFields[5] = {"Name", "Student Email Address", "ID Number", "Parent Email Address",
                                        "General Notes"};

void Renumber(std::vector<SChartType>& charts, int removed) {
    for (SChartType& chart : charts)
        for (Seats& seat : chart.ChartSeats)
            for (int32_t& slot : seat.SeatSlots) {
                if (slot == removed) slot = 0;
                else if (slot > removed) --slot;
            }
}

// The rectangle of a seat's neighbourhood: one seat-size all around it.
struct Rect {
    int64_t l, t, r, b;
};
Rect SeatRect(const Seats& s) { return {s.x, s.y, int64_t(s.x) + s.width, int64_t(s.y) + s.height}; }
Rect Neighbourhood(const Seats& s) {
    return {int64_t(s.x) - s.width, int64_t(s.y) - s.height, int64_t(s.x) + 2LL * s.width,
            int64_t(s.y) + 2LL * s.height};
}
bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.r, b.r) > std::max(a.l, b.l) && std::min(a.b, b.b) > std::max(a.t, b.t);
}
bool IsNeighbour(const Seats& of, const Seats& other, bool clamp) {
    if (of.width == 0 || of.height == 0 || other.width == 0 || other.height == 0) return false;
    Rect n = Neighbourhood(of);
    if (clamp) {
        n.l = std::max<int64_t>(n.l, 0);
        n.t = std::max<int64_t>(n.t, 0);
    }
    return Overlap(SeatRect(other), n);
}

char RandomPasswordChar() {
    for (;;) {
        uint32_t v = fw::SecureRandom(72) + 1;
        char c;
        if (v <= 26) c = static_cast<char>('a' + v - 1);
        else if (v <= 52) c = static_cast<char>('A' + v - 27);
        else if (v <= 62) c = static_cast<char>('0' + v - 53);
        else c = '*';
        if (std::string("0ILOilo").find(c) == std::string::npos) return c;
    }
}

bool WebPasswordInUse(const gradebooktype& c, const studenttype& s, bool parent) {
    const std::string& text = parent ? s.ParentPassword : s.StudentPassword;
    for (const auto& o : c.Students) {
        if (o.get() == &s) continue;
        if (o->StudentPasswordState == 2 && o->StudentPassword == text) return true;
        if (o->ParentPasswordState == 2 && o->ParentPassword == text) return true;
    }
    return false;
}

std::string CommentList(const std::vector<int32_t>& numbers) {
    std::string out;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i) out += ',';
        out += fw::IntToStr(numbers[i]);
    }
    return out;
}

}  // namespace

std::unique_ptr<gradebooktype> NewClassObject() { return std::make_unique<gradebooktype>(); }

int FindCategory(const gradebooktype& c, const std::string& name) {
    for (int i = static_cast<int>(c.CategoryNames.size()); i >= 1; --i)
        if (c.CategoryNames[static_cast<size_t>(i - 1)] == name) return i;
    return -1;
}

void MarkClassModified(gradebooktype& c) { c.Modified = true; }
bool ClassTextsEqual(const gradebooktype&, const std::string& a, const std::string& b) { return a == b; }

int StudentCount(const gradebooktype& c) { return static_cast<int>(c.Students.size()); }

studenttype* StudentAt(const gradebooktype& c, int n) {
    if (n <= 0 || n > StudentCount(c)) return nullptr;
    return c.Students[static_cast<size_t>(n - 1)].get();
}

int AddStudent(gradebooktype& c, bool noRecompute) {
    auto s = std::make_unique<studenttype>();
    s->FieldCount = static_cast<int32_t>(c.StudentFieldNames.size());
    s->FieldValues.assign(c.StudentFieldNames.size(), std::string());
    s->RawScores.assign(static_cast<size_t>(std::max(c.NE, 0)), std::string());
    s->AssignmentRank.assign(static_cast<size_t>(std::max(c.NE, 0)), std::string());
    s->AssignmentPercentile.assign(static_cast<size_t>(std::max(c.NE, 0)), std::string());
    s->DayCodes.assign(c.Holidays.size(), 0);
    s->DayCodesBeforeStart.assign(c.HolidaysBeforeStart.size(), 0);
    studenttype* node = s.get();
    c.Students.push_back(std::move(s));
    AssignWebPasswords(c, true, node);
    if (!noRecompute) ComputeClassGrades(c);
    const int n = StudentCount(c);
    if (c.RANDID) AssignRandomStudentId(c, n);
    return n;
}

void DeleteStudent(gradebooktype& c, int n) {
    if (n < 1 || n > StudentCount(c)) return;
    c.Students.erase(c.Students.begin() + (n - 1));
    Renumber(c.SeatingCharts, n);
}

void AssignRandomStudentId(gradebooktype& c, int n) {
    const int f = StudentFieldIndex(c, "ID Number");
    if (f < 1) return;
    std::string id;
    for (;;) {
        uint32_t sum = fw::SecureRandom(32000) + fw::SecureRandom(32000) + fw::SecureRandom(32000);
        id = fw::IntToStr(sum);
        while (id.size() < 6) id.insert(id.begin(), '0');
        bool taken = false;
        for (int i = 1; i <= StudentCount(c) && !taken; ++i) taken = GetStudentField(c, f, i) == id;
        if (!taken) break;
    }
    SetStudentField(c, f, n, id);
}

int StudentFieldIndex(const gradebooktype& c, const std::string& name) {
    for (int i = static_cast<int>(c.StudentFieldNames.size()); i >= 1; --i)
        if (c.StudentFieldNames[static_cast<size_t>(i - 1)] == name) return i;
    return -1;
}

std::string GetStudentField(const gradebooktype& c, int f, int n) {
    if (n == 0) return f >= 1 && f <= static_cast<int>(c.StudentFieldNames.size()) ? c.StudentFieldNames[size_t(f - 1)] : "";
    const studenttype* s = StudentAt(c, n);
    if (!s || f < 1 || f > static_cast<int>(s->FieldValues.size())) return "";
    return s->FieldValues[static_cast<size_t>(f - 1)];
}

void SetStudentField(gradebooktype& c, int f, int n, const std::string& text) {
    if (n == 0) {
        if (f >= 1 && f <= static_cast<int>(c.StudentFieldNames.size())) c.StudentFieldNames[size_t(f - 1)] = text;
        return;
    }
    studenttype* s = StudentAt(c, n);
    if (s && f >= 1 && f <= static_cast<int>(s->FieldValues.size())) s->FieldValues[static_cast<size_t>(f - 1)] = text;
}

void AddStudentField(gradebooktype& c, const std::string& name) {
    c.StudentFieldNames.push_back(TrimRightBlanks(name));
    for (auto& s : c.Students) {
        s->FieldValues.resize(c.StudentFieldNames.size());
        s->FieldCount = static_cast<int32_t>(c.StudentFieldNames.size());
    }
}

void DeleteStudentField(gradebooktype& c, const std::string& name) {
    for (const char* r : kRequiredFields) {
        if (name == r) {
            fw::ShowMessage("Sorry, this is a required field and may not be deleted.");
            return;
        }
    }
    for (size_t i = 0; i < c.StudentFieldNames.size(); ++i) {
        if (c.StudentFieldNames[i] != name) continue;
        c.StudentFieldNames.erase(c.StudentFieldNames.begin() + static_cast<std::ptrdiff_t>(i));
        for (auto& s : c.Students) {
            if (i < s->FieldValues.size()) s->FieldValues.erase(s->FieldValues.begin() + static_cast<std::ptrdiff_t>(i));
            s->FieldCount = static_cast<int32_t>(s->FieldValues.size());
        }
        fw::ShowMessage(name + " has been deleted.");
        return;
    }
    fw::ShowMessage(name + " could not be deleted.");
}

void EnsureGeneralNotesField(gradebooktype& c) {
    if (StudentFieldIndex(c, "General Notes") > 0) return;
    const size_t n = c.StudentFieldNames.size();
    if (n < 4) return;
    if (n == 4) {
        AddStudentField(c, "General Notes");
        return;
    }
    c.StudentFieldNames.insert(c.StudentFieldNames.begin() + 4, "General Notes");
    for (auto& s : c.Students) {
        if (s->FieldValues.size() < 4) s->FieldValues.resize(4);
        s->FieldValues.insert(s->FieldValues.begin() + 4, std::string());
        if (s->FieldValues.size() < c.StudentFieldNames.size()) s->FieldValues.resize(c.StudentFieldNames.size());
        s->FieldCount = static_cast<int32_t>(s->FieldValues.size());
    }
}

int StudentFieldNumber(const gradebooktype& c, const std::string& name, int n) {
    const int f = StudentFieldIndex(c, name);
    if (f < 1 || !StudentAt(c, n)) return -1;
    return SafeStrToInt(GetStudentField(c, f, n));
}

int MaxFieldNumber(const gradebooktype& c, const std::string& name) {
    int best = 0;
    for (size_t f = 0; f < c.StudentFieldNames.size(); ++f) {
        if (c.StudentFieldNames[f] != name) continue;
        for (const auto& s : c.Students)
            if (f < s->FieldValues.size()) best = std::max(best, static_cast<int>(SafeStrToInt(s->FieldValues[f])));
    }
    return best;
}

int HeaderFieldPosition(const gradebooktype& c, const std::string& name) {
    for (int i = static_cast<int>(c.HeaderFieldNames.size()) - 1; i >= 0; --i)
        if (c.HeaderFieldNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string GetAssignmentField(const gradebooktype& c, int j, const std::string& fieldName) {
    const int p = HeaderFieldPosition(c, fieldName);
    if (p < 0 || j < 1 || j > static_cast<int>(c.HeaderValues.size())) return "";
    const ExamValues& v = c.HeaderValues[static_cast<size_t>(j - 1)];
    return static_cast<size_t>(p) < v.size() ? v[static_cast<size_t>(p)] : std::string();
}

void SetAssignmentField(gradebooktype& c, int j, const std::string& fieldName, const std::string& value) {
    if (j < 1 || j > static_cast<int>(c.HeaderValues.size())) return;
    ExamValues& v = c.HeaderValues[static_cast<size_t>(j - 1)];
    for (size_t i = 0; i < c.HeaderFieldNames.size(); ++i) {
        if (c.HeaderFieldNames[i] != fieldName) continue;
        if (v.size() <= i) v.resize(i + 1);
        v[i] = value;
    }
}

void AddStudentNote(gradebooktype& c, studenttype& s, const std::string& text) {
    s.Notes.push_back(text);
    s.NoteCount = static_cast<int32_t>(s.Notes.size());
    c.Modified = true;
}

void DeleteStudentNote(gradebooktype& c, studenttype& s, int k) {
    if (k < 1 || k > static_cast<int>(s.Notes.size())) return;
    s.Notes.erase(s.Notes.begin() + (k - 1));
    s.NoteCount = static_cast<int32_t>(s.Notes.size());
    c.Modified = true;
}

void AddGeneralComment(gradebooktype& c, const std::string& text) {
    c.GeneralComments.push_back(text);
    c.NGENN = static_cast<int32_t>(c.GeneralComments.size());
    c.Modified = true;
}

int StudentCommentNumbers(const gradebooktype& c, const studenttype* s, std::vector<int32_t>& numbers) {
    numbers.clear();
    const int f = StudentFieldIndex(c, "General Notes");
    if (!s || f < 1) return 0;
    std::string list = static_cast<size_t>(f) <= s->FieldValues.size() ? s->FieldValues[size_t(f - 1)] : "";
    if (list.empty()) return 0;
    while (numbers.size() < 200) {
        bool last = list.find(',') == std::string::npos;
        numbers.push_back(SafeStrToInt(TakeCommaItem(list)));
        if (last) break;
    }
    return static_cast<int>(numbers.size());
}

void DeleteGeneralComment(gradebooktype& c, int k) {
    if (k < 1 || k > static_cast<int>(c.GeneralComments.size())) return;
    const int f = StudentFieldIndex(c, "General Notes");
    if (f >= 1) {
        for (auto& s : c.Students) {
            std::vector<int32_t> nums;
            if (StudentCommentNumbers(c, s.get(), nums) == 0) continue;
            std::vector<int32_t> kept;
            for (int32_t v : nums) {
                if (v < k) kept.push_back(v);
                else if (v > k) kept.push_back(v - 1);
            }
            s->FieldValues[static_cast<size_t>(f - 1)] = CommentList(kept);
        }
    }
    c.GeneralComments.erase(c.GeneralComments.begin() + (k - 1));
    c.NGENN = static_cast<int32_t>(c.GeneralComments.size());
    c.Modified = true;
}

std::string NewTeamSetName(const gradebooktype& c) {
    std::string name;
    for (int i = 1; i <= 9999; ++i) {
        name = "Team Project " + fw::IntToStr(i);
        if (StudentFieldIndex(c, name) < 0) break;
    }
    return name;
}

double TeamScore(const gradebooktype& c, int j, const std::string& teamSet, int t) {
    const int f = StudentFieldIndex(c, teamSet);
    if (f < 1) return -1;
    for (const auto& s : c.Students) {
        const std::string v = static_cast<size_t>(f) <= s->FieldValues.size() ? s->FieldValues[size_t(f - 1)] : "";
        if (SafeStrToInt(v) == t) {
            return j >= 1 && static_cast<size_t>(j) <= s->RawScores.size() ? SafeStrToFloat(s->RawScores[size_t(j - 1)])
                                                                           : 0;
        }
    }
    return -1;
}

void SetTeamScore(gradebooktype& c, int j, const std::string& teamSet, const std::string& score, int t) {
    const int f = StudentFieldIndex(c, teamSet);
    if (f < 1 || j < 1) return;
    // A number is written with at most two decimals ("90.0" as "90"); a letter or symbol typed
    // as the score is kept as typed for every member, so it is graded on the scale.
    double number = 0;
    const bool isNumber = fw::TryStrToFloat(score, number) && std::isfinite(number);
    const std::string stored = isNumber ? FormatUpTo2Decimals(number) : score;
    for (auto& s : c.Students) {
        const std::string v = static_cast<size_t>(f) <= s->FieldValues.size() ? s->FieldValues[size_t(f - 1)] : "";
        if (SafeStrToInt(v) != t) continue;
        if (s->RawScores.size() < static_cast<size_t>(j)) s->RawScores.resize(static_cast<size_t>(j));
        s->RawScores[static_cast<size_t>(j - 1)] = stored;
    }
}

int MaxTeamNumber(const gradebooktype& c) {
    int best = 0;
    for (const std::string& set : c.TeamSetNames) best = std::max(best, MaxFieldNumber(c, set));
    return best;
}

int LargestTeamSize(const gradebooktype& c, const std::string& teamSet) {
    const int f = StudentFieldIndex(c, teamSet);
    const int teams = MaxFieldNumber(c, teamSet);
    if (f < 1 || teams < 1) return 0;
    std::vector<int> sizes(static_cast<size_t>(teams) + 1, 0);
    for (const auto& s : c.Students) {
        const std::string v = static_cast<size_t>(f) <= s->FieldValues.size() ? s->FieldValues[size_t(f - 1)] : "";
        int t = SafeStrToInt(v);
        if (t >= 1 && t <= teams) ++sizes[static_cast<size_t>(t)];
    }
    return *std::max_element(sizes.begin(), sizes.end());
}

std::string MakeWebPassword(const gradebooktype& c) {
    std::string p = " " + fw::IntToStr(c.IDNOC) + "I";
    const int count = 6 + static_cast<int>(fw::SecureRandom(2));
    for (int i = 0; i < count; ++i) p += RandomPasswordChar();
    return fw::UpperCase(p);
}

void AssignWebPasswords(gradebooktype& c, bool onlyOne, studenttype* student) {
    auto one = [&](studenttype& s) {
        if (s.LoginId.empty()) {
            // Login numbers wrap rather than overflow on a damaged counter.
            c.HDNOC = static_cast<int32_t>(static_cast<uint32_t>(c.HDNOC) + 1u);
            s.LoginId = fw::IntToStr(c.IDNOC) + "I" + fw::IntToStr(c.HDNOC);
        }
        if (s.StudentPasswordState != 2) {
            do {
                s.StudentPassword = "S" + MakeWebPassword(c).substr(1);
                s.StudentPasswordState = 2;
            } while (WebPasswordInUse(c, s, false));
        }
        if (s.ParentPasswordState != 2) {
            do {
                s.ParentPassword = "P" + MakeWebPassword(c).substr(1);
                s.ParentPasswordState = 2;
            } while (WebPasswordInUse(c, s, true));
        }
    };
    if (onlyOne) {
        if (student) one(*student);
        return;
    }
    for (auto& s : c.Students) one(*s);
}

bool StudentPasswordsPending(const gradebooktype& c) {
    for (const auto& s : c.Students)
        if (s->StudentPasswordState != 2) return true;
    return false;
}

bool ParentPasswordsPending(const gradebooktype& c) {
    for (const auto& s : c.Students)
        if (s->ParentPasswordState != 2) return true;
    return false;
}

bool PendingStudentsHaveEmail(const gradebooktype& c) {
    const int f = StudentFieldIndex(c, "Student Email Address");
    if (f < 1) return false;
    for (int n = 1; n <= StudentCount(c); ++n)
        if (StudentAt(c, n)->StudentPasswordState != 2 && LooksLikeEmail(GetStudentField(c, f, n))) return true;
    return false;
}

bool PasswordOfThisClass(const gradebooktype& c, const std::string& text) {
    std::string t = fw::UpperCase(text);
    if (t.empty()) return false;
    t.erase(0, 1);
    size_t i = t.find('I');
    if (i == std::string::npos) return false;
    int32_t n = SafeStrToInt(t.substr(0, i));
    return n > 0 && n == c.IDNOC;
}

// ---- assignments and class numbers ----

int AddAssignment(gradebooktype& c, const std::string& name, double maximum, int kind, const std::string& category) {
    const bool hadAssignments = c.NE > 0;
    const int prev = c.NE;
    ExamValues values(c.HeaderFieldNames.size());
    for (size_t i = 0; i < c.HeaderFieldNames.size(); ++i) {
        const std::string& f = c.HeaderFieldNames[i];
        if (f == "Max Points") {
            values[i] = FormatUpTo2Decimals(maximum);
        } else if (f == "Category") {
            std::string v = hadAssignments ? GetAssignmentField(c, prev, "Category") : "";
            if (v.empty() && !c.CategoryNames.empty()) v = c.CategoryNames.back();
            if (hadAssignments && !category.empty()) v = category;
            values[i] = v;
        } else if (f == "Term") {
            std::string v = hadAssignments ? GetAssignmentField(c, prev, "Term") : "";
            if (v.empty() && !c.TermStartDates.empty()) v = c.TermStartDates.back();
            values[i] = v;
        } else if (f == "Date") {
            values[i] = TodayText();
        } else if (f == "Test Style") {
            static const char* const kinds[5] = {"Normal", "Fixed", "Check Mark", "Attendance", "Extra Credit"};
            values[i] = kind >= 0 && kind <= 4 ? kinds[kind] : "";
        }
    }
    c.AssignmentNames.push_back(name);
    c.HeaderValues.push_back(std::move(values));
    c.NE = static_cast<int32_t>(c.AssignmentNames.size());
    for (auto& s : c.Students) s->RawScores.resize(static_cast<size_t>(c.NE));
    const int added = c.NE;
    ComputeClassGrades(c);
    return added;
}

void DeleteAssignment(gradebooktype& c, int n) {
    if (n < 1 || n > c.NE) return;
    auto erase = [n](auto& v) {
        if (static_cast<size_t>(n) <= v.size()) v.erase(v.begin() + (n - 1));
    };
    erase(c.AssignmentNames);
    erase(c.AssignmentWeights);
    erase(c.HeaderValues);
    for (auto& s : c.Students) {
        erase(s->RawScores);
        erase(s->AssignmentRank);
        erase(s->AssignmentPercentile);
    }
    c.NE = static_cast<int32_t>(c.AssignmentNames.size());
}

int FindAssignment(const gradebooktype& c, const std::string& name) {
    const std::string want = fw::UpperCase(name);
    for (size_t i = 0; i < c.AssignmentNames.size(); ++i)
        if (fw::UpperCase(c.AssignmentNames[i]) == want) return static_cast<int>(i) + 1;
    return 0;
}

namespace {

int32_t ClassNumberOfFile(const std::string& path) {
    try {
        TMemIniFile ini(path);
        return SafeStrToInt(ini.ReadString("ClassH", "IDNOC", "-1"));
    } catch (const fw::Exception&) {
        return -1;
    }
}

// Every class number in use: those of the class files the GBOOKS index lists, and the
// leftovers of deleted classes that still hold one (class files left in the class folder,
// private curve scales owned by the number). Each file is read once.
std::vector<int32_t> UsedClassNumbers() {
    std::vector<int32_t> used;
    std::vector<std::string> seen;
    const int count = IndexEntryCount(GbooksIndex);
    for (int i = 1; i <= count; ++i) {
        std::string file, comment, name;
        GetIndexEntry(GbooksIndex, i, file, comment, name);
        const std::string path = fw::ResolvePathNoCase(file);
        if (!fw::FileExists(path)) continue;
        seen.push_back(path);
        used.push_back(ClassNumberOfFile(path));
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ProgramFolder() + "GBOOKS", ec)) {
        if (!entry.is_regular_file(ec)) continue;
        if (fw::UpperCase(entry.path().extension().string()) != ".CSF") continue;
        const std::string path = entry.path().string();
        if (std::find(seen.begin(), seen.end(), path) != seen.end()) continue;
        used.push_back(ClassNumberOfFile(path));
    }
    for (size_t i = 0; i < GlobalScales.ScaleNames.size(); ++i) {
        const std::string& n = GlobalScales.ScaleNames[i];
        if (!n.empty() && n[0] == '~' && i < GlobalScales.ScaleOwners.size()) used.push_back(GlobalScales.ScaleOwners[i]);
    }
    return used;
}

}  // namespace

bool ClassNumberFree(int32_t number) {
    const std::vector<int32_t> used = UsedClassNumbers();
    return std::find(used.begin(), used.end(), number) == used.end();
}

int32_t NewClassNumber(bool flush) {
    GlobalSetup.GBID = static_cast<int32_t>(static_cast<uint32_t>(GlobalSetup.GBID) + 1u);
    try {
        if (flush) FlushGlobalSettings();
    } catch (const fw::Exception&) {
        // The number is still handed out; the next flush writes the counter.
    }
    if (GlobalSetup.GBID <= 100) return GlobalSetup.GBID;
    const std::vector<int32_t> used = UsedClassNumbers();
    for (int32_t n = 10; n <= 90; ++n)
        if (std::find(used.begin(), used.end(), n) == used.end()) return n;
    return GlobalSetup.GBID;
}

// ---- terms and categories ----

double CategoryWeightSum(const gradebooktype& c) {
    double sum = 0;
    for (const std::string& w : c.CategoryWeights) sum += SafeStrToFloat(w);
    return sum;
}

void RenameCategory(gradebooktype& c, int k, const std::string& newName) {
    if (k < 1 || k > static_cast<int>(c.CategoryNames.size())) return;
    const std::string old = c.CategoryNames[static_cast<size_t>(k - 1)];
    c.CategoryNames[static_cast<size_t>(k - 1)] = newName;
    const int p = HeaderFieldPosition(c, "Category");
    if (p < 0) return;
    for (ExamValues& v : c.HeaderValues)
        if (static_cast<size_t>(p) < v.size() && v[static_cast<size_t>(p)] == old) v[static_cast<size_t>(p)] = newName;
}

std::string CountStudentsWithGrade(gradebooktype& c, int scale, int step, int assignment) {
    if (scale < 0 || scale >= GradeScaleCount(GlobalScales)) return "0";
    const auto& steps = GlobalScales.Scales[static_cast<size_t>(scale)].Steps;
    if (step < 0 || step >= static_cast<int>(steps.size())) return "0";
    const std::string& symbol = steps[static_cast<size_t>(step)].Symbol;
    int count = 0;
    const double max = assignment >= 1 ? SafeStrToFloat(GetAssignmentField(c, assignment, "Max Points")) : 100;
    for (const auto& s : c.Students) {
        double score;
        if (assignment >= 1) {
            score = static_cast<size_t>(assignment) <= s->WorkingScores.size()
                        ? SafeStrToFloat(s->WorkingScores[static_cast<size_t>(assignment - 1)])
                        : 0;
        } else {
            score = s->TermPercent.empty() ? 0 : SafeStrToFloat(s->TermPercent[0]);
        }
        if (GradeForScore(GlobalScales, scale + 1, score, max) == symbol) ++count;
    }
    return fw::IntToStr(count);
}

bool SetTermStartDate(gradebooktype& c, int k, const std::string& date) {
    for (const std::string& d : c.TermStartDates) {
        if (d == date) {
            fw::ShowMessage("You already have a term starting on this date.");
            return false;
        }
    }
    if (k < 1 || k > static_cast<int>(c.TermStartDates.size())) return false;
    const std::string old = c.TermStartDates[static_cast<size_t>(k - 1)];
    c.TermStartDates[static_cast<size_t>(k - 1)] = date;
    const int p = HeaderFieldPosition(c, "Term");
    if (p >= 0)
        for (ExamValues& v : c.HeaderValues)
            if (static_cast<size_t>(p) < v.size() && v[static_cast<size_t>(p)] == old) v[static_cast<size_t>(p)] = date;
    return true;
}

std::string NextFreeTermDate(const gradebooktype& c) {
    if (c.TermStartDates.empty()) return "";
    std::string candidate = TodayText();
    // At most one step per term is ever needed; the bound keeps a damaged list harmless.
    for (size_t guard = 0; guard <= c.TermStartDates.size(); ++guard) {
        if (std::find(c.TermStartDates.begin(), c.TermStartDates.end(), candidate) == c.TermStartDates.end()) break;
        int32_t n = DateStringToDayNumber(kStoredDatePicture, candidate, 0);
        candidate = DayNumberToDateString(kStoredDatePicture, AddToDayNumber(n, 1, 0, 0), false);
    }
    return candidate;
}

void DeleteTermAssignments(gradebooktype& c, int k) {
    if (k < 1 || k > static_cast<int>(c.TermStartDates.size())) return;
    const std::string start = c.TermStartDates[static_cast<size_t>(k - 1)];
    for (int j = c.NE; j >= 1; --j)
        if (GetAssignmentField(c, j, "Term") == start) DeleteAssignment(c, j);
}

int TermAssignmentCount(const gradebooktype& c, int k) {
    if (HeaderFieldPosition(c, "Term") < 0 || k < 1 || k > static_cast<int>(c.TermStartDates.size())) return 0;
    int count = 0;
    for (int j = 1; j <= c.NE; ++j)
        if (GetAssignmentField(c, j, "Term") == c.TermStartDates[static_cast<size_t>(k - 1)]) ++count;
    return count;
}

int TermAssignmentIndex(const gradebooktype& c, int k, int m) {
    if (HeaderFieldPosition(c, "Term") < 0 || k < 1 || k > static_cast<int>(c.TermStartDates.size())) return 1;
    int seen = 0;
    for (int j = 1; j <= c.NE; ++j)
        if (GetAssignmentField(c, j, "Term") == c.TermStartDates[static_cast<size_t>(k - 1)] && ++seen == m) return j;
    return 1;
}

namespace {

bool StoredDay(const std::string& text, int32_t& day) {
    int d = 0, m = 0, y = 0;
    if (!ParseDateString(kStoredDatePicture, text, 0, d, m, y)) return false;
    day = DateStringToDayNumber(kStoredDatePicture, text, 0);
    return true;
}

}  // namespace

std::string TermStartForDate(const gradebooktype& c, const std::string& date) {
    if (c.TermStartDates.empty()) return "";
    int32_t day = 0;
    if (StoredDay(date, day)) {
        for (size_t t = 0; t < c.TermStartDates.size() && t < c.TermEndDates.size(); ++t) {
            int32_t start = 0, end = 0;
            if (StoredDay(c.TermStartDates[t], start) && StoredDay(c.TermEndDates[t], end) && start <= day && day <= end)
                return c.TermStartDates[t];
        }
    }
    return c.TermStartDates[0];
}

void RehomeAssignments(gradebooktype& c) {
    const int cat = HeaderFieldPosition(c, "Category"), term = HeaderFieldPosition(c, "Term");
    const int date = HeaderFieldPosition(c, "Date");
    for (ExamValues& v : c.HeaderValues) {
        if (cat >= 0 && static_cast<size_t>(cat) < v.size() && !c.CategoryNames.empty() &&
            std::find(c.CategoryNames.begin(), c.CategoryNames.end(), v[size_t(cat)]) == c.CategoryNames.end())
            v[size_t(cat)] = c.CategoryNames[0];
        if (term >= 0 && static_cast<size_t>(term) < v.size() && !c.TermStartDates.empty() &&
            std::find(c.TermStartDates.begin(), c.TermStartDates.end(), v[size_t(term)]) == c.TermStartDates.end()) {
            const std::string when = date >= 0 && static_cast<size_t>(date) < v.size() ? v[size_t(date)] : "";
            v[size_t(term)] = TermStartForDate(c, when);
        }
    }
}

// ---- seating charts and student order ----

int ClampToZero(int n) { return n < 0 ? 0 : n; }

void ComputeSeatExamVersions(const gradebooktype& c, int chart, std::vector<int32_t>& versions, int& highest) {
    highest = 1;
    if (chart < 1 || chart > static_cast<int>(c.SeatingCharts.size())) return;
    const std::vector<Seats>& seats = c.SeatingCharts[static_cast<size_t>(chart - 1)].ChartSeats;
    const int n = static_cast<int>(seats.size());
    if (n == 0) return;
    if (static_cast<int>(versions.size()) < n) versions.resize(static_cast<size_t>(n));
    std::vector<std::vector<int>> neighbours(static_cast<size_t>(n));
    std::vector<std::vector<int>> clampedNeighbours(static_cast<size_t>(n));
    for (int s = 0; s < n; ++s) {
        versions[static_cast<size_t>(s)] = 1;
        for (int t = 0; t < n; ++t) {
            if (t == s) continue;
            if (IsNeighbour(seats[size_t(s)], seats[size_t(t)], false)) neighbours[size_t(s)].push_back(t);
            if (IsNeighbour(seats[size_t(s)], seats[size_t(t)], true)) clampedNeighbours[size_t(s)].push_back(t);
        }
    }
    auto assign = [&](int t) {
        std::vector<bool> taken(static_cast<size_t>(n) + 1, false);
        for (int o : clampedNeighbours[size_t(t)]) {
            int v = versions[size_t(o)];
            if (v >= 1 && v <= n) taken[size_t(v)] = true;
        }
        int v = 1;
        while (v <= n && taken[size_t(v)]) ++v;
        versions[size_t(t)] = v > n ? n : v;
    };
    size_t m = 0;
    for (const auto& nb : neighbours) m = std::max(m, nb.size());
    for (size_t k = m; k >= 1; --k) {
        for (int s = 1; s < n; ++s) {
            if (neighbours[size_t(s)].size() != k) continue;
            for (int t : neighbours[size_t(s)]) {
                if (versions[size_t(t)] == versions[size_t(s)]) {
                    assign(t);
                    highest = std::max(highest, static_cast<int>(versions[size_t(t)]));
                }
            }
        }
    }
    for (int s = 0; s < n; ++s) assign(s);
    // The last pass may settle a seat on a version above the ones counted so far; every
    // version handed out is printed, so no seat gets an exam that does not exist.
    for (int s = 0; s < n; ++s) highest = std::max(highest, static_cast<int>(versions[size_t(s)]));
}

void ComputeSeatPrintOrder(const gradebooktype& c, int chart, std::vector<int32_t>& seatOrder,
                           std::vector<int32_t>& studentOrder) {
    if (chart < 1 || chart > static_cast<int>(c.SeatingCharts.size())) return;
    const std::vector<Seats>& seats = c.SeatingCharts[static_cast<size_t>(chart - 1)].ChartSeats;
    const int n = static_cast<int>(seats.size());
    int64_t w = 99;
    int64_t maxX = 0;
    bool any = false;
    for (const Seats& s : seats) {
        if (s.width > 0 && s.width < 99) w = std::min<int64_t>(w, s.width);
        maxX = any ? std::max<int64_t>(maxX, s.x) : s.x;
        any = true;
    }
    if (w > 5) w -= 3;
    std::vector<bool> taken(static_cast<size_t>(n), false);
    int64_t limit = 1;
    int order = 0, slot = 0;
    do {
        std::vector<int> band;
        for (int s = 0; s < n; ++s)
            if (!taken[size_t(s)] && seats[size_t(s)].x < limit) {
                band.push_back(s);
                taken[size_t(s)] = true;
            }
        if (band.empty()) {
            // Empty bands add nothing: go straight to the band of the leftmost seat still
            // open, so a seat far to the right (or a damaged x) costs no walk across the gap.
            int64_t minX = 0;
            bool open = false;
            for (int s = 0; s < n; ++s)
                if (!taken[size_t(s)]) {
                    minX = open ? std::min<int64_t>(minX, seats[size_t(s)].x) : seats[size_t(s)].x;
                    open = true;
                }
            if (!open) break;
            limit += (minX - limit) / w * w;  // the next band (limit + w) holds minX
        }
        std::stable_sort(band.begin(), band.end(), [&](int a, int b) { return seats[size_t(a)].y < seats[size_t(b)].y; });
        for (int s : band) {
            ++order;
            if (static_cast<size_t>(s) < seatOrder.size()) seatOrder[size_t(s)] = order;
            for (int32_t student : seats[size_t(s)].SeatSlots) {
                ++slot;
                if (static_cast<size_t>(slot - 1) < studentOrder.size()) studentOrder[size_t(slot - 1)] = student;
            }
        }
        limit += w;
    } while (limit <= maxX + 2 * w);
}

std::string RandomSortKey() {
    const int len = 2 + fw::Random(10);
    std::string key;
    for (int i = 0; i < len; ++i) key += static_cast<char>('B' + fw::Random(24));
    return key;
}

void SortStudents(gradebooktype& c, bool givenColumn, int column, std::vector<int32_t>& order) {
    if (!givenColumn) column = c.SMETHOD;
    const int fields = static_cast<int>(c.StudentFieldNames.size());
    const int n = StudentCount(c);
    if (column < 0 || column > fields + 2 || n < 2) return;
    std::vector<std::pair<std::string, int>> keys;
    keys.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const studenttype& s = *c.Students[static_cast<size_t>(i - 1)];
        std::string key;
        const std::string first = s.FieldValues.empty() ? "" : s.FieldValues[0];
        if (column < fields) {
            key = static_cast<size_t>(column) < s.FieldValues.size() ? s.FieldValues[static_cast<size_t>(column)] : "";
        } else if (column == fields) {
            size_t b = first.find(' ');
            key = b == std::string::npos ? first : first.substr(0, b);
        } else if (column == fields + 1) {
            size_t b = first.rfind(' ');
            key = b == std::string::npos ? first : first.substr(b + 1);
        } else {
            key = RandomSortKey();
        }
        keys.emplace_back(fw::UpperCase(key), i);
    }
    // Byte-wise comparison of cp1252 texts: compare as unsigned bytes.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
                                            [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    });
    if (givenColumn) {
        order.resize(std::max(order.size(), static_cast<size_t>(n)));
        for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = keys[static_cast<size_t>(i)].second;
        return;
    }
    std::vector<int32_t> newPosition(static_cast<size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i) newPosition[static_cast<size_t>(keys[static_cast<size_t>(i)].second)] = i + 1;
    for (SChartType& chart : c.SeatingCharts)
        for (Seats& seat : chart.ChartSeats)
            for (int32_t& slot : seat.SeatSlots)
                if (slot >= 1 && slot <= n) slot = newPosition[static_cast<size_t>(slot)];
    std::vector<std::unique_ptr<studenttype>> sorted;
    sorted.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) sorted.push_back(std::move(c.Students[static_cast<size_t>(keys[static_cast<size_t>(i)].second - 1)]));
    c.Students = std::move(sorted);
}

// ---- attendance start ----

namespace {

// The day number of a stored date only when the text is exactly in the stored picture
// ("mm-dd-yyyy", leading zeros included), else -1. The picture reader alone would read a text
// of another length as the first of the current month, and shifting the attendance by such a
// made-up date moves every stored code to another day.
int32_t ExactStoredDayNumber(const std::string& text) {
    if (text.size() != 10 || text[2] != '-' || text[5] != '-') return -1;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != 2 && i != 5 && (text[i] < '0' || text[i] > '9')) return -1;
    return DateStringToDayNumber(kStoredDatePicture, text, 0);
}

}  // namespace

namespace {

// The day number of the earliest term start; -1 when there is none or a start is not a date
// (then the earliest start is unknown).
int32_t EarliestTermStart(const gradebooktype& c) {
    int32_t earliest = -1;
    for (int t = 0; t < c.TI && t < static_cast<int>(c.TermStartDates.size()); ++t) {
        const std::string& s = c.TermStartDates[static_cast<size_t>(t)];
        if (s.empty()) continue;
        const int32_t tn = ExactStoredDayNumber(s);
        if (tn < 0) return -1;
        if (earliest < 0 || tn < earliest) earliest = tn;
    }
    return earliest;
}

}  // namespace

int32_t AttendanceStartDay(const gradebooktype& c) {
    const int32_t n = ExactStoredDayNumber(c.ATTNDS);
    return n >= 0 ? n : EarliestTermStart(c);
}

void AlignAttendanceStart(gradebooktype& c) {
    const int32_t n = ExactStoredDayNumber(c.ATTNDS);
    // A start written in another form is kept as written: the file is not changed by loading
    // and saving it, and the computation takes the earliest term start in its place.
    if (n < 0) return;
    const int32_t earliest = EarliestTermStart(c);
    if (earliest < 0 || earliest == n) return;
    int bd, bm, by;
    DayNumberToDMY(earliest, bd, bm, by);
    ShiftAttendanceStart(c, bm, bd, by);
}

void ShiftAttendanceStart(gradebooktype& c, int month, int day, int year) {
    const int32_t oldStart = ExactStoredDayNumber(c.ATTNDS);
    const int32_t newStart = DMYToDayNumber(day, month, year, 0);
    const std::string newText = DMYToDateString(kStoredDatePicture, day, month, year, 0, false);
    if (oldStart < 0 || newStart < 0) {
        // No day count: the kept days go back in front of the shown ones, so nothing rests on a
        // start that is no date.
        c.Holidays.insert(c.Holidays.begin(), c.HolidaysBeforeStart.begin(), c.HolidaysBeforeStart.end());
        c.HolidaysBeforeStart.clear();
        for (auto& s : c.Students) {
            s->DayCodes.insert(s->DayCodes.begin(), s->DayCodesBeforeStart.begin(), s->DayCodesBeforeStart.end());
            s->DayCodesBeforeStart.clear();
        }
        c.ATTNDS = newText;
        return;
    }
    int32_t days, secs;
    DateTimeSpan(oldStart, 0, newStart, 0, days, secs);
    const size_t d = static_cast<size_t>(days);
    const size_t kept = c.HolidaysBeforeStart.size();
    // Each list as kept days and shown days; the kept ones of a student end the day before the
    // start, as the class's do.
    struct Lists {
        std::vector<uint8_t>* before;
        std::vector<uint8_t>* shown;
    };
    std::vector<Lists> lists{{&c.HolidaysBeforeStart, &c.Holidays}};
    for (auto& s : c.Students) {
        if (s->DayCodesBeforeStart.size() < kept)
            s->DayCodesBeforeStart.insert(s->DayCodesBeforeStart.begin(), kept - s->DayCodesBeforeStart.size(), 0);
        else if (s->DayCodesBeforeStart.size() > kept)
            s->DayCodesBeforeStart.erase(s->DayCodesBeforeStart.begin(),
                                         s->DayCodesBeforeStart.end() - static_cast<std::ptrdiff_t>(kept));
        lists.push_back({&s->DayCodesBeforeStart, &s->DayCodes});
    }
    std::vector<std::vector<uint8_t>> before, shown;
    if (oldStart < newStart) {
        // The first d days go behind the start, kept; days beyond the shown ones up to the new
        // start are ordinary days with the first code. Kept days in front that hold nothing but
        // zeros are not worth keeping: a move back gives such days anyway.
        for (const Lists& l : lists) {
            std::vector<uint8_t> b = *l.before;
            const size_t moved = std::min(d, l.shown->size());
            b.insert(b.end(), l.shown->begin(), l.shown->begin() + static_cast<std::ptrdiff_t>(moved));
            b.resize(kept + d, 0);
            before.push_back(std::move(b));
            shown.emplace_back(l.shown->begin() + static_cast<std::ptrdiff_t>(moved), l.shown->end());
        }
        size_t empty = 0;
        while (empty < kept + d && std::all_of(before.begin(), before.end(), [&](const auto& b) { return b[empty] == 0; }))
            ++empty;
        for (auto& b : before) b.erase(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(empty));
    } else {
        // The kept days nearest the start come back in front, and ordinary days with the first
        // code before them where no day was kept.
        const size_t back = std::min(d, kept);
        for (const Lists& l : lists) {
            std::vector<uint8_t> s(d - back, 0);
            s.insert(s.end(), l.before->end() - static_cast<std::ptrdiff_t>(back), l.before->end());
            s.insert(s.end(), l.shown->begin(), l.shown->end());
            before.emplace_back(l.before->begin(), l.before->end() - static_cast<std::ptrdiff_t>(back));
            shown.push_back(std::move(s));
        }
    }
    if (static_cast<int64_t>(before[0].size() + shown[0].size()) > kMaxCalendarDays) return;
    c.ATTNDS = newText;
    for (size_t i = 0; i < lists.size(); ++i) {
        *lists[i].before = std::move(before[i]);
        *lists[i].shown = std::move(shown[i]);
    }
}

std::string StoredAttendanceStart(const gradebooktype& c) {
    const int32_t start = ExactStoredDayNumber(c.ATTNDS);
    if (c.HolidaysBeforeStart.empty() || start < 0) return c.ATTNDS;
    int day, month, year;
    DayNumberToDMY(start - static_cast<int32_t>(c.HolidaysBeforeStart.size()), day, month, year);
    return DMYToDateString(kStoredDatePicture, day, month, year, 0, false);
}

}  // namespace data
