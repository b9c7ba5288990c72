// The stored enrolments (TempEnr.ANS) and the GETENR reply that adds to them, both from the
// product server. The input is the stored file, then (after a line "@@REPLY@@") a reply that
// is appended to it the way a fetch does; the records are read, written back and read again
// (the same records must come out), every record of class 41 is enrolled into a registered
// class file, its records are taken out of the stored file, and the class file is read.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/ini_store.h"
#include "data/server_replies.h"
#include "data/setup_file.h"
#include "framework/core/exception.h"
#include "fuzz_support.h"
#include "gradebook/enrolment_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace data;
    fuzzsupport::ClearHome();
    const std::string home = fuzzsupport::ProgramHome();
    OpenSetupFile();
    CreateFileIndexes();
    LoadGlobalSettings();
    const std::string classFile = home + "GBOOKS/FUZZ.CSF";
    fuzzsupport::WriteWhole(classFile, "[ClassH]\r\nIDNOC=41\r\n[ClassHeaderFields]\r\nF1=Name\r\nNF=1\r\nNUMST=1\r\n"
                                          "[STUD1]\r\nNF=1\r\nNF1=Ann\r\n");
    const auto [stored, reply] =
        fuzzsupport::SplitAt(std::string(reinterpret_cast<const char*>(bytes), size), "@@REPLY@@\r\n");
    fuzzsupport::WriteWhole(TempEnrolmentPath(), stored);
    try {
        if (!reply.empty()) (void)SaveEnrolmentReply(reply);
        const gradebook::TEnrolmentFile file = gradebook::ReadEnrolmentFile(TempEnrolmentPath());
        const gradebook::TEnrolmentFile again = gradebook::ParseEnrolmentFile(gradebook::EnrolmentFileText(file));
        if (!(again.Records == file.Records) || again.Preamble != file.Preamble) std::abort();
        std::vector<gradebook::TEnrollee> written;
        for (const gradebook::TEnrollee& e : file.Records) {
            if (e.ClassNumber != "41" || written.size() >= 20) continue;
            gradebook::AppendEnrolleeToClassFile(classFile, e.Values);
            written.push_back(e);
        }
        if (!gradebook::DropEnrolmentRecords(TempEnrolmentPath(), written)) std::abort();
        // Nothing that was written is offered again.
        const size_t left = gradebook::ReadEnrolmentFile(TempEnrolmentPath()).Records.size();
        if (left + written.size() != file.Records.size()) std::abort();
        auto cls = NewClassObject();
        TMemIniFile store(classFile);
        LoadClassFile(*cls, store);
        if (StudentCount(*cls) != 1 + static_cast<int>(written.size())) std::abort();
    } catch (const fw::Exception&) {
    }
    SetupFile.reset();
    GlobalSetup = globalsetuptype{};
    return 0;
}
