// Class files (".CSF") from outside (backups, the product server, other teachers): parsed as
// the program opens them, checked for damage, repaired and checked, then written as the one-text form posted to
// the server, which walks everything that was read. The same bytes are read as the class text
// form the server hands back (its repeated sections joined), as "Get from Internet" reads it.
#include <cstdint>
#include <string>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/grade_scales.h"
#include "data/ini_store.h"
#include "data/setup_file.h"
#include "framework/core/exception.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace data;
    static const bool ready = [] {
        fuzzsupport::ProgramHome();
        SetBuiltInGradeScales(GlobalScales);
        AddGpaGradeScale(GlobalScales);
        SortGradeDescriptions(GlobalScales);
        OpenSetupFile();
        CreateFileIndexes();
        return true;
    }();
    (void)ready;
    try {
        const std::string input(reinterpret_cast<const char*>(bytes), size);
        TMemIniFile store("");
        store.LoadFromText(input);
        auto c = NewClassObject();
        TDocumentCheck check;
        LoadClassFile(*c, store, &check);
        ValidateClassData(*c);
        EnsureStandardHeaderFields(*c);
        FillEmptyStudentNames(*c);
        EnsureStudentStatistics(*c);
        (void)ClassToText(*c);
    } catch (const fw::Exception&) {
    }
    try {
        TMemIniFile store("");
        store.LoadFromText(std::string(reinterpret_cast<const char*>(bytes), size));
        JoinClassTextSections(store);
        if (ReadsAsClassFile(store)) {
            TDocumentCheck check;
            auto c = NewClassObject();
            LoadClassFile(*c, store, &check);
        }
    } catch (const fw::Exception&) {
    }
    return 0;
}
