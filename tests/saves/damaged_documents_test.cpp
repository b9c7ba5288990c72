// Every document kind, damaged in each of the ways a file gets damaged, through every path that
// writes it: opening writes nothing; the teacher is told; after the write the damaged original
// is there byte for byte as the copy (or the write was refused and the file is as it was);
// nothing readable before the damage or after it is lost; no score the file lost becomes 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "damaged_document_paths.h"
#include "data/damaged_documents.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "framework/core/files.h"
#include "framework/core/text_codec.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace damaged_documents_test {

using namespace damaged;
using testsupport::ReadFile;
using testsupport::TempProgramFolder;
using testsupport::WriteFile;

namespace {

// Every file under the program folder with its bytes.
using FolderBytes = std::map<std::string, std::string>;

FolderBytes BytesUnder(const std::string& home) {
    FolderBytes all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home))
        if (e.is_regular_file()) all[e.path().string().substr(home.size())] = ReadFile(e.path().string());
    return all;
}

// The names of the files that differ between two looks at a folder (made, removed or changed).
std::vector<std::string> Changed(const FolderBytes& before, const FolderBytes& after) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : after)
        if (!before.count(name) || before.at(name) != bytes) names.push_back(name);
    for (const auto& [name, bytes] : before)
        if (!after.count(name)) names.push_back(name);
    return names;
}

// A bad byte in the middle of the file, on a line of a value (not a line break).
std::string WithByte(std::string b, char bad) {
    size_t at = b.size() / 2;
    while (at < b.size() && (b[at] == '\r' || b[at] == '\n')) ++at;
    if (at < b.size()) b[at] = bad;
    return b;
}

// The file without its line breaks at the end and without the second half of its last line.
std::string CutLastLine(std::string b) {
    while (!b.empty() && (b.back() == '\r' || b.back() == '\n')) b.pop_back();
    const size_t start = b.find_last_of("\r\n") + 1;
    b.resize(start + (b.size() - start) / 2 + 1);
    return b;
}

std::string Utf16(const std::string& text) {
    std::string out = "\xFF\xFE";
    for (char16_t u : fw::Cp1252ToUtf16(text)) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

std::string Garbage(size_t size) {
    std::string g(size, '\0');
    uint32_t seed = 88;
    for (char& c : g) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    return g;
}

// The count line of the file with one byte of its key changed ("NUMST=4" -> "NUMSU=4").
std::string CountKeyChanged(std::string b, const std::string& countLine) {
    const size_t at = b.find(countLine);
    if (at == std::string::npos) return b;
    char& ch = b[at + countLine.find('=') - 1];
    ch = ch == 'Z' ? 'Y' : ch == 'z' ? 'y' : static_cast<char>(ch + 1);
    return b;
}

// The count one lower than the records it counts: the last record lies beyond it.
std::string RecordsBeyondCount(std::string b, const std::string& countLine) {
    const size_t at = b.find(countLine);
    if (at == std::string::npos) return b;
    const size_t eq = countLine.find('=');
    const int count = std::stoi(countLine.substr(eq + 1));
    return b.replace(at, countLine.size(), countLine.substr(0, eq + 1) + std::to_string(count - 1));
}

struct Damage {
    std::string Name;
    std::function<std::string(const std::string& intact, const KindInfo& kind)> Apply;
};

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> all = {
        {"Nul", [](const std::string& b, const KindInfo&) { return WithByte(b, '\0'); }},
        {"ControlByte", [](const std::string& b, const KindInfo&) { return WithByte(b, '\x07'); }},
        {"Empty", [](const std::string&, const KindInfo&) { return std::string(); }},
        {"CutLastLine", [](const std::string& b, const KindInfo&) { return CutLastLine(b); }},
        {"CutInHalf", [](const std::string& b, const KindInfo&) { return b.substr(0, b.size() / 2); }},
        {"Utf16", [](const std::string& b, const KindInfo&) { return Utf16(b); }},
        {"Garbage", [](const std::string& b, const KindInfo&) { return Garbage(b.size()); }},
        {"CountKeyByteChanged", [](const std::string& b, const KindInfo& k) { return CountKeyChanged(b, k.CountLine); }},
        {"RecordsBeyondCount", [](const std::string& b, const KindInfo& k) { return RecordsBeyondCount(b, k.CountLine); }},
    };
    return all;
}

// The markers a damaged file still holds readably: on a whole line (ended by its line break)
// that holds no byte that is no text, in the file's own characters.
std::vector<std::string> ReadableMarkers(const std::string& damaged, const std::vector<std::string>& markers) {
    const std::string text = data::TextInCodePage(damaged, data::TextFormOf(damaged));
    std::vector<std::string> readable;
    for (const std::string& m : markers) {
        for (size_t at = text.find(m); at != std::string::npos; at = text.find(m, at + 1)) {
            const size_t start = text.find_last_of("\r\n", at) == std::string::npos ? 0 : text.find_last_of("\r\n", at) + 1;
            const size_t end = text.find_first_of("\r\n", at);
            if (end == std::string::npos) continue;
            const std::string line = text.substr(start, end - start);
            if (std::none_of(line.begin(), line.end(), [](char c) { return static_cast<uint8_t>(c) < 0x20 && c != '\t'; })) {
                readable.push_back(m);
                break;
            }
        }
    }
    return readable;
}

bool SaidDamaged(const testsupport::ScriptedDialogs& dialogs) {
    for (const auto& r : dialogs.Records())
        if (r.Text.find("damaged") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(DamagedDocuments, EveryKindEveryDamageEveryPath) {
    for (const WritePath& path : AllWritePaths()) {
        for (const Damage& damage : Damages()) {
            TempProgramFolder home;
            ProgramState state;
            SCOPED_TRACE(path.Kind.Name + " / " + path.Name + " / " + damage.Name);
            PathContext context;
            const std::string file = path.Kind.Make(home.Path(), context);
            const std::string intact = ReadFile(file);
            const std::string damaged = damage.Apply(intact, path.Kind);
            ASSERT_NE(damaged, intact) << "the damage did not change the file";
            WriteFile(file, damaged);
            state.Settle();
            const FolderBytes before = BytesUnder(home.Path());

            testsupport::ScriptedDialogs dialogs;
            dialogs.SetAutoOk(true);
            if (path.Prepare) path.Prepare(file, context, dialogs);
            if (path.Open) {
                path.Open(file, context);
                EXPECT_EQ(Changed(before, BytesUnder(home.Path())), std::vector<std::string>{}) << "written by opening";
            }
            path.Write(file, context);
            EXPECT_TRUE(SaidDamaged(dialogs)) << "the teacher was not told";

            const FolderBytes after = BytesUnder(home.Path());
            const std::string name = file.substr(home.Path().size()), copy = name + ".DAMAGED";
            const bool refused = after.count(name) && after.at(name) == damaged;
            if (!refused) {
                ASSERT_TRUE(after.count(copy)) << "the original was not kept";
                EXPECT_EQ(after.at(copy), damaged) << "the original was not kept byte for byte";
                const std::string written = data::TextInCodePage(after.at(name), data::TextFormOf(after.at(name)));
                for (const std::string& m : ReadableMarkers(damaged, path.Kind.Markers))
                    EXPECT_NE(written.find(m), std::string::npos) << "lost: " << m;
                if (path.Kind.NoLostZero) path.Kind.NoLostZero(written);
            }
            // Nothing but the document, its kept original and what the path itself changes.
            std::vector<std::string> changed = Changed(before, after);
            std::erase_if(changed, [&](const std::string& n) {
                return n == name || n == copy || std::find(path.AlsoChanged.begin(), path.AlsoChanged.end(), n) != path.AlsoChanged.end();
            });
            EXPECT_EQ(changed, std::vector<std::string>{});
        }
    }
}

// An intact document through every path: nothing said of damage, no copy kept.
TEST(DamagedDocuments, AnIntactDocumentKeepsNoCopy) {
    for (const WritePath& path : AllWritePaths()) {
        TempProgramFolder home;
        ProgramState state;
        SCOPED_TRACE(path.Kind.Name + " / " + path.Name);
        PathContext context;
        const std::string file = path.Kind.Make(home.Path(), context);
        state.Settle();
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        if (path.Prepare) path.Prepare(file, context, dialogs);
        if (path.Open) path.Open(file, context);
        path.Write(file, context);
        EXPECT_FALSE(SaidDamaged(dialogs));
        EXPECT_FALSE(fw::FileExists(file + ".DAMAGED"));
        const std::string written = ReadFile(file);
        for (const std::string& m : path.Kind.Markers) EXPECT_NE(written.find(m), std::string::npos) << "lost: " << m;
    }
}

// A second save of a document that opened damaged keeps nothing more: the copy is made once.
TEST(DamagedDocuments, TheOriginalIsKeptOnce) {
    for (const WritePath& path : AllWritePaths()) {
        if (!path.Open) continue;
        TempProgramFolder home;
        ProgramState state;
        SCOPED_TRACE(path.Kind.Name + " / " + path.Name);
        PathContext context;
        const std::string file = path.Kind.Make(home.Path(), context);
        const std::string damaged = CutLastLine(ReadFile(file));
        WriteFile(file, damaged);
        state.Settle();
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        if (path.Prepare) path.Prepare(file, context, dialogs);
        path.Open(file, context);
        path.Write(file, context);
        path.Write(file, context);
        EXPECT_EQ(ReadFile(file + ".DAMAGED"), damaged);
        EXPECT_FALSE(fw::FileExists(file + ".DAMAGED2"));
    }
}

}  // namespace damaged_documents_test
