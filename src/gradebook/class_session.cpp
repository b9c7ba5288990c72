#include "gradebook/class_session.h"

#include <algorithm>

#include "data/class_file.h"
#include "data/common_helpers.h"
#include "data/grade_computation.h"
#include "data/grade_scales.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"

namespace gradebook {

namespace {

constexpr const char* kAutoSaveName = "ASAVEGBK.GBK";
constexpr const char* kNewClassBase = "NAME";
constexpr const char* kClassExtension = ".CSF";

bool Registered() {
    data::TUiPorts& ui = data::UiPorts();
    return ui.EnsureRegistered ? ui.EnsureRegistered() : data::GlobalSetup.WR;
}

// Merges the scales of a fetched class into the program's set: a scale of the same name is
// replaced, any other appended. A set without scales changes nothing.
void MergeGradeScales(const data::ScaleSetType& fetched) {
    data::ScaleSetType& global = data::GlobalScales;
    for (size_t i = 0; i < fetched.ScaleNames.size() && i < fetched.Scales.size(); ++i) {
        const std::string& name = fetched.ScaleNames[i];
        auto it = std::find(global.ScaleNames.begin(), global.ScaleNames.end(), name);
        const int32_t owner = i < fetched.ScaleOwners.size() ? fetched.ScaleOwners[i] : -1;
        if (it != global.ScaleNames.end()) {
            const size_t k = static_cast<size_t>(it - global.ScaleNames.begin());
            if (k < global.Scales.size()) global.Scales[k] = fetched.Scales[i];
            if (k < global.ScaleOwners.size()) global.ScaleOwners[k] = owner;
        } else {
            global.ScaleNames.push_back(name);
            global.ScaleOwners.push_back(owner);
            global.Scales.push_back(fetched.Scales[i]);
        }
    }
    data::SortGradeDescriptions(global);
    data::RebuildGradeFonts(global);
}

}  // namespace

TClassSession::TClassSession() : class_(data::NewClassObject()) {}
TClassSession::~TClassSession() = default;

std::string TClassSession::AutoSavePath() { return data::ProgramFolder() + kAutoSaveName; }

bool TClassSession::Load(const std::string& lastClassFile) {
    ClassIndexEntry = -1;
    data::CurrentClassFile = data::kUnnamedClass;
    class_ = data::NewClassObject();
    damaged_.Forget();
    if (!lastClassFile.empty() && fw::FileExists(lastClassFile)) {
        try {
            std::string bytes;
            if (!fw::ReadFileBytes(lastClassFile, bytes)) throw fw::EFOpenError("Cannot open file " + lastClassFile);
            data::TMemIniFile store("");
            store.LoadFromText(bytes);
            data::CurrentClassFile = lastClassFile;
            ClassIndexEntry = data::FindIndexEntryByFile(data::GbooksIndex, lastClassFile);
            data::TDocumentCheck check;
            data::LoadClassFile(*class_, store, &check);
            damaged_.HoldWhenDamaged(data::TDocumentKind::dkClass, lastClassFile, std::move(bytes), check);
            return true;
        } catch (const fw::Exception&) {
            // An unreadable file: say so and go on with a new class; the file stays as it is.
            fw::ShowMessage("Could not access file: [" + lastClassFile + "]");
            data::CurrentClassFile = data::kUnnamedClass;
            ClassIndexEntry = -1;
            class_ = data::NewClassObject();
        }
    }
    data::InitNewClass(*class_);
    data::AddAssignment(*class_, "Assignment", 100, 0, "");
    return false;
}

void TClassSession::MakeNew() {
    if (class_) class_->Modified = false;
    damaged_.Forget();
    ClassIndexEntry = -1;
    data::CurrentClassFile = data::kUnnamedClass;
    class_ = data::NewClassObject();
    data::InitNewClass(*class_);
    data::AddAssignment(*class_, "Assignment", 100, 0, "");
}

bool TClassSession::WriteClassFile() {
    if (!damaged_.KeepBeforeReplacing(data::CurrentClassFile)) return false;
    try {
        data::SaveClassFile(*class_, data::CurrentClassFile);
        // The auto-save copy is no document of its own.
        if (!fw::SameText(fw::ExtractFileName(data::CurrentClassFile), kAutoSaveName))
            damaged_.Written(data::TDocumentKind::dkClass, data::CurrentClassFile);
        return true;
    } catch (const fw::Exception&) {
        fw::ShowMessage(data::SaveFailureText("Could not access file: [" + data::CurrentClassFile + "]"));
        return false;
    }
}

TSaveResult TClassSession::Save() {
    TSaveResult result;
    data::gradebooktype& c = *class_;
    result.Changed = c.Modified;
    data::FillEmptyStudentNames(c);
    data::MakeUniqueFileName(data::GbooksIndex, data::CurrentClassFile, kNewClassBase, data::kUnnamedClass,
                             kClassExtension);
    // Never a class file under the placeholder's name (a relative file nobody would find).
    if (data::CurrentClassFile == data::kUnnamedClass) {
        fw::ShowMessage("Sorry, no free file name for a new class was found in the GBOOKS folder.  "
                        "Your class was not saved.");
        return result;
    }
    if (!WriteClassFile()) return result;
    result.Written = true;
    if (fw::SameText(fw::ExtractFileName(data::CurrentClassFile), kAutoSaveName)) {
        result.AutoSave = true;
        return result;
    }
    if (ClassIndexEntry == -1) {
        while (data::FindIndexEntryByName(data::GbooksIndex, c.CLASSNAME) != -1) {
            std::string name = c.CLASSNAME;
            if (fw::InputQuery("Class Name", "The current class already exists, please rename.", name)) {
                c.CLASSNAME = name;
                result.Changed = true;
                if (!WriteClassFile()) return result;
                continue;
            }
            if (data::AskYesNo("Are you sure you want to cancel saving this class?")) return result;
        }
    }
    c.Modified = false;
    if (ClassIndexEntry == -1) {
        data::AddCurrentToIndex(data::GbooksIndex, c.CLASSNAME, "");
        ClassIndexEntry = data::FindIndexEntryByName(data::GbooksIndex, c.CLASSNAME);
    } else {
        data::SetIndexEntryFromCurrent(data::GbooksIndex, ClassIndexEntry, c.CLASSNAME, "");
    }
    result.Registered = true;
    return result;
}

bool TClassSession::AutoSave() {
    if (!class_ || !class_->Modified) return false;
    const std::string own = data::CurrentClassFile;
    data::CurrentClassFile = AutoSavePath();
    TSaveResult r;
    try {
        r = Save();
    } catch (...) {
        data::CurrentClassFile = own;
        throw;
    }
    data::CurrentClassFile = own;
    // The modified mark stays: the class itself is not saved yet.
    class_->Modified = true;
    return r.Written;
}

std::string TClassSession::RetrieveTempName(const std::string& classFile) {
    const std::string folder = fw::ExtractFilePath(classFile);
    std::string name = fw::ExtractFileName(classFile) + "NF";
    std::replace(name.begin(), name.end(), '.', 'A');
    std::string path = folder + name;
    while (fw::FileExists(path)) path += "N";
    return path;
}

bool TClassSession::RetrieveGradebook(const std::string& classFile, const std::string& className) {
    // The gradebook's next save would write its own copy over the server's.
    if (data::ClassOpenInGradebook(classFile)) {
        fw::ShowMessage(data::OpenInGradebookText("get the class from the Internet", className, "get it again"));
        return false;
    }
    const std::string temp = RetrieveTempName(classFile);
    const std::string backup = classFile + "BAK";
    fw::DeleteFile(temp);
    bool replaced = false;
    try {
        if (Registered()) {
            auto scratch = data::NewClassObject();
            if (fw::FileExists(classFile)) {
                data::TMemIniFile store(classFile);
                data::LoadClassFile(*scratch, store);
            }
            const std::string body =
                "FORMMODE=GETGBOOK&" + data::ServerAuthFields() + "&GNUM=" + fw::IntToStr(scratch->IDNOC);
            const std::string reply =
                data::PostRequest(body, "Checking Server for New GradeBook Information", true);
            if (!reply.empty()) data::SaveReplyPayload(reply, temp);
        }
        if (fw::FileExists(temp)) {
            // The fetched copy must read as a class before it replaces anything: a server's
            // message ("Sorry, no gradebook ...") in place of the class changes nothing, and
            // neither does a class that reads short (fewer students than it states, a byte
            // that is no text).
            data::TDocumentFile reply;
            if (!data::LoadDocumentFile(data::TDocumentKind::dkClass, temp, reply))
                throw fw::EFOpenError("Cannot open file " + temp);
            data::TMemIniFile& fetched = *reply.Store;
            // The server hands the class back in the text form it was posted in, which repeats
            // ClassH and ClassHeaderFields: read as one class, it replaces the class file in the
            // class file's own form. Any other section held twice is damage.
            const bool textForm = !fetched.RepeatedSections().empty();
            data::JoinClassTextSections(fetched);
            if (textForm) reply.Bytes = fetched.FileText();
            reply.Check = data::CheckDocument(data::TDocumentKind::dkClass, fetched);
            if (!data::ReadsAsClassFile(fetched)) {
                fw::DeleteFile(temp);
                fw::ShowMessage("The server did not send a gradebook for " + className +
                                ".  Your gradebook on this computer was not changed.");
                return false;
            }
            if (reply.Check.Damaged()) {
                fw::DeleteFile(temp);
                fw::ShowMessage("The gradebook the server sent for " + className + " is damaged: " +
                                reply.Check.Why + " (what could be read: " + reply.Check.WhatWasRead +
                                ").  Your gradebook on this computer was not changed.");
                return false;
            }
            data::ScaleSetType scales = data::NewGradeScaleSet();
            const bool hasScales = data::SafeStrToInt(fetched.ReadString("GSH", "NGS", "0")) > 0;
            if (hasScales) data::LoadGradeScales(scales, fetched);
            // A backup left by an earlier retrieval goes first: with no class file to keep, the
            // message below would otherwise name that older backup as this class's old data.
            fw::DeleteFile(backup);
            bool backedUp = true;
            if (fw::FileExists(classFile)) backedUp = data::CopyFileChecked(classFile, backup);
            if (backedUp) {
                if (fw::WriteFileAtomic(classFile, reply.Bytes)) {
                    replaced = true;
                } else {
                    fw::ShowMessage("Error trying to create [" + classFile + "]");
                }
            }
            if (replaced && hasScales && !scales.ScaleNames.empty()) {
                MergeGradeScales(scales);
                if (data::SetupFile) {
                    data::SaveGradeScales(data::GlobalScales, *data::SetupFile);
                    data::UpdateSetupFile();
                }
            }
        }
    } catch (const fw::Exception&) {
        // The client's events, or the copy's own message, have told the teacher.
    }
    fw::DeleteFile(temp);
    if (replaced && fw::FileExists(backup))
        fw::ShowMessage("The new gradebook data for " + className +
                        " has been retrieved.  In case you run into problems, the old data " +
                        " can be retrieved in the filename: " + classFile + "BAK" +
                        " (just use the Browse button to retrieve this file)");
    return replaced;
}

}  // namespace gradebook
