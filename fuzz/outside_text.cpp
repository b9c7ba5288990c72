// Text files other programs write, read as UTF-8 or byte for byte into either code page. A file
// read byte for byte is given back as it is; one read as UTF-8 gives back its own UTF-8 (the
// mark left out) when turned into UTF-8 again; a refused one gives nothing and names a line the
// file has.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/core/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++lines;
    const bool marked = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    for (fw::TTextCodePage page : {fw::TTextCodePage::tcpCp1252, fw::TTextCodePage::tcpCp437}) {
        const fw::TOutsideText t = fw::ReadOutsideText(bytes, page);
        if (!t.Taken) {
            if (!t.Text.empty() || t.Line < 1 || t.Line > lines || t.Form != fw::TOutsideTextForm::otUtf8) std::abort();
            if (fw::OutsideTextRefusal(t, "f").find("Line " + std::to_string(t.Line) + " of f ") != 0) std::abort();
            continue;
        }
        if (t.Form == fw::TOutsideTextForm::otCodePage) {
            if (marked || t.Text != bytes) std::abort();
            continue;
        }
        const std::string again =
            page == fw::TTextCodePage::tcpCp437 ? fw::Cp437ToUtf8(t.Text) : fw::Cp1252ToUtf8(t.Text);
        if (again != bytes.substr(marked ? 3 : 0)) std::abort();
    }
    return 0;
}
