#pragma once
// The file layer under test control: while a folder is watched, every write, flush and rename
// of a file in it is counted, and a planned fault strikes at a chosen point: the write that
// reaches byte N fails (a full disk), the n-th flush or rename fails, or the process kills
// itself there with SIGKILL (a crash or power cut, seen from the disk). A save that writes
// several files flushes and renames each, so the n-th is that of its n-th file. Renames into the
// folder are remembered until their folder is flushed, since until then a power cut can undo
// them. The program's own code
// is untouched: the test program provides write, fsync and rename itself, which the file
// layer's calls bind to; writes and renames go on to the kernel, flushes are only recorded.
#include <cstdint>
#include <string>
#include <vector>

namespace saves {

enum class FaultKind { None, FailAtByte, FailSync, FailRename, KillAtByte, KillAtSync, KillAtRename };

struct FaultPlan {
    FaultKind Kind = FaultKind::None;
    int64_t Byte = 0;  // FailAtByte / KillAtByte: bytes that reach the disk before the fault
    // The flushes (FailSync / KillAtSync) or renames (FailRename / KillAtRename) that go
    // through before the fault; like a full disk, the failing one fails every one after it.
    int Nth = 0;
};

// Watches files under folder (ending in "/"); an empty folder watches nothing.
void WatchFolder(const std::string& folder);
// Starts counting afresh with the given plan.
void Arm(const FaultPlan& plan);
void Disarm();
// Bytes written to watched files since Arm, and whether the planned fault struck.
int64_t BytesWritten();
bool FaultStruck();
// The writes to watched files since Arm, in order: where each starts among the bytes written
// and how many bytes it wrote.
struct WriteCall {
    int64_t Start = 0;
    int64_t Count = 0;
    bool operator==(const WriteCall&) const = default;
};
const std::vector<WriteCall>& WritesMade();
// Renames into the watched folder since Arm whose folder was not flushed after them.
int RenamesNotSynced();
// Flushes of watched files and renames into the watched folder since Arm, those that failed
// included.
int FlushesMade();
int RenamesMade();

}  // namespace saves
