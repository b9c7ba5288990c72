#include <algorithm>
#include <memory>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/text_utils.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "shell/backup_engine.h"
#include "shell/file_sharing.h"

namespace shell {

namespace {

// "https://host:port" -> "host:port"
std::string HostOf(const std::string& base) {
    const size_t scheme = base.find("://");
    return scheme == std::string::npos ? base : base.substr(scheme + 3);
}

}  // namespace

std::string ShareServerHost(int item) {
    return HostOf(item == 0 ? data::AlternateServerBase() : data::ProductServerBase());
}

std::string ShareServerScript(int item) {
    return item == 0 ? data::AlternateServerBase() + "/cgi-bin/zo2.cgi" : data::ProductServerBase() + "/cgibin/zo2.cgi";
}

void AddRecipient(const std::string& name, const std::string& hostIn) {
    data::globalsetuptype& g = data::GlobalSetup;
    if (name == g.WN) return;
    const std::string host = hostIn.empty() ? ShareServerHost(g.FS == 1 ? 1 : 0) : hostIn;
    std::vector<std::string>& names = g.ShareNames;
    std::vector<std::string>& hosts = g.ShareServers;
    hosts.resize(names.size());
    // The settings keep the names in the order they came, so the oldest is the one dropped
    // past the limit; the send-file window shows them sorted by name.
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(name);
        hosts.push_back(host);
        try {
            data::FlushGlobalSettings();
        } catch (const fw::Exception&) {
        }
    }
    if (names.size() > kMaxRecipients) {
        const size_t drop = names.size() - kMaxRecipients;
        names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(drop));
        hosts.erase(hosts.begin(), hosts.begin() + static_cast<std::ptrdiff_t>(drop));
    }
}

std::vector<std::pair<std::string, std::string>> SortedRecipients() {
    const data::globalsetuptype& g = data::GlobalSetup;
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t i = 0; i < g.ShareNames.size(); ++i)
        out.emplace_back(g.ShareNames[i], i < g.ShareServers.size() ? g.ShareServers[i] : std::string());
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

std::vector<TSharedFile> ParseSharedFileList(const std::string& reply) {
    std::vector<TSharedFile> out;
    int kind = 0;
    ScanReplyRecords(reply, [&](int line, const std::string& text) {
        if (line == 2) {
            kind = data::SafeStrToInt(text);
        } else if (line == 3) {
            out.push_back({kind, text, "", ""});
        } else if (line == 4) {
            if (!out.empty()) out.back().Sender = text;
        } else if (line > 4 && !out.empty()) {
            TSharedFile& f = out.back();
            if (line > 5) f.Message += "\r\n";
            f.Message += text;
            AddRecipient(data::TrimRightBlanks(fw::UpperCase(f.Sender)), "");
        }
    });
    return out;
}

const char* SharedKindName(int kind) {
    switch (kind) {
        case kShareExam: return "Exam";
        case kShareGradebook: return "Gradebook";
        case kShareReport: return "Report";
        case kShareLesson: return "Lesson";
        default: return "Unknown";
    }
}

std::string AddedFilesText(const int counts[5]) {
    static const char* const kWords[] = {"", " exam", " gradebook", " report", " lesson"};
    std::string text = "Added ";
    bool first = true;
    for (int k = 1; k <= 4; ++k) {
        if (counts[k] == 0) continue;
        if (!first) text += "; ";
        first = false;
        text += fw::IntToStr(counts[k]) + kWords[k] + (counts[k] == 1 ? "" : "s");
    }
    return text;
}

namespace {

// A received class as read, with its check: a damaged one is kept beside it as it came before
// it is written as read.
bool PrepareClassAsRead(data::gradebooktype& cls, data::TDocumentFile& received) {
    const std::string& file = received.Path;
    const int count = data::IndexEntryCount(data::GbooksIndex);
    bool taken = false;
    for (int k = 1; k <= count && !taken; ++k) {
        std::string f, c, n;
        data::GetIndexEntry(data::GbooksIndex, k, f, c, n);
        const std::string path = fw::ResolvePathNoCase(f);
        if (f.empty() || !fw::FileExists(path) || path == file) continue;
        try {
            data::TMemIniFile other(path);
            taken = data::SafeStrToInt(other.ReadString("ClassH", "IDNOC", "-1")) == cls.IDNOC;
        } catch (const fw::Exception&) {
        }
    }
    if (taken) {
        cls.IDNOC = data::NewClassNumber();
        for (int n = 1; n <= data::StudentCount(cls); ++n) {
            data::studenttype* s = data::StudentAt(cls, n);
            if (!s) continue;
            s->StudentPassword.clear();
            s->ParentPassword.clear();
            s->StudentPasswordState = 0;
            s->ParentPasswordState = 0;
        }
    }
    if (!data::WriteClassDocument(cls, received)) return false;
    if (cls.IDNOC > data::GlobalSetup.GBID) {
        data::GlobalSetup.GBID = cls.IDNOC;
        try {
            data::FlushGlobalSettings();
        } catch (const fw::Exception&) {
        }
    }
    return true;
}

data::TDocumentKind ReceivedKind(int kind) {
    switch (kind) {
        case kShareExam: return data::TDocumentKind::dkTest;
        case kShareGradebook: return data::TDocumentKind::dkClass;
        case kShareReport: return data::TDocumentKind::dkReport;
        default: return data::TDocumentKind::dkPlanner;
    }
}

// "classes", "exams" ...: the documents of the kind, as the teacher's lists name them.
const char* ReceivedPlural(int kind) {
    switch (kind) {
        case kShareExam: return "exams";
        case kShareGradebook: return "classes";
        case kShareReport: return "reports";
        default: return "lesson planners";
    }
}

}  // namespace

bool PrepareReceivedClass(const std::string& file) {
    std::unique_ptr<data::gradebooktype> cls = data::NewClassObject();
    data::TDocumentFile received;
    if (!data::ReadClassDocument(file, received, *cls)) return false;
    return PrepareClassAsRead(*cls, received);
}

bool TakeReceivedFile(int kind, const std::string& file, const std::string& title) {
    data::TDocumentFile received;
    std::unique_ptr<data::gradebooktype> cls = data::NewClassObject();
    bool read = false;
    try {
        read = kind == kShareGradebook ? data::ReadClassDocument(file, received, *cls)
                                       : data::ReadDocumentFile(ReceivedKind(kind), file, received);
    } catch (const fw::Exception&) {
        // a file too large to hold
    }
    if (read && !received.Check.Unrecognised)
        return kind != kShareGradebook || PrepareClassAsRead(*cls, received);
    // Nothing of it is a document: listing it would offer a document that cannot open.
    const std::string why = read ? received.Check.Why : "it cannot be read";
    const std::string aside = data::KeptCopyPath(file, data::kDamagedCopy);
    const bool setAside = !aside.empty() && fw::RenameFile(file, aside);
    fw::ShowMessage("The received " + fw::LowerCase(SharedKindName(kind)) + " \"" + title + "\" could not be read: " +
                    why + ".  It was not added to your " + ReceivedPlural(kind) + "; the file as it arrived " +
                    (setAside ? "was kept as " + aside : "is " + file) + ".");
    return false;
}

}  // namespace shell
