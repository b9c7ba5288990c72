#pragma once
// The document kinds and the paths that write them, for the table of damaged documents: each
// kind makes its intact file; each path opens it as its window does (when it has one) and
// writes it as the program does after a change.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/damaged_documents.h"
#include "gradebook/class_session.h"
#include "lessons/planner_data.h"
#include "reports/driver_setup.h"
#include "reports/report_document.h"
#include "save_cases.h"
#include "support/damage_forms.h"

namespace testsupport {
class ScriptedDialogs;
}

namespace damaged {

// The program's state that the paths share, made afresh for each case.
struct PathContext {
    gradebook::TClassSession session;
    lessons::TPlannerData planner;
    reports::ReportType report;
    bool reportOpened = false;
    // The driver editor, made when a path first needs it.
    reports::TDriverSetup& Drivers();

private:
    std::unique_ptr<reports::TDriverSetup> drivers_;
};

struct KindInfo {
    std::string Name;
    data::TDocumentKind Kind;
    // Writes the intact document under the program folder home (ending in "/") and answers its
    // path; the document is listed where the program lists it.
    std::function<std::string(const std::string& home, PathContext& context)> Make;
    // A count line of the intact file ("NUMST=4") that counts records the file holds.
    std::string CountLine;
    // Values the intact file holds, each on a line of its own, every one of which a write must
    // keep when the damaged file still holds it readably.
    std::vector<std::string> Markers;
    // Checks the written text for scores the damaged file lost that came back as 0 (when the
    // kind holds scores).
    std::function<void(const std::string& written)> NoLostZero;
    // Damages of the kind's own besides those of every kind.
    std::vector<testsupport::DamageForm> OwnDamages = {};
    // Whether a record numbered past its count is damage: only in a class file, which is
    // written anew every time; every other writer leaves a deleted record behind its count.
    bool PastCountIsDamage() const { return Kind == data::TDocumentKind::dkClass; }
};

struct WritePath {
    WritePath(KindInfo kind, std::string name) : Kind(std::move(kind)), Name(std::move(name)) {}

    KindInfo Kind;
    std::string Name;
    // Queues what the path's dialogs will be answered, before anything runs (may be empty).
    std::function<void(const std::string& file, PathContext&, testsupport::ScriptedDialogs&)> Prepare;
    // Opens the document in its window; empty for a command that reads it itself.
    std::function<void(const std::string& file, PathContext&)> Open;
    // Checks that the window holds what its reader gives for a file that holds nothing (after
    // Open of an empty file); empty for a path without a window.
    std::function<void(const std::string& file, PathContext&)> ExpectReaderDefaults;
    // Changes the document and writes it as the path does.
    std::function<void(const std::string& file, PathContext&)> Write;
    // True for a command that finds its document by what the document says (a planner found by
    // its class's name): one too damaged to say it is left alone, and need not be told of.
    bool MayPassBy = false;
    // Files under the program folder the path changes besides the document and its copy.
    std::vector<std::string> AlsoChanged = {"TSETUP.TST"};
};

// The program folder as the program's start leaves it: settings, indexes and scales. Settle
// writes the settings as they stand, so that what a path changes shows against them.
struct ProgramState : saves::DataProgram {
    ProgramState();
    ~ProgramState() override;
    void Settle();
};

// The class kind: a class of four students listed as "Algebra" in GBOOKS/ALGEBRA.CSF.
KindInfo ClassKind();

std::vector<WritePath> ClassWritePaths();
std::vector<WritePath> OtherWritePaths();
std::vector<WritePath> AllWritePaths();

}  // namespace damaged
