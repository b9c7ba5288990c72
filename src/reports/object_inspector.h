#pragma once
// The object inspector ObjGrid of the reports window: with no object selected it shows the
// report options (name, page frame, page loop, term), with one selected that object's
// properties by kind. The rows, their values, their choices and what an edit does are plain
// functions over the report (tested as rows of data), here and in object_inspector.cpp;
// TObjectInspector, the grid that shows them, lives in object_inspector_grid.cpp.
#include <string>
#include <vector>

#include "grid/datagrid/data_grid.h"

namespace data {
struct gradebooktype;
}
namespace fw {
class TFontDialog;
}
namespace grid {
class TgdComboGrid;
class TgdDateTimeDef;
}

namespace reports {

struct ReportType;
class TReportsForm;

enum class TInspectorRowKind { List, Text, Date, Button };

struct TInspectorRow {
    std::string Name;
    TInspectorRowKind Kind = TInspectorRowKind::List;
};

// What an edit asks of the window afterwards.
enum class TInspectorEffect { None, Render, PendingRender, Caption, PageList, InspectorAndRender };

// The rows for the selection (selected from 0, -1 for the report options) and the heading of
// the first column.
std::vector<TInspectorRow> InspectorRows(const ReportType& report, int selected, std::string& heading);
std::string InspectorValue(const ReportType& report, int selected, const data::gradebooktype* c,
                           const std::string& workingName, const std::string& row);
std::vector<std::string> InspectorChoices(const ReportType& report, int selected, const data::gradebooktype* c,
                                          const std::string& row);
// How many lines of a row's drop-down list show at once, and the text as wide as the list.
int InspectorDropDownRows(const std::string& row);
std::string InspectorDropDownWidthText(const std::string& row);
// Stores value into the report (or the working name) and says what the window does next.
TInspectorEffect InspectorEdit(ReportType& report, int selected, const data::gradebooktype* c,
                               std::string& workingName, const std::string& row, const std::string& value);

int ChartHorzDataCount();
std::string ChartHorzDataName(int n);
int ChartVertDataCount(const std::string& horizontal);
std::string ChartVertDataName(int n, const std::string& horizontal);

// The inspector grid: column 1 the row names (read-only), column 2 the values, each value
// cell with the editor its row asks for (a pick-only list, free text, a date drop-down or a
// push button). Values are fetched through OnCellLoaded and every edit goes straight into
// the report. A rebuild is queued after each rendering; it keeps the grid as it stands (its
// place, its current cell, an edit in progress) when the rows did not change, and ends an
// open edit before it lays out other rows or another object's, whose values it then shows. It
// runs from the message queue, never inside one of the grid's own events.
class TObjectInspector : public grid::TgdGrid {
public:
    TObjectInspector(fw::TComponent* owner, TReportsForm& form);
    std::string ClassName() const override { return "TObjectInspector"; }
    // Queues a rebuild for the current selection.
    void Rebuild();
    // Rebuilds at once; new rows end an edit still open on the old ones.
    void BuildInspector();
    std::string Heading() const { return heading_; }
    const std::vector<TInspectorRow>& RowList() const { return rows_; }
    // The data row (from 1) of the first row of that name; 0 when there is none.
    int RowOf(const std::string& name) const;
    // The selection the rows were built for (-1 the report options).
    int BuiltFor() const { return builtFor_; }
    void WndProc(fw::TMessage& message) override;
    void Resize() override;

    fw::TFontDialog* FontDialog = nullptr;
    grid::TgdDateTimeDef* gdDateTime = nullptr;

    // ---- grid events ----
    void ObjGridCellLoaded(int32_t col, int32_t row, grid::TgdVariant& value);
    void ObjGridCellEdit(int32_t col, int32_t row);
    void ObjGridComboInit(grid::TgdComboGrid* combo, int32_t col, int32_t row);
    void ObjGridComboCellLoaded(int32_t row, grid::TgdVariant& value);
    void ObjGridCellChanged();
    void ObjGridClickCell(int32_t col, int32_t row, int32_t position);
    void ObjGridButtonClick(int32_t col, int32_t row);

private:
    // The row's name, empty outside the rows.
    std::string RowName(int32_t row) const;
    // The rows' structure for the selection: grid size, headings, cell editors.
    void LayOutRows();
    // Column 1 as wide as the widest row name, column 2 the rest.
    void FitColumns();
    // Free-text and button rows as tall as their value needs, wrapped in the value column, so
    // that a caption reads whole in the narrow inspector.
    void FitRowHeights();
    TReportsForm& form_;
    std::string heading_;
    std::vector<TInspectorRow> rows_;
    int builtFor_ = -2;
    std::vector<std::string> comboItems_;
    bool queued_ = false, waiting_ = false;
};

}  // namespace reports
