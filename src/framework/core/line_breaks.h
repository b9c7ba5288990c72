#pragma once
// The one rule for a break inside a value that stands on one line: a record's field the program
// posts or exports (a name, a title, an address, a subject), a grid cell, a list line or a line
// of printed text. Each break in it (a CR LF pair, a lone CR, a lone LF, a vertical tab, a form
// feed, a tab) shows and goes out as one blank, so the value keeps its one line and whatever
// follows it its place. The value itself is kept as typed; only what is shown or written out is
// folded.
#include <string>
#include <string_view>

namespace fw {

// A byte that breaks a one-line value: TAB, LF, VT, FF or CR.
inline bool IsBreakInLine(char c) { return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool HoldsBreakInLine(std::string_view s);
// The value with each break as one blank (a CR LF pair is one break); a value without a break
// comes back byte for byte.
std::string LineBreaksAsBlanks(std::string_view s);

}  // namespace fw
