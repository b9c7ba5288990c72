#pragma once
// A new class made in memory for the class-tool tests: the program folder and its scales, a
// fixed clock on Monday 2026-09-14, and students named "Student 1" .. "Student n".
#include <memory>
#include <string>

#include "data/class_file.h"
#include "framework/core/clock.h"
#include "framework/core/datetime.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook_fixture.h"
#include "richtext/document/rt_framework.h"

namespace gradebooktest {

struct SmallClass {
    GradebookHome home;
    fw::TFakeClock clock{fw::EncodeDate(2026, 9, 14) + 0.5};
    std::unique_ptr<data::gradebooktype> c = data::NewClassObject();
    explicit SmallClass(int students) {
        fw::SetClock(&clock);
        richtext::InitializeRichTextDocument();
        data::InitNewClass(*c);
        while (data::StudentCount(*c) > 0) data::DeleteStudent(*c, 1);
        for (int n = 1; n <= students; ++n) {
            data::AddStudent(*c, true);
            data::SetStudentField(*c, 1, n, "Student " + std::to_string(n));
        }
        c->Modified = false;
    }
    ~SmallClass() {
        gradebook::GradebookPorts() = gradebook::TGradebookPorts{};
        fw::SetClock(nullptr);
    }
};

}  // namespace gradebooktest
