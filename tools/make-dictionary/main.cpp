// make-dictionary: builds a main dictionary file (".DCT") from a word list.
//   make-dictionary WORDLIST OUTPUT.DCT
// The word list is UTF-8, one word per line (as the lists in /usr/share/dict are). Words the
// spell checker's code page cannot hold, and words of 50 or more characters, are left out.
#include <cstdio>
#include <exception>

#include "spell/dictionary_builder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-dictionary WORDLIST OUTPUT.DCT\n");
        return 2;
    }
    try {
        const spell::DictionaryBuildStats stats = spell::BuildDictionaryFile(argv[1], argv[2]);
        std::printf("%s: %zu words, %u nodes, %zu lines left out\n", argv[2], stats.Words, stats.Nodes,
                    stats.Skipped);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-dictionary: %s\n", e.what());
        return 1;
    }
}
