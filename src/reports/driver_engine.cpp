// The import/export engine: the walk over a driver's items in both directions, the cutting
// of input lines into values, and finding or adding the students and assignments that an
// import's records name.
#include "reports/driver_engine.h"

#include <algorithm>

#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/grade_computation.h"
#include "framework/core/line_breaks.h"
#include "framework/core/pascal.h"

namespace reports {

namespace {

// A damaged driver file may hold any size or skip count; the editor offers up to 100 and 50.
// Beyond these bounds a run would only write or read nothing but padding and line ends.
constexpr int32_t kMaxFieldSize = 65535;
constexpr int32_t kMaxSkipLines = 65535;

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

int32_t Bounded(int32_t n, int32_t most) { return std::clamp<int32_t>(n, 0, most); }

std::string TrimRightCopy(std::string text) {
    data::TrimTrailingBlanks(text);
    return text;
}

// A separator that is a line end: the line end that closes a line counts as it.
bool IsLineEndChar(int c) { return c < 0 || c == '\r' || c == '\n'; }

}  // namespace

int DecodeDriverChar(const std::string& text) {
    if (text.empty()) return ' ';
    if (text[0] != '#') return static_cast<unsigned char>(text[0]);
    if (text == kLineEndSeparator) return -1;
    const int32_t code = data::SafeStrToInt(text.substr(1));
    return code >= 0 && code <= 255 ? code : -1;
}

std::string DriverSeparatorText(const std::string& text) {
    if (text.empty()) return {};
    if (text == kLineEndSeparator) return "\r\n";
    if (text[0] != '#') return text;
    const int c = DecodeDriverChar(text);
    return c < 0 ? std::string() : std::string(1, static_cast<char>(c));
}

TDriverEngine::TDriverEngine(data::gradebooktype& cls, const std::vector<FieldR>& fields)
    : class_(cls), fields_(fields) {
    merge_.Class = &class_;
}

void TDriverEngine::AddDriverStudentFields(data::gradebooktype& cls, const std::vector<FieldR>& fields) {
    static const std::string prefix = "Student Fields:";
    for (const FieldR& f : fields) {
        if (f.FN.rfind(prefix, 0) != 0) continue;
        const std::string name = f.FN.substr(prefix.size());
        if (data::StudentFieldIndex(cls, name) < 1) data::AddStudentField(cls, name);
    }
}

std::string TDriverEngine::Export() {
    direction_ = TDriverDirection::Export;
    output_.clear();
    Run();
    return std::move(output_);
}

void TDriverEngine::Import(const std::string& bytes) {
    direction_ = TDriverDirection::Import;
    line_.clear();
    lineNo_ = 0;
    pos_ = 0;
    input_ = bytes;
    inPos_ = 0;
    AddDriverStudentFields(class_, fields_);
    Run();
    data::ComputeClassGrades(class_);
}

void TDriverEngine::Run() {
    const bool import = direction_ == TDriverDirection::Import;
    studentPending_ = assignmentPending_ = import;
    student_ = 1;
    assignment_ = 1;
    chosenAssignment_ = 1;
    studentCount_ = data::StudentCount(class_);
    assignmentCount_ = class_.NE;
    if (import) {
        ReadLine();
        pos_ = 0;
    }
    blankLine_ = false;
    finished_ = false;
    seen_.clear();
    advanced_ = false;
    markLine_ = lineNo_;
    markPos_ = pos_;
    for (item_ = 1; item_ < fields_.size() && !finished_; ++item_) RunItem(fields_[item_]);
}

bool TDriverEngine::ReadLine() {
    if (AtEof()) return false;
    const size_t end = input_.find('\n', inPos_);
    const size_t stop = end == std::string::npos ? input_.size() : end;
    line_.assign(input_, inPos_, stop - inPos_);
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    inPos_ = end == std::string::npos ? input_.size() : end + 1;
    ++lineNo_;
    return true;
}

void TDriverEngine::RunItem(const FieldR& item) {
    const bool import = direction_ == TDriverDirection::Import;
    // A run of identical student-statistic items walks through successive assignments.
    if (Contains(item.KEY, "<STUDTF:") && item_ > 1 && fields_[item_ - 1].KEY == item.KEY &&
        assignment_ != assignmentCount_)
        ++assignment_;
    const std::string& name = item.FN;
    if (name == kItemAllScores) {
        FieldR each = item;
        for (int k = 1; k <= assignmentCount_; ++k) {
            each.FF = k == assignmentCount_ ? kLineEndSeparator : item.FF;
            if (import) ImportField(each, TStoreMode::Store, k);
            else ExportField(each, k);
        }
    } else if (name == kItemSelectExam) {
        if (SelectExamAtRun) assignment_ = SelectExamAtRun(assignment_);
        // The choice holds for the rest of the run: every record starts on it.
        chosenAssignment_ = assignment_;
    } else if (name == kItemSkipLine) {
        SkipLines(item);
    } else if (name == kItemLoop) {
        blankLine_ = false;
        StartPass();
    } else if (name == kItemEndLoop) {
        EndLoop();
    } else if (name == kItemNextStudent) {
        if (import) {
            studentPending_ = true;
        } else if (++student_ > studentCount_) {
            student_ = 1;
            SkipToEndLoop();
        } else {
            advanced_ = true;
        }
    } else if (name == kItemNextExam) {
        if (import) {
            assignmentPending_ = true;
        } else if (++assignment_ > assignmentCount_) {
            assignment_ = chosenAssignment_;
            SkipToEndLoop();
        } else {
            advanced_ = true;
        }
    } else if (import) {
        ImportDataItem(item);
    } else {
        ExportField(item, 0);
    }
}

void TDriverEngine::SkipLines(const FieldR& item) {
    const bool import = direction_ == TDriverDirection::Import;
    // The rest of the current line is given up, however long it is.
    if (import) pos_ = line_.size() + 1;
    const int32_t count = Bounded(item.SL, kMaxSkipLines);
    for (int32_t i = 0; i < count; ++i) {
        if (blankLine_) {
            blankLine_ = false;
        } else if (!import) {
            output_ += "\r\n";
        } else if (!ReadLine()) {
            break;
        } else {
            // A dropped line is given up whole as well, whatever its length: the next field
            // reads the line after it.
            pos_ = line_.size() + 1;
        }
    }
}

void TDriverEngine::EndLoop() {
    const bool import = direction_ == TDriverDirection::Import;
    studentPending_ = assignmentPending_ = import;
    const size_t end = item_;
    size_t loop = item_;
    while (loop > 1 && fields_[loop - 1].FN != kItemLoop) --loop;
    // An export loop over the assignments (it moves to the next assignment, never to the next
    // student) goes on with the assignment it moved to; every other record starts on the
    // assignment chosen for the run (the first one unless an item chose another).
    bool overAssignments = false;
    if (!import && loop > 1) {
        bool nextExam = false, nextStudent = false;
        for (size_t j = loop; j < end; ++j) {
            nextExam = nextExam || fields_[j].FN == kItemNextExam;
            nextStudent = nextStudent || fields_[j].FN == kItemNextStudent;
        }
        overAssignments = nextExam && !nextStudent;
    }
    if (!overAssignments) assignment_ = class_.NE > 0 ? std::clamp(chosenAssignment_, 1, class_.NE) : -1;
    // The next field starts a new line.
    if (import && pos_ <= line_.size()) pos_ = line_.size() + 1;
    if (blankLine_) return;
    if (loop <= 1) return;  // no loop start before it: the run goes on after this item
    // A pass that made no progress would repeat for ever: an import pass that consumed no
    // input, an export pass that moved to no other student or assignment, or one that brings
    // the run back to where an earlier pass of this loop started.
    if (import ? lineNo_ == markLine_ && pos_ == markPos_ : !advanced_) return;
    item_ = loop - 1;
    if (!import && !seen_.insert({item_, student_, assignment_}).second) {
        item_ = end;
        return;
    }
    StartPass();
}

void TDriverEngine::StartPass() {
    markLine_ = lineNo_;
    markPos_ = pos_;
    advanced_ = false;
    if (direction_ == TDriverDirection::Export) seen_.insert({item_, student_, assignment_});
}

void TDriverEngine::SkipToEndLoop() {
    studentPending_ = assignmentPending_ = direction_ == TDriverDirection::Import;
    for (size_t j = item_; j < fields_.size(); ++j)
        if (fields_[j].FN == kItemEndLoop) {
            item_ = j;
            return;
        }
}

std::string TDriverEngine::RawScore(int k) const {
    const data::studenttype* s = data::StudentAt(class_, student_);
    if (!s || k < 1 || static_cast<size_t>(k) > s->RawScores.size()) return {};
    return s->RawScores[static_cast<size_t>(k - 1)];
}

void TDriverEngine::ExportField(const FieldR& item, int k) {
    int fill = DecodeDriverChar(item.TFC);
    if (fill < 0) fill = ' ';
    std::string value;
    if (k >= 1) value = RawScore(k);
    else if (!item.KEY.empty())
        merge_.EvaluateMergeTag(mcText, item.KEY, value, -1, std::string(), -1, -1, assignment_, student_);
    // An exported field is one line, enclosed or not: a break in it (a name pasted with one)
    // goes out as a blank, so the record stays one line for a reader that reads by lines, the
    // program's own import among them, and the fields after it keep their places.
    value = fw::LineBreaksAsBlanks(value);
    const auto size = static_cast<size_t>(Bounded(item.MS, kMaxFieldSize));
    if (item.FFF) {
        if (value.size() > size) value.resize(size);
        value.append(size - value.size(), static_cast<char>(fill));
    } else if (item.UMS && value.size() > size) {
        value.resize(size);
    }
    if (item.UEC) {
        const std::string enclose = DriverSeparatorText(item.EC);
        // An enclosing character inside a delimited value is written twice, so a reader takes
        // it for part of the value and not for the value's end. A fixed field is read by its
        // width, so it is written as it stands: doubling would widen it and shift every later
        // column.
        if (enclose.size() == 1 && !item.FFF) {
            std::string doubled;
            for (char c : value) {
                doubled += c;
                if (c == enclose[0]) doubled += c;
            }
            value.swap(doubled);
        }
        output_ += enclose;
        output_ += value;
        output_ += enclose;
    } else {
        output_ += value;
    }
    if (item.UFF) output_ += DriverSeparatorText(item.FF);
}

void TDriverEngine::ImportDataItem(const FieldR& item) {
    // A record that names both its student and its assignment finds (or adds) each of them,
    // whichever column comes first: the first student field locates the student, the first
    // assignment field the assignment, and only later fields of the same kind store values.
    if (assignmentPending_ && Contains(item.KEY, "<EXAMF:")) {
        assignmentPending_ = false;
        ImportField(item, TStoreMode::Locate, 0);
    } else if (studentPending_ && Contains(item.KEY, "<STUDF:")) {
        studentPending_ = false;
        student_ = -1;
        ImportField(item, TStoreMode::Locate, 0);
    } else {
        ImportField(item, TStoreMode::Store, 0);
    }
    if (AtEof() && pos_ >= line_.size()) {
        finished_ = true;
        return;
    }
    if (blankLine_) SkipToEndLoop();
}

void TDriverEngine::ImportField(const FieldR& item, TStoreMode mode, int k) {
    if (blankLine_) return;
    if (pos_ > line_.size()) {
        if (!ReadLine()) return;
        pos_ = 0;
        if (line_.empty()) {
            blankLine_ = true;
            pos_ = 1;  // the empty line is used up: the next loop reads the line after it
            return;
        }
    }
    StoreValue(item, mode, k, ReadValue(item));
}

std::string TDriverEngine::ReadValue(const FieldR& item) {
    const size_t length = line_.size();
    const int separator = item.UFF ? DecodeDriverChar(item.FF) : -1;
    const int enclose = DecodeDriverChar(item.EC);
    const size_t size = static_cast<size_t>(Bounded(item.MS, kMaxFieldSize));
    // The separator after the value: consumed when it stands there; at the line's end a line
    // end separator is the line end itself, so the next field reads the next line. Other
    // separators missing at the end leave the later fields of a short line empty.
    auto consumeSeparator = [&] {
        if (!item.UFF) return;
        if (pos_ < length && static_cast<unsigned char>(line_[pos_]) == separator) ++pos_;
        else if (pos_ >= length && IsLineEndChar(separator)) pos_ = std::max(pos_, length + 1);
    };
    // The opening enclosing character is skipped when it stands there; a value written
    // without it (as spreadsheets write values that need no quoting) is read as it stands.
    const bool enclosed =
        item.UEC && enclose >= 0 && pos_ < length && static_cast<unsigned char>(line_[pos_]) == enclose;
    if (enclosed) ++pos_;
    std::string value;
    if (item.FFF) {
        if (pos_ < length) value = line_.substr(pos_, size);
        pos_ += size;  // characters past the line's end add nothing but still count
        if (enclosed) ++pos_;
        if (item.UFF) ++pos_;
        return value;
    }
    const bool limited = item.UMS;
    if (enclosed) {
        // Up to the closing enclosing character; a doubled one inside stands for one.
        while (pos_ < length) {
            const char c = line_[pos_++];
            if (static_cast<unsigned char>(c) == enclose) {
                if (pos_ < length && static_cast<unsigned char>(line_[pos_]) == enclose) {
                    ++pos_;
                } else {
                    break;
                }
            }
            if (!limited || value.size() < size) value += c;
        }
    } else {
        while (pos_ < length) {
            const char c = line_[pos_];
            if (item.UFF && static_cast<unsigned char>(c) == separator) break;
            // A full value with no separator and no enclosing character to skip to ends here:
            // the rest of the line is left to the next field.
            if (limited && value.size() >= size && !item.UFF && !item.UEC) break;
            ++pos_;
            if (!limited || value.size() < size) value += c;
        }
    }
    consumeSeparator();
    return value;
}

void TDriverEngine::StoreValue(const FieldR& item, TStoreMode mode, int k, std::string value) {
    const bool studentTag = Contains(item.KEY, "<STUDF:");
    const bool noStudent = studentTag && student_ == -1;
    if (k >= 1 && !noStudent) {
        data::studenttype* s = data::StudentAt(class_, student_);
        if (s && k <= class_.NE) {
            if (s->RawScores.size() < static_cast<size_t>(class_.NE)) s->RawScores.resize(static_cast<size_t>(class_.NE));
            s->RawScores[static_cast<size_t>(k - 1)] = value;
        }
        return;
    }
    if (mode == TStoreMode::Store && !noStudent) {
        std::string result;
        merge_.EvaluateMergeTag(mcText, item.KEY, result, -1, value, -1, -1, assignment_, student_);
        return;
    }
    if (studentTag) LocateStudent(item, std::move(value));
    else if (Contains(item.KEY, "<EXAMF:")) LocateAssignment(item, std::move(value));
}

void TDriverEngine::LocateStudent(const FieldR& item, std::string value) {
    data::TrimTrailingBlanks(value);
    const auto& names = class_.StudentFieldNames;
    for (size_t f = 0; f < names.size(); ++f) {
        if ("<STUDF:" + names[f] + ">" != item.KEY) continue;
        const int field = static_cast<int>(f) + 1;
        // Only the name and the ID number identify a student.
        if (!value.empty() && (field == 1 || field == 3)) {
            const int count = data::StudentCount(class_);
            for (int n = 1; n <= count; ++n)
                if (fw::AnsiSameText(TrimRightCopy(data::GetStudentField(class_, field, n)), value)) {
                    student_ = n;
                    break;
                }
        }
        if (student_ < 1) {
            student_ = data::AddStudent(class_, true);
            data::SetStudentField(class_, field, student_, value);
        }
        return;
    }
}

void TDriverEngine::LocateAssignment(const FieldR& item, std::string value) {
    if (class_.HeaderFieldNames.empty()) return;
    value = fw::Trim(value);
    std::string field;
    if (item.KEY != "<EXAMF:Name>") {
        for (const std::string& h : class_.HeaderFieldNames)
            if ("<EXAMF:" + h + ">" == item.KEY) {
                field = h;
                break;
            }
        if (field.empty()) return;  // a tag of no header field changes nothing
    }
    assignment_ = -1;
    for (int j = class_.NE; j >= 1 && assignment_ < 0; --j) {
        const std::string have = field.empty() ? class_.AssignmentNames[static_cast<size_t>(j - 1)]
                                               : data::GetAssignmentField(class_, j, field);
        if (fw::AnsiSameText(fw::Trim(have), value)) assignment_ = j;
    }
    if (assignment_ < 1) {
        assignment_ = data::AddAssignment(class_, field.empty() ? value : std::string(), 100, 0, std::string());
        if (!field.empty()) data::SetAssignmentField(class_, assignment_, field, value);
    }
    // The assignment the file names holds for the records after it, as a chosen one does (a
    // heading line naming the assignment of the scores under it); a record that names its own
    // finds it again.
    chosenAssignment_ = assignment_;
}

}  // namespace reports
