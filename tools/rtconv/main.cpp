// rtconv IN OUT --from FORMAT --to FORMAT
// Converts a document between the formats of the rich-text library ("RTF", "HTML", "ANSI", and
// "AUTO" to detect the input). Used by interoperability tests and benchmarks.
#include <cstdio>
#include <string>

#include "framework/core/streams.h"
#include "richtext/document/text_io.h"

namespace {
int Usage() {
    std::fputs("usage: rtconv IN OUT [--from FORMAT] [--to FORMAT]\n"
               "  FORMAT: AUTO (input only), RTF, HTML, ANSI, or a reader/writer class name\n", stderr);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string in, out, from = "AUTO", to = "RTF";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--from" && i + 1 < argc) from = argv[++i];
        else if (a == "--to" && i + 1 < argc) to = argv[++i];
        else if (in.empty()) in = a;
        else if (out.empty()) out = a;
        else return Usage();
    }
    if (in.empty() || out.empty()) return Usage();
    richtext::InitializeRichTextDocument();
    richtext::TRtRTFTextIo doc;
    try {
        std::string bytes;
        if (!fw::ReadFileBytes(in, bytes)) {
            std::fprintf(stderr, "rtconv: cannot read %s\n", in.c_str());
            return 1;
        }
        // a page background passes through the conversion
        doc.BackgroundLoadFromFile = doc.BackgroundSaveToFile = true;
        doc.LoadFromString(bytes, from);
        if (doc.LastIOResult != 0) {
            std::fprintf(stderr, "rtconv: %s could not be read completely (result %d)\n", in.c_str(),
                         int(doc.LastIOResult));
            return 1;
        }
        doc.SavingToFile = true;  // no closing NUL in a file
        std::string result = doc.SaveToString(to);
        if (doc.LastIOResult != 0 || !fw::WriteFileAtomic(out, result)) {
            std::fprintf(stderr, "rtconv: cannot write %s\n", out.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rtconv: %s\n", e.what());
        return 1;
    }
    return 0;
}
