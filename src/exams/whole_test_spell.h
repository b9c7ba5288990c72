#pragma once
// The spell check of a whole test: the test options (name and header), then each section and
// each of its questions in the section and question dialogs, stopping when the teacher stops.
namespace exams {

// False when the teacher stopped the check. Corrections made up to then are kept in the test.
bool SpellCheckWholeTest();

}  // namespace exams
