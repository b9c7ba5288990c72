// The grid's cell store from a stream (a grid that stores its own data reads it back from a
// file): row numbers, cell counts, typed cells, text lengths and the pictures that follow.
// The first byte chooses whether the stream loads into an empty store or through a column
// map into a store that already holds cells. A stream that loads is written back, and the
// written form must load again and write the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/exception.h"
#include "framework/core/streams.h"
#include "grid/base/cell_storage.h"

namespace {

std::string Saved(const grid::Tgd2DStorage& store) {
    fw::TMemoryStream out;
    store.SaveToStream(out);
    return out.DataString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace grid;
    if (size < 1) return 0;
    const bool mapped = data[0] & 1;
    fw::TMemoryStream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    Tgd2DStorage store(4, 4);
    const std::vector<int32_t> map = {2, 0, 1, 5};
    if (mapped) {
        store.SetCell(1, 1, cstText, TgdVariant(std::string("kept")));
        store.SetCell(3, 2, cstInteger, TgdVariant(int32_t(7)));
    }
    try {
        store.LoadFromStream(in, mapped ? &map : nullptr);
    } catch (const fw::Exception&) {
        // A refused stream leaves the store as it was.
        if (mapped && store.GetCellType(1, 1) != cstText) std::abort();
        return 0;
    }
    const std::string first = Saved(store);
    Tgd2DStorage again;
    fw::TMemoryStream back(first);
    try {
        again.LoadFromStream(back);
    } catch (const fw::Exception&) {
        std::abort();  // the store wrote a stream it cannot read
    }
    if (Saved(again) != first) std::abort();
    return 0;
}
