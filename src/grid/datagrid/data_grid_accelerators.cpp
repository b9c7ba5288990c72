// Heading accelerators: the underlined character of a column heading, pressed with Alt, clicks
// that heading.
#include "framework/core/pascal.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

using namespace fw;

bool TgdBaseGrid::IsAccel(char ch) const { return AcceleratedCol(ch) > 0; }

bool TgdBaseGrid::DialogChar(char ch) { return Perform(CM_DIALOGCHAR, static_cast<unsigned char>(ch), 0) != 0; }

int32_t TgdBaseGrid::AcceleratedCol(char ch) const {
    for (int32_t d = 1; d < ColCount(); ++d) {
        const TgdCol* col = cols_.Col(DisplayToDataCol(d));
        if (!col) continue;
        int32_t pos = col->AcceleratorPos();
        std::string heading = col->Heading();
        if (pos >= 1 && pos <= static_cast<int32_t>(heading.size()) && UpCase(heading[static_cast<size_t>(pos - 1)]) == UpCase(ch))
            return DisplayToDataCol(d);
    }
    return 0;
}

}  // namespace grid
