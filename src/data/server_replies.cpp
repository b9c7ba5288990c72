#include "data/server_replies.h"

#include <vector>

#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"

namespace data {

bool LastCallSucceeded = false;
int32_t LatestVersionNumber = 0;
int32_t DefaultServerChoice = 0;

namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

bool Visible(const std::function<bool()>& f) { return f && f(); }

// Appends text to a file atomically (the old contents and the new lines, or the old file
// untouched).
bool AppendToFile(const std::string& path, const std::string& text) {
    std::string bytes;
    if (fw::FileExists(path) && !fw::ReadFileBytes(path, bytes)) return false;
    return fw::WriteFileAtomic(path, bytes + text);
}

void ShowMessageWindow(const THTMLMessage& window) {
    if (UiPorts().ShowServerMessage)
        UiPorts().ShowServerMessage(window);
    else
        fw::ShowMessage(window.Text());
}

}  // namespace

std::string TempAnswersPath() { return ProgramFolder() + "TempAns.ANS"; }
std::string TempEnrolmentPath() { return ProgramFolder() + "TempEnr.ANS"; }
std::string AdminDataPath() { return ProgramFolder() + "ADMIN.DAT"; }

bool IsWebUrl(const std::string& url) {
    std::string lower = fw::LowerCase(url);
    return (lower.rfind("http://", 0) == 0 && lower.size() > 7) || (lower.rfind("https://", 0) == 0 && lower.size() > 8);
}

TReplyScan ScanReplyData(const std::string& reply,
                         const std::function<bool(const std::string& line, int region)>& visit) {
    TReplyScan scan;
    bool data = false;
    for (size_t i = 0; i < reply.size(); ++i) {
        char c = reply[i];
        if (c == '\t') {
            ++scan.Tabs;
            data = !data;
            if (data) ++scan.RegionsOpened;
            continue;
        }
        if (!data) continue;
        scan.DataArrived = true;
        if (IsBreak(c)) {
            std::string line = std::move(scan.Rest);
            scan.Rest.clear();
            if (i + 1 < reply.size() && IsBreak(reply[i + 1]) && reply[i + 1] != c) ++i;
            if (!visit(line, scan.RegionsOpened)) {
                scan.Stopped = true;
                return scan;
            }
        } else {
            scan.Rest += c;
        }
    }
    return scan;
}

void ShowServerReply(const std::string& reply) {
    THTMLMessage window;
    window.ResetMessage("");
    bool messageMode = false, commandMode = false, show = false;
    std::string line, name;
    auto blockEnd = [&] {
        if (!line.empty()) {
            window.AddLine(line);
            show = true;
        }
        if (show) ShowMessageWindow(window);
        line.clear();
        show = false;
    };
    for (size_t i = 0; i < reply.size(); ++i) {
        char c = reply[i];
        if (c == '\x06') {
            commandMode = true;
        } else if (c == '\x07') {
            messageMode = !messageMode;
            if (messageMode) continue;
            if (commandMode) {
                commandMode = false;
                std::string n = std::move(name), v = std::move(line);
                name.clear();
                line.clear();
                HandleServerCommand(n, v);
            } else {
                blockEnd();
            }
        } else if (messageMode) {
            if (IsBreak(c)) {
                show = true;
                if (!window.LinkVisible) {
                    window.LinkCaption = line;
                    // Only web addresses become a link that opens anything.
                    window.LinkURL = IsWebUrl(line) ? line : std::string();
                    window.LinkVisible = true;
                } else {
                    window.AddLine(line);
                }
                line.clear();
                if (i + 1 < reply.size() && IsBreak(reply[i + 1]) && reply[i + 1] != c) ++i;
            } else {
                line += c;
            }
        } else if (commandMode) {
            name += c;
        }
    }
    blockEnd();
}

bool ReplySucceeded(const std::string& reply) {
    LastCallSucceeded = false;
    ShowServerReply(reply);
    bool result = false;
    ScanReplyData(reply, [&](const std::string& line, int) {
        if (line == "SUCCESS2" || line == "SUCCESS") {
            LastCallSucceeded = true;
            result = true;
            return false;
        }
        if (line == "NOTGOOD" || line == "BADACCESS") return false;
        return true;
    });
    return result;
}

void HandleActionReply(const std::string& reply) {
    LastCallSucceeded = false;
    ShowServerReply(reply);
    std::string word;
    ScanReplyData(reply, [&](const std::string& line, int) {
        if (line == "SUCCESS2" || line == "SUCCESS" || line == "BADACCESS" || line == "NOTGOOD") {
            word = line;
            return false;
        }
        return true;
    });
    if (word == "SUCCESS2") {
        LastCallSucceeded = true;
    } else if (word == "SUCCESS") {
        LastCallSucceeded = true;
        fw::ShowMessage("Action with the server was a success.");
    } else if (word == "BADACCESS") {
        fw::ShowMessage("Password is Invalid.");
    } else {
        fw::ShowMessage("Error: Could not process action with server.");
    }
}

void HandlePostExamReply(const std::string& reply) {
    ShowServerReply(reply);
    std::string word;
    ScanReplyData(reply, [&](const std::string& line, int) {
        if (line == "SUCCESS" || line == "BADACCESS" || line == "NOEXAM") {
            word = line;
            return false;
        }
        return true;
    });
    if (word == "SUCCESS") fw::ShowMessage("Exam has been posted.");
    else if (word == "BADACCESS") fw::ShowMessage("Password is Invalid.");
    else fw::ShowMessage("Error: Could not post exam.");
}

bool HandleRegisterReply(const std::string& reply) {
    ShowServerReply(reply);
    std::string word;
    ScanReplyData(reply, [&](const std::string& line, int) {
        if (line == "SUCCESS" || line == "BADACCESS") {
            word = line;
            return false;
        }
        return true;
    });
    if (word == "SUCCESS") {
        fw::ShowMessage("You are now registered on-line.");
        GlobalSetup.WR = true;
        GlobalSetup.WRNI = false;
        FlushGlobalSettings();
    } else if (word == "BADACCESS") {
        fw::ShowMessage("The username/password you have selected is invalid. Either the username is already in use, "
                        "or your password is not correct.");
        GlobalSetup.WR = false;
        FlushGlobalSettings();
    } else if (reply.size() < 50) {
        fw::ShowMessage("Error trying to register.  Server may be down.");
    }
    return word == "SUCCESS";
}

bool SaveReplyPayload(const std::string& reply, const std::string& path) {
    ShowServerReply(reply);
    std::string content;
    TReplyScan scan = ScanReplyData(reply, [&](const std::string& line, int) {
        content += line;
        content += "\r\n";
        return true;
    });
    if (!scan.DataArrived) {
        fw::ShowMessage("data not retrieved...");
        return false;
    }
    // Fewer than two TABs: the data never ended, so the reply was cut; the old file stays.
    if (scan.Tabs < 2) return false;
    content += scan.Rest;
    content += "\r\n";
    if (!fw::WriteFileAtomic(path, content)) {
        fw::ShowMessage("Error trying to save data to " + path);
        return false;
    }
    return true;
}

void SaveHandedInExamsReply(const std::string& reply) {
    ShowServerReply(reply);
    std::string content;
    TReplyScan scan = ScanReplyData(reply, [&](const std::string& line, int) {
        content += line;
        content += "\r\n";
        return true;
    });
    content += scan.Rest;
    content += "\r\n";
    if (!AppendToFile(TempAnswersPath(), content)) fw::ShowMessage("Error trying to save test data.");
}

bool IsEnrolmentReply(const std::string& reply) {
    // Records (separator, class number, descriptive lines, values) outside the second region,
    // and at most one time stamp in it; every region closed. Empty lines may come before the
    // first record, as the stored file skips them; any other text there is no enrolment.
    int recordLine = -1;  // the line within the current record; -1 before the first
    bool readable = true;
    // A record names its class and at least its first descriptive line.
    const auto isRecordEnd = [&] { return recordLine < 0 || recordLine >= 2; };
    TReplyScan scan = ScanReplyData(reply, [&](const std::string& line, int region) {
        if (region == 2) {
            // The time stamp (or a separator line): the server's own value, sent back with the
            // next fetch, taken whatever its form but not with a control byte in it.
            for (char ch : line)
                if (static_cast<uint8_t>(ch) < 0x20) readable = false;
        } else if (HoldsNotText(line)) {
            // What a student typed may hold any other control byte (a pasted manual line break
            // in a name), as every document's value may; only a byte that is not text spoils it.
            readable = false;
        } else if (line == "-------------") {
            if (!isRecordEnd()) readable = false;
            recordLine = 0;
        } else if (recordLine < 0) {
            if (!line.empty()) readable = false;
        } else {
            ++recordLine;
            if (recordLine == 1 && (line.empty() || line.find_first_not_of("0123456789") != std::string::npos))
                readable = false;
        }
        return readable;
    });
    // The stamp's form is the server's own: any line of the second region is taken as it is.
    return readable && scan.RegionsOpened >= 1 && scan.Tabs % 2 == 0 && scan.Rest.empty() && isRecordEnd();
}

std::string SaveEnrolmentReply(const std::string& reply, bool* stored) {
    if (stored) *stored = false;
    // The server's own notice comes first, also in a reply that is refused below.
    ShowServerReply(reply);
    // Anything else than enrolments and their stamp would be stored as enrollees: it is
    // refused whole.
    if (!IsEnrolmentReply(reply)) {
        fw::ShowMessage(kEnrolmentReplyUnreadableText);
        return {};
    }
    std::string content, stamp;
    // The empty lines before the reply's first record are left out: appended after the stored
    // file's last record they would become values of that enrollee.
    bool inRecords = false;
    TReplyScan scan = ScanReplyData(reply, [&](const std::string& line, int region) {
        if (region == 2) {
            if (line != "-------------" && line != "--") stamp = line;
        } else {
            if (line == "-------------") inRecords = true;
            if (!inRecords) return true;
            content += line;
            content += "\r\n";
        }
        return true;
    });
    if (scan.RegionsOpened != 2 && inRecords) {
        content += scan.Rest;
        content += "\r\n";
    }
    if (!AppendToFile(TempEnrolmentPath(), content)) {
        fw::ShowMessage("Error trying to save data.");
        return {};
    }
    if (stored) *stored = true;
    return stamp;
}

void SaveAdminDataReply(const std::string& reply) {
    const std::string path = AdminDataPath();
    SaveReplyPayload(reply, path);
    if (fw::FileExists(path) && FindIndexEntryByFile(GbooksIndex, path) == -1)
        AddIndexEntry(GbooksIndex, path, "Administrative Data", "");
}

bool IsEditorOpen() {
    TUiPorts& ui = UiPorts();
    return Visible(ui.GradebookEditorVisible) || Visible(ui.TestEditorVisible) || Visible(ui.ReportsVisible);
}

int FindClassByOnlineId(int32_t id, std::string& file, std::string& comment, std::string& name) {
    const int count = IndexEntryCount(GbooksIndex);
    for (int i = 1; i <= count; ++i) {
        std::string f, c, n;
        GetIndexEntry(GbooksIndex, i, f, c, n);
        std::string path = fw::ResolvePathNoCase(f);
        if (f.empty() || !fw::FileExists(path)) continue;
        int32_t classId = -1;
        try {
            TMemIniFile store(path);
            classId = SafeStrToInt(store.ReadString("ClassH", "IDNOC", "-1"));
        } catch (const fw::Exception&) {
            continue;
        }
        if (classId == id) {
            file = f;
            comment = c;
            name = n;
            return i;
        }
    }
    return -1;
}

void UpdateClassFromServer(int32_t id) {
    std::string file, comment, name;
    if (FindClassByOnlineId(id, file, comment, name) == -1) return;
    if (UiPorts().RetrieveGradebook) UiPorts().RetrieveGradebook(file, name);
}

void UpdateClassesFromServer(const std::string& list) {
    std::string rest = list;
    while (!rest.empty()) {
        std::string item = TakeCommaItem(rest);
        if (!item.empty()) UpdateClassFromServer(SafeStrToInt(item));
    }
}

void OpenCommandUrl(const std::string& value) {
    if (IsWebUrl(value)) OpenInBrowser(value);
}

namespace {

std::string VersionText(int32_t n) {
    std::string digits = fw::IntToStr(n);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
}

void LabelsChanged() {
    if (UiPorts().MainLabelsChanged) UiPorts().MainLabelsChanged();
}

bool SplitModeQuestion(const std::string& value, std::string& mode, std::string& question) {
    size_t slash = value.find('/');
    if (slash == std::string::npos) return false;
    mode = value.substr(0, slash);
    question = value.substr(slash + 1);
    return true;
}

}  // namespace

void HandleServerCommand(const std::string& name, const std::string& value) {
    TUiPorts& ui = UiPorts();
    if (name == "SHAREF") {
        if (!IsEditorOpen() && ui.RetrieveSharedFiles) ui.RetrieveSharedFiles();
    } else if (name == "RUN1") {
        if (ui.StartBackup) ui.StartBackup();
    } else if (name == "RUN2") {
        if (ui.RetrieveAdminList) ui.RetrieveAdminList();
    } else if (name == "SETDEFSOPT") {
        if (!GlobalSetup.WR) DefaultServerChoice = SafeStrToInt(value);
    } else if (name == "TEMPHOST") {
        // Only a web address can take the server's place.
        if (!IsWebUrl(value)) return;
        ServerBase = value;
        ServerUrl = ServerBase + ServerScriptPath;
    } else if (name == "SERVERHTTP2") {
        if (value.empty() || value[0] != '/') return;
        ServerScriptPath = value;
        ServerUrl = ServerBase + ServerScriptPath;
    } else if (name == "EDCLASS") {
        if (Visible(ui.GradebookEditorVisible)) return;
        if (!AskYesNo("Would you like to update your gradebook based on the changes you made on-line?")) return;
        if (AskYesNo("The information from the Internet will over-write the data on your hard-drive.  Are you sure "
                     "you want to continue?")) {
            bool registered = ui.EnsureRegistered ? ui.EnsureRegistered() : GlobalSetup.WR;
            if (registered) UpdateClassesFromServer(value);
        }
        PostToServer("EDCLASS", "");
        if (Visible(ui.MainWindowVisible)) {
            MainWindowLabels.NotebookPage = 2;
            LabelsChanged();
        }
    } else if (name == "ENR") {
        if (IsEditorOpen()) return;
        if (AskYesNo("New students have enrolled on-line in your classes.  Would you like to retrieve the new "
                     "student information?") &&
            ui.CheckEnrolments)
            ui.CheckEnrolments();
    } else if (name == "GEX") {
        if (IsEditorOpen()) return;
        if (AskYesNo("Would you like to receive new exams posted by students?")) {
            if (ui.RetrieveHandedInExams) ui.RetrieveHandedInExams();
            if (Visible(ui.MainWindowVisible)) {
                MainWindowLabels.NotebookPage = 1;
                LabelsChanged();
            }
        }
    } else if (name == "SETLEL") {
        GlobalSetup.LEL = fw::IntToStr(SafeStrToInt(value));
        FlushGlobalSettings();
    } else if (name == "SMSG") {
        fw::ShowMessage(value);
    } else if (name == "TURNO") {
        GlobalSetup.Connected = false;
        FlushGlobalSettings();
    } else if (name == "REGMODE") {
        GlobalSetup.WR = value == "YES";
        if (GlobalSetup.WR) GlobalSetup.WRNI = false;
        FlushGlobalSettings();
    } else if (name == "CLASSID") {
        GlobalSetup.CLASSID = SafeStrToInt(value);
        FlushGlobalSettings();
    } else if (name == "LOADBROWS") {
        OpenCommandUrl(value);
    } else if (name == "ASKYNQUEST") {
        std::string mode, question;
        if (!SplitModeQuestion(value, mode, question)) return;
        PostToServer(mode, AskYesNo(question) ? "YES" : "NO");
    } else if (name == "LTQV") {
        LatestVersionNumber = SafeStrToInt(value);
        if (LatestVersionNumber > 100) {
            if (LatestVersionNumber > ProgramVersionNumber + 10) MainWindowLabels.OldVersionVisible = true;
            if (LatestVersionNumber > ProgramVersionNumber) {
                MainWindowLabels.LatestVer = "Latest version available is v" + VersionText(LatestVersionNumber);
                MainWindowLabels.LatestVerVisible = true;
            }
            LabelsChanged();
        }
    } else if (name == "ASKQUEST") {
        std::string mode, question;
        if (!SplitModeQuestion(value, mode, question)) return;
        std::string answer;
        if (fw::InputQuery("?", question, answer))
            PostToServer(mode, answer);
        else
            PostToServer(mode, "ABORT");
    }
}

}  // namespace data
