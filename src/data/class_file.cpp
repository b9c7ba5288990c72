#include "data/class_file.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string_view>
#include <unordered_set>

#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/date_routines.h"
#include "data/grade_computation.h"
#include "data/grade_scales.h"
#include "data/setup_file.h"
#include "data/text_utils.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/streams.h"

namespace data {

namespace {

const char* const kClassH = "ClassH";
const char* const kHeaderFields = "ClassHeaderFields";

// Bounds on counts read from a class file, so a damaged file cannot make the reader allocate
// without end; products of two counts are bounded too. A count above its bound is still taken
// as far as the file holds the lines for it (SectionKeys::Count, FileCells), so a class the
// program wrote, however large, loads whole, and the memory a file can claim stays in
// proportion to its size.
constexpr int64_t kMaxAssignments = 5000;
constexpr int64_t kMaxHeaderFields = 200;
constexpr int64_t kMaxHeaderValues = 200000;  // NE x NEF
constexpr int64_t kMaxScoreCells = 5000000;  // students x NE
constexpr int64_t kMaxDays = kMaxCalendarDays;
constexpr int64_t kMaxDayCells = 5000000;    // students x days
constexpr int64_t kMaxCodes = 190;           // a code is stored as one letter from "A"
constexpr int64_t kMaxList = 10000;          // comments, notes, notices
constexpr int64_t kMaxSmallList = 100;       // categories, terms, team sets, statistics, charts
constexpr int64_t kMaxClassCells = 20000000; // students x (scores, days and per-term results)
constexpr int64_t kMaxSeats = 1000;          // per chart
constexpr int64_t kMaxSlots = 100;           // per seat

std::string B(bool v) { return v ? "1" : "0"; }
std::string N(int64_t v) { return fw::IntToStr(v); }

int64_t Bounded(int64_t v, int64_t max) { return std::clamp<int64_t>(v, 0, max); }

const int32_t kDefaultColors[4] = {65535, 255, 16711680, 32768};

// The writer behind the file and the text form. A value stays on its own line in both: the
// text form escapes each whole line, and the file every value, so a name or score typed or
// pasted with line breaks neither loses what follows the break nor lets it stand as a key or
// section line of its own. The reader turns the marker back into the breaks.
class ClassOut {
public:
    ClassOut(TMemIniFile* store, std::string* text) : store_(store), text_(text) {}
    void Put(const std::string& section, const std::string& key, const std::string& value) {
        if (store_) store_->WriteString(section, key, EscapeLineBreaks(value));
        else lines_.WriteClassLine(*text_, section, key, value);
    }
    void Select(const std::string& section) {
        if (store_) store_->SelectWriteSection(section);
    }
    ClassLineWriter& Lines() { return lines_; }

private:
    TMemIniFile* store_;
    std::string* text_;
    ClassLineWriter lines_;
};

void DefaultCodes(gradebooktype& c) {
    c.AttendanceCodeNames = {"Present", "Absent", "Excused", "Tardy"};
    c.AttendanceCodeColors = {65535, 255, 16711680, 32768};
    c.AttendanceCodeVisible = {false, true, true, true};
    c.AttendanceCodePoints = {0, 0, 0, 0};
    c.AttendanceCodeEmail = {false, true, true, true};
    c.AAEMPN = 0;
}

void DefaultCategory(gradebooktype& c) {
    c.CategoryNames = {"Default"};
    c.CategoryWeights = {"100"};
    c.CategoryScales = {FirstGradeScaleName(GlobalScales)};
    c.CategoryDrops = {0};
    c.CN = 1;
}

void DefaultStudentFields(gradebooktype& c) {
    c.StudentFieldNames.clear();
    for (int i = 1; i <= DefaultFieldCount(); ++i) c.StudentFieldNames.push_back(DefaultFieldName(i));
    for (int i = 1; i <= OptionalFieldCount(); ++i) c.StudentFieldNames.push_back(OptionalFieldName(i));
}

char FoldAscii(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// Matches a key against a pattern of literal characters, '#' for the number wanted and '*' for
// any number. Gives the number at '#', or -1 when the key does not match.
int64_t MatchNumberedKey(std::string_view key, std::string_view pattern, bool foldCase) {
    size_t k = 0;
    int64_t found = -1;
    for (const char pc : pattern) {
        if (pc == '#' || pc == '*') {
            int64_t v = 0;
            const size_t len = NumberAt(key, k, v);
            if (len == 0) return -1;
            k += len;
            if (pc == '#') found = v;
            continue;
        }
        if (k >= key.size()) return -1;
        if (foldCase ? FoldAscii(key[k]) != FoldAscii(pc) : key[k] != pc) return -1;
        ++k;
    }
    return k == key.size() ? found : -1;
}

// The numbered keys of one section of a class file, for reading the counts the file states. A
// count whose last item is present, and the item after it not, is taken as written: every file
// the program writes is so, and then nothing is searched. Any other count reads every item
// present: a damaged count neither hides the items beyond it nor makes up blank items it does
// not hold, and the check learns that the count and the items disagree.
class SectionKeys {
public:
    // foldCase: the section is read without a read selection, where keys match without case.
    SectionKeys(TMemIniFile& ini, std::string section, bool foldCase, TDocumentCheck& check)
        : ini_(ini), section_(std::move(section)), foldCase_(foldCase), check_(check) {}

    bool Has(const std::string& key) { return ini_.ReadString(section_, key, kAbsent) != kAbsent; }

    // The highest number any key of the section carries at a pattern's '#', -1 when none.
    int64_t Highest(std::initializer_list<std::string> patterns) {
        Load();
        int64_t best = -1;
        for (const std::string& key : keys_)
            for (const std::string& pattern : patterns) best = std::max(best, MatchNumberedKey(key, pattern, foldCase_));
        return best;
    }

    // The number of keys the section holds.
    int64_t Held() {
        Load();
        return static_cast<int64_t>(keys_.size());
    }

    // stated bounded to 0..cap, or to the number of keys the section holds when that is more:
    // each item a file states takes at least one key.
    int64_t Capped(int64_t stated, int64_t cap) {
        if (stated <= cap) return Bounded(stated, cap);
        return std::min(stated, std::max(cap, Held()));
    }

    // The items to read for the count stated (the text of its key, empty when missing):
    // lastKey(n) is the key the n-th item always has, present() the highest item number any
    // key carries (0 or less when none). A count whose key may be left out (a file without
    // it means one term) gives that count as missing; its items are then read as they are.
    template <class LastKey, class Present>
    int64_t Count(const std::string& stated, int64_t cap, const char* plural, LastKey lastKey, Present present,
                  int32_t missing = -1) {
        int32_t v = 0;
        const bool omitted = missing >= 0 && fw::Trim(stated).empty();
        const bool known = omitted ? (v = missing, true) : TryParseInt32(fw::Trim(stated), v);
        const int64_t n = known ? Capped(v, cap) : 0;
        if (n > 0 && Has(lastKey(n)) && !Has(lastKey(n + 1))) return n;
        const int64_t highest = std::max<int64_t>(present(), 0);
        if ((known && n == 0 && highest == 0) || (omitted && highest <= n)) return std::min(highest, n);
        const int64_t read = std::min(highest, std::max(cap, Held()));
        check_.Counted(plural, known, known ? std::max<int32_t>(v, 0) : 0, read, highest);
        return read;
    }

private:
    void Load() {
        if (loaded_) return;
        ini_.ReadSection(section_, keys_);
        loaded_ = true;
    }
    // A value read from a line can never hold a line break, so this marks a missing key.
    static constexpr const char* kAbsent = "\n";
    TMemIniFile& ini_;
    std::string section_;
    bool foldCase_;
    TDocumentCheck& check_;
    bool loaded_ = false;
    std::vector<std::string> keys_;
};

// The cells a file can vouch for: the writer puts every score and every header value on a
// line of its own, and up to 50 attendance codes on one line. Products of counts may reach
// these as well as their fixed bound.
constexpr int64_t kCodesPerLine = 50;
int64_t FileCells(const TMemIniFile& ini) { return ini.LineCount(); }

// A byte value 0..255 written as decimal; anything else gives the default.
uint8_t ByteValue(const std::string& text, uint8_t def) {
    int32_t v;
    if (!TryParseInt32(fw::Trim(text), v) || v < 0 || v > 255) return def;
    return static_cast<uint8_t>(v);
}

}  // namespace

void AddHeaderFieldName(gradebooktype& c, const std::string& name) {
    if (std::find(c.HeaderFieldNames.begin(), c.HeaderFieldNames.end(), name) != c.HeaderFieldNames.end()) return;
    c.HeaderFieldNames.push_back(name);
    c.NEF = static_cast<int32_t>(c.HeaderFieldNames.size());
}

void EnsureStandardHeaderFields(gradebooktype& c) {
    for (const char* f : StandardHeaderFields) AddHeaderFieldName(c, f);
    for (ExamValues& v : c.HeaderValues)
        if (v.size() < c.HeaderFieldNames.size()) v.resize(c.HeaderFieldNames.size());
}

void EnsureStudentStatistics(gradebooktype& c) {
    if (c.StudentStatistics.empty()) c.StudentStatistics = {"Raw Score"};
}

void SetDefaultComments(gradebooktype& c) {
    c.GeneralComments = {"Need to spend more time on homework.", "Has shown improvement."};
    c.NGENN = 2;
}

void FillEmptyStudentNames(gradebooktype& c) {
    const int f = StudentFieldIndex(c, "Name");
    if (f < 1) return;
    // Each empty name gets the first of "Student Name", "Student Name1", ... that no student
    // has. Names are only added, so the next free one always lies after the last one given:
    // the names are gathered once and the search goes on from there, which keeps a class of
    // many unnamed students linear instead of cubic.
    const int count = StudentCount(c);
    std::unordered_set<std::string> names;
    for (int m = 1; m <= count; ++m) names.insert(GetStudentField(c, f, m));
    int next = 0;
    for (int n = 1; n <= count; ++n) {
        if (!TrimRightBlanks(GetStudentField(c, f, n)).empty()) continue;
        std::string candidate;
        do {
            candidate = next == 0 ? "Student Name" : "Student Name" + fw::IntToStr(next);
            ++next;
        } while (names.count(candidate));
        SetStudentField(c, f, n, candidate);
        names.insert(candidate);
    }
}

// ---- writing ----

void WriteClassData(gradebooktype& c, bool toStore, TMemIniFile* store, std::string* text) {
    ClassOut out(toStore ? store : nullptr, toStore ? nullptr : text);
    const std::string H = kClassH;
    out.Select(H);
    out.Put(H, "SYNCHRO", B(c.SYNCHRO));
    out.Put(H, "CLASSNAME", c.CLASSNAME);
    out.Put(H, "LFILEN", c.LFILEN);
    out.Put(H, "CLASSIDNAME", c.CLASSIDNAME);
    out.Put(H, "CLASSDESCR", c.CLASSDESCR);
    out.Put(H, "FGRADMETH", c.FGRADMETH);
    out.Put(H, "AMOVE", c.AMOVE);
    out.Put(H, "STEAM", B(c.STEAM));
    out.Put(H, "RANDID", B(c.RANDID));
    out.Put(H, "POPUPL", B(c.POPUPL));
    out.Put(H, "SMETHOD", N(c.SMETHOD));
    out.Put(H, "IDNOC", N(c.IDNOC));
    out.Put(H, "HDNOC", N(c.HDNOC));
    out.Put(H, "VOVT", B(c.VOVT));
    out.Put(H, "APOSTI", B(c.APOSTI));
    const size_t ne = c.AssignmentNames.size();
    out.Put(H, "NE", N(static_cast<int64_t>(ne)));
    for (size_t i = 0; i < ne; ++i) out.Put(H, "NE" + N(int64_t(i) + 1), c.AssignmentNames[i]);
    out.Put(H, "NEF", N(static_cast<int64_t>(c.HeaderFieldNames.size())));
    for (size_t i = 0; i < c.HeaderFieldNames.size(); ++i) {
        const std::string fi = N(int64_t(i) + 1);
        out.Put(H, "NEF" + fi, c.HeaderFieldNames[i]);
        for (size_t j = 0; j < ne; ++j) {
            const ExamValues& v = j < c.HeaderValues.size() ? c.HeaderValues[j] : ExamValues();
            out.Put(H, "NEFV" + fi + "_" + N(int64_t(j) + 1), i < v.size() ? v[i] : std::string());
        }
    }
    out.Put(H, "NUMSSTAT", N(static_cast<int64_t>(c.ClassStatistics.size())));
    for (size_t i = 0; i < c.ClassStatistics.size(); ++i) out.Put(H, "NUMSSTAT" + N(int64_t(i) + 1), c.ClassStatistics[i]);
    out.Put(H, "NUMSTUDSTAT", N(static_cast<int64_t>(c.StudentStatistics.size())));
    for (size_t i = 0; i < c.StudentStatistics.size(); ++i)
        out.Put(H, "NUMSTUDSTAT" + N(int64_t(i) + 1), c.StudentStatistics[i]);
    out.Put(H, "GROUPNUM", N(c.GROUPNUM));
    // The calendar as stored: the days kept before the start, then the shown ones.
    const size_t kept = c.HolidaysBeforeStart.size();
    const size_t days = kept + c.Holidays.size();
    out.Put(H, "ATTNDS", StoredAttendanceStart(c));
    out.Put(H, "ATTNDVD", N(static_cast<int64_t>(days)));
    for (size_t i = 0; i < days; ++i)
        out.Put(H, "ATTNDVD" + N(int64_t(i) + 1), N(i < kept ? c.HolidaysBeforeStart[i] : c.Holidays[i - kept]));
    for (int k = 0; k < 7; ++k) out.Put(H, "ATTNDCD" + N(k), N(c.SchoolWeekdays[k]));
    const size_t codes = c.AttendanceCodeNames.size();
    out.Put(H, "ATTNDCN", N(static_cast<int64_t>(codes)));
    for (size_t i = 0; i < codes; ++i) {
        const std::string n = N(int64_t(i) + 1);
        out.Put(H, "ATTNDCN" + n, c.AttendanceCodeNames[i]);
        out.Put(H, "ATTNDCL" + n, N(i < c.AttendanceCodeColors.size() ? c.AttendanceCodeColors[i] : 0));
        out.Put(H, "ATTNDVI" + n, B(i < c.AttendanceCodeVisible.size() && c.AttendanceCodeVisible[i]));
        out.Put(H, "ATTNDPT" + n, FloatText(i < c.AttendanceCodePoints.size() ? c.AttendanceCodePoints[i] : 0));
        out.Put(H, "ATTNDEM" + n, B(i < c.AttendanceCodeEmail.size() && c.AttendanceCodeEmail[i]));
    }
    out.Put(H, "ATTNDSVD", B(c.ATTNDSVD));
    out.Put(H, "AATOG", B(c.AATOG));
    out.Put(H, "AATOGM", N(c.AATOGM));
    out.Put(H, "AAEMPN", N(c.AAEMPN));
    for (int32_t i = 0; i < c.AAEMPN; ++i) {
        const std::string n = N(int64_t(i) + 1);
        auto at = [i](const std::vector<std::string>& v) { return static_cast<size_t>(i) < v.size() ? v[size_t(i)] : std::string(); };
        out.Put(H, "AAEMPSN" + n, at(c.PendingNoticeNames));
        out.Put(H, "AAEMPSD" + n, at(c.PendingNoticeDates));
        out.Put(H, "AAEMPSNP" + n, at(c.PendingNoticeParentEmails));
    }
    out.Put(H, "CN", N(static_cast<int64_t>(c.CategoryNames.size())));
    for (size_t i = 0; i < c.CategoryNames.size(); ++i) {
        const std::string n = N(int64_t(i) + 1);
        out.Put(H, "CNN" + n, c.CategoryNames[i]);
        out.Put(H, "CNW" + n, i < c.CategoryWeights.size() ? c.CategoryWeights[i] : "");
        out.Put(H, "CGS" + n, i < c.CategoryScales.size() ? c.CategoryScales[i] : "");
        out.Put(H, "CND" + n, N(i < c.CategoryDrops.size() ? c.CategoryDrops[i] : 0));
    }
    out.Put(H, "TI", N(static_cast<int64_t>(c.TermStartDates.size())));
    for (size_t i = 0; i < c.TermStartDates.size(); ++i) {
        const std::string n = N(int64_t(i) + 1);
        out.Put(H, "TIND" + n, i < c.TermNames.size() ? c.TermNames[i] : "");
        out.Put(H, "TISD" + n, c.TermStartDates[i]);
        out.Put(H, "TIED" + n, i < c.TermEndDates.size() ? c.TermEndDates[i] : "");
    }
    out.Put(H, "TEM", N(static_cast<int64_t>(c.TeamSetNames.size())));
    for (size_t i = 0; i < c.TeamSetNames.size(); ++i) out.Put(H, "TEMN" + N(int64_t(i) + 1), c.TeamSetNames[i]);
    out.Put(H, "NGENN", N(static_cast<int64_t>(c.GeneralComments.size())));
    for (size_t i = 0; i < c.GeneralComments.size(); ++i)
        out.Put(H, "NGENN" + N(int64_t(i) + 1), EscapeLineBreaks(c.GeneralComments[i]));

    for (size_t i = 0; i < c.StudentFieldNames.size(); ++i)
        out.Put(kHeaderFields, "F" + N(int64_t(i) + 1), EscapeLineBreaks(c.StudentFieldNames[i]));
    out.Put(kHeaderFields, "NF", N(static_cast<int64_t>(c.StudentFieldNames.size())));

    out.Put(H, "NUMSCHA", N(static_cast<int64_t>(c.SeatingCharts.size())));
    for (size_t ci = 0; ci < c.SeatingCharts.size(); ++ci) {
        const SChartType& chart = c.SeatingCharts[ci];
        const std::string p = "SCHART" + N(int64_t(ci));
        out.Put(H, p + "_N", chart.ChartName);
        out.Put(H, p + "_TL", B(chart.TeamChart));
        out.Put(H, p + "_NS", N(static_cast<int64_t>(chart.ChartSeats.size())));
        out.Put(H, p + "_NPS", N(chart.StudentsPerSeat));
        for (size_t s = 0; s < chart.ChartSeats.size(); ++s) {
            const Seats& seat = chart.ChartSeats[s];
            const std::string q = p + "_" + N(int64_t(s) + 1);
            out.Put(H, q + "_x", N(seat.x));
            out.Put(H, q + "_y", N(seat.y));
            out.Put(H, q + "_w", N(seat.width));
            out.Put(H, q + "_h", N(seat.height));
        }
        for (size_t s = 0; s < chart.ChartSeats.size(); ++s) {
            const Seats& seat = chart.ChartSeats[s];
            const std::string q = p + "_" + N(int64_t(s) + 1) + "_sn";
            for (int32_t k = 0; k < chart.StudentsPerSeat; ++k)
                out.Put(H, q + N(k), N(static_cast<size_t>(k) < seat.SeatSlots.size() ? seat.SeatSlots[size_t(k)] : 0));
        }
    }
    out.Put(kHeaderFields, "NUMST", N(StudentCount(c)));
    out.Select("");

    for (int n = 1; n <= StudentCount(c); ++n) {
        const studenttype& s = *StudentAt(c, n);
        const std::string S = "STUD" + N(n);
        out.Select(S);
        out.Put(S, "NF", N(static_cast<int64_t>(s.FieldValues.size())));
        for (size_t i = 0; i < s.FieldValues.size(); ++i) out.Put(S, "NF" + N(int64_t(i) + 1), s.FieldValues[i]);
        out.Put(S, "NNOT", N(static_cast<int64_t>(s.Notes.size())));
        for (size_t i = 0; i < s.Notes.size(); ++i) out.Put(S, "NNOT" + N(int64_t(i) + 1), EscapeLineBreaks(s.Notes[i]));
        for (size_t i = 0; i < ne; ++i) out.Put(S, "ES" + N(int64_t(i) + 1), i < s.RawScores.size() ? s.RawScores[i] : "");
        auto code = [&](size_t d) -> uint8_t {
            if (d < kept) return d < s.DayCodesBeforeStart.size() ? s.DayCodesBeforeStart[d] : 0;
            return d - kept < s.DayCodes.size() ? s.DayCodes[d - kept] : 0;
        };
        for (size_t from = 0, k = 1; from < days; from += kCodesPerLine, ++k) {
            std::string letters;
            for (size_t d = from; d < std::min(days, from + kCodesPerLine); ++d) letters += static_cast<char>(65 + code(d));
            out.Put(S, "PSDIN_" + N(int64_t(k)), letters);
        }
        out.Put(S, "STWP", s.StudentPassword);
        out.Put(S, "STWPB", N(s.StudentPasswordState));
        out.Put(S, "PRWP", s.ParentPassword);
        out.Put(S, "PRWPB", N(s.ParentPasswordState));
        out.Put(S, "SQURL", s.LoginId);
    }
    out.Select("");
    if (toStore) {
        FlushGlobalSettings();
    } else {
        GradeScalesToText(GlobalScales, *text, out.Lines());
    }
}

void SaveClassToIni(gradebooktype& c, TMemIniFile& store) { WriteClassData(c, true, &store, nullptr); }

std::string ClassToText(gradebooktype& c) {
    std::string text;
    WriteClassData(c, false, nullptr, &text);
    return text;
}

void SaveClassFile(gradebooktype& c, const std::string& path) {
    TMemIniFile store("");
    SaveClassToIni(c, store);
    if (!fw::WriteFileAtomic(path, store.FileText())) throw fw::EWriteError("Cannot write file \"" + path + "\"");
}

// ---- reading ----

bool ReadsAsClassFile(TCustomIniFile& store) {
    auto hasKeys = [&](const char* section, std::initializer_list<const char*> keys) {
        std::vector<std::string> present;
        store.ReadSection(section, present);
        for (const char* k : keys)
            if (std::none_of(present.begin(), present.end(), [&](const std::string& p) { return fw::CompareText(p, k) == 0; }))
                return false;
        return true;
    };
    return hasKeys(kClassH, {"CLASSNAME", "IDNOC", "NE"}) && hasKeys(kHeaderFields, {"NF", "NUMST"});
}

namespace {

// One reading of a class file into a class object, step by step in the order the steps depend
// on each other: the student field names; the class's options; the assignments with their
// header fields; statistics and attendance; categories, terms, team sets and comments; the
// seating charts; the students.
class ClassReader {
public:
    ClassReader(gradebooktype& c, TMemIniFile& ini, TDocumentCheck& check)
        : c_(c), ini_(ini), check_(check), keys_(ini, kClassH, false, check) {}

    void Read() {
        ini_.SelectReadSection("");
        c_.VOVT = ini_.ReadBool(kClassH, "VOVT", false);
        c_.APOSTI = ini_.ReadBool(kClassH, "APOSTI", false);
        c_.Students.clear();
        c_.Modified = false;
        ReadStudentFields();
        ini_.SelectReadSection(kClassH);
        ReadOptions();
        studentNumbers_ = SectionNumbers(ini_, "STUD", 1);
        cells_ = FileCells(ini_);
        ReadAssignments();
        ReadStatisticsAndAttendance();
        ReadCategoriesAndTerms();
        ReadSeatingCharts();
        ReadStudents();
        ini_.SelectReadSection("");
    }

private:
    // Every value is read with its line breaks back (the writer escapes them all).
    std::string Text(const std::string& key, const std::string& def = "") {
        return UnescapeLineBreaks(ini_.ReadString(kClassH, key, def));
    }
    int64_t Number(const std::string& key, const std::string& def) { return SafeStrToInt(Text(key, def)); }
    bool Flag(const std::string& key, bool def) { return ini_.ReadBool(kClassH, key, def); }

    void ReadStudentFields() {
        SectionKeys fieldKeys(ini_, kHeaderFields, true, check_);
        const int64_t nf = fieldKeys.Count(
            ini_.ReadString(kHeaderFields, "NF", ""), kMaxHeaderFields, "student fields",
            [](int64_t n) { return "F" + N(n); }, [&] { return fieldKeys.Highest({"F#"}); });
        c_.StudentFieldNames.clear();
        for (int64_t i = 1; i <= nf; ++i)
            c_.StudentFieldNames.push_back(ReadEscapedString(ini_, kHeaderFields, "F" + N(i), ""));
        if (c_.StudentFieldNames.empty()) DefaultStudentFields(c_);
    }

    void ReadOptions() {
        c_.CLASSNAME = Text("CLASSNAME", "Put Class Name Here");
        c_.LFILEN = Text("LFILEN");
        c_.CLASSIDNAME = Text("CLASSIDNAME");
        c_.SYNCHRO = Flag("SYNCHRO", false);
        c_.CLASSDESCR = Text("CLASSDESCR");
        int32_t v;
        // A damaged sort column falls back to "no sorting" instead of stopping the load.
        c_.SMETHOD = TryParseInt32(fw::Trim(Text("SMETHOD", "-1")), v) ? v : -1;
        c_.FGRADMETH = Text("FGRADMETH", FirstGradeScaleName(GlobalScales));
        c_.AMOVE = Text("AMOVE", "Down");
        c_.STEAM = true;
        c_.RANDID = Flag("RANDID", false);
        c_.POPUPL = Flag("POPUPL", true);
        c_.IDNOC = static_cast<int32_t>(Number("IDNOC", "-1"));
        c_.HDNOC = static_cast<int32_t>(Number("HDNOC", "0"));
        if (FindGradeScale(GlobalScales, c_.FGRADMETH, c_.IDNOC) < 1) c_.FGRADMETH = FirstGradeScaleName(GlobalScales);
        // Reading writes nothing: the number is stored with the class's next save.
        if (c_.IDNOC < 0) c_.IDNOC = NewClassNumber(false);
    }

    // The highest assignment number any student present holds a score of, from the number
    // from on (-1 when none): a score beyond the stated assignments is an assignment the count
    // lost.
    int64_t HighestScore(int64_t from) {
        int64_t highest = -1;
        for (int64_t n : studentNumbers_) {
            const std::string S = "STUD" + N(n);
            if (ini_.ReadString(S, "ES" + N(from), "\n") == "\n") continue;
            std::vector<std::string> studentKeys;
            ini_.ReadSection(S, studentKeys);
            for (const std::string& key : studentKeys) highest = std::max(highest, MatchNumberedKey(key, "ES#", true));
        }
        return highest;
    }

    void ReadAssignments() {
        ne_ = keys_.Count(
            Text("NE"), kMaxAssignments, "assignments", [&](int64_t n) { return "NE" + N(n); },
            [&] { return std::max(keys_.Highest({"NE#", "NEFV*_#"}), HighestScore(1)); });
        if (const int64_t beyond = HighestScore(ne_ + 1); beyond > ne_) {
            check_.Counted("assignments", true, ne_, beyond, beyond);
            ne_ = std::min(beyond, std::max(kMaxAssignments, cells_));
        }
        c_.AssignmentNames.clear();
        for (int64_t i = 1; i <= ne_; ++i) c_.AssignmentNames.push_back(Text("NE" + N(i)));
        c_.NE = static_cast<int32_t>(ne_);
        int64_t nef = keys_.Count(
            Text("NEF"), kMaxHeaderFields, "assignment fields", [](int64_t n) { return "NEF" + N(n); },
            [&] { return keys_.Highest({"NEF#", "NEFV#_*"}); });
        // The seven standard fields may still be added, so they count against the bound too.
        const int64_t headerValues = std::max(kMaxHeaderValues, cells_ + 7 * ne_);
        if (ne_ > 0 && (nef + 7) * ne_ > headerValues) nef = std::max<int64_t>(headerValues / ne_ - 7, 0);
        c_.HeaderFieldNames.clear();
        for (int64_t i = 1; i <= nef; ++i) c_.HeaderFieldNames.push_back(Text("NEF" + N(i)));
        c_.NEF = static_cast<int32_t>(nef);
        c_.HeaderValues.assign(static_cast<size_t>(ne_), ExamValues());
        EnsureStandardHeaderFields(c_);
        for (ExamValues& v : c_.HeaderValues) v.assign(c_.HeaderFieldNames.size(), std::string());
        for (int64_t i = 1; i <= nef; ++i)
            for (int64_t j = 1; j <= ne_; ++j)
                c_.HeaderValues[size_t(j - 1)][size_t(i - 1)] = Text("NEFV" + N(i) + "_" + N(j));
    }

    // The calendar days the class states. Each day's flag ATTNDVD<i> defaults to an ordinary
    // day, so a stated number of days with flags left out reads as that many days (the
    // students' attendance letters are kept for them); days held past the count, a count
    // missing while days are held, or more days than a calendar holds are damage as every
    // other count of a class file.
    int64_t StatedDays() {
        const std::string stated = Text("ATTNDVD");
        int32_t v = 0;
        const bool known = TryParseInt32(fw::Trim(stated), v);
        if (known && v >= 0 && v <= kMaxDays && keys_.Highest({"ATTNDVD#"}) <= v) return v;
        return keys_.Count(
            stated, kMaxDays, "attendance days", [](int64_t n) { return "ATTNDVD" + N(n); },
            [&] { return keys_.Highest({"ATTNDVD#"}); });
    }

    void ReadStatisticsAndAttendance() {
        c_.ClassStatistics.clear();
        for (int64_t i = 1, n = keys_.Capped(Number("NUMSSTAT", "0"), kMaxSmallList); i <= n; ++i)
            c_.ClassStatistics.push_back(Text("NUMSSTAT" + N(i)));
        c_.StudentStatistics.clear();
        for (int64_t i = 1, n = keys_.Capped(Number("NUMSTUDSTAT", "0"), kMaxSmallList); i <= n; ++i)
            c_.StudentStatistics.push_back(Text("NUMSTUDSTAT" + N(i)));
        EnsureStudentStatistics(c_);
        c_.GROUPNUM = static_cast<int32_t>(Number("GROUPNUM", "0"));
        c_.ATTNDS = Text("ATTNDS", TodayText());

        // The students are the STUD sections present, whatever NUMST says: a damaged count
        // neither hides students nor makes up blank ones.
        const int64_t numst = static_cast<int64_t>(studentNumbers_.size());
        int64_t days = StatedDays();
        const int64_t dayCells = std::max(kMaxDayCells, kCodesPerLine * cells_);
        if (numst > 0 && days * numst > dayCells) days = dayCells / numst;
        c_.Holidays.assign(static_cast<size_t>(days), 0);
        c_.HolidaysBeforeStart.clear();
        for (int64_t i = 1; i <= days; ++i) c_.Holidays[size_t(i - 1)] = ByteValue(Text("ATTNDVD" + N(i), "0"), 0);
        for (int k = 0; k < 7; ++k) {
            const uint8_t def = (k == 0 || k == 6) ? 0 : 1;
            c_.SchoolWeekdays[k] = ByteValue(Text("ATTNDCD" + N(k), N(def)), def);
        }
        const std::string codes = Text("ATTNDCN", "\n");
        const int64_t codesPresent = keys_.Highest({"ATTNDCN#", "ATTNDCL#", "ATTNDVI#", "ATTNDPT#", "ATTNDEM#"});
        if (codes == "\n" && codesPresent <= 0) {
            DefaultCodes(c_);
        } else {
            const size_t n = static_cast<size_t>(keys_.Count(
                codes == "\n" ? std::string() : codes, kMaxCodes, "attendance codes",
                [](int64_t i) { return "ATTNDCN" + N(i); }, [&] { return codesPresent; }));
            c_.AttendanceCodeNames.assign(n, std::string());
            c_.AttendanceCodeColors.assign(n, 0);
            c_.AttendanceCodeVisible.assign(n, false);
            c_.AttendanceCodePoints.assign(n, 0);
            c_.AttendanceCodeEmail.assign(n, false);
            for (size_t i = 0; i < n; ++i) {
                const std::string k = N(int64_t(i) + 1);
                c_.AttendanceCodeNames[i] = Text("ATTNDCN" + k);
                c_.AttendanceCodeColors[i] = static_cast<int32_t>(Number("ATTNDCL" + k, i < 4 ? N(kDefaultColors[i]) : "0"));
                c_.AttendanceCodeVisible[i] = Flag("ATTNDVI" + k, i > 0);
                c_.AttendanceCodePoints[i] = SafeStrToFloat(Text("ATTNDPT" + k, "0"));
                c_.AttendanceCodeEmail[i] = Flag("ATTNDEM" + k, i > 0);
            }
        }
        c_.ATTNDSVD = Flag("ATTNDSVD", true);
        c_.AATOG = Flag("AATOG", false);
        c_.AATOGM = static_cast<int32_t>(Number("AATOGM", "1"));
        c_.AAEMPN = static_cast<int32_t>(std::clamp<int64_t>(Number("AAEMPN", "0"), 0, kMaxPendingNotices));
        c_.PendingNoticeNames.clear();
        c_.PendingNoticeDates.clear();
        c_.PendingNoticeParentEmails.clear();
        for (int32_t i = 1; i <= c_.AAEMPN; ++i) {
            c_.PendingNoticeNames.push_back(Text("AAEMPSN" + N(i)));
            c_.PendingNoticeDates.push_back(Text("AAEMPSD" + N(i)));
            c_.PendingNoticeParentEmails.push_back(Text("AAEMPSNP" + N(i)));
        }
        c_.PendingNoticeStudents.clear();
    }

    void ReadCategoriesAndTerms() {
        const int64_t cn = keys_.Count(
            Text("CN"), kMaxSmallList, "categories", [](int64_t n) { return "CNN" + N(n); },
            [&] { return keys_.Highest({"CNN#", "CNW#", "CGS#", "CND#"}); });
        if (cn == 0) {
            DefaultCategory(c_);
        } else {
            c_.CategoryNames.clear();
            c_.CategoryWeights.clear();
            c_.CategoryScales.clear();
            c_.CategoryDrops.clear();
            for (int64_t i = 1; i <= cn; ++i) {
                c_.CategoryNames.push_back(Text("CNN" + N(i)));
                c_.CategoryWeights.push_back(Text("CNW" + N(i)));
                c_.CategoryScales.push_back(Text("CGS" + N(i), FirstGradeScaleName(GlobalScales)));
                c_.CategoryDrops.push_back(static_cast<int32_t>(Number("CND" + N(i), "0")));
            }
            c_.CN = static_cast<int32_t>(cn);
        }
        // A class always has a term: a file stating none gets one with empty dates.
        terms_ = std::max<int64_t>(
            keys_.Count(Text("TI"), kMaxSmallList, "terms", [](int64_t n) { return "TISD" + N(n); },
                        [&] { return keys_.Highest({"TIND#", "TISD#", "TIED#"}); }, 1),
            1);
        c_.TermNames.clear();
        c_.TermStartDates.clear();
        c_.TermEndDates.clear();
        for (int64_t i = 1; i <= terms_; ++i) {
            const std::string start = Text("TISD" + N(i));
            c_.TermNames.push_back(Text("TIND" + N(i), start));
            c_.TermStartDates.push_back(start);
            c_.TermEndDates.push_back(Text("TIED" + N(i)));
        }
        c_.TI = static_cast<int32_t>(terms_);
        c_.TeamSetNames.clear();
        for (int64_t i = 1, n = keys_.Capped(Number("TEM", "0"), kMaxSmallList); i <= n; ++i)
            c_.TeamSetNames.push_back(Text("TEMN" + N(i), "Team " + N(i)));
        c_.TEM = static_cast<int32_t>(c_.TeamSetNames.size());
        const int64_t ngenn = Number("NGENN", "-1");
        if (ngenn < 0) {
            SetDefaultComments(c_);
        } else {
            c_.GeneralComments.clear();
            for (int64_t i = 1, n = keys_.Capped(ngenn, kMaxList); i <= n; ++i)
                c_.GeneralComments.push_back(Text("NGENN" + N(i)));
            c_.NGENN = static_cast<int32_t>(c_.GeneralComments.size());
        }
    }

    void ReadSeatingCharts() {
        c_.SeatingCharts.clear();
        const int64_t charts = keys_.Count(
            Text("NUMSCHA"), kMaxSmallList, "seating charts", [](int64_t n) { return "SCHART" + N(n - 1) + "_N"; },
            [&] { return keys_.Highest({"SCHART#_N", "SCHART#_TL", "SCHART#_NS", "SCHART#_NPS", "SCHART#_*_x"}) + 1; });
        for (int64_t ci = 0; ci < charts; ++ci) {
            SChartType chart;
            const std::string p = "SCHART" + N(ci);
            chart.ChartName = Text(p + "_N", "Seating Chart");
            chart.TeamChart = Flag(p + "_TL", false);
            const int64_t ns = keys_.Count(
                Text(p + "_NS"), kMaxSeats, "seats", [&](int64_t n) { return p + "_" + N(n) + "_x"; },
                [&] { return keys_.Highest({p + "_#_x", p + "_#_y", p + "_#_w", p + "_#_h", p + "_#_sn*"}); });
            // Slots are allocated per seat, so with seats their number is bounded by the slot keys.
            const std::string nps = Text(p + "_NPS");
            chart.StudentsPerSeat = static_cast<int32_t>(
                ns == 0 ? Bounded(SafeStrToInt(nps), kMaxSlots)
                        : keys_.Count(nps, kMaxSlots, "places at a seat", [&](int64_t n) { return p + "_1_sn" + N(n - 1); },
                                      [&] { return keys_.Highest({p + "_*_sn#"}) + 1; }));
            chart.ChartSeats.resize(static_cast<size_t>(ns));
            for (int64_t s = 1; s <= ns; ++s) {
                Seats& seat = chart.ChartSeats[size_t(s - 1)];
                const std::string q = p + "_" + N(s);
                seat.x = static_cast<int32_t>(Number(q + "_x", "0"));
                seat.y = static_cast<int32_t>(Number(q + "_y", "0"));
                seat.width = static_cast<int32_t>(Number(q + "_w", "0"));
                seat.height = static_cast<int32_t>(Number(q + "_h", "0"));
                seat.SeatSlots.resize(static_cast<size_t>(chart.StudentsPerSeat));
                for (int32_t k = 0; k < chart.StudentsPerSeat; ++k)
                    seat.SeatSlots[size_t(k)] = static_cast<int32_t>(Number(q + "_sn" + N(k), "0"));
            }
            c_.SeatingCharts.push_back(std::move(chart));
        }
        c_.NUMSCHA = static_cast<int32_t>(c_.SeatingCharts.size());
    }

    void ReadStudents() {
        int64_t students = static_cast<int64_t>(studentNumbers_.size());
        const int64_t scoreCells = std::max(kMaxScoreCells, cells_);
        if (ne_ > 0 && students * ne_ > scoreCells) students = scoreCells / ne_;
        // Every student also carries per-term results for each category and attendance code.
        const int64_t perStudent = ne_ + static_cast<int64_t>(c_.Holidays.size()) +
                                   (terms_ + 1) * (static_cast<int64_t>(c_.CN) + static_cast<int64_t>(c_.AttendanceCodeNames.size())) + 16;
        students = std::min(students, std::max(kMaxClassCells, kCodesPerLine * cells_) / perStudent);
        {
            const std::string stated = ini_.ReadString(kHeaderFields, "NUMST", "");
            int32_t v = 0;
            const bool known = TryParseInt32(fw::Trim(stated), v);
            check_.Counted("students", known, v, students, studentNumbers_.empty() ? 0 : studentNumbers_.back(), true);
        }
        // A score the file lost (a damaged class) is no score, never a zero.
        const std::string missingScore = check_.Damaged() ? "" : "0.0";
        const int64_t fields = static_cast<int64_t>(c_.StudentFieldNames.size());
        for (int64_t k = 0; k < students; ++k) {
            auto node = std::make_unique<studenttype>();
            ReadStudent("STUD" + N(studentNumbers_[size_t(k)]), fields, missingScore, *node);
            c_.Students.push_back(std::move(node));
        }
    }

    void ReadStudent(const std::string& S, int64_t fields, const std::string& missingScore, studenttype& s) {
        ini_.SelectReadSection(S);
        // A student's own counts read every value and note present; they are not told one by
        // one (the students' count says what was read of them).
        TDocumentCheck quiet;
        SectionKeys studentKeys(ini_, S, false, quiet);
        const int64_t count = std::max(
            studentKeys.Count(ini_.ReadString(S, "NF", ""), kMaxHeaderFields, "field values",
                              [](int64_t i) { return "NF" + N(i); }, [&] { return studentKeys.Highest({"NF#"}); }),
            fields);
        s.FieldValues.resize(static_cast<size_t>(count));
        for (int64_t i = 1; i <= count; ++i) s.FieldValues[size_t(i - 1)] = ReadEscapedString(ini_, S, "NF" + N(i), "");
        s.FieldCount = static_cast<int32_t>(count);
        const int64_t notes =
            studentKeys.Count(ini_.ReadString(S, "NNOT", ""), kMaxList, "notes",
                              [](int64_t i) { return "NNOT" + N(i); }, [&] { return studentKeys.Highest({"NNOT#"}); });
        for (int64_t i = 1; i <= notes; ++i) s.Notes.push_back(ReadEscapedString(ini_, S, "NNOT" + N(i), ""));
        s.NoteCount = static_cast<int32_t>(notes);
        s.RawScores.resize(static_cast<size_t>(ne_));
        for (int64_t i = 1; i <= ne_; ++i) s.RawScores[size_t(i - 1)] = ReadEscapedString(ini_, S, "ES" + N(i), missingScore);
        s.DayCodes.assign(c_.Holidays.size(), 0);
        std::string key;
        int64_t keyNo = 0;
        for (size_t d = 0; d < c_.Holidays.size(); ++d) {
            if (static_cast<int64_t>(d / kCodesPerLine) + 1 != keyNo) {
                keyNo = static_cast<int64_t>(d / kCodesPerLine) + 1;
                key = ini_.ReadString(S, "PSDIN_" + N(keyNo), "");
            }
            const size_t pos = d % kCodesPerLine;
            if (pos < key.size()) {
                const int code = static_cast<unsigned char>(key[pos]) - 65;
                // A letter outside the class's codes is kept only when it stays a valid byte.
                s.DayCodes[d] = code >= 0 && code <= 255 ? static_cast<uint8_t>(code) : 0;
            }
        }
        s.StudentPassword = ReadEscapedString(ini_, S, "STWP", "");
        s.StudentPasswordState = SafeStrToInt(ini_.ReadString(S, "STWPB", "0"));
        s.ParentPassword = ReadEscapedString(ini_, S, "PRWP", "");
        s.ParentPasswordState = SafeStrToInt(ini_.ReadString(S, "PRWPB", "0"));
        s.LoginId = ReadEscapedString(ini_, S, "SQURL", "");
    }

    gradebooktype& c_;
    TMemIniFile& ini_;
    TDocumentCheck& check_;
    SectionKeys keys_;
    std::vector<int64_t> studentNumbers_;
    int64_t cells_ = 0;
    int64_t ne_ = 0;
    int64_t terms_ = 1;
};

// Sections named more than once, in the text form the product server hands back
// (ClassToText repeats ClassH and ClassHeaderFields by design) or in a file joined by hand.
bool IsClassTextSection(const std::string& name) { return fw::SameText(name, kClassH) || fw::SameText(name, kHeaderFields); }

}  // namespace

void JoinClassTextSections(TMemIniFile& store) {
    for (const std::string& name : store.RepeatedSections())
        if (IsClassTextSection(name)) store.JoinRepeatedSection(name);
}

void LoadClassFile(gradebooktype& c, TMemIniFile& ini, TDocumentCheck* found) {
    TDocumentCheck own;
    TDocumentCheck& check = found ? *found : own;
    check.Found(ini.TextDamage());
    // An empty file (one the program made empty, for an import into a new class) is no damage;
    // a file without the class's own section is no class file. A class file is written whole:
    // a section it holds twice is damage, read as one section, each key from the first copy
    // that holds it.
    if (!HoldsNothing(ini) && !ini.HasSection(kClassH)) check.NotOfKind("it is not a class file", "nothing that belongs to a class");
    std::unique_ptr<TMemIniFile> joined;
    if (const std::vector<std::string> repeated = ini.RepeatedSections(); !repeated.empty()) {
        check.Found("it holds the section [" + repeated.front() + "] more than once");
        joined = std::make_unique<TMemIniFile>("");
        joined->LoadFromText(ini.FileText());
        for (const std::string& name : repeated) joined->JoinRepeatedSection(name);
    }
    ClassReader(c, joined ? *joined : ini, check).Read();
    ValidateClassData(c);
    AlignAttendanceStart(c);
    ComputeClassGrades(c);
    c.HighestTeamNumber = MaxTeamNumber(c);
    EnsureGeneralNotesField(c);
}

void ValidateClassData(gradebooktype& c) {
    if (GradeScaleCount(GlobalScales) > 0) {
        for (std::string& scale : c.CategoryScales) {
            if (std::find(GlobalScales.ScaleNames.begin(), GlobalScales.ScaleNames.end(), scale) ==
                GlobalScales.ScaleNames.end()) {
                scale = FirstGradeScaleName(GlobalScales);
                c.Modified = true;
            }
        }
    }
    EnsureStandardHeaderFields(c);
    if (StudentCount(c) == 0) AddStudent(c, false);
    if (c.AttendanceCodeNames.empty()) DefaultCodes(c);
    const int term = HeaderFieldPosition(c, "Term");
    const int style = HeaderFieldPosition(c, "Test Style");
    const int cat = HeaderFieldPosition(c, "Category");
    const int max = HeaderFieldPosition(c, "Max Points");
    const int date = HeaderFieldPosition(c, "Date");
    static const char* const styles[5] = {"Normal", "Check Mark", "Fixed", "Attendance", "Extra Credit"};
    for (ExamValues& v : c.HeaderValues) {
        if (v.size() < c.HeaderFieldNames.size()) v.resize(c.HeaderFieldNames.size());
        std::string& t = v[size_t(term)];
        // An assignment of a term that is gone goes to the term its date falls in.
        if (!c.TermStartDates.empty() && std::find(c.TermStartDates.begin(), c.TermStartDates.end(), t) == c.TermStartDates.end())
            t = TermStartForDate(c, date >= 0 ? v[size_t(date)] : std::string());
        std::string& st = v[size_t(style)];
        bool known = std::find(std::begin(styles), std::end(styles), st) != std::end(styles) ||
                     std::find(c.TeamSetNames.begin(), c.TeamSetNames.end(), st) != c.TeamSetNames.end();
        if (!known) st = "Normal";
    }
    for (ExamValues& v : c.HeaderValues) {
        std::string& k = v[size_t(cat)];
        if (!c.CategoryNames.empty() && std::find(c.CategoryNames.begin(), c.CategoryNames.end(), k) == c.CategoryNames.end())
            k = c.CategoryNames[0];
    }
    for (ExamValues& v : c.HeaderValues) {
        std::string& m = v[size_t(max)];
        m = TrimRightBlanks(m);
        if (m.empty()) m = "100";
    }
    const int gm = HeaderFieldPosition(c, "Grade Method");
    for (ExamValues& v : c.HeaderValues) {
        if (gm < 0) break;
        const std::string value = v[size_t(gm)];
        if (value.empty() || value[0] != '~' || GradeScaleExists(value, c.IDNOC)) continue;
        for (size_t i = 0; i < c.HeaderFieldNames.size(); ++i)
            if (c.HeaderFieldNames[i] == "Grade Method") v[i].clear();
    }
}

void InitNewClass(gradebooktype& c) {
    c.Modified = false;
    c.CLASSNAME = "Put Class Name Here";
    c.LFILEN.clear();
    c.CLASSIDNAME.clear();
    c.CLASSDESCR.clear();
    c.SYNCHRO = false;
    c.FGRADMETH = FirstGradeScaleName(GlobalScales);
    c.AMOVE = "Down";
    c.STEAM = c.RANDID = c.POPUPL = c.APOSTI = true;
    c.SMETHOD = -1;
    c.IDNOC = NewClassNumber();
    c.HDNOC = 0;
    EnsureStandardHeaderFields(c);
    c.ATTNDS = TodayText();
    DefaultStudentFields(c);
    EnsureStandardHeaderFields(c);
    const uint8_t week[7] = {0, 1, 1, 1, 1, 1, 0};
    std::copy(std::begin(week), std::end(week), c.SchoolWeekdays);
    c.Holidays = {0};
    c.HolidaysBeforeStart.clear();
    c.AAEMPN = 0;
    c.ATTNDSVD = true;
    c.AATOG = false;
    c.AATOGM = 1;
    c.NE = 0;
    c.AssignmentNames.clear();
    c.AssignmentWeights.clear();
    c.HeaderValues.clear();
    c.TeamSetNames.clear();
    c.TEM = 0;
    c.SeatingCharts.clear();
    c.NUMSCHA = 0;
    const std::string today = TodayText();
    c.TermNames = {today};
    c.TermStartDates = {today};
    c.TermEndDates = {today};
    c.TI = 1;
    DefaultCategory(c);
    SetDefaultComments(c);
    EnsureStudentStatistics(c);
    ValidateClassData(c);
    AlignAttendanceStart(c);
    ComputeClassGrades(c);
}

void CheckClassFile(TMemIniFile& store, TDocumentCheck& check) {
    // A check changes nothing: the class number the reader gives a class without one is not
    // taken for the scratch copy.
    const int32_t classNumbers = GlobalSetup.GBID;
    auto scratch = NewClassObject();
    LoadClassFile(*scratch, store, &check);
    GlobalSetup.GBID = classNumbers;
}

bool ReadClassDocument(const std::string& path, TDocumentFile& doc, gradebooktype& c) {
    try {
        // The class check is its reading: the file is read once, into c.
        if (!LoadDocumentFile(TDocumentKind::dkClass, path, doc)) return false;
        LoadClassFile(c, *doc.Store, &doc.Check);
        return true;
    } catch (const fw::Exception&) {
        return false;  // a file too large to hold
    }
}

bool ReadClassDocumentForChange(const std::string& path, TDocumentFile& doc) {
    auto cls = NewClassObject();
    if (!ReadClassDocument(path, doc, *cls)) return false;
    if (!doc.Check.Damaged() || doc.Check.Unrecognised) return true;
    auto store = std::make_unique<TMemIniFile>("");
    try {
        SaveClassToIni(*cls, *store);
    } catch (const fw::Exception&) {
        fw::ShowMessage(SaveFailureText("Could not save the class file " + doc.Path + "."));
        return false;
    }
    doc.Store = std::move(store);
    return true;
}

bool WriteClassDocument(gradebooktype& c, TDocumentFile& doc) {
    // The class as read with the command's change: an exact file, every student numbered
    // from 1 and counted, whatever the damaged file's counts said.
    auto store = std::make_unique<TMemIniFile>("");
    try {
        SaveClassToIni(c, *store);
    } catch (const fw::Exception&) {
        // The settings the class shares (its grade scales) could not be written first.
        fw::ShowMessage(SaveFailureText("Could not save the class file " + doc.Path + "."));
        return false;
    }
    doc.Store = std::move(store);
    return WriteDocumentFile(doc);
}

}  // namespace data
