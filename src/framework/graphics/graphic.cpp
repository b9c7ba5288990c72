// TGraphic: file reading and writing shared by every picture kind.
#include "framework/graphics/graphic.h"

namespace fw {

void TGraphic::LoadFromFile(const std::string& fileName) {
    TFileStream f(fileName, fmOpenRead | fmShareDenyNone);
    LoadFromStream(f);
}

void TGraphic::SaveToFile(const std::string& fileName) const {
    TMemoryStream m;
    SaveToStream(m);
    m.SaveToFile(fileName);
}

void TGraphic::SetTransparent(bool t) {
    if (t == transparent_) return;
    transparent_ = t;
    Changed();
}

void TGraphic::SetModified(bool m) {
    if (m) Changed();
    else modified_ = false;
}

void TGraphic::Changed() {
    modified_ = true;
    if (OnChange) OnChange(this);
}

}  // namespace fw
