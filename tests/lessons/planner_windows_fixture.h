#pragma once
// A program folder with the setup file and the indexes open, a fixed clock (March 22, 2027),
// the four planner windows made and registered as the program's instances, and the word
// editor's text service stood in for by plain-text loading and saving.
#include <memory>
#include <string>
#include <vector>

#include "data/setup_file.h"
#include "framework/core/clock.h"
#include "framework/core/pascal.h"
#include "framework/core/random.h"
#include "framework/core/streams.h"
#include "framework/core/url_opener.h"
#include "lessons/event_editor.h"
#include "lessons/lesson_database.h"
#include "lessons/lesson_forms.h"
#include "lessons/lessons_import.h"
#include "lessons/lessons_ports.h"
#include "lessons/lessons_window.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/component/rich_text.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace plannertest {

// 2027-03-22, a Monday, at noon.
inline constexpr double kToday = 46468.5;

class LoggingUrls : public fw::IUrlOpener {
public:
    bool OpenURL(const std::string& url) override {
        Opened.push_back(url);
        return true;
    }
    std::vector<std::string> Opened;
};

struct PlannerWindows {
    testsupport::TempProgramFolder home;
    fw::TFakeClock clock{kToday};
    LoggingUrls urls;
    fw::IUrlOpener* oldUrls = nullptr;
    std::unique_ptr<lessons::TLessons> planner;
    std::unique_ptr<lessons::TLessonsObj> editor;
    std::unique_ptr<lessons::TLessonForms> forms;
    std::unique_ptr<lessons::TLessonsImport> pick;

    PlannerWindows() {
        richtext::InitializeRichTextDocument();
        fw::SetClock(&clock);
        oldUrls = fw::SetUrlOpener(&urls);
        data::OpenSetupFile();
        data::CreateFileIndexes();
        lessons::LessonDatabase() = {};
        lessons::TLessonPorts& ports = lessons::LessonPorts();
        ports.SetEditorText = [](richtext::TRtCustomRichText& e, const std::string& text) {
            std::string buffer = text;
            buffer.resize(text.size() + 10, '\0');
            e.LoadFromBuffer(buffer.data(), static_cast<int32_t>(text.size()));
        };
        ports.GetEditorText = [](richtext::TRtCustomRichText& e) {
            e.SetTextSaveFormat("ANSI");
            fw::TMemoryStream stream;
            e.SaveToStream(stream);
            e.SetTextSaveFormat("RTF");
            return fw::TrimRight(stream.DataString());
        };
        planner = std::make_unique<lessons::TLessons>(nullptr);
        editor = std::make_unique<lessons::TLessonsObj>(nullptr);
        forms = std::make_unique<lessons::TLessonForms>(nullptr);
        pick = std::make_unique<lessons::TLessonsImport>(nullptr);
        lessons::Lessons = planner.get();
        lessons::LessonsObj = editor.get();
        lessons::LessonForms = forms.get();
        lessons::LessonsImport = pick.get();
        planner->NewPlanner();
        // The editor's occasional tip about sharing comes with Random(20) = 1; seed 0 gives 0.
        fw::SetRandSeed(0);
    }
    ~PlannerWindows() {
        pick.reset();
        forms.reset();
        editor.reset();
        planner.reset();
        lessons::LessonPorts() = lessons::TLessonPorts{};
        lessons::LessonDatabase() = {};
        data::SetupFile.reset();
        fw::SetUrlOpener(oldUrls);
        fw::SetClock(nullptr);
    }
    std::vector<lessons::FieldData>& Forms() { return planner->Planner().Forms; }
    // The texts of the event editor's fields.
    std::vector<std::string> FieldTexts() {
        std::vector<std::string> texts;
        for (size_t i = 0; i < editor->FieldEditors().size(); ++i) texts.push_back(editor->FieldText(i));
        return texts;
    }
};

}  // namespace plannertest
