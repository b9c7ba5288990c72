#include "spell_fixtures.h"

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

}  // namespace spelltest
