#pragma once
// The collections through which the grid's column, row and cell settings travel in streams:
// each item names a column (by data column or field name), a row or a cell and hands out the
// settings object that the values read next go to. A column item whose field name matches no
// column hands out the first column of a scratch grid, so its settings are read and dropped.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "grid/datagrid/data_grid.h"

namespace grid {

// A handle on the settings of one cell, retargeted to any cell of its grid.
class TgdCell : public fw::TPersistent {
public:
    std::string ClassName() const override { return "TgdCell"; }
    TgdBaseGrid& Grid() const { return grid_; }
    explicit TgdCell(TgdBaseGrid& grid, int32_t dataCol = 0, int32_t dataRow = 0)
        : grid_(grid), dataCol_(dataCol), dataRow_(dataRow) {}
    void Retarget(int32_t dataCol, int32_t dataRow) {
        dataCol_ = dataCol;
        dataRow_ = dataRow;
    }
    int32_t DataCol() const { return dataCol_; }
    int32_t DataRow() const { return dataRow_; }
    fw::TColor Color() const { return grid_.CellColor(dataCol_, dataRow_); }
    void SetColor(fw::TColor c) { grid_.SetCellColor(dataCol_, dataRow_, c); }
    TgdReadOnly ReadOnly() const { return grid_.CellReadOnly(dataCol_, dataRow_); }
    void SetReadOnly(TgdReadOnly v) { grid_.SetCellReadOnly(dataCol_, dataRow_, v); }
    TgdControlType ControlType() const { return grid_.CellControlType(dataCol_, dataRow_); }
    void SetControlType(TgdControlType t) { grid_.SetCellControlType(dataCol_, dataRow_, t); }
    void SetButtonType(TgdButtonType b) { grid_.SetCellButtonType(dataCol_, dataRow_, b); }
    // Any other setting of the cell.
    void Change(const std::function<void(TgdSettings&)>& change) { grid_.ChangeCell(dataCol_, dataRow_, change); }
    // From another cell handle (of any grid): every setting of that cell through the setters,
    // then its own combo settings as a copy, its ParentFont and, when that is off, its font.
    // Anything else raises the assignment error.
    void Assign(const fw::TPersistent& source) override;

private:
    TgdBaseGrid& grid_;
    int32_t dataCol_, dataRow_;
};

class TgdColCollection;

class TgdColItem : public fw::TPersistent {
public:
    std::string ClassName() const override { return "TgdColItem"; }
    explicit TgdColItem(TgdColCollection& owner) : owner_(owner) {}
    int32_t DataCol() const { return dataCol_; }
    // Binds to the grid's column of that number when the collection binds by data column.
    void SetDataCol(int32_t v);
    const std::string& FieldName() const { return fieldName_; }
    // Binds by field name when the collection does: the matching column has the settings of
    // the running load reset and is recorded in the grid's LoadedColMap.
    void SetFieldName(const std::string& v);
    // The bound column, or the scratch grid's column 1.
    TgdCol* Col();
    void SetCol(TgdCol* c) { col_ = c; }

private:
    TgdColCollection& owner_;
    TgdCol* col_ = nullptr;
    int32_t dataCol_ = 0;
    std::string fieldName_;
};

class TgdColCollection {
public:
    enum : uint8_t { ByFieldName = 0, ByDataCol = 1 };
    explicit TgdColCollection(TgdBaseGrid& grid) : grid_(grid) {}
    ~TgdColCollection();
    TgdBaseGrid& Grid() const { return grid_; }
    uint8_t Mode() const { return mode_; }
    void SetMode(uint8_t m) { mode_ = m; }
    // The kinds of settings the running load replaces.
    TgdPropertyKinds LoadMask() const { return loadMask_; }
    void SetLoadMask(TgdPropertyKinds k) { loadMask_ = k; }
    TgdColItem& Add();
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    TgdColItem& Item(int32_t i) { return *items_.at(static_cast<size_t>(i)); }
    // Column 1 of a grid made once for settings that have nowhere to go.
    TgdCol* ScratchCol();

private:
    TgdBaseGrid& grid_;
    uint8_t mode_ = ByDataCol;
    TgdPropertyKinds loadMask_ = AllPropertyKinds;
    std::vector<std::unique_ptr<TgdColItem>> items_;
    TgdBaseGrid* scratch_ = nullptr;
};

class TgdRowItem : public fw::TPersistent {
public:
    std::string ClassName() const override { return "TgdRowItem"; }
    explicit TgdRowItem(TgdBaseGrid& grid) : grid_(grid) {}
    int32_t DataRow() const { return dataRow_; }
    // Makes sure the row has a row object and binds to it.
    void SetDataRow(int32_t v);
    int32_t DisplayRow() const { return displayRow_; }
    // Moves the data row to that display position.
    void SetDisplayRow(int32_t v);
    bool Selected() const;
    void SetSelected(bool v);
    // The bound row object; none while the data row lies outside the grid.
    TgdRow* Row() const { return row_; }
    void SetRow(TgdRow* r) { row_ = r; }

private:
    TgdBaseGrid& grid_;
    TgdRow* row_ = nullptr;
    int32_t dataRow_ = 0, displayRow_ = 0;
};

class TgdRowCollection {
public:
    explicit TgdRowCollection(TgdBaseGrid& grid) : grid_(grid) {}
    TgdRowItem& Add();
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    TgdRowItem& Item(int32_t i) { return *items_.at(static_cast<size_t>(i)); }

private:
    TgdBaseGrid& grid_;
    std::vector<std::unique_ptr<TgdRowItem>> items_;
};

class TgdCellCollection;

class TgdCellItem : public fw::TPersistent {
public:
    std::string ClassName() const override { return "TgdCellItem"; }
    TgdCellItem(TgdCellCollection& owner, std::unique_ptr<TgdCell> own);
    int32_t DataCol() const { return dataCol_; }
    void SetDataCol(int32_t v) { dataCol_ = v; }
    int32_t DataRow() const { return dataRow_; }
    void SetDataRow(int32_t v) { dataRow_ = v; }
    // The item's cell handle (its own while reading, else the collection's shared one),
    // pointed at the item's cell first.
    TgdCell& Cell();

private:
    TgdCellCollection& owner_;
    std::unique_ptr<TgdCell> own_;
    int32_t dataCol_ = 0, dataRow_ = 0;
};

class TgdCellCollection {
public:
    explicit TgdCellCollection(TgdBaseGrid& grid) : grid_(grid), shared_(grid) {}
    // While reading every item gets a cell handle of its own.
    bool Reading() const { return reading_; }
    void SetReading(bool v) { reading_ = v; }
    TgdCellItem& Add();
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    TgdCellItem& Item(int32_t i) { return *items_.at(static_cast<size_t>(i)); }
    TgdCell& SharedCell() { return shared_; }

private:
    TgdBaseGrid& grid_;
    TgdCell shared_;
    bool reading_ = false;
    std::vector<std::unique_ptr<TgdCellItem>> items_;
};

}  // namespace grid
