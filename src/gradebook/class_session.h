#pragma once
// The class the gradebook window holds and its life on disk: readying it from the last class
// file or as a new class, writing it into its class file (a never-saved class gets a unique
// name from "NAME" in the GBOOKS folder) with its GBOOKS index entry, the auto-save copy
// ASAVEGBK.GBK, and replacing a class file by the copy kept on the product server (GETGBOOK).
// No window is needed: questions and messages go through the dialog service.
#include <memory>
#include <string>

#include "data/class_object.h"
#include "data/damaged_documents.h"

namespace gradebook {

// The outcome of one save.
struct TSaveResult {
    bool Written = false;     // the class file (or auto-save file) was written
    bool Registered = false;  // the save ran to its end: index entry written, modified mark cleared
    bool Changed = false;     // the class was modified before the save (or renamed in it)
    bool AutoSave = false;    // the file written was the auto-save file
};

class TClassSession {
public:
    TClassSession();
    ~TClassSession();

    data::gradebooktype* Class() const { return class_.get(); }
    // Position of the class in the GBOOKS index, -1 while unregistered.
    int ClassIndexEntry = -1;
    // The class name when it was loaded (to notice a rename).
    std::string NameAtLoad;

    // The auto-save file: ASAVEGBK.GBK in the program folder.
    static std::string AutoSavePath();

    // Ready a fresh class object: from lastClassFile when it is set and exists (true), else a
    // new class with its one assignment (false). CurrentClassFile follows. A class file that
    // reads short opens with what was read and a message saying it is damaged; its original
    // bytes are kept beside it before the first save replaces it.
    bool Load(const std::string& lastClassFile);
    // A new class in place of the held one: defaults, one "Assignment" of kind Normal with 100
    // maximum points; unregistered, CurrentClassFile "UNNAMED_GBOOK".
    void MakeNew();

    // Writes the class into CurrentClassFile (giving a never-saved class its file name) and
    // registers it. The class file is replaced atomically: a failed write leaves the old file
    // whole and says so. The auto-save file is written without registering or clearing the
    // modified mark. A taken class name loops on the rename question until it is free or the
    // teacher gives up.
    TSaveResult Save();
    // Writes the auto-save file when the class is modified; CurrentClassFile is put back
    // whatever happens.
    bool AutoSave();

    // Replaces classFile by the server's copy of the class (GETGBOOK). On success the old file
    // is kept as classFile + "BAK" and the grade scales the copy carries are merged into the
    // program's scales by name; a failed or incomplete fetch changes no file and no scale.
    // True when the class file was replaced.
    static bool RetrieveGradebook(const std::string& classFile, const std::string& className);
    // The temporary name of a server copy: classFile + "NF" with every "." of the file name
    // (not of its folders) made "A", then "N" appended while such a file exists.
    static std::string RetrieveTempName(const std::string& classFile);

    // The original of a class file that opened damaged, until a save has kept it.
    const data::TDamagedOriginal& DamagedOriginal() const { return damaged_; }

private:
    bool WriteClassFile();
    std::unique_ptr<data::gradebooktype> class_;
    data::TDamagedOriginal damaged_;
};

}  // namespace gradebook
