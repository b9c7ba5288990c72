#pragma once
// The data grid in the class library's component stream: the published settings of the grid,
// its columns, rows and cells, the property collections that carry the column, row and cell
// settings, the stored data, and the carrier component through which a grid saves and loads
// chosen parts of itself.
#include <cstdint>
#include <memory>

#include "framework/core/component.h"
#include "framework/core/component_stream.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

// The most columns and rows a stream may give a grid; a larger count is refused with
// EReadError before anything is allocated for it.
inline constexpr int32_t kMaxStreamCols = 10000;
inline constexpr int32_t kMaxStreamRows = 1000000;
int32_t StreamedCount(int32_t n, int32_t limit);

// Registers the property tables of the data grid and of its column, row, cell and collection
// item classes; done by the first data grid created.
void RegisterDataGridProperties();

// Writes the grid's column, row or cell collection as a collection value (only the lines and
// cells that hold anything but defaults, and of those only the kinds of the write mask), and
// reads one back into the grid.
void WriteColProperties(fw::TWriter& writer, TgdBaseGrid& grid);
void WriteRowProperties(fw::TWriter& writer, TgdBaseGrid& grid);
void WriteCellProperties(fw::TWriter& writer, TgdBaseGrid& grid);
// loadMode: 1 binds column items by data column, 0 by field name; loadMask: the kinds a
// column matched by field name has reset before its settings are read.
void ReadColProperties(fw::TReader& reader, TgdBaseGrid& grid, uint8_t loadMode, TgdPropertyKinds loadMask);
void ReadRowProperties(fw::TReader& reader, TgdBaseGrid& grid);
void ReadCellProperties(fw::TReader& reader, TgdBaseGrid& grid);
// The property kinds that the column, row and cell settings written next carry.
void SetStreamWriteMask(TgdPropertyKinds mask);
bool HasColProperties(const TgdBaseGrid& grid);
bool HasRowProperties(const TgdBaseGrid& grid);
bool HasCellProperties(const TgdBaseGrid& grid);

// The carrier of one save or load: its defined properties hold the chosen parts of the grid.
class TgdGridStreamComponent : public fw::TComponent {
public:
    explicit TgdGridStreamComponent(TgdBaseGrid& grid);
    std::string ClassName() const override { return "TgdGridStreamComponent"; }

    TgdBaseGrid& Grid() const { return grid_; }
    TgdPropKinds SavePropKinds() const { return savePropKinds_; }
    void SetSavePropKinds(TgdPropKinds k) { savePropKinds_ = k; }
    bool SaveData() const { return saveData_; }
    void SetSaveData(bool v) { saveData_ = v; }
    TgdPropertyKinds PropertyMask() const { return propertyMask_; }
    void SetPropertyMask(TgdPropertyKinds m) { propertyMask_ = m; }
    bool AllProperties() const { return allProperties_; }
    void SetAllProperties(bool v) {
        allProperties_ = v;
        if (v) propertyMask_ = AllPropertyKinds;
    }
    uint8_t LoadMode() const { return loadMode_; }
    void SetLoadMode(uint8_t m) { loadMode_ = m; }

    // Before anything is loaded: the settings the stream will bring go back to defaults.
    void ResetForLoad();

private:
    TgdBaseGrid& grid_;
    TgdPropKinds savePropKinds_;
    bool saveData_ = false;
    TgdPropertyKinds propertyMask_ = AllPropertyKinds;
    bool allProperties_ = false;
    uint8_t loadMode_ = 1;
};

void RegisterGridStreamComponent();

}  // namespace grid
