#pragma once
// The reply side of every on-line command. A reply of the product server is one text that
// can carry messages for the teacher (between 0x07 marks), commands for the program
// (0x06 NAME 0x07 VALUE 0x07), and status words and data lines (between TAB marks).
// ShowServerReply shows the messages and carries out the commands; the readers then look for
// the status word or the data their request was made for.
#include <cstdint>
#include <functional>
#include <string>

namespace data {

extern bool LastCallSucceeded;
extern int32_t LatestVersionNumber;
constexpr int32_t ProgramVersionNumber = 172;
extern int32_t DefaultServerChoice;

void ShowServerReply(const std::string& reply);
bool ReplySucceeded(const std::string& reply);
void HandleActionReply(const std::string& reply);
void HandlePostExamReply(const std::string& reply);
// Shows the reply; SUCCESS registers the account, BADACCESS unregisters it. True on SUCCESS.
bool HandleRegisterReply(const std::string& reply);
// Writes every data line of the reply into path; the file is replaced only when the reply's
// data arrived whole (at least one closing TAB), so a cut reply leaves the old file. True
// when the file was written.
bool SaveReplyPayload(const std::string& reply, const std::string& path);
void SaveHandedInExamsReply(const std::string& reply);
// Shows the messages of a GETENR reply, appends its enrolments to TempEnr.ANS and returns its
// time stamp (the last line of the second region, whatever it holds). A reply that is not an
// enrolment reply (records outside the second region, with nothing but empty lines before the
// first; every region closed; no byte that is not text in a record, no control byte in the
// stamp) is refused with a message after its own messages: nothing is stored and the stamp is
// empty. A record's value may hold any other control byte (a pasted manual line break). The
// empty lines before the first record are not stored. stored tells whether the enrolments
// were written.
std::string SaveEnrolmentReply(const std::string& reply, bool* stored = nullptr);
bool IsEnrolmentReply(const std::string& reply);
inline constexpr const char* kEnrolmentReplyUnreadableText =
    "The server's reply could not be read as new enrollments.  Your stored enrollments were kept as they were; "
    "please try again later.";
void SaveAdminDataReply(const std::string& reply);
void HandleServerCommand(const std::string& name, const std::string& value);
bool IsEditorOpen();
// The GBOOKS entry whose class file has IDNOC = id (file, comment and name filled), or -1.
int FindClassByOnlineId(int32_t id, std::string& file, std::string& comment, std::string& name);
void UpdateClassFromServer(int32_t id);
void UpdateClassesFromServer(const std::string& list);
// Opens a web address from a reply; only http and https addresses are opened.
void OpenCommandUrl(const std::string& value);
bool IsWebUrl(const std::string& url);

std::string TempAnswersPath();    // ProgramFolder() + "TempAns.ANS"
std::string TempEnrolmentPath();  // ProgramFolder() + "TempEnr.ANS"
std::string AdminDataPath();      // ProgramFolder() + "ADMIN.DAT"

// Scans the data lines of a reply (TAB regions, lines cut at CR or LF). The visitor gets
// each line and the number of the region it ended in (1 for the first) and returns false to
// stop. Returns the collected rest after the last break.
struct TReplyScan {
    int Tabs = 0;            // TAB characters seen
    int RegionsOpened = 0;   // TABs that turned data mode on
    bool DataArrived = false;
    std::string Rest;        // text collected since the last break
    bool Stopped = false;
};
TReplyScan ScanReplyData(const std::string& reply,
                         const std::function<bool(const std::string& line, int region)>& visit);

}  // namespace data
