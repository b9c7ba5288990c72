// Spell checker throughput beside a hash-set yardstick, in one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/core/files.h"
#include "framework/core/streams.h"
#include "framework/core/text_codec.h"
#include "spell/dictionary.h"
#include "spell/dictionary_builder.h"
#include "spell/oem_text.h"
#include "spell/suggestions.h"
#include "spell/text_buffers.h"
#include "framework/widgets/application.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/window/rt_edit.h"
#include "spell/rt_buffer.h"

#include <QApplication>

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        std::string f = fw::TempFolder() + "tallibar-bench-spell/";
        fw::ForceDirectories(f);
        return f;
    }();
    return folder;
}

// The list's words (cp437), read once.
const std::vector<std::string>& ListWords() {
    static const std::vector<std::string> words = [] {
        std::string text;
        std::vector<std::string> lines;
        if (!fw::ReadFileBytes(TALLIBAR_WORD_LIST, text)) return lines;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            std::string oem;
            if (fw::TryUtf8ToCp437(std::string_view(text).substr(pos, end - pos), oem)) lines.push_back(oem);
            pos = end + 1;
        }
        return spell::DictionaryWords(lines);
    }();
    return words;
}

const std::string& DictionaryPath() {
    static const std::string path = [] {
        const std::string p = Folder() + "ENGLISH.DCT";
        spell::BuildDictionaryFile(TALLIBAR_WORD_LIST, p);
        return p;
    }();
    return path;
}

// 100,000 words of running text (cp1252): list words with capitals and punctuation, one in
// twenty misspelt by a changed letter.
const std::string& Text() {
    static const std::string text = [] {
        std::mt19937 rng(42);
        const auto& words = ListWords();
        std::uniform_int_distribution<size_t> pick(0, words.size() - 1);
        std::string t;
        for (int i = 0; i < 100000; ++i) {
            std::string w = spell::OemToAnsi(words[pick(rng)]);
            if (i % 20 == 7 && w.size() > 2) w[w.size() / 2] = 'q';
            if (i % 12 == 0 && !w.empty() && w[0] >= 'a' && w[0] <= 'z') w[0] = char(w[0] - 32);
            t += w;
            t += (i % 15 == 14) ? ". " : " ";
        }
        return t;
    }();
    return text;
}

void BM_CheckText_DictionaryFile(benchmark::State& state) {
    if (ListWords().empty()) return state.SkipWithError("no word list");
    spell::TDictionary dict;
    dict.AddDictionaryFile(DictionaryPath());
    size_t wrong = 0;
    for (auto _ : state) {
        auto buffer = spell::TPCharBuffer::CreateFromText(Text());
        wrong = 0;
        for (std::string w = buffer->GetNextWord(); !w.empty(); w = buffer->GetNextWord())
            if (w.size() > 1 && !buffer->AllDigits && !dict.CheckWord(w)) ++wrong;
    }
    state.counters["words/s"] = benchmark::Counter(100000.0 * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["wrong"] = double(wrong);
    state.counters["block_reads"] = double(dict.FirstFile()->BlockReads());
}

void BM_CheckText_UnorderedSet(benchmark::State& state) {
    if (ListWords().empty()) return state.SkipWithError("no word list");
    const std::unordered_set<std::string> set(ListWords().begin(), ListWords().end());
    size_t wrong = 0;
    for (auto _ : state) {
        auto buffer = spell::TPCharBuffer::CreateFromText(Text());
        wrong = 0;
        for (std::string w = buffer->GetNextWord(); !w.empty(); w = buffer->GetNextWord()) {
            if (w.size() <= 1 || buffer->AllDigits) continue;
            std::string lw = spell::OemLowerCase(w);
            if (lw.size() >= 2 && lw.compare(lw.size() - 2, 2, "'s") == 0) lw.resize(lw.size() - 2);
            if (!set.count(lw)) ++wrong;
        }
    }
    state.counters["words/s"] = benchmark::Counter(100000.0 * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["wrong"] = double(wrong);
}

void BM_Build_DictionaryFile(benchmark::State& state) {
    if (ListWords().empty()) return state.SkipWithError("no word list");
    spell::DictionaryBuildStats stats;
    for (auto _ : state) stats = spell::BuildDictionaryFile(TALLIBAR_WORD_LIST, Folder() + "BUILT.DCT");
    state.counters["words"] = double(stats.Words);
    state.counters["file_bytes"] = double(fw::FileSize(Folder() + "BUILT.DCT"));
}

void BM_Build_UnorderedSetFromList(benchmark::State& state) {
    if (ListWords().empty()) return state.SkipWithError("no word list");
    for (auto _ : state) {
        std::string text;
        fw::ReadFileBytes(TALLIBAR_WORD_LIST, text);
        std::unordered_set<std::string> set;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            set.insert(text.substr(pos, end - pos));
            pos = end + 1;
        }
        benchmark::DoNotOptimize(set.size());
    }
}

void BM_SuggestWords(benchmark::State& state) {
    if (ListWords().empty()) return state.SkipWithError("no word list");
    spell::TDictionary dict;
    dict.AddDictionaryFile(DictionaryPath());
    const char* wrong[] = {"attendence", "teh", "recieve", "seperate", "grammer", "studnet", "homewrok", "calender"};
    for (auto _ : state)
        for (const char* w : wrong) benchmark::DoNotOptimize(spell::SuggestWords(dict, w, 10));
    state.counters["words/s"] = benchmark::Counter(8.0 * state.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

// The same text as a rich-text document, a paragraph per sentence.
std::string TextAsRtf() {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard ";
    for (char c : Text()) {
        if (c == '.') rtf += ".\\par ";
        else if (c == '\\' || c == '{' || c == '}') (rtf += '\\') += c;
        else if (static_cast<unsigned char>(c) >= 0x80) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned char>(c));
            rtf += hex;
        } else rtf += c;
    }
    return rtf + "\\par}";
}

// Walking the 100,000 words of a rich-text editor control through its word iterator, beside
// walking the same words in the plain text buffer (the yardstick).
void BM_WalkWords_RichTextEditor(benchmark::State& state) {
    if (ListWords().empty()) return state.SkipWithError("no word list");
    fw::EnsureApplication();
    richtext::InitializeRichTextDocument();
    richtext::TRtCustomRtfEdit editor(nullptr);
    editor.SetTextLoadFormat("RTF");
    editor.SetTextString(TextAsRtf());
    size_t words = 0;
    for (auto _ : state) {
        editor.ResetWordIterator();
        spell::TRtBuf buffer(editor);
        words = 0;
        for (std::string w = buffer.GetNextWord(); !w.empty(); w = buffer.GetNextWord()) ++words;
    }
    state.counters["words/s"] = benchmark::Counter(double(words) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["words"] = double(words);
}

void BM_WalkWords_TextBuffer(benchmark::State& state) {
    if (ListWords().empty()) return state.SkipWithError("no word list");
    size_t words = 0;
    for (auto _ : state) {
        auto buffer = spell::TPCharBuffer::CreateFromText(Text());
        words = 0;
        for (std::string w = buffer->GetNextWord(); !w.empty(); w = buffer->GetNextWord()) ++words;
    }
    state.counters["words/s"] = benchmark::Counter(double(words) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["words"] = double(words);
}

BENCHMARK(BM_CheckText_DictionaryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckText_UnorderedSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build_DictionaryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build_UnorderedSetFromList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuggestWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkWords_RichTextEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkWords_TextBuffer)->Unit(benchmark::kMillisecond);
