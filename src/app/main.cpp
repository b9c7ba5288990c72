// The program entry: the Qt application, the desktop's services behind the framework's ports,
// and the main window. The window subsystems are started from here as they are built.
#include <QApplication>

#include <algorithm>
#include <string>
#include <vector>

#include "app/http_client_binding.h"
#include "data/data_startup.h"
#include "data/ports.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/program_folder.h"
#include "framework/core/url_opener.h"
#include "framework/graphics/font.h"
#include "framework/system/shell.h"
#include "framework/widgets/application.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/qt_dialog_service.h"
#include "framework/widgets/stdctrls.h"
#include "image/gif_picture.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/objects/rt_embedded_objects.h"

namespace {

// The data layer asks whether a font the settings or a test name is installed; the answer is
// the screen's list of fonts, names compared exactly.
class ScreenFontList : public data::IFontList {
public:
    ScreenFontList() : names_(fw::ScreenFontNames()) {}
    bool Contains(const std::string& name) override { return std::binary_search(names_.begin(), names_.end(), name); }

private:
    std::vector<std::string> names_;
};

// The main window until the application shell takes its place.
class MainWindow : public fw::TForm {
public:
    explicit MainWindow(fw::TComponent* owner) : fw::TForm(owner) {
        SetName("MainForm");
        SetCaption("Tallibar");
        SetBounds(0, 0, 640, 440);
        SetPosition(fw::TPosition::poScreenCenter);
        auto* title = new fw::TPanel(this);
        title->SetName("TitlePanel");
        title->SetParent(this);
        title->SetHeight(48);
        title->SetAlign(fw::TAlign::alTop);
        title->SetCaption("Tallibar");
        title->Font()->SetSize(16);
        auto* status = new fw::TPanel(this);
        status->SetName("StatusPanel");
        status->SetParent(this);
        status->SetHeight(22);
        status->SetAlign(fw::TAlign::alBottom);
        status->SetBevelOuter(fw::TPanelBevel::bvLowered);
        status->SetAlignment(fw::TAlignment::taLeftJustify);
        status->SetCaption(" Ready");
        auto* close = new fw::TButton(this);
        close->SetName("CloseButton");
        close->SetParent(this);
        close->SetCaption("&Close");
        close->SetBounds(545, 340, 75, 25);
        close->SetAnchors({fw::TAnchorKind::akRight, fw::TAnchorKind::akBottom});
        close->OnClick = [this](fw::TObject*) { Close(); };
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    fw::TQtDialogService dialogs;
    fw::SetDialogService(&dialogs);
    fw::TDesktopUrlOpener urls;
    fw::SetUrlOpener(&urls);

    fw::TApplication* app = fw::EnsureApplication();
    app->SetTitle("Tallibar");
    // The component libraries register their classes and picture formats before any window.
    image::RegisterGifPicture();
    richtext::InitializeRichTextDocument();
    // Pictures, shapes, form controls, OLE and GIF objects in texts.
    richtext::InitializeEmbeddedObjects();
    // Server posts go through the program's one HTTP client; while one waits for its reply
    // the program's own messages and timers keep running.
    app::InstallHttpClient();
    ScreenFontList fonts;
    data::SetFontList(&fonts);
    // The data layer's folders, settings, indexes and recovery offers come before any window.
    // Without a program folder nothing can be kept, so the teacher is told why and the run ends.
    try {
        data::DataUnitStartup();
    } catch (const fw::Exception& e) {
        fw::ShowMessage(e.Message);
        data::SetFontList(nullptr);
        fw::SetUrlOpener(nullptr);
        fw::SetDialogService(nullptr);
        return 1;
    }
    // Picture files of HTML exports go to the program's folder.
    richtext::HTMLPicturePrefix = fw::ProgramFolder();
    richtext::HTMLPictureNumber = 1;
    app->CreateForm<MainWindow>();
    app->Run();
    // The settings go back into the setup file, written between its two backups.
    data::CloseSetupFile();
    richtext::FinalizeRichTextDocument();
    richtext::HTMLPicturePrefix.clear();

    data::SetFontList(nullptr);
    fw::SetUrlOpener(nullptr);
    fw::SetDialogService(nullptr);
    return 0;
}
