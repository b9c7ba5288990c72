// rtconv IN OUT --from FORMAT --to FORMAT [--width PX]
// Converts a document between the formats of the rich-text library ("RTF", "HTML", "ANSI", and
// "AUTO" to detect the input). "--to png" lays the document out at PX pixels (400 unless
// given), with its page gaps and page numbers (and the formatting marks with --marks), and
// writes the picture. Used by
// interoperability tests, benchmarks and to look at a layout.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/pascal.h"
#include "framework/core/streams.h"
#include "framework/system/image_files.h"
#include "richtext/editor/engine/render_document.h"

namespace {
int Usage() {
    std::fputs("usage: rtconv IN OUT [--from FORMAT] [--to FORMAT] [--width PX] [--marks]\n"
               "  FORMAT: AUTO (input only), RTF, HTML, ANSI, PNG (output only, laid out PX pixels wide),\n"
               "  or a reader/writer class name; --marks shows paragraph ends, tabs and blanks in a PNG\n", stderr);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string in, out, from = "AUTO", to = "RTF";
    int width = 400;
    bool marks = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--from" && i + 1 < argc) from = argv[++i];
        else if (a == "--to" && i + 1 < argc) to = argv[++i];
        else if (a == "--marks") marks = true;
        else if (a == "--width" && i + 1 < argc) {
            width = std::atoi(argv[++i]);
            if (width < 16 || width > 20000) return Usage();
        }
        else if (in.empty()) in = a;
        else if (out.empty()) out = a;
        else return Usage();
    }
    if (in.empty() || out.empty()) return Usage();
    richtext::InitializeRichTextDocument();
    richtext::TRtRTFTextPaint doc;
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
        if (fw::SameText(to, "PNG")) {
            fw::TBitmap picture;
            richtext::RenderDocument(doc, width, picture, marks);
            std::string error;
            if (!fw::SaveBitmapAsPng(out, picture, error)) {
                std::fprintf(stderr, "rtconv: cannot write %s: %s\n", out.c_str(), error.c_str());
                return 1;
            }
            return 0;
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
