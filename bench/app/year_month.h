#pragma once
// "Print Month" of the year benchmark: the teacher's term planner, with a lesson on every
// school day of the month the benchmark's clock stands in, opened in the planner window as
// the main window's Lessons page opens it; "Print Month" hands the month to the "Lesson Plan"
// report in the reports window, whose "Print This" prints it on the PDF printer. The planner
// belongs to no class, but the reports window opens on the class the teacher viewed last and
// reads it, so the step is timed with a last class of each size.
#include <memory>
#include <string>

namespace benchmark {
class State;
}
namespace lessons {
class TLessons;
}
namespace reports {
class TReportsForm;
}
namespace shell {
class TTheMainForm;
}
namespace testsupport {
class ScriptedDialogs;
}

namespace appbench {

class TMonthBench {
public:
    // Writes the planner into the open program folder and registers it; the reports window
    // is the benchmark's and needs the shipped "Lesson Plan" report registered.
    TMonthBench(shell::TTheMainForm& main, reports::TReportsForm& reports, testsupport::ScriptedDialogs& dialogs);
    ~TMonthBench();
    TMonthBench(const TMonthBench&) = delete;
    TMonthBench& operator=(const TMonthBench&) = delete;

    // The month printed with lastClass (a class file) as the class the teacher viewed last.
    void PrintMonth(benchmark::State& state, const std::string& lastClass);

private:
    reports::TReportsForm& reports_;
    testsupport::ScriptedDialogs& dialogs_;
    std::unique_ptr<lessons::TLessons> planner_;
    std::string file_;
    int entry_ = -1;
    int lessons_ = 0;
};

}  // namespace appbench
