// "STR0" string tables: the reader meets a damaged table when a resource is replaced or cut.
// The input is registered as a resource and opened by the utility reader; every id the table
// lists, and a few it does not, are looked up as text and into a short buffer.
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/core/string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    fw::RegisterResource("FUZZ_STRINGS", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    try {
        fw::TUtStringResource reader(fw::HInstance, "FUZZ_STRINGS");
        // The ids the entries name (every 12 bytes after the 8-byte head), and some around them.
        for (size_t at = 8; at + 4 <= bytes.size() && at < 8 + 12 * 64; at += 12) {
            int32_t id;
            std::memcpy(&id, bytes.data() + at, 4);
            for (uint32_t delta : {0u, 1u, 0xFFFFFFFFu}) {
                int32_t probe = static_cast<int32_t>(static_cast<uint32_t>(id) + delta);
                (void)reader.GetString(probe);
                char buffer[8];
                reader.GetAsciiZ(probe, buffer, sizeof buffer);
            }
        }
        (void)reader.GetString(0);
        (void)reader.GetString(INT32_MIN);
    } catch (const fw::Exception&) {
    }
    fw::UnregisterResource("FUZZ_STRINGS");
    return 0;
}
