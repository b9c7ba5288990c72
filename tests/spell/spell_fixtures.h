#pragma once
// Small dictionaries for the spell checker's tests, built from word lists in a fresh program
// folder, and the holder that gives a test the process's one dictionary.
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

}  // namespace spelltest
