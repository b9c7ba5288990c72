#pragma once
// The program entry: the modules' start-up, the data start-up, the start-up windows in their
// fixed order, the window services the other libraries call, and the message loop.
//
// The caller has created the Qt application and installed the desktop's services (dialogs,
// URL opener, the HTTP client, the font list); the end-to-end tests install their own.

namespace shell {

class TSelectClasses;
class TStatusDialog;
class TWordEdit;
// The shared dialogs' start-up instances (the account form's is OnlineOptions).
extern TSelectClasses* SelectClasses;
extern TStatusDialog* StatusDialog;
extern TWordEdit* WordEdit;

// Runs the program until its main window closes; returns the process's exit code.
int ProgramMain();

// The start-up windows, created in their fixed order (the main window first, the hidden test
// editor second, the word editor last but one). ProgramMain calls it; it is public so the order
// can be checked.
void CreateStartupWindows();
// Frees the start-up windows (last created first) and clears the services they filled.
void DestroyStartupWindows();

}  // namespace shell
