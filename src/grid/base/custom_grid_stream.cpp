// The base grid in the class library's component stream: its counts and sizes as published
// properties and, while SaveCellExtents is on, the column widths and row heights as the
// defined properties "ColWidths" and "RowHeights" (lists of 32-bit integers in index order).
#include <mutex>

#include "framework/core/component_stream.h"
#include "grid/base/custom_grid.h"

namespace grid {

using namespace fw;

void ReadExtentList(TReader& r, TCustomGrid_gd& g, bool rows) {
    r.ReadListBegin();
    int32_t i = 0;
    while (!r.EndOfList()) {
        int32_t v = r.ReadInteger();
        int32_t count = rows ? g.RowCount() : g.ColCount();
        if (i < count) {
            if (rows)
                g.SetRowHeight(i, v);
            else
                g.SetColWidth(i, v);
        }
        ++i;
    }
    r.ReadListEnd();
}

namespace {

// Writes one extent per line; reads them back through the setter, ignoring entries past the
// grid's count.
void DefineExtents(TFiler& filer, TCustomGrid_gd& g, const std::string& name, bool rows) {
    const TExtentTable& table = rows ? g.RowHeights() : g.ColWidths();
    filer.DefineProperty(
        name, [&g, rows](TReader& r) { ReadExtentList(r, g, rows); },
        [&g, rows](TWriter& w) {
            w.WriteListBegin();
            int32_t count = rows ? g.RowCount() : g.ColCount();
            for (int32_t i = 0; i < count; ++i) w.WriteInteger(rows ? g.GetRowHeight(i) : g.GetColWidth(i));
            w.WriteListEnd();
        },
        table.Exists());
}

}  // namespace

void RegisterCustomGridProperties() {
    static std::once_flag once;
    std::call_once(once, [] {
        using G = TCustomGrid_gd;
        std::vector<std::string> options{"boFixedVertLines", "boFixedHorzLines", "boVertLines",   "boHorzLines",
                                         "boRangeSelect",    "boDrawFocusSelected", "boRowSizing", "boColSizing",
                                         "boRowMoving",      "boColMoving",      "boEditing",     "boTabs",
                                         "boRowSelect",      "boAlwaysShowEditor", "boThumbTracking"};
        RegisterPropertyTable<G, TComponent>(
            {
                IntegerProperty<G>("ColCount", &G::ColCount, &G::SetColCount, 5),
                IntegerProperty<G>("DefaultColWidth", &G::DefaultColWidth, &G::SetDefaultColWidth, 64),
                IntegerProperty<G>("DefaultRowHeight", &G::DefaultRowHeight, &G::SetDefaultRowHeight, 24),
                IntegerProperty<G>("FixedCols", &G::FixedCols, &G::SetFixedCols, 1),
                IntegerProperty<G>("FixedRows", &G::FixedRows, &G::SetFixedRows, 1),
                IntegerProperty<G>("GridLineWidth", &G::GridLineWidth, &G::SetGridLineWidth, 1),
                SetProperty<G>(
                    "Options", options, [](const G& g) { return static_cast<uint32_t>(g.Options().Bits()); },
                    [](G& g, uint32_t bits) { g.SetOptions(TGridOptions_gd::FromBits(bits)); }),
                IntegerProperty<G>("RowCount", &G::RowCount, &G::SetRowCount, 5),
                BooleanProperty<G>("SaveCellExtents", &G::SaveCellExtents, &G::SetSaveCellExtents, true),
            },
            [](TPersistent& instance, TFiler& filer) {
                auto& g = static_cast<G&>(instance);
                if (!g.SaveCellExtents()) return;
                DefineExtents(filer, g, "ColWidths", false);
                DefineExtents(filer, g, "RowHeights", true);
            });
    });
}

}  // namespace grid
