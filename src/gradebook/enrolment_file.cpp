// The stored enrolment records and the writing of accepted enrollees into class files.
#include "gradebook/enrolment_file.h"

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/ini_store.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"

namespace gradebook {

namespace {

std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

void AddLine(std::string& out, const std::string& line) {
    out += line;
    out += "\r\n";
}

}  // namespace

TEnrolmentFile ParseEnrolmentFile(const std::string& bytes) {
    TEnrolmentFile file;
    TEnrollee* record = nullptr;
    int lineOfRecord = 0;
    for (std::string& line : SplitLines(bytes)) {
        if (line == kEnrolmentSeparator) {
            file.Records.emplace_back();
            record = &file.Records.back();
            lineOfRecord = 1;
            continue;
        }
        if (!record) {
            file.Preamble.push_back(std::move(line));
            continue;
        }
        ++lineOfRecord;
        switch (lineOfRecord) {
            case 2: record->ClassNumber = std::move(line); break;
            case 3: record->Line1 = std::move(line); break;
            case 4: record->Line2 = std::move(line); break;
            default: record->Values.push_back(std::move(line)); break;
        }
    }
    return file;
}

std::string EnrolmentFileText(const TEnrolmentFile& file) {
    std::string out;
    for (const std::string& line : file.Preamble) AddLine(out, line);
    for (const TEnrollee& r : file.Records) {
        AddLine(out, kEnrolmentSeparator);
        AddLine(out, r.ClassNumber);
        AddLine(out, r.Line1);
        AddLine(out, r.Line2);
        for (const std::string& v : r.Values) AddLine(out, v);
    }
    return out;
}

TEnrolmentFile ReadEnrolmentFile(const std::string& path) {
    std::string bytes;
    if (!fw::FileExists(path) || !fw::ReadFileBytes(path, bytes)) return {};
    return ParseEnrolmentFile(bytes);
}

bool DropEnrolmentRecords(const std::string& path, const std::vector<TEnrollee>& written) {
    if (written.empty()) return true;
    TEnrolmentFile file = ReadEnrolmentFile(path);
    std::vector<bool> taken(written.size(), false);
    std::vector<TEnrollee> kept;
    for (TEnrollee& r : file.Records) {
        bool drop = false;
        for (size_t w = 0; w < written.size() && !drop; ++w) {
            if (taken[w] || !(written[w] == r)) continue;
            taken[w] = drop = true;
        }
        if (!drop) kept.push_back(std::move(r));
    }
    file.Records = std::move(kept);
    const std::string text = EnrolmentFileText(file);
    if (text.empty()) return fw::DeleteFile(path) || !fw::FileExists(path);
    return fw::WriteFileAtomic(path, text);
}

bool AppendEnrolleeToClassFile(const std::string& path, const std::vector<std::string>& values) {
    data::TDocumentFile doc;
    if (!data::ReadClassDocumentForChange(path, doc)) {
        fw::ShowMessage("Error: Could not save class file [" + path + "]");
        return false;
    }
    data::TMemIniFile& store = *doc.Store;
    // The new student follows every student present, whatever NUMST says.
    const std::vector<int64_t> present = data::SectionNumbers(store, "STUD", 1);
    const int64_t k = (present.empty() ? 0 : present.back()) + 1;
    store.WriteString("ClassHeaderFields", "NUMST", fw::IntToStr(k));
    const std::string section = "STUD" + fw::IntToStr(k);
    store.WriteString(section, "NF", fw::IntToStr(static_cast<int64_t>(values.size())));
    // Written as the class writer writes every value: a line break stays on the value's line.
    for (size_t i = 0; i < values.size(); ++i)
        data::WriteEscapedString(store, section, "NF" + fw::IntToStr(static_cast<int64_t>(i) + 1), values[i]);
    return data::WriteDocumentFile(doc);
}

}  // namespace gradebook
