#pragma once
// The program's start and the memory of an open class, each measured in a process of its own:
// the benchmark starts itself again with a fresh program folder, the copy runs the program's
// own start-up (the windows, the data start-up, the message loop) until the main window shows,
// opens a class in the gradebook window when it is given one, and reports its processor time
// since the process started and its peak memory. A process of its own is the only place where
// the start is the program's first and the peak memory is the program's alone.
#include <string>

namespace appbench {

struct TProcessFigures {
    bool Ok = false;
    double CpuMs = 0;      // processor time of the whole process (all threads), user and system
    double WallMs = 0;     // time since the process was started, as the parent saw it
    double PeakMB = 0;     // peak resident memory (VmHWM)
    double ResidentMB = 0; // resident memory at the moment of the report (VmRSS)
    std::string Error;
};

// Runs the benchmark's own program (self) as a child with a fresh program folder and the
// arguments of the child below; class is "" for the start alone, else a class file the child
// opens in the gradebook window once the main window shows.
TProcessFigures RunProgramChild(const std::string& self, const std::string& classFile);

// The child's side: when argv names the child, runs it and returns its exit code; else -1.
int ProgramChildMain(int argc, char** argv);

}  // namespace appbench
