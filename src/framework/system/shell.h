#pragma once
// The desktop's shell services: opening web and mail links in the teacher's browser or mail
// program, and browsing for a folder. Only http, https and mailto links are ever opened.
#include <functional>
#include <string>

#include "framework/core/url_opener.h"

namespace fw {

// The URL port on the desktop: allowed links go to the desktop's default program
// (QDesktopServices). The launcher, when given, receives the encoded link instead (tests).
class TDesktopUrlOpener : public IUrlOpener {
public:
    using Launcher = std::function<bool(const std::string& encodedUrl)>;
    TDesktopUrlOpener() = default;
    explicit TDesktopUrlOpener(Launcher launcher) : launcher_(std::move(launcher)) {}
    bool OpenURL(const std::string& url) override;

private:
    Launcher launcher_;
};

// The link as the browser gets it: cp1252 text to UTF-8 with spaces and other unsafe
// characters percent-encoded; empty when the link is not one the program may open.
std::string EncodeURLForShell(const std::string& url);

// Asks the teacher for a folder (through the dialog service); true with the folder chosen.
bool SelectDirectory(const std::string& caption, const std::string& initialFolder, std::string& folder);

}  // namespace fw
