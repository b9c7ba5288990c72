// A copy of the program running on a program folder, for the roads that start a second copy
// on it: it holds the folder (TALLIBAR_HOME) through the program's own hold, says "held" (or
// "refused" when a running copy holds it) on its standard output, and keeps the hold until its
// standard input ends, or until it is killed.
#include <unistd.h>

#include <cstdio>

#include "data/program_paths.h"

int main() {
    const bool held = data::HoldProgramFolder();
    std::fputs(held ? "held\n" : "refused\n", stdout);
    std::fflush(stdout);
    if (!held) return 1;
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}
