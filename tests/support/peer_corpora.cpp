#include "support/peer_corpora.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "framework/core/pascal.h"

namespace testsupport {

std::string PeerCorpusPath(const std::string& relative) {
    std::error_code ec;
    for (std::filesystem::path dir = TALLIBAR_TEST_SOURCE_DIR;; dir = dir.parent_path()) {
        const std::filesystem::path corpus = dir / "shared" / "peer-corpora" / relative;
        if (std::filesystem::is_directory(corpus, ec)) return corpus.string() + "/";
        if (dir == dir.parent_path()) return "";
    }
}

std::vector<std::string> FilesEndingIn(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && name.size() >= suffix.size() &&
            fw::SameText(std::string_view(name).substr(name.size() - suffix.size()), suffix))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testsupport
