#pragma once
// The application's help handler for the length of a test: a window test gives it the
// program's own (data::AnswerHelpRequest) to see which on-line page a window's F1 opens, and
// the handler the test found is back afterwards.
#include <utility>

#include "framework/widgets/application.h"

namespace testsupport {

class HelpHandlerScope {
public:
    explicit HelpHandlerScope(fw::THelpEvent handler) : saved_(fw::EnsureApplication()->OnHelp) {
        fw::EnsureApplication()->OnHelp = std::move(handler);
    }
    ~HelpHandlerScope() { fw::EnsureApplication()->OnHelp = std::move(saved_); }
    HelpHandlerScope(const HelpHandlerScope&) = delete;
    HelpHandlerScope& operator=(const HelpHandlerScope&) = delete;

private:
    fw::THelpEvent saved_;
};

}  // namespace testsupport
