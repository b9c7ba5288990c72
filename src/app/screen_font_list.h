#pragma once
// The data layer asks whether a font the settings or a test name is installed; the answer is
// the screen's list of fonts, names compared exactly. The program entry installs it (and the
// year benchmark's start of the program does as the entry does).
#include <algorithm>
#include <string>
#include <vector>

#include "data/ports.h"
#include "framework/graphics/font.h"

namespace app {

class ScreenFontList : public data::IFontList {
public:
    ScreenFontList() : names_(fw::ScreenFontNames()) {}
    bool Contains(const std::string& name) override { return std::binary_search(names_.begin(), names_.end(), name); }

private:
    std::vector<std::string> names_;
};

}  // namespace app
