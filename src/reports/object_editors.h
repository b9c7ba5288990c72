#pragma once
// The report object editors: the Text object editor (a memo and pick lists that insert merge
// tags), the Grid object editor (1 to 15 columns, each a heading and a template, the rows'
// data and the total rows, with a preview), the attendance code dialog, and the shared file
// chooser TSelectReport. The rules that need no window (which tag a pick-list line inserts,
// the column count, the template choices) are plain functions tested as rows of data.
#include <string>
#include <vector>

#include "data/ports.h"
#include "framework/widgets/forms.h"

namespace fw {
class TButton;
class TCheckBox;
class TCheckListBox;
class TComboBox;
class TEdit;
class TLabel;
class TListBox;
class TMemo;
class TPanel;
}
namespace data {
struct gradebooktype;
}
namespace grid {
class TgdGrid;
class TgdComboGrid;
}

namespace reports {

struct ReportObject;

// The longest text an object editor hands back.
inline constexpr size_t kMaxObjectText = 48999;

// ---- pick lists of the Text object editor ----
enum class TPickList { Fields, TestFields, StudTest, TotalTests, Attnd, TodaysDate };
inline constexpr int kMiscTagCount = 17;
extern const char* const kMiscTagNames[kMiscTagCount];

std::vector<std::string> PickListLines(TPickList list, const data::gradebooktype* c);
// The tag a click on line (from 0) inserts; empty when the line inserts nothing. attndTerm is
// the line of the hidden term chooser (0 for the total).
std::string PickListTag(TPickList list, int line, const data::gradebooktype* c, int attndTerm = 0);
// "TF:" put after the tag's "<".
std::string WithTotalMark(const std::string& tag);

// ---- templates of the Grid object editor ----
struct TTemplateChoice {
    std::string Section, Item, Value;
};
std::vector<TTemplateChoice> TemplateChoices(const data::gradebooktype* c);
// Heading and template lists made n long (new entries empty, extra ones dropped).
void ApplyColumnCount(std::vector<std::string>& headings, std::vector<std::string>& templates, int n);
// The editing grid's cells: column 1 the captions "Heading:" and "Field Type:", column c >= 2
// heading c - 1 (row 1) and template c - 1 (row 2).
std::string GridEditorCellText(const std::vector<std::string>& headings, const std::vector<std::string>& templates,
                               int col, int row);
// Stores an edit of the editing grid; true when it was a template (the columns fit again).
bool GridEditorCellEdit(std::vector<std::string>& headings, std::vector<std::string>& templates, int col, int row,
                        const std::string& value);

class TEditReportTextObject : public fw::TForm {
public:
    explicit TEditReportTextObject(fw::TComponent* owner);
    std::string ClassName() const override { return "TEditReportTextObject"; }
    data::gradebooktype* ClassObject = nullptr;

    fw::TMemo* EditText = nullptr;
    fw::TListBox* FieldsLB = nullptr;
    fw::TListBox* TestFieldsLB = nullptr;
    fw::TListBox* StudTestLB = nullptr;
    fw::TListBox* TotalTestsLB = nullptr;
    fw::TComboBox* AttndTermCB = nullptr;
    fw::TListBox* AttndLB = nullptr;
    fw::TListBox* TodaysDateLB = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;

    int BeginNew();
    int BeginEdit(const std::string& text);
    std::string GetObjectText() const;
    void FillPickLists();
    void InsertTag(TPickList list, fw::TListBox& box);
};

class TEditReportGridObject : public fw::TForm {
public:
    explicit TEditReportGridObject(fw::TComponent* owner);
    std::string ClassName() const override { return "TEditReportGridObject"; }
    data::gradebooktype* ClassObject = nullptr;
    int CurrentPage = 1;
    std::vector<std::string> Headings, Templates;
    int RowSource = 1;

    fw::TComboBox* RowData = nullptr;
    fw::TPanel* TestLoopOptions = nullptr;
    fw::TCheckBox* CatTotals = nullptr;
    fw::TCheckBox* TermTotals = nullptr;
    fw::TCheckBox* FinalTermTotals = nullptr;
    fw::TComboBox* NumberOfCols = nullptr;
    // The editing grid: a heading and a template per column, after the captions' column.
    grid::TgdGrid* Grid = nullptr;
    grid::TgdGrid* GridPreview = nullptr;
    fw::TButton* Button1 = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;

    bool CategoryTotalsOn() const;
    bool TermTotalsOn() const;
    bool FinalTotalsOn() const;

    int BeginNew(bool show);
    int BeginEdit(const ReportObject& o);
    void ApplyColumnCount();
    void FitColumns();
    void BuildPreview();
    // The preview's cells by row: the headings, then one row per record of the row source.
    std::vector<std::vector<std::string>> PreviewCells() const;
    // The row count of the template drop-down, its sections' rows fixed for the class.
    int TemplateChoiceCount();

private:
    void GridComboInit(grid::TgdComboGrid* combo);
    std::vector<TTemplateChoice> choices_;
    std::vector<std::vector<std::string>> preview_;
};

class TEditReportAttndObject : public fw::TForm {
public:
    explicit TEditReportAttndObject(fw::TComponent* owner);
    std::string ClassName() const override { return "TEditReportAttndObject"; }
    fw::TCheckListBox* AttndLB = nullptr;
    void Fill(const std::vector<std::string>& codes, const std::vector<std::string>& ticked);
    std::vector<bool> Ticked() const;
};

// The shared chooser; it also serves the data layer's chooser port.
class TSelectReport : public fw::TForm, public data::ISelectReportDialog {
public:
    explicit TSelectReport(fw::TComponent* owner);
    std::string ClassName() const override { return "TSelectReport"; }
    fw::TLabel* Label1 = nullptr;
    fw::TListBox* TestLB = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;
    fw::TButton* NewFile = nullptr;
    int ShowModal(const std::string& caption, const std::vector<std::string>& names, bool showNewFile,
                  int& selectedLine) override;
    using fw::TForm::ShowModal;
};

extern TSelectReport* SelectReport;

}  // namespace reports
