// archive-tool: create, list, test and extract zip archives with the program's zip library.
//
//   archive-tool create ARCHIVE [--store|--level N] [--password P] FILES...
//   archive-tool list ARCHIVE
//   archive-tool test ARCHIVE [--password P]
//   archive-tool extract ARCHIVE DIR [--password P]     (DIR is created when missing)
//
// Member names are the paths as given (without a leading '/'). The exit status is 0 only when
// every step and every member succeeded; failures print the library's message.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "zip/components.h"
#include "framework/core/random.h"
#include "zip/zip_exceptions.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: archive-tool create ARCHIVE [--store|--level N] [--password P] FILES...\n"
                 "       archive-tool list ARCHIVE\n"
                 "       archive-tool test ARCHIVE [--password P]\n"
                 "       archive-tool extract ARCHIVE DIR [--password P]\n");
    return 2;
}

struct Options {
    bool store = false;
    int level = 0;
    std::string password;
    std::vector<std::string> rest;
};

bool ParseOptions(int argc, char** argv, int from, Options& o) {
    for (int i = from; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--store") {
            o.store = true;
        } else if (a == "--level" && i + 1 < argc) {
            o.level = std::atoi(argv[++i]);
            if (o.level < 1 || o.level > 9) return false;
        } else if (a == "--password" && i + 1 < argc) {
            o.password = argv[++i];
        } else if (a.rfind("--", 0) == 0) {
            return false;
        } else {
            o.rest.push_back(a);
        }
    }
    return true;
}

std::string MethodName(int m) {
    switch (m) {
        case 0: return "stored";
        case 1: return "shrunk";
        case 2: case 3: case 4: case 5: return "reduced";
        case 6: return "imploded";
        case 8: return "deflated";
        default: return "method" + std::to_string(m);
    }
}

int failures = 0;

void ReportFailure(zip::TArArchiveItem* item, zip::TArErrorClass ec, int32_t code) {
    ++failures;
    std::string text;
    switch (ec) {
        case zip::TArErrorClass::ecLibraryError: text = zip::ArStrings().GetString(code); break;
        case zip::TArErrorClass::ecFileOpenError: text = "cannot open the file"; break;
        case zip::TArErrorClass::ecFileCreateError: text = "cannot create the file"; break;
        case zip::TArErrorClass::ecInOutError: text = "input/output error"; break;
        case zip::TArErrorClass::ecFilerError: text = "read error"; break;
        default: text = "failed"; break;
    }
    if (ec != zip::TArErrorClass::ecLibraryError && code != 0) text += " (code " + std::to_string(code) + ")";
    std::fprintf(stderr, "%s: %s\n", item ? item->FileName().c_str() : "?", text.c_str());
}

// Bytes before the archive or between its parts are compensated; the teacher is told, as
// other unzip programs do, because the archive may have been damaged.
void WarnExtraBytes(const zip::TArZipArchive& a, const std::string& name) {
    if (a.ExtraBytes != 0)
        std::fprintf(stderr, "warning [%s]: %lld extra bytes at beginning or within zipfile\n", name.c_str(),
                     static_cast<long long>(a.ExtraBytes));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    fw::Randomize();
    std::string cmd = argv[1], archive = argv[2];
    try {
        if (cmd == "create") {
            Options o;
            if (!ParseOptions(argc, argv, 3, o) || o.rest.empty()) return Usage();
            zip::TArZipper z;
            z.SetStoreOptions(zip::soStripDrive);
            z.SetPassword(o.password);
            z.SetCompressionMethodToUse(o.store ? zip::TArZipSupportedMethod::smStored : zip::TArZipSupportedMethod::smBestMethod);
            z.OnProcessItemFailure = [](void*, zip::TArArchiveItem* item, zip::TArProcessType, zip::TArErrorClass ec, int32_t code) {
                ReportFailure(item, ec, code);
            };
            z.SetFileName(archive);
            z.Archive()->DeflateLevel = o.level;
            for (const auto& f : o.rest) z.AddFiles(f, 0);
            z.Save();
            z.CloseArchive();
        } else if (cmd == "list") {
            zip::TArUnZipper u;
            u.SetFileName(archive);
            if (!u.Archive()) throw zip::EArFileNotFound();
            WarnExtraBytes(*u.Archive(), archive);
            for (int i = 0; i < u.Count(); ++i) {
                zip::TArZipItem* it = u.Items(i);
                const auto& h = it->Header;
                std::printf("%s\t%u\t%u\t%s\t%08x\t%04d-%02d-%02d %02d:%02d:%02d%s\n", it->FileName().c_str(), h.UncompressedSize,
                            h.CompressedSize, MethodName(h.CompressionMethod).c_str(), h.CRC32, ((h.LastModFileDate >> 9) & 0x7F) + 1980,
                            (h.LastModFileDate >> 5) & 0x0F, h.LastModFileDate & 0x1F, (h.LastModFileTime >> 11) & 0x1F,
                            (h.LastModFileTime >> 5) & 0x3F, (h.LastModFileTime & 0x1F) * 2, h.IsEncrypted() ? "\tencrypted" : "");
            }
        } else if (cmd == "test" || cmd == "extract") {
            Options o;
            if (!ParseOptions(argc, argv, 3, o)) return Usage();
            if (cmd == "extract" && o.rest.size() != 1) return Usage();
            if (cmd == "test" && !o.rest.empty()) return Usage();
            zip::TArUnZipper u;
            u.SetPassword(o.password);
            u.SetExtractOptions(zip::eoCreateDirs | zip::eoRestorePath);
            u.OnProcessItemFailure = [](void*, zip::TArArchiveItem* item, zip::TArProcessType, zip::TArErrorClass ec, int32_t code) {
                ReportFailure(item, ec, code);
            };
            if (cmd == "extract") {
                zip::ForceDirectoryPath(o.rest[0]);
                u.SetBaseDirectory(o.rest[0]);
            }
            u.SetFileName(archive);
            if (!u.Archive()) throw zip::EArFileNotFound();
            WarnExtraBytes(*u.Archive(), archive);
            if (cmd == "test")
                u.TestFiles("*");
            else
                u.ExtractFiles("*");
            u.CloseArchive();
        } else {
            return Usage();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "archive-tool: %s\n", e.what());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
