#include "gradebook/planner_link.h"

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
    try {
        data::TMemIniFile planner(path);
        planner.WriteString("Lesson", "CNAME", newName);
        planner.WriteString("Lesson", "LNAME", "Planner for " + newName);
        planner.UpdateFile();
    } catch (const fw::Exception&) {
        // The old planner file stays whole; the teacher learns it keeps the old name.
        fw::ShowMessage("Could not access file: [" + path + "]");
        return "";
    }
    return path;
}

}  // namespace gradebook
