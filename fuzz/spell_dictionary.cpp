// A main dictionary file from outside: opened, words looked up, suggestions and completions
// walked over its letter graph. When the first byte is even, the rest follows a valid header,
// so the fuzzer spends its time on the graph rather than on the magic.
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/core/exception.h"
#include "fuzz_support.h"
#include "spell/dictionary.h"
#include "spell/suggestions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && (bytes[0] & 1) == 0) {
        std::string header(spell::DctHeaderSize, '\0');
        std::memcpy(header.data() + spell::DctMagicOffset, spell::DctMagic, std::strlen(spell::DctMagic));
        bytes = header + bytes.substr(1);
    }
    const std::string path = fuzzsupport::ProgramHome() + "FUZZ.DCT";
    fuzzsupport::WriteWhole(path, bytes);
    try {
        spell::TDictionary dict;
        if (!dict.AddDictionaryFile(path)) return 0;
        for (const char* w : {"a", "the", "cat", "cats", "teacher", "zzzz", "\x82t\x82", "don't", "ab's"})
            (void)dict.CheckWord(w);
        (void)spell::SuggestWords(dict, "teh", 10);
        (void)spell::SuggestWords(dict, "catt", 5);
        (void)spell::WordsWithPrefix(dict, "c", 20);
        (void)spell::WordsWithPrefix(dict, "t", 20);
    } catch (const fw::Exception&) {
    }
    return 0;
}
