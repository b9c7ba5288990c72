#pragma once
// The canvases' shared measured faces. A face is a font's name, height on the device, style,
// charset and pitch, without its colour: text that switches colour or style run by run only
// looks a measured face up again instead of measuring the font once more.
#include <cstdint>

namespace fw {

// How many faces the canvases of this thread have measured so far. A face is measured once and
// then shared by every canvas of the thread, whatever colour its text is drawn in.
uint64_t CanvasFacesMeasured();

}  // namespace fw
