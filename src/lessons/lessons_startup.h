#pragma once
// The lesson planner's part of the program's start-up.

namespace lessons {

// Makes the planner the data layer's lesson planner service: the open planner's file for the
// LESSONS index, the lesson database read during the data start-up and written at exit.
void RegisterLessonPlanner();

}  // namespace lessons
