#include "shell/shell_commands.h"

#include "data/server_ports.h"
#include "data/setup_file.h"

namespace shell {

bool AccountReady() {
    if (data::UiPorts().EnsureRegistered) return data::UiPorts().EnsureRegistered();
    return data::GlobalSetup.WR;
}

void ShowTransferStatus(const std::string& text) {
    if (data::UiPorts().BeginTransfer) data::UiPorts().BeginTransfer(text);
}

void HideTransferStatus() {
    if (data::UiPorts().HideStatus) data::UiPorts().HideStatus();
}

}  // namespace shell
