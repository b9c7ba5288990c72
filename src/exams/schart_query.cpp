// The seating-chart question of exam printing.
#include "exams/schart_query.h"

#include "framework/core/captions.h"

namespace exams {

TSChartQuery* SChartQuery = nullptr;

TSChartQuery::TSChartQuery(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("SChartQuery");
    SetCaption("Seating Chart");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(300);
    SetClientHeight(140);
    SetVisible(false);

    Label1 = new fw::TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(this);
    Label1->SetCaption("Please select the seating chart to use for");
    Label1->SetBounds(12, 10, 276, 16);
    Label2 = new fw::TLabel(this);
    Label2->SetName("Label2");
    Label2->SetParent(this);
    Label2->SetBounds(12, 30, 276, 16);
    SChartLB = new fw::TComboBox(this);
    SChartLB->SetName("SChartLB");
    SChartLB->SetParent(this);
    SChartLB->SetStyle(fw::TComboBoxStyle::csDropDownList);
    SChartLB->SetBounds(12, 56, 276, 23);
    OkButton = new fw::TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetParent(this);
    OkButton->SetCaption("&OK");
    OkButton->SetModalResult(fw::mrOk);
    OkButton->SetDefault(true);
    OkButton->SetBounds(62, 100, 80, 27);
    CancelButton = new fw::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetParent(this);
    CancelButton->SetCaption("&Cancel");
    CancelButton->SetModalResult(fw::mrCancel);
    CancelButton->SetCancel(true);
    CancelButton->SetBounds(158, 100, 80, 27);
}

void TSChartQuery::Prepare(const std::string& className, const std::vector<std::string>& chartNames) {
    Label2->SetCaption(fw::EscapeAccelerators(className));
    SChartLB->Items().Clear();
    for (const std::string& name : chartNames) SChartLB->Items().Add(name);
    SChartLB->SetItemIndex(chartNames.empty() ? -1 : 0);
}

}  // namespace exams
