// The dictionary builder: trie, shared sibling groups, layout, file bytes.
#include "spell/dictionary_builder.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "framework/core/exception.h"
#include "framework/core/streams.h"
#include "framework/core/text_codec.h"
#include "spell/dictionary.h"
#include "spell/oem_text.h"

namespace spell {
namespace {

struct TrieNode {
    bool endOfWord = false;
    std::map<uint8_t, int> children;  // letter -> trie node, in letter order
};

// One entry of a sibling group: letter, end-of-word, the group of its continuations.
using GroupEntry = std::tuple<uint8_t, bool, int>;
using Group = std::vector<GroupEntry>;

}  // namespace

std::vector<std::string> DictionaryWords(const std::vector<std::string>& oemLines, size_t* skipped) {
    std::vector<std::string> words;
    size_t bad = 0;
    for (const std::string& line : oemLines) {
        std::string w = line;
        while (!w.empty() && (w.back() == '\r' || w.back() == ' ' || w.back() == '\t')) w.pop_back();
        if (w.empty()) continue;
        const bool ok = w.size() < MaxWordLength &&
                        std::all_of(w.begin(), w.end(), [](char c) { return IsWordChar(fw::Byte(c)); });
        if (!ok) {
            ++bad;
            continue;
        }
        w = OemLowerCase(w);
        if (w.size() >= 2 && w.compare(w.size() - 2, 2, "'s") == 0) continue;
        words.push_back(std::move(w));
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    if (skipped) *skipped = bad;
    return words;
}

std::string BuildDictionary(const std::vector<std::string>& oemLines, DictionaryBuildStats* stats) {
    size_t skipped = 0;
    const std::vector<std::string> words = DictionaryWords(oemLines, &skipped);

    std::vector<TrieNode> trie(1);
    for (const std::string& w : words) {
        int at = 0;
        for (char c : w) {
            auto it = trie[at].children.find(fw::Byte(c));
            if (it == trie[at].children.end()) {
                trie.emplace_back();
                const int added = static_cast<int>(trie.size()) - 1;
                trie[at].children.emplace(fw::Byte(c), added);
                at = added;
            } else {
                at = it->second;
            }
        }
        trie[at].endOfWord = true;
    }

    // Groups bottom-up: a trie node's children become one group, equal groups share an id.
    // Group 0 is "no continuation". Trie nodes were created parents first, so a reverse pass
    // sees every child before its parent.
    std::map<Group, int> groupIds;
    std::vector<const Group*> groups{nullptr};
    std::vector<int> childGroup(trie.size(), 0);
    for (size_t i = trie.size(); i-- > 0;) {
        if (trie[i].children.empty()) continue;
        Group g;
        for (const auto& [letter, child] : trie[i].children)
            g.emplace_back(letter, trie[child].endOfWord, childGroup[child]);
        auto [it, inserted] = groupIds.emplace(std::move(g), static_cast<int>(groups.size()));
        if (inserted) groups.push_back(&it->first);
        childGroup[i] = it->second;
    }

    // Layout breadth-first from the first letters, so the top of the graph fills the first
    // blocks that every look-up reads.
    std::vector<uint32_t> start(groups.size(), 0);
    std::vector<int> order;
    uint32_t next = 1;
    const int root = childGroup[0];
    if (root != 0) {
        order.push_back(root);
        start[root] = next;
        next += static_cast<uint32_t>(groups[root]->size());
        for (size_t k = 0; k < order.size(); ++k) {
            for (const auto& entry : *groups[order[k]]) {
                const int child = std::get<2>(entry);
                if (child != 0 && start[child] == 0) {
                    start[child] = next;
                    next += static_cast<uint32_t>(groups[child]->size());
                    if (next - 1 > DctMaxNodes) throw fw::Exception("Too many words for one dictionary file.");
                    order.push_back(child);
                }
            }
        }
    }

    std::string bytes(DctHeaderSize, '\0');
    std::memcpy(bytes.data() + DctMagicOffset, DctMagic, std::strlen(DctMagic));
    auto put = [&bytes](uint32_t node) {
        for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<char>((node >> s) & 0xFF));
    };
    uint32_t nodes = 0;
    if (order.empty()) {
        // An empty dictionary still has a first group: one letter that spells nothing.
        put(MakeNode(0, true, false, 0));
        nodes = 1;
    }
    for (int id : order) {
        const Group& g = *groups[id];
        for (size_t k = 0; k < g.size(); ++k) {
            const auto& [letter, eow, child] = g[k];
            put(MakeNode(letter, k + 1 == g.size(), eow, child ? start[child] : 0));
            ++nodes;
        }
    }
    if (stats) {
        stats->Words = words.size();
        stats->Skipped = skipped;
        stats->Nodes = nodes;
    }
    return bytes;
}

DictionaryBuildStats BuildDictionaryFile(const std::string& wordListUtf8, const std::string& dctPath) {
    std::string text;
    if (!fw::ReadFileBytes(wordListUtf8, text)) throw fw::EFOpenError("Cannot read the word list " + wordListUtf8);
    std::vector<std::string> lines;
    size_t notInCodePage = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string oem;
        if (fw::TryUtf8ToCp437(std::string_view(text).substr(pos, end - pos), oem)) lines.push_back(std::move(oem));
        else ++notInCodePage;
        pos = end + 1;
    }
    DictionaryBuildStats stats;
    const std::string bytes = BuildDictionary(lines, &stats);
    stats.Skipped += notInCodePage;
    if (!fw::WriteFileAtomic(dctPath, bytes)) throw fw::EFCreateError("Cannot write " + dctPath);
    return stats;
}

}  // namespace spell
