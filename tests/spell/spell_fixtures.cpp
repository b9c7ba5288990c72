#include "spell_fixtures.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

namespace spelltest {

std::string MakeDictionary(const std::string& folder, const std::vector<std::string>& words, const std::string& name) {
    const std::string path = folder + name;
    testsupport::WriteFile(path, spell::BuildDictionary(words));
    return path;
}

DictionaryFixture::DictionaryFixture(const std::vector<std::string>& words) {
    dctPath = MakeDictionary(folder.Path(), words);
    dict = std::make_unique<spell::TDictionary>();
    dict->AddDictionaryFile(dctPath);
}

InstallFolder::InstallFolder(const std::vector<std::string>& words, const std::map<std::string, std::string>& files)
    : path_(testsupport::NewTempFolder("tallibar-install")) {
    if (path_.empty()) throw std::runtime_error("mkdtemp failed");
    MakeDictionary(path_, words);
    for (const auto& [name, bytes] : files) testsupport::WriteFile(path_ + name, bytes);
    ::chmod(path_.c_str(), 0555);
}

InstallFolder::~InstallFolder() {
    ::chmod(path_.c_str(), 0755);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::map<std::string, std::string> InstallFolder::Files() const {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) {
        const std::string name = entry.path().filename().string();
        if (name != "ENGLISH.DCT") files[name] = testsupport::ReadFile(entry.path().string());
    }
    return files;
}

}  // namespace spelltest
