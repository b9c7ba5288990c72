// Driver files (".IO", shared between teachers and restored from backups) and the text files an
// import reads (in the program's code page or UTF-8). The input is a driver file, a line "%%", then the file to import; without that
// line the whole input is both the driver file read alone and the file imported through a
// comma-separated record loop. An import must end (no loop without progress), and the
// driver must write back and read again to the same items.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/grade_scales.h"
#include "data/ini_store.h"
#include "data/setup_file.h"
#include "framework/core/exception.h"
#include "framework/core/text_codec.h"
#include "fuzz_support.h"
#include "reports/driver_engine.h"
#include "reports/driver_file.h"

namespace {

reports::FieldR Item(const std::string& name, const std::string& tag, const std::string& separator, bool quoted) {
    reports::FieldR f;
    f.FN = name;
    f.KEY = tag;
    f.UFF = !separator.empty();
    f.FF = separator;
    f.UEC = quoted;
    f.EC = std::string(1, '"');  // (assigning "\"" makes g++ 12 warn wrongly of an overlapping copy)
    return f;
}

// Loop, quoted name, ID number, raw score, all scores, next student, end loop.
std::vector<reports::FieldR> CsvDriver() {
    return {reports::DefaultDriverItem(),
            Item("Misc:Loop", "", "", false),
            Item("Student Fields:Name", "<STUDF:Name>", ",", true),
            Item("Student Fields:ID Number", "<STUDF:ID Number>", ",", false),
            Item("Test Fields:Name", "<EXAMF:Name>", ",", false),
            Item("Current Stud/Current Test:Raw Score", "<STUDTF:Raw Score>", ",", false),
            Item("Student Fields:All Scores", "<STUDF:All Scores>", ",", false),
            Item("Misc:Next Exam", "", "", false),
            Item("Misc:Next Student", "", "", false),
            Item("Misc:End Loop", "", "", false)};
}

bool SameItems(const std::vector<reports::FieldR>& a, const std::vector<reports::FieldR>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const reports::FieldR &x = a[i], &y = b[i];
        if (x.FN != y.FN || x.KEY != y.KEY || x.FFF != y.FFF || x.UMS != y.UMS || x.MS != y.MS || x.J != y.J ||
            x.UEC != y.UEC || x.EC != y.EC || x.UFF != y.UFF || x.FF != y.FF || x.TFC != y.TFC || x.SL != y.SL)
            return false;
    }
    return true;
}

}  // namespace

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
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    const size_t split = input.find("\n%%\n");
    const std::string driverText = split == std::string::npos ? input : input.substr(0, split);
    const std::string data = split == std::string::npos ? input : input.substr(split + 4);
    try {
        TMemIniFile store("");
        store.LoadFromText(driverText);
        reports::TDriverFile driver;
        reports::ReadDriverFile(store, driver);
        TMemIniFile copy("");
        reports::WriteDriverFile(copy, driver);
        reports::TDriverFile back;
        reports::ReadDriverFile(copy, back);
        if (!SameItems(driver.Fields, back.Fields) || back.DN != driver.DN) std::abort();

        auto c = NewClassObject();
        InitNewClass(*c);
        AddAssignment(*c, "Quiz", 10, 0, "");
        const std::vector<reports::FieldR> fields = split == std::string::npos ? CsvDriver() : driver.Fields;
        // The file is read as the import reads it: a UTF-8 file in the program's letters, or
        // nothing at all.
        const fw::TOutsideText text = fw::ReadOutsideText(data);
        if (text.Taken) reports::TDriverEngine(*c, fields).Import(text.Text);
        // What was imported exports again through the same driver.
        reports::TDriverEngine(*c, fields).Export();
    } catch (const fw::Exception&) {
    }
    return 0;
}
