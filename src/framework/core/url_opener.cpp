#include "framework/core/url_opener.h"

#include <cerrno>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/core/pascal.h"

extern char** environ;

namespace fw {

namespace {

// Hands the link to the desktop's opener without waiting for it: a shell starts xdg-open in
// the background and exits at once, so the opener is reparented and leaves no zombie. The link
// is passed as an argument, never as shell text.
class TXdgUrlOpener : public IUrlOpener {
public:
    bool OpenURL(const std::string& url) override {
        pid_t pid;
        char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                              const_cast<char*>("command -v xdg-open >/dev/null || exit 1; "
                                                "xdg-open \"$1\" >/dev/null 2>&1 &"),
                              const_cast<char*>("sh"), const_cast<char*>(url.c_str()), nullptr};
        if (posix_spawnp(&pid, "sh", nullptr, nullptr, argv, environ) != 0) return false;
        int status = 0;
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) return true;  // started; its status is not ours to see
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

TXdgUrlOpener& BuiltIn() {
    static TXdgUrlOpener opener;
    return opener;
}

IUrlOpener*& Installed() {
    static IUrlOpener* opener = nullptr;
    return opener;
}

}  // namespace

IUrlOpener* SetUrlOpener(IUrlOpener* opener) {
    IUrlOpener* old = Installed();
    Installed() = opener;
    return old;
}

IUrlOpener& UrlOpener() {
    IUrlOpener* o = Installed();
    return o ? *o : BuiltIn();
}

bool IsAllowedURL(const std::string& url) {
    for (char c : url)
        if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) return false;
    std::string upper = UpperCase(url);
    auto startsWith = [&](const char* prefix, size_t minRest) {
        std::string p = prefix;
        return upper.compare(0, p.size(), p) == 0 && url.size() >= p.size() + minRest;
    };
    return startsWith("HTTP://", 1) || startsWith("HTTPS://", 1) || startsWith("MAILTO:", 1);
}

bool OpenURL(const std::string& url) {
    if (!IsAllowedURL(url)) return false;
    return UrlOpener().OpenURL(url);
}

}  // namespace fw
