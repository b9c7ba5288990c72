#pragma once
// Documents that read short. Every document the program keeps (class, test, planner, report,
// driver, lesson database, settings file, graded exams) is read with one damage check of its
// kind: its bytes as text (a byte that is no text, cut inside a line, saved as Unicode)
// and its counts against the records it holds (records missing below a count, a count key
// missing, unreadable or negative while its records are there). An empty file is no damage: it
// holds nothing to lose and reads with its reader's defaults. A count bounds what is read:
// records numbered past it are ones a writer left behind when the teacher deleted them, and
// are neither read nor damage, except in a class file, which is written anew every time. A
// damaged document opens with everything that could be read and a message saying so; opening
// writes nothing; before anything replaces it, the damaged original is kept byte for byte
// beside it, so whatever a repair could still get from it is not lost.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/document_on_disk.h"
#include "data/ini_store.h"

namespace data {

// ---- text ----

// How a document's bytes hold its text: the program's own code page, or Unicode as some
// editors save it (UTF-16 either way round, or UTF-8 marked by its byte-order mark).
enum class TTextForm { tfCodePage, tfUtf16LE, tfUtf16BE, tfUtf8Marked };
// A byte-order mark, or (UTF-16 without one) a zero byte in nearly every other place.
TTextForm TextFormOf(std::string_view bytes);
// The text in the program's code page: Unicode is translated (a character the code page has
// no place for becomes "?"), code-page bytes are given back as they are.
std::string TextInCodePage(const std::string& bytes, TTextForm form);

// The bytes that are not text: a NUL alone, the one byte no file line can hold. Every other
// control byte (a word processor's manual line break pasted into a name, a bell, an escape) is
// text a value may hold and reads back byte for byte. Every document reader judges by this one
// rule: a line holding such a byte lost its value, and a writer leaves the byte out.
inline bool IsNotTextByte(char c) { return c == '\0'; }
bool HoldsNotText(std::string_view text);
std::string WithoutNotText(std::string text);

// What is wrong with a document's bytes as text, in the teacher's words ("it was saved as
// Unicode text", "it holds bytes that are not text", "it ends in the middle of a line"), from
// its form and whether its reader found bytes that are no text in it; empty when nothing is
// (an empty file included).
// A last line without its line break is damage only where lastLine says it was cut.
std::string TextDamageWords(const std::string& bytes, TTextForm form, bool notText,
                            TLastLine lastLine = TLastLine::llCut);
// The same for a document of plain lines (the graded exams file). The INI documents are judged
// by their loader (TMemIniFile::TextDamage), which also tells a section line spoiled by stray
// bytes around its brackets.
std::string TextDamageOf(const std::string& bytes);

// ---- counts ----

// "n of m <plural>" ("1 of 4 students").
std::string CountOfText(long long read, long long stated, const std::string& plural);

// A count key as a document states it.
struct TStatedCount {
    bool Present = false;   // the key is there with a value
    bool Readable = false;  // the value is a whole number
    int64_t Value = 0;      // when readable; may be negative
    // The count bounds what is read: records numbered past it are not read.
    bool Bounds() const { return Readable && Value >= 0; }
};
TStatedCount ReadStatedCount(TCustomIniFile& store, const std::string& section, const std::string& key);

// The records a reader takes of those present (their numbers in order, numbering from first):
// under a count that bounds the reading, those numbered first .. first + count - 1 (a record
// past it is one a deletion left, a record missing below it is not made up); under none (the
// key missing, unreadable or negative), every one present, so that nothing a damaged count
// hides is lost.
std::vector<int64_t> RecordsToRead(const TStatedCount& count, const std::vector<int64_t>& present, int64_t first);

// What is wrong with a count against the records read under it, in the teacher's words;
// empty when they agree. A count that cannot be read is wrong even with nothing to count.
std::string CountFault(const std::string& plural, const TStatedCount& count, int64_t read);
// What was read under a count: "3 of 4 lessons", "3 lessons (the file does not say how many)".
std::string CountReadText(const std::string& plural, const TStatedCount& count, int64_t read);

// What one reading of a document found wrong with it and how much it read.
struct TDocumentCheck {
    std::string Why;          // the first fault found, for the teacher; empty when sound
    std::string WhatWasRead;  // "4 of 5 students"
    // Nothing of the document's kind could be read (another kind of file, garbage): a command
    // that changes the document behind its window leaves such a file alone.
    bool Unrecognised = false;
    bool Damaged() const { return !Why.empty(); }
    // A fault found: the first one stays the reason given.
    void Found(const std::string& why);
    // The file holds nothing of the kind: why ("it is not a class file") and what was read
    // instead ("nothing that belongs to a class").
    void NotOfKind(const std::string& why, const std::string& whatWasRead);
    // A class file's count against its records as the reader took them: stated is false when
    // the count key is missing or unreadable; read is the number of records read, highest the
    // highest record number present (0 when none). A class file is written anew every time,
    // so a record past its count is damage too. The main count (students of a class) always
    // says what was read; another count only when it disagrees.
    void Counted(const std::string& plural, bool stated, int64_t count, int64_t read, int64_t highest,
                 bool main = false);
    // A count that bounds its records (every other kind), against the number read under it
    // (RecordsToRead); told as Counted tells.
    void CountedUpTo(const std::string& plural, const TStatedCount& count, int64_t read, bool main = false);

private:
    void Said(const std::string& said, bool main);
};

// The length of the number written at pos of text as the program writes numbers (decimal
// digits, no sign, no leading zero, at most ten digits), and its value; 0 when none stands
// there. The one reading of the numbers in numbered names ("STUD12", "2Quest3", "NS4GD").
size_t NumberAt(std::string_view text, size_t pos, int64_t& value);
// The number n of a name prefix + n (the prefix without regard to case); -1 for any other
// name. How a reader finds the numbered records and keys a file holds.
int64_t NumberAfterPrefix(std::string_view name, std::string_view prefix);
// The numbers n of a store's sections named prefix + n (without regard to case; n written as
// the program writes numbers), from first to limit, in order and each once.
std::vector<int64_t> SectionNumbers(TCustomIniFile& store, const std::string& prefix, int64_t first,
                                    int64_t limit = INT64_MAX);
// The numbers of the sections prefix<n> a reader takes under the count countSection/countKey
// (RecordsToRead of the sections present).
std::vector<int64_t> CountedSections(TCustomIniFile& store, const std::string& countSection,
                                     const std::string& countKey, const std::string& prefix, int64_t first,
                                     int64_t limit = INT64_MAX);
// The records a reader takes of prefix<n> (up to cap of them) numbered 1..k in the order they
// stand, with the count key stating k: code that walks records 1..count (the document indexes,
// a planner's lessons) then reaches every record a damaged count left out of reach or a lost
// section left a gap before. Records past a count that bounds them are left where they are.
void RenumberRecords(TMemIniFile& store, const std::string& countSection, const std::string& countKey,
                     const std::string& prefix, size_t cap = SIZE_MAX);

// ---- kinds ----

enum class TDocumentKind { dkClass, dkTest, dkPlanner, dkReport, dkDriver, dkLessonDatabase, dkSettings, dkGradedExams };
// "class file", "test file", "lesson planner file" ...
std::string DocumentKindName(TDocumentKind kind);

// A store that holds nothing at all, loaded from an empty file (or one of blank lines only).
bool HoldsNothing(const TMemIniFile& store);
// The damage check of each kind kept as settings text, on a store loaded from the document's
// bytes (the store's TextDamage is part of it); a store that holds nothing at all (an empty
// file) is sound. The graded exams file is checked from its bytes.
TDocumentCheck CheckDocument(TDocumentKind kind, TMemIniFile& store);
TDocumentCheck CheckGradedExamsText(const std::string& bytes);

// ---- keeping the original ----

// The original bytes of a document that opened damaged, until a save has kept them beside it.
// It also knows what the window read (TDocumentOnDisk): a version another program wrote there
// since is kept beside the file before a save replaces it.
class TDamagedOriginal {
public:
    // Holds the bytes read from path, and the name they will be kept under.
    void Hold(const std::string& path, std::string bytes);
    // How a window opens a document: when check found it damaged, its bytes are held and,
    // unless quiet, the teacher is told what is wrong, what was read and where the original
    // will be kept (ShowDamagedDocument). True when it was damaged.
    bool HoldWhenDamaged(TDocumentKind kind, const std::string& path, std::string bytes, const TDocumentCheck& check,
                         bool quiet = false);
    void Forget();
    bool Held() const { return held_; }
    const std::string& Path() const { return path_; }
    const std::string& CopyPath() const { return copyPath_; }
    // Before a save replaces target: when target is the damaged file, its original bytes are
    // written beside it (once). False, after telling the teacher, when they cannot be, or when
    // the file is read-only: the save must then not go on.
    bool KeepBeforeReplacing(const std::string& target);
    // After a save wrote the document's file (path): what it holds now is what the window has.
    void Written(TDocumentKind kind, const std::string& path) { onDisk_.Written(kind, path); }

private:
    bool held_ = false;
    std::string path_, copyPath_, bytes_;
    TDocumentOnDisk onDisk_;
};

// A document a command reads in order to change it behind its window (a student enrolled into
// a class, results posted, a planner renamed with its class).
struct TDocumentFile {
    TDocumentKind Kind = TDocumentKind::dkClass;
    std::string Path;
    std::string Bytes;  // as read
    std::unique_ptr<TMemIniFile> Store;
    TDocumentCheck Check;
    bool Told = false;  // the teacher has been told what is wrong with it
};
// Tells the teacher that a document a command reads is damaged, what is wrong and what of it
// the command uses (nothing when it is sound, or was told already).
void TellDamaged(TDocumentFile& doc);
// Reads path (a settings-text kind) into doc's bytes and store, not yet checked; false when it
// cannot be read at all (missing or unreadable), with nothing said. lastLine says how a last
// line without its line break reads (llWhole for a document another program wrote).
bool LoadDocumentFile(TDocumentKind kind, const std::string& path, TDocumentFile& doc,
                      TLastLine lastLine = TLastLine::llCut);
// The same with its kind's check.
bool ReadDocumentFile(TDocumentKind kind, const std::string& path, TDocumentFile& doc,
                      TLastLine lastLine = TLastLine::llCut);
// A read-only document refuses any change (said so): a command that would do something it
// cannot then record (send passwords, run an import) asks before it starts. False when the
// document may be changed.
bool RefusesChange(const TDocumentFile& doc);
// Before a command replaces a document it read: a read-only file refuses (said so); a damaged
// one is kept byte for byte beside it first and the teacher told what was wrong, what was read
// and where the original is. False when nothing may be written.
bool KeepBeforeChanging(const TDocumentFile& doc);
// Writes the document's store back through KeepBeforeChanging; false (said so) when it was
// not written. A file of which nothing of its kind could be read is left as it is. Once
// written, the document is what was written: sound, its copy kept.
bool WriteDocumentFile(TDocumentFile& doc);

// The documents a command that changes many of them leaves as they are: one that is damaged
// (such a command does not rewrite what it could not read whole, nor keep a copy of each) or
// whose file is read-only. They are named to the teacher together, in one message.
class TDocumentsLeftAlone {
public:
    // True when doc is damaged or its file read-only: it is noted under name (a class's name)
    // and the command must not change it.
    bool LeaveAlone(const std::string& name, const TDocumentFile& doc);
    // One message: what was not done ("The results were not posted to these classes"), then
    // each document left alone with why. Nothing when none was.
    void Tell(const std::string& what) const;

private:
    std::vector<std::string> notes_;
    bool damaged_ = false;
};

// A save's failure message followed by why the write failed, when the file layer knows
// (no space left on the disk; the folder cannot be written to; the file is read-only).
std::string SaveFailureText(const std::string& message);

// Tells the teacher that a document opened damaged: kind ("class file"), the file, why it is
// damaged, what was read and where the original will be kept.
void ShowDamagedDocument(const std::string& kind, const std::string& path, const std::string& why,
                         const std::string& whatWasRead, const std::string& copyPath);
void ShowDamagedDocument(TDocumentKind kind, const std::string& path, const TDocumentCheck& check,
                         const std::string& copyPath);

}  // namespace data
