#pragma once
// Builds a main dictionary file from a word list: the words become a letter graph whose
// equal sibling groups (the same letters, end-of-word marks and continuations) are stored
// once, laid out group after group from the first letters down.
#include <cstdint>
#include <string>
#include <vector>

namespace spell {

struct DictionaryBuildStats {
    size_t Words = 0;       // distinct words stored
    size_t Skipped = 0;     // lines that were no storable word
    uint32_t Nodes = 0;     // node words written
};

// The words in look-up form: cp437 bytes, letters in lower case, 1 to 49 word characters
// (longer words cannot be checked); possessives ("'s") are left out because the look-up
// strips them. Lines that are none of that are counted as skipped.
std::vector<std::string> DictionaryWords(const std::vector<std::string>& oemLines, size_t* skipped = nullptr);

// The bytes of a ".DCT" file holding words (cp437 lines as above). Raises fw::Exception when
// the graph needs more nodes than the format can number.
std::string BuildDictionary(const std::vector<std::string>& oemLines, DictionaryBuildStats* stats = nullptr);

// Reads a UTF-8 word list (one word per line, as /usr/share/dict lists are) and writes the
// dictionary atomically; words cp437 cannot hold are skipped. Raises fw::Exception on failure.
DictionaryBuildStats BuildDictionaryFile(const std::string& wordListUtf8, const std::string& dctPath);

}  // namespace spell
