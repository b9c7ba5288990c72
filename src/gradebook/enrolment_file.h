#pragma once
// The stored enrolments (TempEnr.ANS in the program folder) and what accepting one writes.
// Each fetch of enrolments appends the server's records to the file: a separator line, the
// number of the class enrolled for, two descriptive lines, then the enrollee's field values
// one per line up to the next separator or the end of the file. Lines before the first
// separator are kept but are no record. An accepted enrollee becomes the next STUD section of
// its class file, and its record is then taken out of the file so it is never offered twice.
#include <string>
#include <vector>

namespace gradebook {

inline constexpr const char* kEnrolmentSeparator = "-------------";

struct TEnrollee {
    std::string ClassNumber;  // the class's IDNOC as text
    std::string Line1, Line2;  // shown in the list as Line1 + " (" + Line2 + ")"
    std::vector<std::string> Values;

    std::string ListText() const { return Line1 + " (" + Line2 + ")"; }
    bool operator==(const TEnrollee&) const = default;
};

struct TEnrolmentFile {
    std::vector<std::string> Preamble;  // lines before the first separator
    std::vector<TEnrollee> Records;
};

// Splits the file's bytes into lines (CR LF, LF or CR ends a line; the last line break adds no
// empty line) and those into records.
TEnrolmentFile ParseEnrolmentFile(const std::string& bytes);
// The file's form of the records, every line ended by CR LF.
std::string EnrolmentFileText(const TEnrolmentFile& file);
// The records of path; none when the file is missing or cannot be read.
TEnrolmentFile ReadEnrolmentFile(const std::string& path);

// Takes the given records (each once) out of the file at path, keeping everything else in
// order; the file is removed when nothing is left in it. False when it could not be written.
bool DropEnrolmentRecords(const std::string& path, const std::vector<TEnrollee>& written);

// Appends the values as a new student of the class file at path: the section STUD<k> after
// every student present gets NF and NF1.. NFn (a line break kept on its value's line, as the
// class writer keeps it), and NUMST becomes k. Everything else of the student is completed by
// the class reader when the class is next loaded. A damaged class file
// is written as the class reader read it, with the new student, after its original is kept
// beside it (the teacher told); a read-only one is refused. False, the teacher told, when
// nothing was written: the file on disk is then as it was.
bool AppendEnrolleeToClassFile(const std::string& path, const std::vector<std::string>& values);

}  // namespace gradebook
