#include "data/graded_exams.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/grade_computation.h"
#include "data/grade_scales.h"
#include "data/html_export.h"
#include "data/ini_store.h"
#include "data/maths_questions.h"
#include "data/program_paths.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/line_breaks.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"

namespace data {

examresulttype* ViewedExam = nullptr;
std::string GradedScoreLabel;

namespace {

// Counts read from files and downloads are kept to what an exam can hold before anything is
// allocated for them.
constexpr int kMaxFields = 10000;
constexpr int kMaxAnswersPerExam = 100000;
constexpr int kMaxSkippedLines = 100000;

using fw::U;

std::string TF(bool b) { return b ? "T" : "F"; }

std::string TrimRightBlanksOnly(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Splits a file's bytes into lines at CR LF, lone CR or lone LF.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string cur;
    bool pending = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            pending = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            cur += c;
            pending = true;
        }
    }
    if (pending) lines.push_back(cur);
    return lines;
}

// A decimal whole number (optional sign, digits only, blanks around allowed).
bool StrictInt(const std::string& text, int32_t& value) {
    std::string t = fw::Trim(text);
    size_t start = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (start == t.size()) return false;
    for (size_t i = start; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return fw::TryStrToInt(t, value);
}

bool IsDuplicate(const examresulttype& listed, const examresulttype& r) {
    if (listed.RecordId >= 0) return listed.RecordId == r.RecordId;
    return listed.HandInDate == r.HandInDate && listed.HandInTime == r.HandInTime;
}

// One line reader over a list of lines; "more" fails once the lines run out.
struct LineReader {
    const std::vector<std::string>& lines;
    size_t pos = 0;
    bool More() const { return pos < lines.size(); }
    bool Next(std::string& out) {
        if (pos >= lines.size()) return false;
        out = lines[pos++];
        return true;
    }
};

std::string AnswerAt(const examresulttype& exam, int index) {
    return TrimRightBlanksOnly(UnescapeLineBreaks(exam.AnswerTexts[U(index)]));
}

// An answer line of the results text: a blank, then the answer.
std::string Blanked(const std::string& answer) {
    std::string line(1, ' ');
    line += answer;
    return line;
}

std::string FieldOf(const gradebooktype& cls, int student, const std::string& name) {
    int f = StudentFieldIndex(cls, name);
    return f < 1 ? std::string() : GetStudentField(cls, f, student);
}

}  // namespace

void examresulttype::AddAnswer(int32_t item, int32_t subItem, const std::string& text) {
    AnswerItems.push_back(item);
    AnswerSubItems.push_back(subItem);
    AnswerTexts.push_back(text);
    AnswerPoints.push_back(0);
    AnswerComments.emplace_back();
    AnswerReviewed.push_back(0);
    AnswerCount = static_cast<int32_t>(AnswerItems.size());
}

std::string ExamsFilePath() { return ProgramFolder() + "EXAMS.DFF"; }
std::string ClassFilePath() { return ProgramFolder() + "CLASS.DFF"; }

std::string ScientificPointsText(double value) {
    if (!std::isfinite(value)) value = 0;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    std::string t(buf, res.ptr);  // "2.50000000000000e+00"
    size_t e = t.find('e');
    std::string mantissa = t.substr(0, e);
    int exponent = 0;
    std::from_chars(t.data() + e + 1 + (t[e + 1] == '+' ? 1 : 0), t.data() + t.size(), exponent);
    std::string digits = std::to_string(std::abs(exponent));
    digits.insert(0, 4 - std::min<size_t>(4, digits.size()), '0');
    return std::string(value < 0 ? "-" : " ") + mantissa + "E" + (exponent < 0 ? "-" : "+") + digits;
}

TestData::~TestData() { ClearExams(); }

void TestData::ClearExams() {
    while (Exams) Exams = std::move(Exams->Next);
    Stats.clear();
}

int TestData::ExamCount() const {
    int n = 0;
    for (examresulttype* e = Exams.get(); e; e = e->Next.get()) ++n;
    return n;
}

examresulttype* TestData::ExamAt(int k) const {
    if (k < 1) return nullptr;
    examresulttype* e = Exams.get();
    for (int i = 1; e && i < k; ++i) e = e->Next.get();
    return e;
}

bool TestData::AppendUnlessDuplicate(std::unique_ptr<examresulttype> record) {
    std::unique_ptr<examresulttype>* link = &Exams;
    while (*link) {
        if (IsDuplicate(**link, *record)) return false;
        link = &(*link)->Next;
    }
    *link = std::move(record);
    return true;
}

namespace {

const char* const kRecordSeparator = "-------------";

// A line that holds a byte that is not text lost its value: it reads empty, as a spoiled value
// of a settings-text document does. Any other byte (a control byte pasted into an answer) is
// part of the line.
std::string Unspoiled(const std::string& line) { return HoldsNotText(line) ? std::string() : line; }

// One record of the results file from lines[from] (the line after its separator) up to end;
// the position after it, or npos when it cannot be read there. A record id that cannot be
// read leaves the record without one (idLost), as records of older versions are.
size_t ParseResultRecord(const std::vector<std::string>& lines, size_t from, size_t end, examresulttype& record,
                         bool& idLost) {
    constexpr size_t npos = std::string::npos;
    size_t pos = from;
    auto next = [&](std::string& out) {
        if (pos >= end) return false;
        out = lines[pos++];
        return true;
    };
    std::string l;
    if (!next(l)) return npos;
    int version = 1;
    if (!l.empty() && l[0] == 'v') {
        version = SafeStrToInt(l.substr(1));
        if (!next(l)) return npos;
    }
    if (version > 1) {
        record.EnteredName = UnescapeLineBreaks(l);
        if (!next(l)) return npos;
        record.EnteredPassword = UnescapeLineBreaks(l);
        if (!next(l)) return npos;
    }
    if (version > 2) {
        record.ResultsPosted = l == "T";
        if (!next(l)) return npos;
        record.EmailSent = l == "T";
        if (!next(l)) return npos;
        record.ResultsToPost = l == "T";
        if (!next(l)) return npos;
        record.EmailToSend = l == "T";
        if (!next(l)) return npos;
    }
    if (version > 3) {
        record.MaxPoints = SafeStrToFloat(l);
        if (!next(l)) return npos;
    }
    record.ExamTestName = UnescapeLineBreaks(l);
    if (!next(record.HandInDate) || !next(record.HandInTime) || !next(l)) return npos;
    record.Graded = l == "T" ? 1 : 0;
    int32_t count = 0;
    if (!next(l) || !StrictInt(l, count) || count < 0 || count > kMaxFields) return npos;
    record.EnteredFieldCount = count;
    for (int i = 0; i < count; ++i) {
        if (!next(l)) return npos;
        record.EnteredFields.push_back(UnescapeLineBreaks(l));
    }
    if (!next(l) || !StrictInt(l, count) || count < 0 || count > kMaxAnswersPerExam) return npos;
    for (int i = 0; i < count; ++i) {
        std::string item, sub, text, points, comment, reviewed;
        if (!next(item) || !next(sub) || !next(text) || !next(points) || !next(comment) || !next(reviewed))
            return npos;
        record.AddAnswer(SafeStrToInt(item), SafeStrToInt(sub), UnescapeLineBreaks(text));
        double p = 0;
        if (!fw::TryStrToFloat(fw::Trim(points), p)) p = SafeStrToFloat(points);
        record.AnswerPoints.back() = p;
        record.AnswerComments.back() = UnescapeLineBreaks(comment);
        record.AnswerReviewed.back() = reviewed == "T" ? 1 : 0;
    }
    double raw = 0;
    for (double p : record.AnswerPoints) raw += p;
    record.RawScore = raw;
    idLost = false;
    if (version >= 5) {
        // An exam whose last line, its id, was cut off or spoiled is kept without one.
        int32_t id = -1;
        if (next(l) && StrictInt(l, id)) record.RecordId = id;
        else idLost = true;
    }
    return pos;
}

// What the results file's text holds: the records that could be read, how many records it
// began (one per separator line) and what else was wrong with it.
struct TResultsRead {
    std::vector<std::unique_ptr<examresulttype>> Records;
    int64_t Begun = 0;
    int64_t Unreadable = 0;
    bool Headed = false;     // its first line is the version line "1.0"
    bool LinesLost = false;  // lines that belong to no record read, or a record's id
};

// Reads the results file's bytes (Unicode decoded) record by record: a record that cannot
// be read is skipped up to the next separator, so the records after it are kept.
TResultsRead ReadResultsText(const std::string& bytes) {
    TResultsRead read;
    std::vector<std::string> lines = SplitLines(TextInCodePage(bytes, TextFormOf(bytes)));
    for (std::string& line : lines) line = Unspoiled(line);
    read.Headed = !lines.empty() && lines[0] == "1.0";
    size_t pos = 1;  // the version line
    while (pos < lines.size()) {
        if (lines[pos] != kRecordSeparator) {
            if (!lines[pos].empty()) read.LinesLost = true;
            ++pos;
            continue;
        }
        ++read.Begun;
        const size_t from = pos + 1;
        size_t nextSeparator = from;
        while (nextSeparator < lines.size() && lines[nextSeparator] != kRecordSeparator) ++nextSeparator;
        bool idLost = false;
        // As its counts say, even across a line that looks like a separator (an answer may be
        // one), when it reads whole and ends where a record ends; else within its own lines,
        // any left over lost.
        auto record = std::make_unique<examresulttype>();
        size_t after = ParseResultRecord(lines, from, lines.size(), *record, idLost);
        if (after == std::string::npos || idLost || (after < lines.size() && lines[after] != kRecordSeparator)) {
            record = std::make_unique<examresulttype>();
            after = ParseResultRecord(lines, from, nextSeparator, *record, idLost);
            if (after == std::string::npos) {
                ++read.Unreadable;
                pos = nextSeparator;
                continue;
            }
            for (size_t i = after; i < nextSeparator; ++i)
                if (!lines[i].empty()) read.LinesLost = true;
            after = nextSeparator;
        }
        if (idLost) read.LinesLost = true;
        read.Records.push_back(std::move(record));
        pos = after;
    }
    return read;
}

// The results files whose damage was told in this run, with the bytes told about: a file
// read again unchanged is not told again (the graded exams page reads it each time it shows).
std::map<std::string, std::string>& ToldDamaged() {
    static std::map<std::string, std::string> told;
    return told;
}

// The damage check of the results file's bytes as they were read.
TDocumentCheck CheckResultsText(const std::string& bytes, const TResultsRead& read) {
    TDocumentCheck check;
    // An empty file holds nothing to lose: it reads as no exams.
    if (bytes.find_first_not_of(" \t\r\n") == std::string::npos) {
        check.WhatWasRead = "no exams";
        return check;
    }
    check.Found(TextDamageOf(bytes));
    const int64_t kept = static_cast<int64_t>(read.Records.size());
    if (!read.Headed && kept == 0) check.Found("it is not a graded exams file");
    if (read.Unreadable > 0) check.Found("it holds exams that could not be read");
    if (read.LinesLost) check.Found("some of its lines could not be read");
    check.WhatWasRead = read.Begun == 0 ? std::string("no exams") : CountOfText(kept, read.Begun, "exams");
    return check;
}

}  // namespace

TDocumentCheck CheckGradedExamsText(const std::string& bytes) { return CheckResultsText(bytes, ReadResultsText(bytes)); }

bool TestData::ReadResultsFile(const std::string& path) {
    if (!fw::FileExists(path)) return true;
    std::string bytes;
    if (!fw::ReadFileBytes(path, bytes)) {
        fw::ShowMessage("Error trying to read [" + path + "]");
        return false;
    }
    TResultsRead read = ReadResultsText(bytes);
    // A damaged file gives every exam that could be read and says so; its original is kept
    // beside it before WriteResultsFile replaces it.
    const TDocumentCheck check = CheckResultsText(bytes, read);
    for (std::unique_ptr<examresulttype>& record : read.Records) AppendUnlessDuplicate(std::move(record));
    if (!check.Damaged()) {
        if (damaged_.Held() && fw::SameText(damaged_.Path(), path)) damaged_.Forget();
        return true;
    }
    damaged_.Hold(path, bytes);
    auto told = ToldDamaged().find(path);
    if (told != ToldDamaged().end() && told->second == bytes) return true;
    ToldDamaged()[path] = std::move(bytes);
    ShowDamagedDocument(TDocumentKind::dkGradedExams, path, check, damaged_.CopyPath());
    return true;
}

bool TestData::WriteResultsFile(const std::string& path) {
    if (!damaged_.KeepBeforeReplacing(path)) return false;
    std::string out = "1.0\r\n";
    // A byte that is not text (a handed-in answer may bring one) is left out: the file would
    // otherwise read as damaged and that line lost. Every text field is written escaped, so no
    // line break of a value splits its line.
    auto line = [&](const std::string& l) {
        out += WithoutNotText(l);
        out += "\r\n";
    };
    for (examresulttype* e = Exams.get(); e; e = e->Next.get()) {
        line("-------------");
        line("v5");
        line(EscapeLineBreaks(e->EnteredName));
        line(EscapeLineBreaks(e->EnteredPassword));
        line(TF(e->ResultsPosted));
        line(TF(e->EmailSent));
        line(TF(e->ResultsToPost));
        line(TF(e->EmailToSend));
        line(FloatText(e->MaxPoints));
        line(EscapeLineBreaks(e->ExamTestName));
        line(e->HandInDate);
        line(e->HandInTime);
        line(TF(e->Graded != 0));
        line(fw::IntToStr(static_cast<int64_t>(e->EnteredFields.size())));
        for (const std::string& f : e->EnteredFields) line(EscapeLineBreaks(f));
        line(fw::IntToStr(static_cast<int64_t>(e->AnswerItems.size())));
        for (size_t i = 0; i < e->AnswerItems.size(); ++i) {
            line(fw::IntToStr(e->AnswerItems[i]));
            line(fw::IntToStr(e->AnswerSubItems[i]));
            line(EscapeLineBreaks(e->AnswerTexts[i]));
            line(ScientificPointsText(e->AnswerPoints[i]));
            line(EscapeLineBreaks(e->AnswerComments[i]));
            line(TF(e->AnswerReviewed[i] != 0));
        }
        line(fw::IntToStr(e->RecordId));
    }
    if (!fw::WriteFileAtomic(path, out)) {
        fw::ShowMessage("Error trying to write to [" + path + "]");
        return false;
    }
    ToldDamaged().erase(path);
    return true;
}

namespace {

// A download that cannot be read is kept aside byte for byte under a name of its own, so that
// the next retrieval starts from an empty download instead of adding the server's new reply
// to the record that cannot be read; the same bytes kept already are not kept twice. Where
// it cannot be set aside it stays in its place, and the teacher is told to move it away.
void SetDownloadAside(const std::string& download, const std::string& bytes) {
    const std::string what = "The handed-in exams in " + download + " could not be read; nothing was merged. ";
    bool keptAlready = false;
    const std::string aside = KeptCopyPath(download, kDamagedCopy, &bytes, &keptAlready);
    if (!aside.empty() && (keptAlready ? fw::DeleteFile(download) : fw::RenameFile(download, aside))) {
        fw::ShowMessage(what + "They were kept as " + aside + ". Please retrieve them again.");
        return;
    }
    const std::string why = aside.empty() ? " (" + EveryCopyNameTaken(download, kDamagedCopy) + ")" : "";
    fw::ShowMessage(what + "They could not be kept under another name" + why + ", so they stay in " + download +
                    "; move that file away before you retrieve them again.");
}

}  // namespace

bool TestData::MergeHandedInExams(const std::string& download) {
    ClearExams();
    if (!ReadResultsFile(ExamsFilePath())) return false;
    std::string bytes;
    if (!fw::FileExists(download)) {
        // Nothing to merge; the results file stays as it was.
        return true;
    }
    if (!fw::ReadFileBytes(download, bytes)) {
        fw::ShowMessage("Error trying to read [" + download + "]");
        return false;
    }
    std::vector<std::string> lines = SplitLines(bytes);
    size_t pos = 0;
    while (pos < lines.size() && lines[pos] != "-------------") ++pos;
    int32_t lastId = SafeStrToInt(GlobalSetup.LEL);
    int32_t highest = lastId;
    bool damaged = false;
    while (pos < lines.size() && !damaged) {
        ++pos;  // the separator
        LineReader in{lines, pos};
        auto record = std::make_unique<examresulttype>();
        std::string l;
        int32_t n = 0, c = 0;
        damaged = [&] {
            if (!in.Next(l) || !StrictInt(l, n)) return true;
            if (!in.Next(record->ExamTestName) || !in.Next(record->EnteredName) || !in.Next(record->EnteredPassword))
                return true;
            if (!in.Next(l) || !StrictInt(l, c) || c < 0 || c > kMaxFields) return true;
            for (int i = 0; i < c && in.More(); ++i) {
                in.Next(l);
                record->EnteredFields.push_back(l);
            }
            record->EnteredFieldCount = static_cast<int32_t>(record->EnteredFields.size());
            int extra = n - c - 3;
            if (extra < 1 || extra > kMaxSkippedLines) return true;
            for (int i = 0; i < extra; ++i)
                if (!in.Next(l)) return true;
            int32_t id = 0;
            if (!StrictInt(l, id)) return true;
            record->RecordId = id;
            if (!in.Next(record->HandInDate) || !in.Next(record->HandInTime)) return true;
            while (in.More() && lines[in.pos] != "-------------") {
                std::string name, answer;
                in.Next(name);
                if (in.More() && lines[in.pos] != "-------------") in.Next(answer);
                if (!name.empty() && !answer.empty()) answer.erase(0, 1);
                size_t qn = name.find("_QN");
                if (qn == std::string::npos) continue;
                std::string rest = name.substr(qn + 3);
                size_t us = rest.find('_');
                int32_t item = SafeStrToInt(rest.substr(0, us));
                int32_t sub = us == std::string::npos ? 0 : SafeStrToInt(rest.substr(us + 1));
                if (record->AnswerCount >= kMaxAnswersPerExam) return true;
                record->AddAnswer(item, sub, answer);
            }
            return false;
        }();
        if (damaged) break;
        pos = in.pos;
        if (record->RecordId > highest) highest = record->RecordId;
        AppendUnlessDuplicate(std::move(record));
    }
    if (damaged) {
        SetDownloadAside(download, bytes);
        ClearExams();
        ReadResultsFile(ExamsFilePath());
        return false;
    }
    if (!WriteResultsFile(ExamsFilePath())) return false;
    if (highest > lastId) {
        GlobalSetup.LEL = fw::IntToStr(highest);
        FlushGlobalSettings();
    }
    fw::DeleteFile(download);
    return true;
}

void TestData::RemoveTestExams(const std::string& name) {
    for (std::unique_ptr<examresulttype>* link = &Exams; *link;) {
        if ((*link)->ExamTestName == name)
            *link = std::move((*link)->Next);
        else
            link = &(*link)->Next;
    }
}

void TestData::RemoveExam(const std::string& name, int k) {
    int seen = 0;
    for (std::unique_ptr<examresulttype>* link = &Exams; *link; link = &(*link)->Next) {
        if ((*link)->ExamTestName != name) continue;
        if (++seen == k) {
            *link = std::move((*link)->Next);
            return;
        }
    }
}

std::vector<std::string> TestData::ListTestNames() const {
    std::vector<std::string> names;
    for (examresulttype* e = Exams.get(); e; e = e->Next.get())
        if (std::find(names.begin(), names.end(), e->ExamTestName) == names.end()) names.push_back(e->ExamTestName);
    return names;
}

namespace {
bool FindTestFile(const std::string& name, std::string& file) {
    int n = FindIndexEntryByName(TestIndex, name);
    if (n == -1) return false;
    std::string comment, entryName;
    GetIndexEntry(TestIndex, n, file, comment, entryName);
    file = fw::ResolvePathNoCase(file);
    return fw::FileExists(file);
}
}  // namespace

bool TestData::OpenTestForGrading(const std::string& requested) {
    std::string name = requested.empty() ? "~_" : requested;
    if (name == GradingTestName) return true;
    GradingTestName.clear();
    std::string file;
    if (!FindTestFile(name, file)) return false;
    if (!SnapshotHeld) SnapshotTest();
    GradingTestName = name;
    CurrentTestFile = file;
    LoadTestFile(false);
    return true;
}

void TestData::CloseTestForGrading() {
    if (SnapshotHeld) RestoreTestSnapshot();
    GradingTestName.clear();
}

void TestData::GradeTestExams(const std::string& name) {
    std::string file;
    if (!FindTestFile(name, file)) return;
    CurrentTestFile = file;
    if (!LoadTestFile(false)) return;
    examresulttype* keep = ViewedExam;
    for (examresulttype* e = Exams.get(); e; e = e->Next.get()) {
        if (e->ExamTestName != name) continue;
        ViewedExam = e;
        if (UiPorts().GradeExamAnswers)
            UiPorts().GradeExamAnswers(e, false);
        else
            GradeExamAnswers(false);
    }
    ViewedExam = keep;
}

void TestData::ComputeQuestionStats(const std::string& name) {
    Stats.clear();
    for (examresulttype* e = Exams.get(); e; e = e->Next.get()) {
        if (e->ExamTestName != name) continue;
        for (size_t i = 0; i < e->AnswerItems.size(); ++i) {
            int item = e->AnswerItems[i], sub = e->AnswerSubItems[i];
            auto row = std::find_if(Stats.begin(), Stats.end(),
                                    [&](const RExamStats& r) { return r.Item == item && r.SubItem == sub; });
            if (row == Stats.end()) {
                Stats.push_back(RExamStats{item, sub, {}});
                row = Stats.end() - 1;
            }
            questiontype* q = QuestionForItem(item);
            if (!q || (q->QT != qtMultipleChoice && q->QT != qtTrueFalse && q->QT != qtMatching)) continue;
            int c = SafeStrToInt(e->AnswerTexts[i]);
            if (c >= 1 && c <= q->QC && c <= 50) {
                if (static_cast<int>(row->Counts.size()) < q->QC + 1) row->Counts.resize(U(q->QC + 1), 0);
                ++row->Counts[U(c)];
            }
        }
    }
}

namespace {

// A random-number question with no versions is posted as no block and takes no item number.
bool PostsNoBlock(const questionfields& q) { return q.MRO1 == 1 && q.MRO3 <= 0; }

}  // namespace

questiontype* QuestionForItem(int n, int* sectionNumber) {
    int item = 0, s = 0;
    for (sectiontype* section : SectionList(CurrentTest)) {
        ++s;
        ++item;  // the section block
        for (questiontype* q : QuestionList(*section)) {
            if (PostsNoBlock(*q)) continue;
            if (item == n) {
                if (sectionNumber) *sectionNumber = s;
                return q;
            }
            ++item;
        }
    }
    return nullptr;
}

int ItemOfQuestion(const questiontype* question) {
    int item = 0;
    for (sectiontype* section : SectionList(CurrentTest)) {
        ++item;
        for (questiontype* q : QuestionList(*section)) {
            if (PostsNoBlock(*q)) {
                if (q == question) return -1;
                continue;
            }
            if (q == question) return item;
            ++item;
        }
    }
    return -1;
}

int ExamAnswerIndex(const examresulttype& exam, const questionfields*, int n) {
    for (size_t i = 0; i < exam.AnswerItems.size(); ++i)
        if (exam.AnswerItems[i] == n) return static_cast<int>(i);
    return -1;
}

void RawExamAnswer(const examresulttype& exam, const questionfields*, int n, std::string& text, int k) {
    for (size_t i = 0; i < exam.AnswerItems.size(); ++i) {
        if (exam.AnswerItems[i] != n || (k >= 0 && exam.AnswerSubItems[i] != k)) continue;
        text = AnswerAt(exam, static_cast<int>(i));
        return;
    }
    text = "?";
}

void ExamAnswerText(const examresulttype& exam, const questionfields* question, int n, std::string& text, int k) {
    RawExamAnswer(exam, question, n, text, k);
    if (!question || text == "?") return;
    if (question->QT == qtTrueFalse) {
        if (text == "1") text = "True";
        else if (text == "2") text = "False";
    } else if (question->QT == qtMultipleChoice) {
        int c = SafeStrToInt(text);
        text = std::string(1, static_cast<char>(64 + std::clamp(c, 0, 191)));
    }
}

std::string AnswerKeyText(const questiontype& q, int subItem) {
    const int count = std::clamp(q.QC, 0, kMaxAnswers);
    switch (q.QT) {
    case qtFillIn:
        // Grading sees random-number questions split into one question per version.
        return fw::UpperCase(FillInAnswerText(q, 1));
    case qtCrossword:
        // Clue numbers follow the sorted word order the puzzle was numbered in.
        if (subItem >= 1 && U(subItem - 1) < q.SortedPlacements.size()) {
            const int w = q.SortedPlacements[U(subItem - 1)].WS4;
            if (w >= 1 && w <= kMaxAnswers) return fw::UpperCase(q.ANM[U(w)]);
        }
        return std::string();
    case qtMultipleChoice: {
        if (subItem >= 1 && subItem <= count && q.TA[U(subItem)] > 0)
            return std::string(1, static_cast<char>(64 + subItem));
        // Several correct choices: the last one is the key.
        std::string key;
        for (int k = 1; k <= count; ++k)
            if (q.TA[U(k)] > 0) key = std::string(1, static_cast<char>(64 + k));
        return key;
    }
    case qtTrueFalse:
        if (q.TA[1] > 0) return "TRUE";
        if (q.TA[2] > 0) return "FALSE";
        return std::string();
    case qtMatching: {
        if (subItem >= 1 && subItem <= count)
            return q.TA[U(subItem)] > 0 ? fw::IntToStr(q.TA[U(subItem)]) : std::string();
        for (int k = 1; k <= count; ++k)
            if (q.TA[U(k)] > 0) return fw::IntToStr(q.TA[U(k)]);
        return std::string();
    }
    default:
        return std::string();
    }
}

std::string ExpressionKeyText(const questionfields& q) {
    if (fw::Trim(q.MRO2).empty()) return std::string();
    return EvaluateExpression(ExpandRandomValues(q.MRO2, q, 1));
}

namespace {

// Whether a student's answer earns a key's points. A blank key (an answer the teacher left
// empty) grades nothing: an empty hand-in would equal it.
bool KeyMatches(const std::string& key, const std::string& answer) {
    return !key.empty() && key == fw::UpperCase(answer);
}

}  // namespace

void GradeExamAnswers(bool showScore) {
    examresulttype* exam = ViewedExam;
    if (!exam) return;
    SplitRandomQuestions();
    const bool store = !exam->Graded;
    for (sectiontype* section : SectionList(CurrentTest)) {
        for (questiontype* q : QuestionList(*section)) {
            const int n = ItemOfQuestion(q);
            if (n < 0) continue;
            double points = 0;
            std::string answer;
            switch (q->QT) {
            case qtFillIn:
                RawExamAnswer(*exam, q, n, answer, -1);
                if (KeyMatches(TrimRightBlanksOnly(AnswerKeyText(*q, -1)), TrimRightBlanksOnly(answer))) points = q->QP;
                break;
            case qtEssay:
                if (q->EOL2) {
                    RawExamAnswer(*exam, q, n, answer, -1);
                    if (KeyMatches(ExpressionKeyText(*q), answer)) points = q->QP;
                }
                break;
            case qtMultipleChoice:
            case qtTrueFalse: {
                ExamAnswerText(*exam, q, n, answer, -1);
                if (KeyMatches(AnswerKeyText(*q, -1), answer)) points = q->QP;
                break;
            }
            case qtMatching:
            case qtCrossword: {
                const int count = std::clamp(q->QC, 0, kMaxAnswers);
                if (count == 0) break;
                int correct = 0;
                if (q->QT == qtCrossword) SortPuzzleWords(*q);
                for (int k = 1; k <= count; ++k) {
                    RawExamAnswer(*exam, q, n, answer, k);
                    if (KeyMatches(AnswerKeyText(*q, k), answer)) ++correct;
                }
                q->SortedPlacements.clear();
                points = q->QP * correct / count;
                break;
            }
            default:
                break;
            }
            int at = ExamAnswerIndex(*exam, q, n);
            if (store && at >= 0) exam->AnswerPoints[U(at)] = points;
        }
    }
    exam->Graded = 1;
    double total = 0;
    for (double p : exam->AnswerPoints) total += p;
    exam->RawScore = total;
    // Written as the page's score header writes it, so the label and the page agree.
    if (showScore) GradedScoreLabel = "Score: " + FormatUpTo2Decimals(total) + " points";
}

void TExamTextSink::Add(const std::string& line) {
    if (Text) {
        *Text += line;
        *Text += '\r';
    }
    if (Lines) Lines->push_back(line);
}

namespace {

// The grade the gradebook gives the exam's score: through the grading method of the assignment
// the exam is merged into, else (no such assignment, or a class without categories whose
// assignment has no curve) through the class's own final grade scale.
std::string ExamGradeInClass(const examresulttype& exam, const gradebooktype& cls) {
    const int j = FindAssignment(cls, exam.ExamTestName);
    if (j >= 1) {
        int category = 0;
        GetAssignmentGradeMethod(cls, j, category);
        if (category != -1) return ScoreToGradeText(cls, j, exam.RawScore);
    }
    return GradeForScore(GlobalScales, FindClassGradeScale(cls.IDNOC, cls.FGRADMETH), exam.RawScore, exam.MaxPoints);
}

}  // namespace

void WriteExamResultText(const examresulttype& exam, bool byName, TExamTextSink sink, int student,
                         const gradebooktype& cls) {
    if (FieldOf(cls, student, "Student Email Address").empty()) return;
    auto add = [&](const std::string& l) { sink.Add(EscapeLineBreaks(l)); };
    const studenttype* st = StudentAt(cls, student);
    add("\x08---");
    add(FieldOf(cls, student, "Name"));
    if (byName) {
        add("~");
        add("~");
    } else {
        add(st && st->StudentPasswordState == 2 ? st->StudentPassword : std::string());
        add(st && st->ParentPasswordState == 2 ? st->ParentPassword : std::string());
    }
    add(exam.ExamTestName);
    add(FormatUpTo2Decimals(exam.RawScore));
    add(ExamGradeInClass(exam, cls));
    add("\x07---");
    for (sectiontype* section : SectionList(CurrentTest)) {
        for (questiontype* q : QuestionList(*section)) {
            const int n = ItemOfQuestion(q);
            if (n < 0) continue;  // never posted, so never answered
            const std::string qn = "QNAME_QN" + fw::IntToStr(n);
            auto pointsLines = [&] {
                int at = ExamAnswerIndex(exam, q, n);
                if (at < 0) return;
                add(" Scored: " + FormatUpTo2Decimals(exam.AnswerPoints[U(at)]) + " out of " +
                    FormatUpTo2Decimals(q->QP) + " points.");
                if (!exam.AnswerComments[U(at)].empty()) {
                    add("#6:");
                    add(exam.AnswerComments[U(at)]);
                    add("#6:");
                }
            };
            std::string answer;
            switch (q->QT) {
            case qtMatching:
            case qtCrossword:
                for (int k = 1; k <= std::clamp(q->QC, 0, kMaxAnswers); ++k) {
                    add(qn + "_" + fw::IntToStr(k));
                    RawExamAnswer(exam, q, n, answer, k);
                    add(Blanked(fw::AnsiUpperCase(answer)));
                    if (k == 1) pointsLines();
                }
                break;
            case qtEssay:
            case qtFillIn:
                add(qn);
                ExamAnswerText(exam, q, n, answer, -1);
                add(" " + answer);
                pointsLines();
                break;
            case qtWordFind:
                break;
            default:
                add(qn);
                RawExamAnswer(exam, q, n, answer, -1);
                add(Blanked(fw::AnsiUpperCase(answer)));
                pointsLines();
                break;
            }
        }
    }
}

void GradedExamEmailText(const examresulttype& exam, TExamTextSink sink, const gradebooktype& cls, int student) {
    std::string email = FieldOf(cls, student, "Student Email Address");
    if (email.empty()) {
        std::string name = FieldOf(cls, student, "Name");
        if (!name.empty())
            fw::ShowMessage("Warning: The email address for student " + name + " in class " + cls.CLASSNAME +
                            " is invalid.");
        return;
    }
    const studenttype* st = StudentAt(cls, student);
    sink.Add("\x08---");
    // The address and the subject are one line each of the message record: a line break in a
    // pasted value goes out as a blank, so the message stays where the server reads it.
    sink.Add(fw::LineBreaksAsBlanks(email));
    sink.Add(fw::LineBreaksAsBlanks("The following exam has been graded by your teacher " + GlobalSetup.FN + "."));
    sink.Add("");
    sink.Add("Exam: " + exam.ExamTestName);
    sink.Add("Raw Score: " + FormatUpTo2Decimals(exam.RawScore));
    sink.Add("Grade: " + ExamGradeInClass(exam, cls));
    sink.Add("");
    sink.Add("You can login automatically and view your exam on-line at " + ServerUrl + "?FX=A&T=" +
             fw::IntToStr(GlobalSetup.CLASSID) + "&C=" + (st ? st->LoginId : std::string()) +
             "&P=" + EncodeFormText(st ? st->StudentPassword : std::string()) + " ");
    sink.Add("");
    sink.Add("Or you can manually login at:");
    sink.Add(ProductServerBase() + " ");
    sink.Add("");
}

}  // namespace data
