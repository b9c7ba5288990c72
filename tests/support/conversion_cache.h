#pragma once
// Results of slow outside programs (LibreOffice, ImageMagick) kept for the whole test run, so a
// program starts once for many files and the next test process that needs the same result reads
// it instead of starting the program again. The results live in the build folder, keyed by the
// bytes that went in, the arguments and the program's own identity (its installed file), so a
// changed input, argument or an upgraded program never reads an old result. Test processes that
// ctest runs side by side share the folder: a lock file serialises the filling of a table, and
// every result is written to a temporary file and renamed into place.
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The folder the results are kept in (in the build folder), ending in "/"; created when missing.
std::string ConversionCacheFolder();

// A key for a result: a hash of every part (with their lengths, so parts never run together).
std::string ConversionKey(const std::vector<std::string>& parts);

// What identifies an installed program found on the PATH: its resolved path, size and
// modification time; empty when it is not installed.
std::string ProgramIdentity(const std::string& name);

// The result kept under the key, if any.
std::optional<std::string> KeptResult(const std::string& key);
// Keeps a result under the key (temporary file, then rename: readers see all or nothing).
void KeepResult(const std::string& key, const std::string& bytes);

// Holds an exclusive lock on a named lock file in the cache folder while it lives: the first
// test process fills a table while the others wait, then they find the results kept.
class ConversionLock {
public:
    explicit ConversionLock(const std::string& name);
    ~ConversionLock();
    ConversionLock(const ConversionLock&) = delete;
    ConversionLock& operator=(const ConversionLock&) = delete;

private:
    int fd_ = -1;
};

// A document handed to an outside converter: its file name (the extension tells the converter
// what kind of file it is, and the result is named after it) and its bytes.
struct SourceDocument {
    std::string Name;
    std::string Bytes;
};

// Converts every document with LibreOffice (headless) through one filter ("rtf", "fodt",
// "txt:Text (encoded):UTF8"); documents converted before with the same bytes, name and filter
// are read from the cache, and all the others are converted by one LibreOffice run, in a
// profile of its own. Answers each document's result in order, nullopt for one LibreOffice did
// not convert (failures are not kept, so the next run tries again).
std::vector<std::optional<std::string>> ConvertWithLibreOffice(const std::vector<SourceDocument>& docs,
                                                                const std::string& filter);

// Runs an outside program (args[0] its path, then its arguments) that writes the file `output`,
// named among the arguments (alone or after a format prefix, as in "gif:out"), unless a run of
// the same program with the same arguments over the same input files was kept: then the kept
// file is written there. Arguments that name existing files count by their bytes, not their
// path. True when the program succeeded and the file is there.
bool MadeByProgram(const std::vector<std::string>& args, const std::string& output);

// The extension of the files a LibreOffice filter writes ("txt" for "txt:Text (encoded):UTF8").
std::string LibreOfficeExtension(const std::string& filter);

}  // namespace testsupport
