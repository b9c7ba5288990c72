#pragma once
// Reading back a POSTHTML request: the POSTREPORT field decoded (the server's own marks for
// "%", "+", "&" and "=" put back), split into its page records, and each page checked by tidy
// and by html5lib as a browser would parse it.
#include <string>
#include <vector>

#include "support/commands.h"
#include "support/product_server.h"
#include "support/temp_folder.h"

namespace reportstest {

// The program writes "%", "+", "&" and "=" of a form value as the bytes 2 to 5 (escaped);
// this puts them back.
inline std::string RestoreServerMarks(std::string bytes) {
    for (char& c : bytes) {
        if (c == '\x02') c = '%';
        else if (c == '\x03') c = '+';
        else if (c == '\x04') c = '&';
        else if (c == '\x05') c = '=';
    }
    return bytes;
}

// The form value as the program escaped it, back to the bytes it stood for.
inline std::string DecodePostedValue(const std::string& escaped) {
    return RestoreServerMarks(testsupport::DecodeFormValue(escaped));
}

struct PostedRecord {
    std::vector<std::string> Lines;  // the lines before the page
    std::string Page;                // "<html>" .. "</html>" with its line ends
};

// Splits the decoded report into its records (each starts with the backspace line).
inline std::vector<PostedRecord> SplitPostedReport(const std::string& report) {
    std::vector<PostedRecord> records;
    const std::string start = "\x08---\r\n";
    size_t at = report.find(start);
    while (at != std::string::npos) {
        const size_t next = report.find(start, at + start.size());
        const size_t from = at + start.size();
        const std::string record = report.substr(from, next == std::string::npos ? std::string::npos : next - from);
        PostedRecord r;
        const size_t html = record.find("<html>");
        std::string head = record.substr(0, html == std::string::npos ? record.size() : html);
        for (size_t p = 0; p < head.size();) {
            const size_t e = head.find("\r\n", p);
            if (e == std::string::npos) break;
            r.Lines.push_back(head.substr(p, e - p));
            p = e + 2;
        }
        if (html != std::string::npos) r.Page = record.substr(html);
        records.push_back(r);
        at = next;
    }
    return records;
}

// Debian's own Python, where html5lib is installed.
inline constexpr const char* kSystemPython = "/usr/bin/python3";

inline bool HaveHtml5lib() {
    int status = -1;
    testsupport::CommandOutput(std::string(kSystemPython) + " -c 'import html5lib' 2>/dev/null", &status);
    return status == 0;
}

// tidy's and html5lib's complaints about a page ("" when it is sound). The page names no
// document type, so that one remark of each is not counted.
inline std::string CheckPostedPage(const std::string& page, const std::string& folder) {
    const std::string file = folder + "posted-page.htm";
    testsupport::WriteFile(file, page);
    std::string problems;
    int status = 0;
    const std::string tidy = testsupport::CommandOutput("tidy -q -e -win1252 '" + file + "' 2>&1", &status);
    if (status >= 2) problems += tidy;
    const std::string script = folder + "parse-page.py";
    testsupport::WriteFile(script,
                           "import sys, html5lib\n"
                           "p = html5lib.HTMLParser(strict=False)\n"
                           "p.parse(open(sys.argv[1], 'rb').read().decode('cp1252'))\n"
                           "errors = [e for e in p.errors if e[1] != 'expected-doctype-but-got-start-tag']\n"
                           "for e in errors: print(e)\n"
                           "sys.exit(1 if errors else 0)\n");
    const std::string parsed = testsupport::CommandOutput(std::string(kSystemPython) + " '" + script + "' '" + file + "' 2>&1", &status);
    if (status != 0) problems += parsed;
    return problems;
}

}  // namespace reportstest
