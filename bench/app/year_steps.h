#pragma once
// The year's steps beyond the gradebook's own windows, each on one class of the benchmark's
// program folder: the year's exam printed for a class in versions by its seating chart with
// answer keys, the class's handed-in exams merged into its gradebook with the students'
// e-mails, and a message to every parent of the class. Each runs the program's own code as its window runs it; the dialogs
// are answered by the benchmark's scripted services.
#include <ctime>
#include <functional>
#include <string>

#include "year_classes.h"

namespace benchmark {
class State;
}
namespace testsupport {
class ScriptedDialogs;
}

namespace appbench {

// Times one section of an iteration in seconds of this thread's processor time: the machine
// is shared, and the windows do all their work on this thread (painting offscreen included),
// so the figure counts our work and not the wait for a free core.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
template <class F>
double Timed(F&& f) {
    const double start = ThreadSeconds();
    f();
    return ThreadSeconds() - start;
}

// What a step needs of the benchmark's program folder.
struct TStepClass {
    const TClassSize* Size = nullptr;
    std::string File;  // the class file
    int Entry = 0;     // its GBOOKS entry, from 1
    testsupport::ScriptedDialogs* Dialogs = nullptr;  // answers the step's printer set-up
};

// Writes the year's exam ("Year Exam": choices, true or false, matching, fill-ins and an
// essay) into TEST/YEAR.TST, lists it in the TEST index and leaves it open as the current
// test.
void MakeYearExam();

// The exam printed for every student of the class by its seating chart, with answer keys.
void ExamPrint(benchmark::State& state, const TStepClass& c);
// Every student of the class hands the exam in; the results are merged into the gradebook
// with their e-mail texts.
void ExamMerge(benchmark::State& state, const TStepClass& c);
// "Send a Message" to the parents of every student of the class, with a merge field.
void ParentMessages(benchmark::State& state, const TStepClass& c);

}  // namespace appbench
