#pragma once
// The text form of CurrentTest posted as the TESTDATA field when an exam is put on-line: a
// header block, then a block per section and per question version, each ending with "EOD",
// every line masked ("=" as byte 5, "&" as byte 4) and ended by a single CR.
#include <string>

namespace data {

void ExportTestForPosting(std::string& out);
// Appends one masked line and CR to the text being built.
void AddExportLine(std::string& out, const std::string& line);

}  // namespace data
