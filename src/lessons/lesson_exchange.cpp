// The lesson exchange with the partner site and the planner post to the product server.
#include "lessons/lesson_exchange.h"

#include <memory>

#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/html_export.h"
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"
#include "lessons/event_editor.h"
#include "lessons/lessons_window.h"
#include "net/http_client.h"
#include "reports/reports_form.h"

namespace lessons {

namespace {

constexpr char kClassListMark = '\x08';

const char* const kPartnerPostPageMessage = "Will now open browser to Zentavio's new lesson post screen!";

void OpenPartnerPostPage() {
    fw::ShowMessage(kPartnerPostPageMessage);
    data::OpenInBrowser(data::PartnerSiteAddress() + kPartnerNewPostPage);
}

}  // namespace

std::string LessonUrlRequestBody(const std::string& typedNumber) {
    return "FORMMODE=GETURL&LNO=" + fw::IntToStr(data::SafeStrToInt(typedNumber)) + "&J=J";
}

std::string LessonUrlFromReply(const std::string& reply) {
    const size_t marker = reply.find(kLessonUrlMarker);
    if (marker == std::string::npos) return {};
    const std::string window = reply.substr(marker + std::char_traits<char>::length(kLessonUrlMarker), kLessonUrlWindow);
    const size_t end = window.find(kLessonUrlEnd);
    if (end == std::string::npos) return {};
    return window.substr(0, end);
}

std::string PublishLessonBody(const EventData& lesson, const FieldData* form) {
    // The partner keeps the product's field layout, with the account's name and password empty.
    std::string body = "VER=1.72&WWWNAME=&WWWPASSWORD=&CLASSI=" +
                       data::EscapeFormValue(fw::IntToStr(data::GlobalSetup.CLASSID));
    body += "&A=" + data::EscapeFormValue(lesson.description);
    if (lesson.hasTime)
        body += "&B=1&BTH=" + data::EscapeFormValue(fw::IntToStr(lesson.hour)) +
                "&BTM=" + data::EscapeFormValue(fw::IntToStr(lesson.minute));
    if (lesson.hasDuration) body += "&C=1&CDM=" + data::EscapeFormValue(fw::IntToStr(lesson.duration));
    size_t w = 0;
    if (form) w = std::min(form->captions.size(), lesson.fieldTexts.size());
    body += "&W=" + fw::IntToStr(static_cast<int32_t>(w));
    for (size_t k = 0; k < w; ++k) {
        const std::string n = fw::IntToStr(static_cast<int32_t>(k));
        body += "&FI" + n + "=" + data::EscapeFormValue(form->captions[k]);
        body += "&FV" + n + "=" + data::EscapeFormValue(data::TextToHtml(lesson.fieldTexts[k], nullptr, -1));
    }
    return body;
}

std::string PlannerClassList(const std::string& className, int classId) {
    return std::string(1, kClassListMark) + className + kClassListMark + fw::IntToStr(classId);
}

std::string PostPlannerBody(const std::string& plannerText, const std::string& sharedText,
                            const std::string& classList) {
    return "FORMMODE=POSTLESSON&" + data::ServerAuthFields() + "&TESTDATA=" + data::EscapeFormValue(plannerText) +
           "&TOSHARE=" + data::EscapeFormValue(sharedText) + "&CLASSES=" + data::EscapeFormValue(classList);
}

std::string RequestLessonUrl(const std::string& typedNumber) {
    std::string reply;
    // The box shows only "Preparing Request" while the partner site is asked: it is untitled.
    const std::string untitled;
    try {
        reply = data::PostRequestTo(data::PartnerSiteAddress() + kLessonUrlScript, LessonUrlRequestBody(typedNumber),
                                    "Preparing Request", false, nullptr, &untitled);
        data::ShowServerReply(reply);
    } catch (const fw::Exception&) {
        reply.clear();
    }
    if (data::UiPorts().HideStatus) data::UiPorts().HideStatus();
    return LessonUrlFromReply(reply);
}

std::string HttpGetText(const std::string& url) {
    net::ReceivedCookies().Clear();
    net::SentCookies().Clear();
    fw::TMemoryStream document;
    {
        net::THttpClient client;
        client.ReceiveStream = &document;
        client.URL = url;
        try {
            client.Get();
        } catch (const fw::Exception&) {
            // Whatever arrived before the failure is still used.
        } catch (const std::exception&) {
        }
    }
    std::string text = document.DataString().substr(0, kMaxLessonPageBytes);
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

void ImportLessonFromPartnerSite() {
    const std::string site = data::PartnerSiteAddress();
    fw::ShowMessage("Tallibar will load " + site +
                    " in your browser.  You can then input the lesson id into Tallibar to save the lesson for your "
                    "class.");
    data::OpenInBrowser(site + kPartnerLessonPage);
    std::string typed;
    if (!fw::InputQuery("Lesson Plan", "Enter the lesson plan number to load:", typed)) return;
    const std::string url = RequestLessonUrl(typed);
    if (url.empty()) {
        fw::ShowMessage("Could not retrieve lesson plan...");
        return;
    }
    data::TUiPorts& ui = data::UiPorts();
    std::string page;
    try {
        if (ui.ShowStatus) ui.ShowStatus("", "Retrieving Lesson Plan");
        page = HttpGetText(url);
    } catch (const fw::Exception&) {
        page.clear();
    }
    if (ui.HideStatus) ui.HideStatus();
    if (page.empty() || !Lessons) {
        fw::ShowMessage("Could not retrieve lesson plan.");
        return;
    }
    Lessons->NewEvent(page);
}

void PublishLessonToPartnerSite() {
    if (!LessonsObj) return;
    TLessonsObj& editor = *LessonsObj;
    if (!data::AskYesNo("Would you like to send your lesson now and have it appear on Zentavio?")) {
        OpenPartnerPostPage();
        return;
    }
    if (fw::TrimRight(editor.Descr->Text()).empty()) {
        fw::ShowMessage("Please enter a description of your lesson plan first.");
        if (editor.Descr->Visible() && editor.Visible()) editor.Descr->SetFocus();
        return;
    }
    const EventData lesson = editor.GetEvent();
    const std::vector<FieldData>& forms = PlannerForms();
    const FieldData* form = lesson.formIndex >= 0 && lesson.formIndex < static_cast<int>(forms.size())
                                ? &forms[static_cast<size_t>(lesson.formIndex)]
                                : nullptr;
    std::string reply;
    try {
        reply = data::PostRequestTo(data::PartnerSiteAddress() + kPublishScript, PublishLessonBody(lesson, form),
                                    "Sending to Server", true);
    } catch (const fw::Exception&) {
        reply.clear();
    }
    if (data::UiPorts().HideStatus) data::UiPorts().HideStatus();
    if (!reply.empty()) data::HandleActionReply(reply);
    OpenPartnerPostPage();
}

void PostPlannerToServer(int classChoice) {
    if (classChoice < 0 || !Lessons) return;
    std::string classList;
    if (classChoice > 0) {
        std::string file, comment, name;
        data::GetIndexEntry(data::GbooksIndex, classChoice, file, comment, name);
        std::unique_ptr<data::gradebooktype> cls;
        if (fw::FileExists(file)) cls = reports::TReportsForm::ReadClass(file);
        if (cls) classList = PlannerClassList(cls->CLASSNAME, cls->IDNOC);
        else fw::ShowMessage("Could not load class file " + name);
    }
    TPlannerData& planner = Lessons->Planner();
    std::string reply;
    try {
        reply = data::PostRequest(PostPlannerBody(planner.PlannerAsText(), planner.SharedLessonsAsText(), classList),
                                  "Sending to Server", true);
    } catch (const fw::Exception&) {
        reply.clear();
    }
    if (data::UiPorts().HideStatus) data::UiPorts().HideStatus();
    if (!reply.empty()) data::HandleActionReply(reply);
}

}  // namespace lessons
