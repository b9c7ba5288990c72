#pragma once
// Binds the test editor's dialog commands to the question, section, test options and test
// chooser dialogs: each prepares its dialog for the selected item or a new one and shows it.
namespace exams {

void BindExamDialogs();
// The test chooser, filtered on "All", shown modally.
int ShowTestChooser();

}  // namespace exams
