// The grid's stored cell values ("Data" of a grid in a form or a saved grid) from outside:
// loaded whole and through a column map, then written back. A damaged stream must raise the
// storage's read error and leave the store as it was.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/streams.h"
#include "grid/base/cell_storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    grid::Tgd2DStorage store(4, 4);
    store.SetCell(1, 1, grid::cstText, grid::TgdVariant("kept"));
    try {
        fw::TMemoryStream in(bytes);
        store.LoadFromStream(in);
    } catch (const fw::Exception&) {
        // A refused stream leaves the old cell in place.
        if (store.GetCellType(1, 1) != grid::cstText) __builtin_trap();
    }
    fw::TMemoryStream out;
    store.SaveToStream(out);
    std::vector<int32_t> map{0, 2, 0, 1};
    try {
        fw::TMemoryStream in(bytes);
        store.LoadFromStream(in, &map);
    } catch (const fw::Exception&) {
    }
    return 0;
}
