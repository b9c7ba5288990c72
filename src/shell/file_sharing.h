#pragma once
// File sharing between teachers without the windows: the recipient list kept in the settings,
// the list of waiting files read from a GETSLIST reply, the report of what a fetch added, and
// the renumbering of a received gradebook whose class number is taken here.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace shell {

// Kind numbers of a shared file.
enum : int { kShareExam = 1, kShareGradebook = 2, kShareReport = 3, kShareLesson = 4 };
inline constexpr size_t kMaxRecipients = 100;

// Adds a teacher (and the host of his or her server) to the recipient list: never the
// teacher's own log-on name; an empty host is the teacher's own server choice; a new name is
// appended, and past 100 names the oldest is dropped (the list is kept in arrival order).
void AddRecipient(const std::string& name, const std::string& host);
// The host names of the two servers the send-file window offers (item 0 the alternate
// server, item 1 the product server), and their scripts.
std::string ShareServerHost(int item);
std::string ShareServerScript(int item);
// The recipients sorted by name (byte-wise), each with its host.
std::vector<std::pair<std::string, std::string>> SortedRecipients();

struct TSharedFile {
    int Kind = 0;
    std::string Title;
    std::string Message;
    std::string Sender;
};
// The waiting files of a GETSLIST reply. Every sender that wrote a message is also added to
// the recipient list.
std::vector<TSharedFile> ParseSharedFileList(const std::string& reply);

// "Exam", "Gradebook", "Report", "Lesson" or "Unknown".
const char* SharedKindName(int kind);
// "Added 1 exam; 2 reports": counts[k] for kind k (1..4).
std::string AddedFilesText(const int counts[5]);

// A received class file: when a local class has its class number, it takes the next number
// and its students lose their web passwords; the class counter follows a higher number. A
// class received damaged is kept beside it as it came (the teacher told) before it is written
// as read. False when the file cannot be read or was not written.
bool PrepareReceivedClass(const std::string& file);

// A shared file of the kind (kShareExam ..) just fetched into file, as it arrived. A file of
// which nothing of its kind could be read is said so and set aside beside its name
// ("<file>.DAMAGED"), where neither the document lists nor the next start take it up; a class
// is prepared as above. True when the file is a document to register.
bool TakeReceivedFile(int kind, const std::string& file, const std::string& title);

}  // namespace shell
