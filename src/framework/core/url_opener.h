#pragma once
// The URL opener port: the program opens web and mail links through it (the Qt side installs
// the desktop's opener). Only http, https and mailto links are ever opened, whoever is
// installed; anything else is refused.
#include <string>

namespace fw {

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual bool OpenURL(const std::string& url) = 0;
};

// Installs the opener (nullptr restores the built-in one, which hands allowed links to
// xdg-open) and returns the one installed before.
IUrlOpener* SetUrlOpener(IUrlOpener* opener);
IUrlOpener& UrlOpener();

// True when url starts with "http://", "https://" or "mailto:" (letter case ignored) and
// holds no control characters.
bool IsAllowedURL(const std::string& url);
// Refuses disallowed links, else asks the installed opener.
bool OpenURL(const std::string& url);

}  // namespace fw
