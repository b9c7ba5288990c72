// A document from outside cut into a test at the exam import's markers: RTF or plain text,
// walked character by character, every piece cut out of a copy of the document with its
// formatting. An input whose first line starts with "!" names its own three markers
// ("!section|question|choice"), the rest is the document.
#include <QApplication>
#include <QEvent>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/test_model.h"
#include "exams/exam_import.h"
#include "exams/rich_text_services.h"
#include "framework/core/text_codec.h"
#include "framework/widgets/application.h"
#include "fuzz_support.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/component/rich_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_exam_import";
    static char* argv[] = {name, nullptr};
    static QApplication* qt = new QApplication(argc, argv);
    static fw::TApplication* application = fw::EnsureApplication();
    static const bool initialized = (richtext::InitializeRichTextDocument(), true);
    (void)qt;
    (void)application;
    (void)initialized;
    struct RunPostedEvents {
        ~RunPostedEvents() {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    } runPostedEvents;
    fuzzsupport::ProgramHome();
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string markers[3] = {exams::kDefaultSectionMarker, exams::kDefaultQuestionMarker,
                              exams::kDefaultChoiceMarker};
    if (!input.empty() && input[0] == '!') {
        const size_t end = input.find('\n');
        const std::string line = input.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        input = end == std::string::npos ? std::string() : input.substr(end + 1);
        size_t from = 0;
        for (int i = 0; i < 3; ++i) {
            const size_t bar = line.find('|', from);
            markers[i] = line.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
    }
    data::FreeTest(data::CurrentTest);
    {
        richtext::TRtRichText reader, scratch;
        // Read as the import reads a file: a UTF-8 document in the program's letters, or
        // nothing at all.
        const fw::TOutsideText text = fw::ReadOutsideText(input);
        if (!text.Taken) return 0;
        try {
            exams::LoadEditorText(reader, text.Text);
        } catch (const fw::Exception&) {
            return 0;
        }
        exams::TExamImporter importer(reader, scratch, markers[0], markers[1], markers[2]);
        importer.Run();
    }
    // Whatever was cut, every question holds at most the choices a question may have.
    for (const data::sectiontype* s : data::SectionList(data::CurrentTest))
        for (const data::questiontype* q : data::QuestionList(*s))
            if (q->QC < 0 || q->QC > exams::kMaxImportedChoices) std::abort();
    data::FreeTest(data::CurrentTest);
    return 0;
}
