// Matching queued parent notices at close and writing the queue alone into the class file.
#include "gradebook/attendance_queue.h"

#include <algorithm>

#include "data/class_file.h"
#include "data/damaged_documents.h"
#include "data/date_routines.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"

namespace gradebook {

namespace {

const char* const kClassSection = "ClassH";

std::string At(const std::vector<std::string>& v, size_t i) { return i < v.size() ? v[i] : std::string(); }

}  // namespace

TNoticeCheck MatchPendingNotices(data::gradebooktype& c) {
    const int parentField = data::StudentFieldIndex(c, kParentEmailField);
    if (parentField < 1) return TNoticeCheck::ncNoParentField;
    const size_t count = static_cast<size_t>(std::max(c.AAEMPN, 0));
    c.PendingNoticeNames.resize(count);
    c.PendingNoticeDates.resize(count);
    c.PendingNoticeParentEmails.resize(count);
    c.PendingNoticeStudents.assign(count, 0);
    const int32_t start = data::AttendanceStartDay(c);
    const size_t codes = std::min(c.AttendanceCodeNames.size(), c.AttendanceCodeEmail.size());
    bool toSend = false;
    for (size_t i = 0; i < count; ++i) {
        int student = 0;
        for (int n = 1; n <= data::StudentCount(c) && student == 0; ++n) {
            const data::studenttype& s = *data::StudentAt(c, n);
            if (At(s.FieldValues, size_t(parentField - 1)) == c.PendingNoticeParentEmails[i] &&
                At(s.FieldValues, 0) == c.PendingNoticeNames[i])
                student = n;
        }
        if (student == 0 || start < 0) continue;
        const int32_t date = data::DateStringToDayNumber(data::kStoredDatePicture, c.PendingNoticeDates[i], 0);
        if (date < start) continue;
        const size_t day = static_cast<size_t>(date - start);  // 0-based attendance day
        const data::studenttype& s = *data::StudentAt(c, student);
        if (day >= s.DayCodes.size()) continue;
        const size_t code = s.DayCodes[day];
        if (code >= codes || !c.AttendanceCodeEmail[code]) continue;
        c.PendingNoticeStudents[i] = student;
        c.PendingNoticeNames[i] = c.AttendanceCodeNames[code];
        toSend = true;
    }
    return toSend ? TNoticeCheck::ncToSend : TNoticeCheck::ncNothingToSend;
}

bool WriteNoticeQueue(const data::gradebooktype& c, const std::string& path) {
    if (path == data::kUnnamedClass) return false;
    const std::string file = fw::ResolvePathNoCase(path);
    if (file.empty() || !fw::FileExists(file)) return false;
    try {
        // The class file as read with its check: a damaged one (the teacher declined to save
        // the class it opened as) is kept beside it before the queue is written into it.
        data::TDocumentFile doc;
        if (!data::ReadClassDocumentForChange(file, doc)) return false;
        data::TMemIniFile& store = *doc.Store;
        const int32_t old = store.ReadInteger(kClassSection, "AAEMPN", 0);
        const int32_t count = std::max(c.AAEMPN, 0);
        store.WriteString(kClassSection, "AAEMPN", fw::IntToStr(count));
        for (int32_t i = 1; i <= count; ++i) {
            const size_t k = static_cast<size_t>(i - 1);
            store.WriteString(kClassSection, "AAEMPSN" + fw::IntToStr(i), At(c.PendingNoticeNames, k));
            store.WriteString(kClassSection, "AAEMPSD" + fw::IntToStr(i), At(c.PendingNoticeDates, k));
            store.WriteString(kClassSection, "AAEMPSNP" + fw::IntToStr(i), At(c.PendingNoticeParentEmails, k));
        }
        // Entries the queue no longer holds leave the file with it.
        for (int32_t i = count + 1; i <= old && i <= data::kMaxPendingNotices; ++i)
            for (const char* key : {"AAEMPSN", "AAEMPSD", "AAEMPSNP"}) store.DeleteKey(kClassSection, key + fw::IntToStr(i));
        return data::WriteDocumentFile(doc);
    } catch (const fw::Exception&) {
        return false;
    }
}

}  // namespace gradebook
