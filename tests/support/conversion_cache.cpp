#include "support/conversion_cache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/commands.h"
#include "support/temp_folder.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Two 64-bit FNV-1a hashes from different starting values: 128 bits, so two different inputs of
// a test run never share a key.
struct Hash128 {
    uint64_t A = 0xcbf29ce484222325ull, B = 0x84222325cbf29ce4ull;
    void Add(const std::string& s) {
        for (unsigned char c : s) {
            A = (A ^ c) * 0x100000001b3ull;
            B = (B ^ uint8_t(c + 0x5Bu)) * 0x100000001b3ull;
        }
    }
    std::string Hex() const {
        char buf[33];
        std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(A),
                      static_cast<unsigned long long>(B));
        return buf;
    }
};

std::string Slurp(const std::string& path, bool* ok) {
    std::ifstream f(path, std::ios::binary);
    *ok = bool(f);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

std::string ConversionCacheFolder() {
    static const std::string folder = [] {
        std::string f = TALLIBAR_TEST_CACHE_DIR;
        std::error_code ec;
        fs::create_directories(f, ec);
        return f + "/";
    }();
    return folder;
}

std::string ConversionKey(const std::vector<std::string>& parts) {
    Hash128 h;
    for (const std::string& p : parts) {
        h.Add(std::to_string(p.size()) + ":");
        h.Add(p);
    }
    return h.Hex();
}

std::string ProgramIdentity(const std::string& name) {
    const std::string where = CommandOutput("command -v '" + name + "' 2>/dev/null");
    if (where.empty()) return "";
    std::error_code ec;
    const fs::path resolved = fs::canonical(where.substr(0, where.find('\n')), ec);
    struct stat st {};
    if (ec || stat(resolved.c_str(), &st) != 0) return "";
    return resolved.string() + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

std::optional<std::string> KeptResult(const std::string& key) {
    bool ok = false;
    std::string bytes = Slurp(ConversionCacheFolder() + key + ".out", &ok);
    if (!ok) return std::nullopt;
    return bytes;
}

void KeepResult(const std::string& key, const std::string& bytes) {
    const std::string final = ConversionCacheFolder() + key + ".out";
    const std::string temp = final + "." + std::to_string(getpid()) + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), std::streamsize(bytes.size()));
        if (!f.flush()) {
            f.close();
            std::remove(temp.c_str());
            return;
        }
    }
    if (std::rename(temp.c_str(), final.c_str()) != 0) std::remove(temp.c_str());
}

ConversionLock::ConversionLock(const std::string& name) {
    fd_ = open((ConversionCacheFolder() + name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0)
        while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
}

ConversionLock::~ConversionLock() {
    if (fd_ >= 0) close(fd_);  // closing the file releases the lock
}

bool MadeByProgram(const std::vector<std::string>& args, const std::string& output) {
    if (args.empty() || output.empty()) return false;
    std::vector<std::string> parts = {"program", ProgramIdentity(args[0])};
    if (parts[1].empty()) return false;
    std::string command;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string quoted = "'";
        for (char c : a) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += quoted + "' ";
        if (i == 0) continue;
        // the output by its place in the arguments, input files by their bytes
        const size_t at = a.find(output);
        std::error_code ec;
        if (at != std::string::npos)
            parts.push_back("output " + a.substr(0, at) + "@" + fs::path(output).extension().string() +
                            a.substr(at + output.size()));
        else if (fs::is_regular_file(a, ec))
            parts.push_back("file " + fs::path(a).extension().string() + " " + ConversionKey({ReadFile(a)}));
        else
            parts.push_back(a);
    }
    const std::string key = ConversionKey(parts);
    if (std::optional<std::string> kept = KeptResult(key)) {
        std::ofstream f(output, std::ios::binary | std::ios::trunc);
        f.write(kept->data(), std::streamsize(kept->size()));
        return bool(f.flush());
    }
    int status = -1;
    CommandOutput(command + ">/dev/null 2>&1", &status);
    bool ok = false;
    const std::string bytes = Slurp(output, &ok);
    if (status != 0 || !ok) return false;
    KeepResult(key, bytes);
    return true;
}

std::string LibreOfficeExtension(const std::string& filter) { return filter.substr(0, filter.find(':')); }

std::vector<std::optional<std::string>> ConvertWithLibreOffice(const std::vector<SourceDocument>& docs,
                                                                const std::string& filter) {
    std::vector<std::optional<std::string>> results(docs.size());
    const std::string program = ProgramIdentity("soffice");
    if (program.empty()) return results;
    std::vector<std::string> keys;
    std::vector<size_t> missing;
    for (size_t i = 0; i < docs.size(); ++i) {
        keys.push_back(ConversionKey({"soffice", program, filter, docs[i].Name, docs[i].Bytes}));
        results[i] = KeptResult(keys[i]);
        if (!results[i]) missing.push_back(i);
    }
    if (missing.empty()) return results;

    // One LibreOffice run for every document not kept yet. LibreOffice names its results after
    // the documents, so documents of one name go to separate runs.
    const std::string work = NewTempFolder("tallibar-convert");
    if (work.empty()) return results;
    const std::string ext = LibreOfficeExtension(filter);
    for (int run = 0; !missing.empty(); ++run) {
        const std::string in = work + "in" + std::to_string(run) + "/", out = work + "out" + std::to_string(run) + "/";
        fs::create_directories(in);
        std::vector<size_t> now, later;
        std::vector<std::string> stems;
        std::string command = "cd '" + in + "' && HOME='" + work + "' soffice -env:UserInstallation=file://" + work +
                              "profile --headless --norestore --convert-to '" + filter + "' --outdir '" + out + "'";
        for (size_t i : missing) {
            const std::string& name = docs[i].Name;
            const std::string stem = name.substr(0, name.rfind('.'));
            bool taken = false;
            for (const std::string& s : stems) taken = taken || s == stem;
            if (taken) {
                later.push_back(i);
                continue;
            }
            stems.push_back(stem);
            now.push_back(i);
            std::ofstream(in + name, std::ios::binary) << docs[i].Bytes;
            command += " '" + name + "'";
        }
        command += " >/dev/null 2>&1";
        int status = -1;
        CommandOutput(command, &status);
        for (size_t k = 0; k < now.size(); ++k) {
            bool ok = false;
            std::string bytes = Slurp(out + stems[k] + "." + ext, &ok);
            if (!ok || status != 0) continue;
            KeepResult(keys[now[k]], bytes);
            results[now[k]] = std::move(bytes);
        }
        missing = later;
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    return results;
}

}  // namespace testsupport
