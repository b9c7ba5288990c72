#pragma once
// A formatted document as a teacher writes one (report-like sections: a coloured heading in a
// sans-serif face, body paragraphs in a serif face with bold, italic and coloured runs, a
// monospaced line, and a table of grades), generated at benchmark time in two forms with the
// same text and formatting: RTF for the editor engine and HTML for QTextDocument, which reads
// no RTF. Sizes are given in bytes of RTF.
#include <cstddef>
#include <string>

namespace benchdoc {

struct FormattedDoc {
    std::string Rtf;
    std::string Html;
    size_t Paragraphs = 0;
};

inline const char* Word(unsigned i) {
    static const char* kWords[] = {"homework", "quiz",    "average", "the",   "class",  "reading", "project", "term",
                                   "student",  "points",  "and",     "final", "grade",  "essay",   "science", "weekly",
                                   "report",   "parents", "of",      "notes", "lesson", "improved", "attendance", "in"};
    return kWords[i % (sizeof(kWords) / sizeof(kWords[0]))];
}

// One sentence of about 12 words; the run kind changes the formatting of the middle words.
inline std::string Sentence(unsigned seed) {
    std::string s;
    for (unsigned w = 0; w < 12; ++w) {
        if (w) s += ' ';
        s += Word(seed * 7 + w * 5);
    }
    return s + ".";
}

inline FormattedDoc MakeFormattedDoc(size_t rtfBytes) {
    FormattedDoc d;
    d.Rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}{\\f2\\fmodern Courier New;}}"
            "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue192;\\red192\\green0\\blue0;\\red0\\green128\\blue0;}"
            "\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440\n";
    d.Html = "<html><body style=\"font-family:'Times New Roman'; font-size:12pt\">\n";
    unsigned seed = 1;
    for (unsigned section = 0; d.Rtf.size() < rtfBytes; ++section) {
        // heading
        const std::string head = "Section " + std::to_string(section + 1) + ": " + Sentence(seed++);
        d.Rtf += "\\pard\\sb120\\sa60{\\f1\\fs32\\b\\cf2 " + head + "}\\par\n";
        d.Html += "<p style=\"margin-top:8px; margin-bottom:4px\"><span style=\"font-family:Arial; font-size:16pt; "
                  "font-weight:bold; color:#0000c0\">" + head + "</span></p>\n";
        ++d.Paragraphs;
        // body paragraphs with bold, italic and coloured runs
        for (int p = 0; p < 4; ++p) {
            const std::string a = Sentence(seed++), b = Sentence(seed++), c = Sentence(seed++), e = Sentence(seed++);
            d.Rtf += "\\pard\\sa60\\f0\\fs24 " + a + " {\\b " + b + "} {\\i " + c + "} {\\cf3 " + e + "} " +
                     Sentence(seed) + "\\par\n";
            d.Html += "<p style=\"margin-bottom:4px\">" + a + " <b>" + b + "</b> <i>" + c +
                      "</i> <span style=\"color:#c00000\">" + e + "</span> " + Sentence(seed) + "</p>\n";
            ++seed;
            ++d.Paragraphs;
        }
        // a monospaced line in a smaller size
        const std::string code = "Score = (quiz * 0.3) + (exam * 0.7)  // row " + std::to_string(section);
        d.Rtf += "\\pard{\\f2\\fs20\\cf4 " + code + "}\\par\n";
        d.Html += "<p><span style=\"font-family:'Courier New'; font-size:10pt; color:#008000\">" + code + "</span></p>\n";
        ++d.Paragraphs;
        // a table of grades: a header row and three rows of three cells
        d.Html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"1\">\n";
        for (int r = 0; r < 4; ++r) {
            d.Rtf += "\\trowd\\trgaph70\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx3000"
                     "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx6000"
                     "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx9000\n";
            d.Html += "<tr>";
            for (int c = 0; c < 3; ++c) {
                std::string cell = r == 0 ? (c == 0 ? "Student" : c == 1 ? "Quiz" : "Exam")
                                          : (c == 0 ? std::string("Student ") + Word(seed + r) : std::to_string((seed * 13 + r * 7 + c) % 41 + 60));
                if (r == 0) {
                    d.Rtf += "\\pard\\intbl{\\f1\\fs20\\b " + cell + "}\\cell ";
                    d.Html += "<td width=\"200\"><span style=\"font-family:Arial; font-size:10pt; font-weight:bold\">" + cell +
                              "</span></td>";
                } else {
                    d.Rtf += "\\pard\\intbl\\f0\\fs24 " + cell + "\\cell ";
                    d.Html += "<td width=\"200\">" + cell + "</td>";
                }
                ++d.Paragraphs;
            }
            d.Rtf += "\\row\n";
            d.Html += "</tr>\n";
        }
        d.Html += "</table>\n";
        ++seed;
    }
    d.Rtf += "\\pard\\par}";
    d.Html += "</body></html>\n";
    return d;
}

}  // namespace benchdoc
