#pragma once
// Small dictionaries for the spell checker's tests, built from word lists in a fresh program
// folder, and the holder that gives a test the process's one dictionary.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "spell/dictionary.h"
#include "spell/dictionary_builder.h"
#include "support/temp_folder.h"

namespace spelltest {

// Writes a ".DCT" of the words (cp437) to folder + name and returns its path.
std::string MakeDictionary(const std::string& folder, const std::vector<std::string>& words,
                           const std::string& name = "ENGLISH.DCT");

// A program folder with a dictionary of the words opened in a fresh TDictionary.
struct DictionaryFixture {
    explicit DictionaryFixture(const std::vector<std::string>& words);
    testsupport::TempProgramFolder folder;
    std::string dctPath;
    std::unique_ptr<spell::TDictionary> dict;
};

// The folder the program is installed in, apart from the program folder: it holds the
// dictionary of the words (ENGLISH.DCT) and any other files given, and is read-only while the
// object lives, as an installed program's folder is. It leaves TALLIBAR_HOME alone.
class InstallFolder {
public:
    explicit InstallFolder(const std::vector<std::string>& words, const std::map<std::string, std::string>& files = {});
    ~InstallFolder();
    InstallFolder(const InstallFolder&) = delete;
    InstallFolder& operator=(const InstallFolder&) = delete;
    // The folder, ending in "/".
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + name; }
    // Every file of the folder but the dictionary, with its bytes.
    std::map<std::string, std::string> Files() const;

private:
    std::string path_;
};

}  // namespace spelltest
