#pragma once
// The object inspector ObjGrid of the reports window: with no object selected it shows the
// report options (name, page frame, page loop, term), with one selected that object's
// properties by kind. The rows, their values, their choices and what an edit does are plain
// functions over the report (tested as rows of data); TObjectInspector shows them, one line
// per row with a pick list, a text box, a date box or a button, scrolling when the rows are
// more than it can show, and is rebuilt by a queued
// message after each rendering, so a rebuild never pulls a control away while it is edited.
#include <string>
#include <vector>

#include "framework/widgets/extctrls.h"

namespace data {
struct gradebooktype;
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
// Stores value into the report (or the working name) and says what the window does next.
TInspectorEffect InspectorEdit(ReportType& report, int selected, const data::gradebooktype* c,
                               std::string& workingName, const std::string& row, const std::string& value);

int ChartHorzDataCount();
std::string ChartHorzDataName(int n);
int ChartVertDataCount(const std::string& horizontal);
std::string ChartVertDataName(int n, const std::string& horizontal);

class TObjectInspector : public fw::TScrollBox {
public:
    TObjectInspector(fw::TComponent* owner, TReportsForm& form);
    std::string ClassName() const override { return "TObjectInspector"; }
    // Queues a rebuild for the current selection.
    void Rebuild();
    // Rebuilds at once.
    void BuildInspector();
    std::string Heading() const { return heading_; }
    const std::vector<TInspectorRow>& Rows() const { return rows_; }
    void WndProc(fw::TMessage& message) override;
    // The value control of a row (for the form driver): "ObjGridValue" + row number.
    std::string ValueControlName(int row) const { return "ObjGridValue" + std::to_string(row); }

private:
    void Edited(const std::string& row, const std::string& value);
    void ClickButton(const std::string& row);
    TReportsForm& form_;
    std::string heading_;
    std::vector<TInspectorRow> rows_;
    std::vector<fw::TControl*> controls_;
    bool queued_ = false;
};

}  // namespace reports
