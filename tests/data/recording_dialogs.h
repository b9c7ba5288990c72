#pragma once
// The scripted dialog service with every OK-only box answered, plus a URL opener that records
// what it is asked to open. Both are installed while the object lives.
#include <string>
#include <vector>

#include "framework/core/url_opener.h"
#include "support/scripted_dialogs.h"

namespace datatest {

class RecordingOpener : public fw::IUrlOpener {
public:
    RecordingOpener() { old_ = fw::SetUrlOpener(this); }
    ~RecordingOpener() override { fw::SetUrlOpener(old_); }
    bool OpenURL(const std::string& url) override {
        Opened.push_back(url);
        return Result;
    }
    std::vector<std::string> Opened;
    bool Result = true;

private:
    fw::IUrlOpener* old_ = nullptr;
};

class RecordingDialogs : public testsupport::ScriptedDialogs {
public:
    RecordingDialogs() { SetAutoOk(true); }
    // The texts of every box shown so far, in order.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& r : Records()) out.push_back(r.Text);
        return out;
    }
};

}  // namespace datatest
