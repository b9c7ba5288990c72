// Suggestions: the split stage, the sound-alike walk of the letter graph, the similarity
// score, and completion of typed prefixes.
#include "spell/suggestions.h"

#include <algorithm>

#include "framework/core/pascal.h"
#include "framework/core/text_codec.h"
#include "spell/oem_text.h"

namespace spell {
namespace {

// The sound class of a byte (after ASCII upper-casing); NUL for bytes outside the table.
char SoundClass(uint8_t c) {
    switch (c) {
        case 'A': case 'E': case 'I': case 'O': case 'U': case 'W': case 'Y': return '0';
        case 'B': case 'F': case 'P': case 'V': case 0x9F: return '1';
        case 'C': case 'G': case 'H': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z':
        case 0x80: case 0x87: return '2';
        case 'D': case 'T': return '3';
        case 'L': return '4';
        case 'M': case 'N': case 0xA4: case 0xA5: return '5';
        case 'R': return '6';
        default: break;
    }
    if ((c >= 0x81 && c <= 0x86) || (c >= 0x88 && c <= 0x9A) || (c >= 0xA0 && c <= 0xA3)) return '0';
    return '\0';
}

struct Similarity {
    const std::string& w;
    const std::string& k;
    int matched = 0;

    bool Equal(int i, int j) const {
        return i >= 1 && j >= 1 && i <= int(w.size()) && j <= int(k.size()) && w[i - 1] == k[j - 1];
    }
    // Matches word range a..b against candidate range c..d (1-based, inclusive): the longest
    // common run first, then the parts left and right of it.
    void Score(int a, int b, int c, int d) {
        if (a == b || c == d) return;
        int best = 0, bestI = 0, bestJ = 0;
        int B = b, D = d, i = a - 1;
        while (i < B) {
            ++i;
            int j = c - 1;
            while (j < D) {
                ++j;
                if (!Equal(i, j)) continue;
                int L = 0;
                while (i + L <= B && j + L <= D && Equal(i + L, j + L)) ++L;
                if (L > best) {
                    bestI = i;
                    bestJ = j;
                    best = L;
                    B = b - best - 1;
                    D = d - best - 1;
                    i += L;
                }
                j += L;
            }
        }
        if (best > 0) {
            matched += 2 * best;
            Score(a, bestI - 1, c, bestJ - 1);
            Score(bestI + best, b, bestJ + best, d);
        }
    }
};

// Target code, length window and file of a walk.
void PrepareTarget(TSuggestList& list, const std::string& word) {
    list.TargetCode = TSuggestList::SoundCode(word, true);
    if (!list.TargetCode.empty()) list.TargetCode[0] = fw::UpperCase(word.substr(0, 1))[0];
    list.MinLength = static_cast<int16_t>(word.size()) - 2;
    list.MaxLength = static_cast<int16_t>(word.size()) + 2;
}

// The look-up form of a cp1252 word.
std::string OemWord(const std::string& ansi) { return TDictionary::LookupForm(AnsiToOem(ansi)); }

}  // namespace

std::string TSuggestList::SoundCode(const std::string& word, bool pad) {
    std::string s = fw::UpperCase(word);
    size_t i = 1;
    while (i < s.size()) {
        const char code = SoundClass(fw::Byte(s[i]));
        if (code == '0' || (i > 1 && code == s[i - 1])) {
            s.erase(i, 1);
        } else {
            s[i] = code;
            ++i;
        }
    }
    if (s.size() >= 4) s.resize(4);
    else if (pad) s.append(4 - s.size(), '0');
    return s;
}

bool TSuggestList::SoundsAlike(const std::string& candidate) const {
    const std::string c = SoundCode(candidate, false);
    return c.size() <= TargetCode.size() && TargetCode.compare(0, c.size(), c) == 0;
}

int SuggestionScore(const std::string& word, const std::string& candidate) {
    const int total = int(word.size() + candidate.size());
    if (total == 0) return 0;
    Similarity s{word, candidate};
    s.Score(1, int(word.size()), 1, int(candidate.size()));
    return 100 * s.matched / total;
}

void TSuggestList::AddCandidate(const std::string& word, const std::string& candidate) {
    for (auto* n = Head(); n; n = n->next)
        if (static_cast<TSuggestion*>(n)->Word == candidate) return;  // met before (another list)
    const auto score = static_cast<int16_t>(SuggestionScore(word, candidate));
    if (Count() == 0) {
        Append(new TSuggestion(candidate, score));
        return;
    }
    for (auto* n = Head(); n; n = n->next) {
        if (static_cast<TSuggestion*>(n)->Score < score) {
            InsertBefore(new TSuggestion(candidate, score), n);
            if (Count() > MaxCount) Delete(Tail());
            return;
        }
    }
    if (Count() < MaxCount) Append(new TSuggestion(candidate, score));
}

void TSuggestList::CollectCandidates(TDCTFile& file, uint8_t room, const std::string& word) {
    MaxCount = room;
    File = &file;
    if (word.empty()) return;
    PrepareTarget(*this, word);
    const uint8_t initial = fw::Byte(fw::LowerCase(word.substr(0, 1))[0]);
    const uint32_t first = file.FindSibling(1, initial);
    if (NodeLetter(first) != initial || ChildIndex(first) == 0) return;
    Steps = 0;
    std::string candidate(1, static_cast<char>(initial));
    // Depth-first over the groups below the initial letter; a letter whose code already
    // differs from the target's cuts its whole branch.
    auto walk = [&](auto&& self, uint32_t group) -> void {
        for (uint32_t n = group, count = 0;; ++n, ++count) {
            if (count >= 256) file.Damaged("a sibling group does not end");
            if (++Steps > WalkBudget) return;
            const uint32_t node = file.DictionaryNode(n);
            candidate.push_back(static_cast<char>(NodeLetter(node)));
            if (int(candidate.size()) <= MaxLength && SoundsAlike(candidate)) {
                if (IsEndOfWord(node) && int(candidate.size()) >= MinLength) AddCandidate(word, candidate);
                if (ChildIndex(node) != 0) self(self, ChildIndex(node));
            }
            candidate.pop_back();
            if (IsLastSibling(node) || Steps > WalkBudget) return;
        }
    };
    walk(walk, ChildIndex(first));
}

std::unique_ptr<fw::TStringList> SplitSuggestions(TDictionary& dict, const std::string& word, uint16_t max) {
    auto result = std::make_unique<fw::TStringList>();
    for (size_t n = 1; n < word.size() && result->Count() < int(max); ++n) {
        const std::string left = word.substr(0, n), right = word.substr(n);
        if (dict.CheckWord(left) && dict.CheckWord(right)) result->Add(left + " " + right);
    }
    return result;
}

std::unique_ptr<fw::TStringList> SuggestWords(TDictionary& dict, const std::string& word, uint16_t max) {
    const std::string w = OemWord(word);
    if (w.empty() || max == 0) return std::make_unique<fw::TStringList>();
    auto result = SplitSuggestions(dict, w, max);
    if (result->Count() < int(max)) {
        const int room = std::min(int(max) - result->Count(), 255);
        TSuggestList list;
        PrepareTarget(list, w);
        list.MaxCount = static_cast<uint8_t>(room);
        for (auto* n = dict.Files().Head(); n; n = n->next)
            list.CollectCandidates(*static_cast<TDCTFile*>(n), static_cast<uint8_t>(room), w);
        PrepareTarget(list, w);
        fw::TStringList& user = dict.UserWords();
        for (int i = 0; i < user.Count(); ++i) {
            const std::string candidate = user[i].substr(0, MaxWordLength);
            if (list.SoundsAlike(candidate)) list.AddCandidate(w, candidate);
        }
        for (auto* n = list.Head(); n; n = n->next) result->Add(static_cast<TSuggestion*>(n)->Word);
    }
    PrepareSuggestions(*result, word);
    return result;
}

std::unique_ptr<fw::TStringList> WordsWithPrefix(TDictionary& dict, const std::string& prefix, uint16_t max) {
    auto result = std::make_unique<fw::TStringList>();
    const std::string oem = AnsiToOem(prefix.substr(0, MaxWordLength));
    const std::string walk = TDictionary::LookupForm(oem);
    TDCTFile* file = dict.FirstFile();
    if (!file || walk.empty() || max == 0) return result;
    uint32_t n = 1;
    for (size_t i = 0; i < walk.size(); ++i) {
        const uint8_t letter = fw::Byte(walk[i]);
        const uint32_t node = file->FindSibling(n, letter);
        if (NodeLetter(node) != letter) return result;
        n = ChildIndex(node);
        if (n == 0) return result;
    }
    std::string below;
    uint64_t steps = 0;
    auto enumerate = [&](auto&& self, uint32_t group) -> void {
        for (uint32_t k = group, count = 0;; ++k, ++count) {
            if (count >= 256) file->Damaged("a sibling group does not end");
            if (result->Count() >= int(max) || ++steps > TSuggestList::WalkBudget) return;
            const uint32_t node = file->DictionaryNode(k);
            below.push_back(static_cast<char>(NodeLetter(node)));
            if (IsEndOfWord(node)) result->Add(oem + below);
            if (ChildIndex(node) != 0 && oem.size() + below.size() < MaxWordLength) self(self, ChildIndex(node));
            below.pop_back();
            if (IsLastSibling(node)) return;
        }
    };
    enumerate(enumerate, n);
    PrepareSuggestions(*result, prefix);
    return result;
}

void PrepareSuggestions(fw::TStringList& list, const std::string& model) {
    for (int i = 0; i < list.Count(); ++i)
        list.Put(i, MatchCase(OemToAnsi(list[i].substr(0, MaxWordLength)), model));
}

std::string MatchCase(const std::string& suggestion, const std::string& model) {
    if (model.empty()) return suggestion;
    auto upper = [](char c) { return fw::AnsiUpperCase(std::string(1, c))[0]; };
    const char t = model.size() >= 2 ? model[1] : model[0];
    if (t == upper(t)) return fw::AnsiUpperCase(suggestion);
    std::string r = fw::AnsiLowerCase(suggestion);
    if (!r.empty() && model[0] == upper(model[0])) r[0] = upper(r[0]);
    return r;
}

}  // namespace spell
