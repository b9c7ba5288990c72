#pragma once
// The other projects' test files kept beside the project (shared/peer-corpora/: real documents,
// archives and pictures that other programs wrote), read where they lie and never copied.
#include <string>
#include <vector>

namespace testsupport {

// A folder of the corpora (such as "rtf"), found in the folders above the project's root,
// ending in "/"; "" when there is none.
std::string PeerCorpusPath(const std::string& relative);
// The names of the files in a folder that end in suffix (letter case ignored), sorted.
std::vector<std::string> FilesEndingIn(const std::string& folder, const std::string& suffix);

}  // namespace testsupport
