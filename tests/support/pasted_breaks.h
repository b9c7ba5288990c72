#pragma once
// The breaks a value pasted from another program may hold, each with what it becomes on a
// one-line field of a posted or exported record: a CR LF pair, a lone CR, a lone LF, a vertical
// tab (a word processor's manual line break), a form feed and a tab (a spreadsheet's column
// mark) one blank each, two breaks two blanks; a blank stays as it is.
#include <string>
#include <vector>

namespace testsupport {

struct PastedBreak {
    std::string Break;  // what stands between two words of the value
    std::string Blank;  // what stands there on the record's line
};

inline std::vector<PastedBreak> PastedBreaks() {
    return {{"\r\n", " "}, {"\r", " "}, {"\n", " "}, {"\r\n\n", "  "}, {" ", " "},
            {"\v", " "},   {"\f", " "}, {"\t", " "}, {"\v\r\n", "  "}};
}

}  // namespace testsupport
