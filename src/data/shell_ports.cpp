#include "data/shell_ports.h"

namespace data {

bool AllFormsCreated = false;
bool StartupRan = false;
bool StartupPostStarted = false;
bool RegistrationQuiet = false;
TRegistrationState RegistrationState = TRegistrationState::rsNone;

TShellPorts& ShellPorts() {
    static TShellPorts ports;
    return ports;
}

void ResetStartupState() {
    AllFormsCreated = false;
    StartupRan = false;
    StartupPostStarted = false;
    RegistrationQuiet = false;
    RegistrationState = TRegistrationState::rsNone;
}

}  // namespace data
