#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace testsupport {

std::string NewTempFolder(const std::string& stem) {
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    std::string path = ((ec ? std::filesystem::path("/tmp") : tmp) / (stem + "-XXXXXX")).string();
    if (!::mkdtemp(path.data())) return "";
    return path + "/";
}

TempProgramFolder::TempProgramFolder() : path_(NewTempFolder("tallibar-test")) {
    if (path_.empty()) throw std::runtime_error("mkdtemp failed");
    if (const char* old = std::getenv("TALLIBAR_HOME")) {
        hadHome_ = true;
        oldHome_ = old;
    }
    ::setenv("TALLIBAR_HOME", path_.c_str(), 1);
}

TempProgramFolder::~TempProgramFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    if (hadHome_)
        ::setenv("TALLIBAR_HOME", oldHome_.c_str(), 1);
    else
        ::unsetenv("TALLIBAR_HOME");
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(f.good()) << "cannot write " << path;
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f.good()) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string FixturePath(const std::string& relative) {
    return std::string(TALLIBAR_TEST_SOURCE_DIR) + "/tests/fixtures/" + relative;
}

std::string RunCapture(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

}  // namespace testsupport
