#pragma once
// What the on-line exam commands of the test editor ask of the shell's windows: the shared
// class selection (also as the chooser of exams to print), the gradebook window's state, and
// the server commands that fetch handed-in exams.
namespace shell {

void BindOnlineExamServices();
void ClearOnlineExamServices();

}  // namespace shell
