#include "framework/core/program_folder.h"

#include <cstdlib>

#include "framework/core/exception.h"
#include "framework/core/files.h"

namespace fw {

std::string ProgramFolder() {
    std::string folder;
    const char* home = std::getenv("TALLIBAR_HOME");
    if (home && *home) {
        folder = home;
    } else {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        if (xdg && *xdg && xdg[0] == '/') {
            folder = std::string(xdg) + "/tallibar";
        } else {
            const char* user = std::getenv("HOME");
            folder = std::string(user && *user ? user : "/tmp") + "/.local/share/tallibar";
        }
    }
    folder = IncludeTrailingPathDelimiter(folder);
    if (!DirectoryExists(folder) && !ForceDirectories(folder))
        throw EInOutError("Cannot create the program folder \"" + folder + "\"");
    return folder;
}

std::string ProgramFile(const std::string& name) { return ProgramFolder() + name; }

}  // namespace fw
