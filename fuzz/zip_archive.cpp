// Zip archives from outside: opening (end record, central directory, spanned-set markers),
// listing every member's name and fields, then extracting and testing each member in memory
// with the unzipper's routines and a password, so encrypted members are decoded too.
#include <cstdint>
#include <string>

#include "framework/core/streams.h"
#include "zip/components.h"
#include "zip/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zip;
    auto* stream = new fw::TMemoryStream(std::string(reinterpret_cast<const char*>(data), size));
    TArZipArchive a(stream, true, "fuzz.zip");
    InstallUnzipperRoutines(a);
    a.Password = "pw";
    try {
        a.Load();
    } catch (const fw::Exception&) {
        return 0;
    }
    (void)a.ArchiveComment();
    for (int i = 0; i < a.Count(); ++i) {
        TArArchiveItem* item = a.Items(i);
        (void)item->FileName();
        (void)item->UncompressedSize();
        for (int pass = 0; pass < 2; ++pass) {
            try {
                fw::TMemoryStream out;
                if (pass == 0) a.ExtractToStream(i, out);
                else a.TestItem(i);
            } catch (const fw::Exception&) {
            }
        }
    }
    return 0;
}
