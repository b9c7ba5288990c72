#pragma once
// The class file (".CSF"): section ClassH with the class's options, assignments, categories,
// terms, attendance settings, team sets, comments and seating charts, section
// ClassHeaderFields with the student field names and the number of students, and one section
// STUD<n> per student. Also the one-text form posted to the product server, the defaults of
// a new class and the repairs made after loading.
#include <string>

#include "data/class_object.h"
#include "data/damaged_documents.h"
#include "data/ini_store.h"

namespace data {

// Writes the class into the store (selecting each section for the run of its keys), then
// flushes the global settings. The store is not written to disk here.
void SaveClassToIni(gradebooktype& c, TMemIniFile& store);
// The class as one text: lines ended by a single CR, section lines where the section changes,
// the grade scales at the end.
std::string ClassToText(gradebooktype& c);
void WriteClassData(gradebooktype& c, bool toStore, TMemIniFile* store, std::string* text);
// True when the store has the sections and keys every class file is written with (ClassH with
// CLASSNAME, IDNOC and NE; ClassHeaderFields with NF and NUMST). Other INI text, or a server's
// message in place of a class, is not a class.
bool ReadsAsClassFile(TCustomIniFile& store);
// The class in the text form the product server hands back (ClassToText: ClassH,
// ClassHeaderFields, ClassH again, ClassHeaderFields again, the students) made one class file:
// each of the two repeated sections becomes one, each key from whichever copy holds it.
void JoinClassTextSections(TMemIniFile& store);
// Replaces the class object's content by the class file in the store: every student, score and
// list item the file holds is read, whatever its counts say. With check, what is wrong with the
// file (its text, counts that disagree with what they count, a section held twice) and how much
// was read are recorded there.
void LoadClassFile(gradebooktype& c, TMemIniFile& store, TDocumentCheck* check = nullptr);
// Writes the class to path as a fresh file, replacing any old one atomically (the old file
// stays whole until the new one is complete). Raises fw::EWriteError when it cannot be written.
void SaveClassFile(gradebooktype& c, const std::string& path);

// The class file's damage check (see damaged_documents.h): the file read into a scratch class.
void CheckClassFile(TMemIniFile& store, TDocumentCheck& check);

// A class file a command changes behind the gradebook (an enrollee added, results posted,
// passwords marked as sent): read as a document with the class check (ReadDocumentFile) and
// into c. False when the file cannot be read at all (nothing said).
bool ReadClassDocument(const std::string& path, TDocumentFile& doc, gradebooktype& c);
// Writes c in place of the class file doc was read from (WriteDocumentFile): a read-only file
// is refused and a damaged one kept beside it first, the teacher told; then the class is written
// atomically. False, the teacher told, when nothing was written.
bool WriteClassDocument(gradebooktype& c, TDocumentFile& doc);
// A class file a command changes as settings text (a section added, a few keys set): read as
// ReadClassDocument does; when it is damaged, its store becomes the class as read (every
// student present numbered from 1 and counted), so the change is made to a sound file and what
// is written reads sound. False when the file cannot be read, or (said so) that store not made.
bool ReadClassDocumentForChange(const std::string& path, TDocumentFile& doc);

void InitNewClass(gradebooktype& c);
void ValidateClassData(gradebooktype& c);
void EnsureStandardHeaderFields(gradebooktype& c);
void AddHeaderFieldName(gradebooktype& c, const std::string& name);
void FillEmptyStudentNames(gradebooktype& c);
void EnsureStudentStatistics(gradebooktype& c);
void SetDefaultComments(gradebooktype& c);

}  // namespace data
