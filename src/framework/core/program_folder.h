#pragma once
// The program folder, where every file of the teacher's data lives: TALLIBAR_HOME when it is
// set, else $XDG_DATA_HOME/tallibar, else ~/.local/share/tallibar. Created on first use;
// always ends in "/". Read anew on each call, so tests can point it elsewhere.
#include <string>

namespace fw {

// Raises EInOutError when the folder cannot be created.
std::string ProgramFolder();
// ProgramFolder() + name.
std::string ProgramFile(const std::string& name);

}  // namespace fw
