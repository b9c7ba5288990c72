#pragma once
// The shell's services to the other windows, and the on-line start-up's process-wide flags.
// The start-up sequence runs on the hidden test editor; the account form, the main window and
// the word editor it waits for live in the shell, and the big windows (test editor, gradebook,
// reports, planner) hand the screen back to the main window when they close: they meet here.
// The shell fills the services at start-up; an unset one does the harmless thing noted beside
// it.
#include <cstdint>
#include <functional>

namespace data {

// Raised by the word editor's creation, the last but one start-up window: from then on the
// start-up timer runs the on-line start-up.
extern bool AllFormsCreated;
// The start-up sequence has begun (it never runs twice).
extern bool StartupRan;
// The start-up request's timer has been enabled once (never again).
extern bool StartupPostStarted;
// Raised by the account form's OK and by the registration post: the start-up reply is then
// not shown.
extern bool RegistrationQuiet;

// The state of a registration post: none, under way, its connection failed.
enum class TRegistrationState : int32_t { rsNone = 0, rsPosting = 1, rsConnectionFailed = 2 };
extern TRegistrationState RegistrationState;

struct TShellPorts {
    // Fills the account form from the settings and shows it modally. Unset: nothing.
    std::function<void()> ShowAccountForm;
    // The main window's Logon Info page (shown and, with select, selected when registered).
    std::function<void(bool select)> UpdateLogonInfoPage;
    // Sets the main window's "Save all my data on server" box without running its click.
    std::function<void(bool checked)> SetSaveOnlyToServer;
    // Logs on and restores all data from the server; true when the log-on succeeded.
    // Unset: keeping the data on the server is not available in this build, and the start-up
    // leaves the account as it is.
    std::function<bool()> LogonAndRetrieveData;
    // A big window closed: the main window shows again (and refreshes its page).
    std::function<void()> ShowMainWindow;
    // A big window opens in place of the main window.
    std::function<void()> HideMainWindow;
};
TShellPorts& ShellPorts();

// Lowers every flag above to its state at program start (tests run several start-ups).
void ResetStartupState();

}  // namespace data
