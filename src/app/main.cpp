// The program entry: the Qt application and the desktop's services behind the framework's
// ports; everything else is the shell's start-up (shell/program_main.h).
#include <QApplication>

#include <string>

#include "app/http_client_binding.h"
#include "app/screen_font_list.h"
#include "data/ports.h"
#include "framework/core/dialogs.h"
#include "framework/core/url_opener.h"
#include "framework/system/shell.h"
#include "framework/widgets/application.h"
#include "framework/widgets/qt_dialog_service.h"
#include "shell/program_main.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    fw::TQtDialogService dialogs;
    fw::SetDialogService(&dialogs);
    fw::TDesktopUrlOpener urls;
    fw::SetUrlOpener(&urls);
    fw::EnsureApplication();
    // Server posts go through the program's one HTTP client; while one waits for its reply
    // the program's own messages and timers keep running.
    app::InstallHttpClient();
    app::ScreenFontList fonts;
    data::SetFontList(&fonts);

    const int code = shell::ProgramMain();

    data::SetFontList(nullptr);
    fw::SetUrlOpener(nullptr);
    fw::SetDialogService(nullptr);
    return code;
}
