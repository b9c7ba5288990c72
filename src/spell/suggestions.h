#pragma once
// Suggestions for a wrong word (two words run together, then sound-alike words from the
// letter graph ranked by letter similarity) and completion of a typed prefix. Results are
// cp1252 text in the letter case of the word they replace.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/string_list.h"
#include "spell/dictionary.h"
#include "spell/linked_list.h"

namespace spell {

class TSuggestion : public TLinkedListNode {
public:
    TSuggestion(std::string word, int16_t score) : Word(std::move(word)), Score(score) {}
    std::string Word;
    int16_t Score = 0;
};

// Scored candidates, best first, at most MaxCount of them.
class TSuggestList : public TLinkedList {
public:
    uint8_t MaxCount = 0;
    TDCTFile* File = nullptr;
    std::string TargetCode;
    int16_t MinLength = 0, MaxLength = 0;

    void CollectCandidates(TDCTFile& file, uint8_t room, const std::string& word);
    void AddCandidate(const std::string& word, const std::string& candidate);
    static std::string SoundCode(const std::string& word, bool pad);
    bool SoundsAlike(const std::string& candidate) const;
    // Candidates looked at by the last walk (bounded: a walk stops after WalkBudget of them).
    uint64_t Steps = 0;
    static constexpr uint64_t WalkBudget = 200'000;
};

// 100 x twice the matched characters div the two lengths.
int SuggestionScore(const std::string& word, const std::string& candidate);

// The split stage alone: "left right" pairs of accepted words, at most max.
std::unique_ptr<fw::TStringList> SplitSuggestions(TDictionary& dict, const std::string& word, uint16_t max);
// word and prefix are cp1252 as the teacher sees them.
std::unique_ptr<fw::TStringList> SuggestWords(TDictionary& dict, const std::string& word, uint16_t max);
std::unique_ptr<fw::TStringList> WordsWithPrefix(TDictionary& dict, const std::string& prefix, uint16_t max);

// Converts each entry from cp437 to cp1252 (cut to 50 characters) and gives it the case of
// the model word.
void PrepareSuggestions(fw::TStringList& list, const std::string& model);
// The suggestion in the letter case of the cp1252 model: all capitals when its second
// letter (or only letter) is a capital, a capital first letter when only that one is,
// else lower case.
std::string MatchCase(const std::string& suggestion, const std::string& model);

}  // namespace spell
