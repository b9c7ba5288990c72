// The length of a sound file from its RIFF header, which the media player reads from any
// WAV file a lesson or picture page names: the chunk walk and the format and data chunks.
#include <cstdint>
#include <string>

#include "framework/system/media_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)fw::WaveLengthMs(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
