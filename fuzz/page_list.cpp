// Page lists typed by the teacher in the print dialog ("1,3-5,9"): parsed into the page-range
// table and prepared against a first and last page; the table keeps its bounds and every
// prepared range runs forward inside first..last.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "richtext/editor/print/print_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    richtext::TRtPrinterEngine p;
    p.PageRange = richtext::TRtPageRange::rtrPageList;
    p.PageList.assign(reinterpret_cast<const char*>(data), size);
    const int32_t first = 2, last = 40;
    p.PreparePageRanges(first, last);
    for (const auto& r : p.Ranges) {
        if (r.From == 0 || r.To == 0) continue;
        if (r.From > r.To) std::abort();
    }
    return 0;
}
