#pragma once
// TSChartQuery: asks which seating chart of a class to use when exams are printed by seating
// chart and the class has more than one. A start-up window; the print job fills it for one
// class at a time.
#include <string>
#include <vector>

#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace exams {

class TSChartQuery : public fw::TForm {
public:
    explicit TSChartQuery(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TSChartQuery"; }

    // The chart names of the class named, the first one selected.
    void Prepare(const std::string& className, const std::vector<std::string>& chartNames);
    // The 1-based chart chosen; 0 when none.
    int ChosenChart() const { return SChartLB->ItemIndex() + 1; }

    fw::TLabel* Label1 = nullptr;
    fw::TLabel* Label2 = nullptr;
    fw::TComboBox* SChartLB = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;
};

extern TSChartQuery* SChartQuery;

}  // namespace exams
