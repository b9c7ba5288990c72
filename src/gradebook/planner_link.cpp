#include "gradebook/planner_link.h"

#include "data/damaged_documents.h"
#include "data/ini_store.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"

namespace gradebook {

std::vector<std::string> PlannerCombineItems() {
    std::vector<std::string> items = {"Do not combine with another planner."};
    if (!data::SetupFile) return items;
    const int count = data::IndexEntryCount(data::LessonsIndex);
    for (int i = 1; i <= count; ++i) {
        std::string file, comment, name;
        data::GetIndexEntry(data::LessonsIndex, i, file, comment, name);
        items.push_back(name);
    }
    return items;
}

int PlannerCombineItemOf(const std::string& lfilen) {
    if (!data::SetupFile || lfilen.empty()) return 0;
    const int count = data::IndexEntryCount(data::LessonsIndex);
    for (int i = 1; i <= count; ++i) {
        std::string file, comment, name;
        data::GetIndexEntry(data::LessonsIndex, i, file, comment, name);
        if (file == lfilen) return i;
    }
    return 0;
}

std::string PlannerCombineFile(int item) {
    if (!data::SetupFile || item < 1 || item > data::IndexEntryCount(data::LessonsIndex)) return "";
    std::string file, comment, name;
    data::GetIndexEntry(data::LessonsIndex, item, file, comment, name);
    return file;
}

int FindClassPlanner(const std::string& className, std::string& file, std::string& name, std::string& comment) {
    if (!data::SetupFile) return -1;
    const std::string wanted = fw::AnsiUpperCase(className);
    const int count = data::IndexEntryCount(data::LessonsIndex);
    for (int i = 1; i <= count; ++i) {
        std::string f, c, n;
        data::GetIndexEntry(data::LessonsIndex, i, f, c, n);
        const std::string path = fw::ResolvePathNoCase(f);
        if (!fw::FileExists(path)) continue;
        try {
            data::TMemIniFile planner(path);
            if (fw::AnsiUpperCase(planner.ReadString("Lesson", "CNAME", "")) != wanted) continue;
        } catch (const fw::Exception&) {
            continue;  // an unreadable planner is not this class's
        }
        file = f;
        name = n;
        comment = c;
        return i;
    }
    return -1;
}

std::string RenamePlannerFile(const std::string& oldName, const std::string& newName) {
    std::string file, name, comment;
    if (FindClassPlanner(oldName, file, name, comment) < 1) return "";
    const std::string path = fw::ResolvePathNoCase(file);
    // The planner as read with its check: a damaged one is kept beside it before it is
    // written with the new name, so the lessons it still holds past the damage are not lost.
    data::TDocumentFile planner;
    bool read = false;
    try {
        read = data::ReadDocumentFile(data::TDocumentKind::dkPlanner, path, planner);
    } catch (const fw::Exception&) {
        // a file too large to hold
    }
    if (!read) {
        fw::ShowMessage("Could not access file: [" + path + "]");
        return "";
    }
    // Its lessons numbered and counted as a planner's save writes them, so the file written is
    // one the planner reads sound.
    data::RenumberRecords(*planner.Store, "Lesson", "NumL", "Lesson");
    planner.Store->WriteString("Lesson", "CNAME", newName);
    planner.Store->WriteString("Lesson", "LNAME", "Planner for " + newName);
    // A failed write leaves the old planner file whole, and says so.
    if (!data::WriteDocumentFile(planner)) return "";
    return path;
}

}  // namespace gradebook
