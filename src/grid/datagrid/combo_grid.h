#pragma once
// Combo lists of the data grid: TgdComboGrid, the small data grid that shows a cell's list;
// TgdDropDownForm, the borderless pop-up window it lives in; TgdCombo, the settings object
// that owns one list grid (the grid has one, a column or row may have its own); and the
// process-wide registration of grids with an open list, which closes every list when the user
// presses the mouse outside it or another window is activated.
#include <cstdint>

#include "framework/widgets/forms.h"
#include "grid/datagrid/data_grid.h"

namespace grid {

enum class TgdComboAutoSearchType : uint8_t { asNone, asTop, asBottom, asCenter };
enum class TgdComboCompareType : uint8_t { ctCaseSensitive, ctCaseInsensitive, ctOwn };
enum class TgdConvertCase : uint8_t { afcOnEdit, afcOnExit, afcNone };

class TgdCombo;

// The pop-up window of a grid's lists. It shows without taking the activation from the form
// that opened it.
class TgdDropDownForm : public fw::TForm {
public:
    explicit TgdDropDownForm(fw::TComponent* AOwner);
    std::string ClassName() const override { return "TgdDropDownForm"; }
    bool IsDropDown() const { return isDropDown_; }

private:
    bool isDropDown_ = true;
};

class TgdComboGrid : public TgdCustomGrid {
public:
    // Owner: the drop-down window; the grid that owns that window owns the list.
    explicit TgdComboGrid(fw::TComponent* AOwner);
    ~TgdComboGrid() override;
    std::string ClassName() const override { return "TgdComboGrid"; }
    bool IsDropDownListGrid() const override { return true; }

    // The list grid itself; none once its destruction has begun.
    TgdComboGrid* GetGrid() { return destroying_ ? nullptr : this; }
    TgdCombo* Combo() const { return combo_; }
    void SetCombo(TgdCombo* c) { combo_ = c; }
    TgdBaseGrid* OwnerGrid() const { return ownerGrid_; }
    void SetOwnerGrid(TgdBaseGrid* g) { ownerGrid_ = g; }
    // The name its errors carry: the owning grid's, marked as its list.
    std::string GridName() const override { return ownerGrid_ ? ownerGrid_->Name() + ".Combo" : Name(); }

    int32_t DropDownRows() const { return dropDownRows_; }
    void SetDropDownRows(int32_t n);
    int32_t DropDownCols() const { return dropDownCols_; }
    void SetDropDownCols(int32_t n);
    int32_t ValueCol() const { return valueCol_; }
    void SetValueCol(int32_t c) { valueCol_ = c; }
    bool ValueColSorted() const { return valueColSorted_; }
    void SetValueColSorted(bool v) { valueColSorted_ = v; }
    TgdComboCompareType CompareType() const { return compareType_; }
    void SetCompareType(TgdComboCompareType t) { compareType_ = t; }
    TgdComboAutoSearchType AutoSearch() const { return autoSearch_; }
    void SetAutoSearch(TgdComboAutoSearchType t) { autoSearch_ = t; }
    bool AutoFill() const { return autoFill_; }
    // Filling in typed text needs a search: asNone becomes asTop (not while loading).
    void SetAutoFill(bool v);
    TgdConvertCase AutoFillConvertCase() const { return autoFillConvertCase_; }
    void SetAutoFillConvertCase(TgdConvertCase c) { autoFillConvertCase_ = c; }
    TgdDropDownStyle DropDownStyle() const { return dropDownStyle_; }
    void SetDropDownStyle(TgdDropDownStyle s);
    // Scaling follows the grid that owns the list; a write to the list is ignored.
    bool AutoScale() const override { return ownerGrid_ && ownerGrid_->AutoScale(); }
    void SetAutoScale(bool) override {}
    // True while a stream is read into the list (no defaults applied then).
    bool Loading() const { return loading_; }
    void SetLoading(bool v) { loading_ = v; }
    // Notes whether the form handled the click: a handled click chooses no row.
    bool DoClickCell(int32_t DataColDown, int32_t DataRowDown, int32_t DataColUp, int32_t DataRowUp, int32_t DownPos,
                     int32_t UpPos) override;

protected:
    void FireComboCellLoaded(int32_t dataCol, int32_t dataRow, TgdVariant& value) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;

    void ResizeOpenDropDown() override;

private:
    TgdCombo* combo_ = nullptr;
    TgdBaseGrid* ownerGrid_ = nullptr;
    int32_t dropDownRows_ = 4;
    int32_t dropDownCols_ = 1;
    int32_t valueCol_ = 1;
    bool valueColSorted_ = false;
    TgdComboCompareType compareType_ = TgdComboCompareType::ctCaseInsensitive;
    TgdComboAutoSearchType autoSearch_ = TgdComboAutoSearchType::asNone;
    bool autoFill_ = false;
    TgdConvertCase autoFillConvertCase_ = TgdConvertCase::afcOnEdit;
    TgdDropDownStyle dropDownStyle_ = TgdDropDownStyle::ddDropDown;
    bool destroying_ = false;
    bool loading_ = false;
    bool clickHandled_ = false;
};

// Combo settings: everything lives in the list grid, which this object owns.
class TgdCombo : public TgdLineCombo {
public:
    // Creates the list grid in the grid's drop-down window with the initial settings.
    explicit TgdCombo(TgdBaseGrid& grid);
    ~TgdCombo() override;
    TgdCombo(const TgdCombo&) = delete;
    TgdCombo& operator=(const TgdCombo&) = delete;

    TgdComboGrid* ListGrid() const { return list_; }
    int32_t DropDownRows() const { return list_->DropDownRows(); }
    void SetDropDownRows(int32_t n) { if (n != DropDownRows()) list_->SetDropDownRows(n); }
    int32_t DropDownCols() const { return list_->DropDownCols(); }
    void SetDropDownCols(int32_t n) { if (n != DropDownCols()) list_->SetDropDownCols(n); }
    int32_t ValueCol() const { return list_->ValueCol(); }
    void SetValueCol(int32_t c) { if (c != ValueCol()) list_->SetValueCol(c); }
    bool ValueColSorted() const { return list_->ValueColSorted(); }
    void SetValueColSorted(bool v) { if (v != ValueColSorted()) list_->SetValueColSorted(v); }
    TgdComboCompareType CompareType() const { return list_->CompareType(); }
    void SetCompareType(TgdComboCompareType t) { if (t != CompareType()) list_->SetCompareType(t); }
    TgdComboAutoSearchType AutoSearch() const { return list_->AutoSearch(); }
    void SetAutoSearch(TgdComboAutoSearchType t) { if (t != AutoSearch()) list_->SetAutoSearch(t); }
    bool AutoFill() const { return list_->AutoFill(); }
    void SetAutoFill(bool v) { if (v != AutoFill()) list_->SetAutoFill(v); }
    TgdConvertCase AutoFillConvertCase() const { return list_->AutoFillConvertCase(); }
    void SetAutoFillConvertCase(TgdConvertCase c) { if (c != AutoFillConvertCase()) list_->SetAutoFillConvertCase(c); }
    TgdDropDownStyle DropDownStyle() const { return list_->DropDownStyle(); }
    void SetDropDownStyle(TgdDropDownStyle s) { if (s != DropDownStyle()) list_->SetDropDownStyle(s); }
    // Back to the initial settings (list counts, drop-down size, value column, comparison).
    void Reset();
    // Takes another combo's list: its settings, counts, sizes and stored values.
    void Assign(const TgdCombo& source);

private:
    void Initialise();
    TgdBaseGrid& grid_;
    TgdComboGrid* list_;
};

// Grids with an open list, oldest first. The first registration installs the two thread
// hooks; the last unregistration removes them.
void RegisterDropDownGrid(TgdBaseGrid* grid);
void UnregisterDropDownGrid(TgdBaseGrid* grid);
bool DropDownHooksInstalled();

}  // namespace grid
