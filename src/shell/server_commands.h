#pragma once
// The bodies of the main window's server commands, built apart from the window so their
// fields and order can be checked as data: the support message, the gradebook posted for the
// students' on-line access, and the e-card.
#include <string>

namespace data {
struct gradebooktype;
}

namespace shell {

// Texts the teacher types for the server are cut at this many characters.
inline constexpr size_t kMaxServerText = 48999;
std::string CutServerText(const std::string& text);

std::string SupportRequestBody(const std::string& subject, const std::string& message);

// The planner of the class as posted with it; all empty when the class has none.
struct TPlannerTexts {
    std::string Planner;
    std::string Shared;
    std::string Classes;
};
// The class's planner: the LESSONS entry whose planner names the class, with the class's own
// planner file appended when that is another file.
TPlannerTexts PlannerTextsForClass(const data::gradebooktype& cls);
std::string GradebookInfoBody(data::gradebooktype& cls, const TPlannerTexts& planner);

// An address is taken when its first "@" has something before it and it holds a ".".
bool ECardAddressValid(const std::string& address);
std::string ECardBody(const std::string& address, const std::string& message);
// The maker's e-card script.
std::string ECardScriptUrl();

}  // namespace shell
