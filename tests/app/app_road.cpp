#include "app/app_road.h"

#include <QDir>
#include <QTimer>

#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <optional>

#include "app/http_client_binding.h"
#include "app/road_helpers.h"
#include "app/window_stacking.h"
#include "data/date_routines.h"
#include "data/ini_store.h"
#include "data/server_requests.h"
#include "controls/notebook.h"
#include "exams/edit_test.h"
#include "framework/core/datetime.h"
#include "framework/core/files.h"
#include "framework/core/format_settings.h"
#include "framework/core/random.h"
#include "framework/system/screen.h"
#include "framework/widgets/clipboard.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/application.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/student_editor.h"
#include "framework/widgets/forms.h"
#include "lessons/lessons_window.h"
#include "shell/main_window.h"
#include "shell/program_main.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace approad {

namespace fs = std::filesystem;

struct AppRoad::FoundSettings {
    FoundSettings() {
        fw::TPrinter& p = fw::Printer();
        printerIndex = p.PrinterIndex();
        resolution = p.Resolution();
        paperWidth = p.PaperWidth();
        paperHeight = p.PaperHeight();
        orientation = p.Orientation();
        duplex = p.Duplex();
        paperSource = p.PaperSource();
        copies = p.Copies();
        title = p.Title();
        fileName = p.FileName();
        clock = &fw::Clock();
        screen = fw::SetScreenService(nullptr);
        fw::SetScreenService(screen);
        randSeed = fw::RandSeed();
        format = fw::FormatSettings();
        dates = data::DateSettingsRef();
        if (const char* s = std::getenv("TALLIBAR_PARTNER_SITE")) partnerSite = s;
        clipboard = fw::Clipboard().AsText();
    }

    void PutBack() const {
        fw::TPrinter& p = fw::Printer();
        // A road that stopped in the middle of a printout leaves no job open.
        if (p.Printing()) p.Abort();
        try {
            p.SetPrinterIndex(printerIndex);
        } catch (const fw::EPrinter&) {
            p.SetPrinterIndex(-1);
        }
        p.SetResolution(resolution);
        p.SetOrientation(orientation);
        p.SetPaperSize(paperWidth, paperHeight);
        p.SetDuplex(duplex);
        p.SetPaperSource(paperSource);
        p.SetCopies(copies);
        p.SetTitle(title);
        p.SetFileName(fileName);
        // The road's printouts went to its own program folder, which goes with it.
        p.SetOutputFolder("");
        fw::SetClock(clock);
        fw::SetScreenService(screen);
        fw::SetRandSeed(randSeed);
        fw::FormatSettings() = format;
        data::DateSettingsRef() = dates;
        if (partnerSite) setenv("TALLIBAR_PARTNER_SITE", partnerSite->c_str(), 1);
        else unsetenv("TALLIBAR_PARTNER_SITE");
        if (fw::Clipboard().AsText() != clipboard) {
            if (clipboard.empty()) fw::Clipboard().Clear();
            else fw::Clipboard().SetAsText(clipboard);
        }
    }

    int printerIndex;
    int32_t resolution, paperWidth, paperHeight;
    fw::TPrinterOrientation orientation;
    fw::TPrinterDuplex duplex;
    int paperSource, copies;
    std::string title, fileName;
    fw::IClock* clock;
    fw::IScreenService* screen;
    uint32_t randSeed;
    fw::TFormatSettings format;
    data::DateSettings dates;
    std::optional<std::string> partnerSite;
    std::string clipboard;
};

AppRoad::AppRoad() : Clock(fw::TSystemClock().Now(), 1000000), found_(std::make_unique<FoundSettings>()) {
    // The date stays today's (the program compares it with its build date); the time of day
    // and the ticks move only when a road moves them.
    Clock.Current = static_cast<double>(static_cast<int64_t>(Clock.Current)) + 0.5;
    fw::SetClock(&Clock);
    oldOpener_ = fw::SetUrlOpener(&Urls);
    fw::SetPrinterListProvider([] { return std::vector<std::string>{}; });
    // Printouts made without a named file land in the program folder, not in the user's
    // documents.
    fw::Printer().SetOutputFolder(Folder.Path());
    EXPECT_TRUE(Server.Start());
    serverBase_ = Server.BaseUrl();
    if (const char* s = std::getenv("TALLIBAR_SERVER")) {
        hadServer_ = true;
        oldServer_ = s;
    }
    app::InstallHttpClient();
    Modals.Watch = [](fw::TCustomForm& form) { ExpectAboveAShownWindow(form); };
}

AppRoad::~AppRoad() {
    if (hadServer_) setenv("TALLIBAR_SERVER", oldServer_.c_str(), 1);
    else unsetenv("TALLIBAR_SERVER");
    fw::SetPrinterListProvider(nullptr);
    fw::SetUrlOpener(oldOpener_);
    found_->PutBack();
    Server.Stop();
}

void AppRoad::Seed(const std::string& name) {
    const fs::path from = testsupport::FixturePath("app/" + name);
    ASSERT_TRUE(fs::is_directory(from)) << from;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
        const fs::path target = fs::path(Folder.Path()) / fs::relative(e.path(), from);
        if (e.is_directory()) {
            fs::create_directories(target);
            continue;
        }
        std::string bytes = testsupport::ReadFile(e.path().string());
        if (e.path().filename() == "TSETUP.TST") {
            for (size_t p; (p = bytes.find("%HOME%/")) != std::string::npos;) bytes.replace(p, 7, Folder.Path());
        }
        testsupport::WriteFile(target.string(), bytes);
    }
}

void AppRoad::Setting(const std::string& key, const std::string& value) { settings_[key] = value; }

void AppRoad::WriteSettings() {
    if (settings_.empty()) return;
    data::TMemIniFile ini(Folder.File("TSETUP.TST"));
    for (const auto& [key, value] : settings_) ini.WriteString("GLOBALSETUP", key, value);
    ini.UpdateFile();
}

void AppRoad::Run(const std::function<void()>& script) {
    WriteSettings();
    setenv("TALLIBAR_SERVER", serverBase_.c_str(), 1);
    bool ran = false;
    // The script starts once the main window shows, inside the program's message loop.
    std::function<void()> start;
    start = [&] {
        if (!shell::TheMainForm || !shell::TheMainForm->Visible()) {
            QTimer::singleShot(0, start);
            return;
        }
        ran = true;
        try {
            script();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the road stopped: " << e.what();
        }
        // A road that did not close the program (or stopped early) ends the loop here.
        fw::EnsureApplication()->Terminate();
    };
    QTimer::singleShot(0, start);
    EXPECT_EQ(shell::ProgramMain(), 0);
    EXPECT_TRUE(ran) << "the main window never showed";
}

void AppRoad::Advance(uint64_t milliseconds) {
    Clock.Advance(milliseconds);
    fw::EnsureApplication()->ProcessMessages();
}

void AppRoad::FinishStartup() {
    // Timer1 waits a second, runs the start-up and enables Timer2, which posts a second later.
    for (int i = 0; i < 5; ++i) Advance(1000);
    ASSERT_NE(exams::EditTest, nullptr);
    EXPECT_FALSE(exams::EditTest->Timer1->Enabled());
    EXPECT_FALSE(exams::EditTest->Timer2->Enabled());
}

std::string AppRoad::Screenshot(fw::TControl& control, const std::string& name) {
    fw::EnsureApplication()->ProcessMessages();
    const std::string dir = testsupport::SnapshotFolder() + "app/";
    QDir().mkpath(QString::fromStdString(dir));
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : test)
        if (c == '/') c = '_';
    const std::string path = dir + test + "-" + name + ".png";
    EXPECT_TRUE(testsupport::SaveSnapshot(control, path)) << path;
    return path;
}

bool AppRoad::PdfToolsPresent() {
    const std::string missing = testsupport::MissingPrograms({"pdftotext", "pdfinfo", "pdftoppm"});
    if (missing.empty()) return true;
    std::cout << "[   NOTE   ] " << missing
              << " not installed (`scripts/install-deps test` installs it): the printed PDF is not read" << std::endl;
    return false;
}

std::string AppRoad::PdfText(const std::string& pdf) {
    return testsupport::CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
}

void AppRoad::PdfSnapshot(const std::string& pdf, const std::string& name) {
    const std::string png = Screenshot(*shell::TheMainForm, name);
    const std::string base = png.substr(0, png.size() - 4);
    int status = -1;
    testsupport::CommandOutput("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + pdf + "' '" + base + "'", &status);
    EXPECT_EQ(status, 0);
}

void AppRoad::CancelAccountForm() {
    Modals.Then([this](testsupport::FormDriver& form) {
        EXPECT_EQ(form.Form().ClassName(), "TOnlineOptions");
        Screenshot(form.Form(), "account-form");
        form.Click("CancelButton");
    });
}

void AppRoad::CloseMainWindow() {
    ASSERT_NE(shell::TheMainForm, nullptr);
    shell::TheMainForm->Close();
}

void AppRoad::ClickTab(testsupport::FormDriver& main, int page) {
    ClickTab(main, *shell::TheMainForm->UiNotebook1, page);
}

void AppRoad::ClickTab(testsupport::FormDriver& d, controls::TUiNotebook& notebook, int page) {
    ClickNotebookTab(d, notebook, page);
    ASSERT_EQ(notebook.PageIndex(), page);
}

std::string AppRoad::SeedAlgebra() {
    Seed("gradebook");
    const std::string classFile = Folder.File("GBOOKS/ALGEBRA.CSF");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    testsupport::WriteFile(classFile, testsupport::ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));
    return classFile;
}

gradebook::TStudentEditor* AppRoad::OpenClassWithoutPlanner() {
    CancelAccountForm();
    FinishStartup();
    testsupport::FormDriver main = Drive(*shell::TheMainForm);
    gradebook::TStudentEditor* editor = OpenFirstClass(main);
    if (editor) CloseClassPlanner(*editor);
    return editor;
}

gradebook::TStudentEditor* AppRoad::OpenFirstClass(testsupport::FormDriver& main) {
    ClickTab(main, shell::kPageGradebook);
    main.ChooseItem("SelectGBookLB", 0);
    main.Click("BitBtn8");
    Advance(0);
    return gradebook::StudentEditor->Visible() ? gradebook::StudentEditor : nullptr;
}

exams::TEditTest* AppRoad::OpenTest(testsupport::FormDriver& main, int line) {
    main.ChooseItem("SelectExamLB", line);
    main.Click("BitBtn2");
    return exams::EditTest->Visible() ? exams::EditTest : nullptr;
}

void AppRoad::CloseClassPlanner(gradebook::TStudentEditor& editor) {
    if (lessons::Lessons->Visible()) {
        // The planner pops up in the lower right corner of the work area, wholly inside it.
        const fw::TRect work = fw::Screen->WorkAreaRect(), r = lessons::Lessons->BoundsRect();
        EXPECT_TRUE(r.Left >= work.Left && r.Top >= work.Top && r.Right <= work.Right && r.Bottom <= work.Bottom)
            << r.Left << "," << r.Top << " - " << r.Right << "," << r.Bottom;
        Drive(*lessons::Lessons).Click("OkButton");
        Advance(0);
    }
    editor.BringToFront();
    Advance(0);
}

void AppRoad::TickClasses(const std::vector<int>& lines) {
    Modals.Then([lines](testsupport::FormDriver& f) {
        EXPECT_EQ(f.Form().ClassName(), "TSelectClasses");
        auto& list = f.Find<fw::TCheckListBox>("ListLB");
        for (int line : lines) list.SetChecked(line, true);
        f.Click("OkButton");
    });
}

std::vector<std::string> AppRoad::Items(fw::TStrings& strings) {
    std::vector<std::string> out;
    for (int i = 0; i < strings.Count(); ++i) out.push_back(strings[i]);
    return out;
}

std::string AppRoad::IniValues(const std::string& file, const std::vector<std::string>& names) {
    // Debian's interpreter starts fastest; any python3 on the path will do.
    const std::string python = testsupport::FileExists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    std::string args;
    for (const std::string& n : names) args += " '" + n + "'";
    return testsupport::RunCapture(python +
                                   " -c \"import configparser,sys; c=configparser.RawConfigParser(); "
                                   "c.optionxform=str; c.read(sys.argv[1], encoding='cp1252'); "
                                   "print(','.join(c.get(*a.split('/')) for a in sys.argv[2:]), end='')\" '" +
                                   file + "'" + args);
}

std::string AppRoad::StoredDate(int daysFromToday) const {
    return data::DayNumberToDateString(data::kStoredDatePicture, data::TodayDayNumber() + daysFromToday, false);
}

}  // namespace approad
