// The user dictionary (CUSTOM.DIC) and the exclusion list from outside: read beside a small
// main dictionary, consulted, added to and written back; the same bytes are also scanned as
// a text to check, with and without HTML tags skipped.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/core/exception.h"
#include "framework/core/streams.h"
#include "fuzz_support.h"
#include "spell/dictionary.h"
#include "spell/dictionary_builder.h"
#include "spell/suggestions.h"
#include "spell/text_buffers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzzsupport::ClearHome();
    const std::string home = fuzzsupport::ProgramHome();
    static const std::string dct = spell::BuildDictionary({"the", "cat", "sat", "teacher", "grades"});
    fuzzsupport::WriteWhole(home + "ENGLISH.DCT", dct);
    fuzzsupport::WriteWhole(home + "CUSTOM.DIC", bytes);
    fuzzsupport::WriteWhole(home + "EXCLUDE.TXT", bytes);
    try {
        spell::TDictionary dict;
        dict.AddDictionaryFile(home + "ENGLISH.DCT");
        dict.OpenUserDictionary("CUSTOM.DIC");
        dict.LoadExclusionList("EXCLUDE.TXT");
        for (const char* w : {"the", "cat's", "zorp", "Teacher"}) (void)dict.CheckWord(w);
        (void)spell::SuggestWords(dict, "teh", 10);
        dict.AddUserWord("zorp");
        dict.SaveUserDictionary();
        // A user dictionary that was refused is the teacher's: a save leaves it as it was.
        std::string kept;
        if (!dict.UserFileRefusal().empty() && (!fw::ReadFileBytes(home + "CUSTOM.DIC", kept) || kept != bytes))
            std::abort();
    } catch (const fw::Exception&) {
    }
    for (bool html : {false, true}) {
        auto buffer = spell::TPCharBuffer::CreateFromText(bytes.substr(0, 32767));
        buffer->SupportHTML = html;
        while (!buffer->GetNextWord().empty()) {
        }
    }
    return 0;
}
