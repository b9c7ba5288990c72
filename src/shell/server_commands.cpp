#include "shell/server_commands.h"

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "lessons/planner_data.h"

namespace shell {

std::string CutServerText(const std::string& text) {
    std::string out = text.substr(0, text.find('\0'));
    if (out.size() > kMaxServerText) out.resize(kMaxServerText);
    return out;
}

std::string SupportRequestBody(const std::string& subject, const std::string& message) {
    return "FORMMODE=SENDTOSUPPORT&" + data::ServerAuthFields() + "&FROMEMAIL=" +
           data::EscapeFormValue(data::GlobalSetup.EM) + "&SUBJECT=" + data::EscapeFormValue(subject) +
           "&TMSG=" + data::EscapeFormValue(CutServerText(message));
}

TPlannerTexts PlannerTextsForClass(const data::gradebooktype& cls) {
    TPlannerTexts out;
    const int count = data::IndexEntryCount(data::LessonsIndex);
    std::string plannerFile;
    for (int i = 1; i <= count && plannerFile.empty(); ++i) {
        std::string f, c, n;
        data::GetIndexEntry(data::LessonsIndex, i, f, c, n);
        const std::string path = fw::ResolvePathNoCase(f);
        if (f.empty() || !fw::FileExists(path)) continue;
        try {
            data::TMemIniFile planner(path);
            if (fw::AnsiSameText(planner.ReadString("Lesson", "CNAME", ""), cls.CLASSNAME)) plannerFile = path;
        } catch (const fw::Exception&) {
        }
    }
    if (plannerFile.empty()) return out;
    lessons::TPlannerData planner;
    planner.NewPlanner();
    if (!planner.LoadPlanner(plannerFile, -1, false, true)) return out;
    if (!cls.LFILEN.empty() && fw::ResolvePathNoCase(cls.LFILEN) != plannerFile)
        planner.AppendPlannerFile(fw::ResolvePathNoCase(cls.LFILEN));
    out.Planner = planner.PlannerAsText();
    out.Shared = planner.SharedLessonsAsText();
    out.Classes = "\x08" + cls.CLASSNAME + "\x08" + fw::IntToStr(cls.IDNOC);
    return out;
}

std::string GradebookInfoBody(data::gradebooktype& cls, const TPlannerTexts& planner) {
    auto esc = [](const std::string& v) { return data::EscapeFormValue(v); };
    std::string body = "FORMMODE=SENDGINFO&" + data::ServerAuthFields() + "&CIDNUM=" + esc(fw::IntToStr(cls.IDNOC)) +
                       "&CINFO1=" + esc(cls.CLASSNAME) + "&CINFO2=" + esc(cls.CLASSIDNAME) + "&CINFO3=" +
                       esc(cls.CLASSDESCR) + "&GBOOKDATA=" + esc(data::ClassToText(cls));
    if (!planner.Planner.empty())
        body += "&TESTDATA=" + esc(planner.Planner) + "&TOSHARE=" + esc(planner.Shared) + "&CLASSES=" +
                esc(planner.Classes);
    const int n = static_cast<int>(cls.StudentFieldNames.size());
    body += "&NF=" + esc(fw::IntToStr(n));
    for (int i = 1; i <= n; ++i)
        body += "&NF" + fw::IntToStr(i) + "=" + esc(cls.StudentFieldNames[static_cast<size_t>(i - 1)]);
    return body;
}

bool ECardAddressValid(const std::string& address) {
    const size_t at = address.find('@');
    return at != std::string::npos && at >= 1 && address.find('.') != std::string::npos;
}

std::string ECardBody(const std::string& address, const std::string& message) {
    auto esc = [](const std::string& v) { return data::EscapeFormValue(v); };
    const data::globalsetuptype& g = data::GlobalSetup;
    return "FORMMODE=FROMQZ&remail=" + esc(address) + "&rname=" + esc(address) + "&card_font=arial" +
           "&card_color=black" + "&msg=" + esc(CutServerText(message)) + "&yname=" + esc(g.FN) + "&yemail=" +
           esc(g.EM) + "&code=sendit" + "&j=j";
}

std::string ECardScriptUrl() { return data::ProductServerBase() + "/cgi-bin/pcard.cgi"; }

}  // namespace shell
