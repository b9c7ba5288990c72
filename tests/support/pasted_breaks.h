#pragma once
// The line breaks a value pasted from another program may hold, each with what it becomes on a
// one-line field of a posted or exported record: a CR LF pair, a lone CR and a lone LF one
// blank each, two breaks two blanks; a blank or a tab, which are no breaks, stay as they are.
#include <string>
#include <vector>

namespace testsupport {

struct PastedBreak {
    std::string Break;  // what stands between two words of the value
    std::string Blank;  // what stands there on the record's line
};

inline std::vector<PastedBreak> PastedBreaks() {
    return {{"\r\n", " "}, {"\r", " "}, {"\n", " "}, {"\r\n\n", "  "}, {" ", " "}, {"\t", "\t"}};
}

}  // namespace testsupport
