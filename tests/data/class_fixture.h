#pragma once
// A class object for tests: a fresh program folder, the built-in grade scales (the GPA scale
// too) and a new class with the given categories ("name:weight"), one term and no students.
#include <memory>
#include <string>
#include <vector>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/grade_computation.h"
#include "data/grade_scales.h"
#include "data/setup_file.h"
#include "support/temp_folder.h"

namespace datatest {

using Cats = std::vector<std::pair<std::string, std::string>>;

class ClassFixture {
public:
    explicit ClassFixture(const Cats& categories = Cats{{"Default", "100"}}) {
        data::GlobalScales = data::ScaleSetType{};
        data::SetBuiltInGradeScales(data::GlobalScales);
        data::AddGpaGradeScale(data::GlobalScales);
        data::SortGradeDescriptions(data::GlobalScales);
        data::GlobalSetup = data::globalsetuptype{};
        data::OpenSetupFile();
        data::CreateFileIndexes();
        cls = data::NewClassObject();
        data::InitNewClass(*cls);
        cls->RANDID = false;
        cls->Students.clear();
        cls->CategoryNames.clear();
        cls->CategoryWeights.clear();
        cls->CategoryScales.clear();
        cls->CategoryDrops.clear();
        for (const auto& [name, weight] : categories) {
            cls->CategoryNames.push_back(name);
            cls->CategoryWeights.push_back(weight);
            cls->CategoryScales.push_back("Default GradeScale");
            cls->CategoryDrops.push_back(0);
        }
        cls->CN = static_cast<int32_t>(categories.size());
    }
    ~ClassFixture() {
        data::SetupFile.reset();
        data::GlobalScales = data::ScaleSetType{};
        data::GlobalSetup = data::globalsetuptype{};
    }

    // Appends an assignment with the given category, maximum and test style.
    int Assignment(const std::string& name, const std::string& category, double max,
                   const std::string& style = "Normal", const std::string& term = "") {
        data::AddAssignment(*cls, name, max, 0, category);
        const int j = cls->NE;
        data::SetAssignmentField(*cls, j, "Category", category);
        data::SetAssignmentField(*cls, j, "Test Style", style);
        if (!term.empty()) data::SetAssignmentField(*cls, j, "Term", term);
        return j;
    }
    // Appends a student with the given name and raw scores.
    data::studenttype& Student(const std::string& name, const std::vector<std::string>& scores) {
        data::AddStudent(*cls, true);
        data::studenttype& s = *cls->Students.back();
        s.FieldValues[0] = name;
        s.RawScores = scores;
        s.RawScores.resize(static_cast<size_t>(cls->NE));
        return s;
    }

    testsupport::TempProgramFolder home;
    std::unique_ptr<data::gradebooktype> cls;
};

}  // namespace datatest
