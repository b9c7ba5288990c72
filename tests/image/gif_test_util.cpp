#include "gif_test_util.h"

namespace giftest {

std::vector<int> ReadCodes(const std::string& data) {
    std::vector<int> codes;
    if (data.empty()) return codes;
    const int min = uint8_t(data[0]);
    std::string bytes;
    size_t p = 1;
    while (p < data.size()) {
        size_t n = uint8_t(data[p]);
        if (n == 0) break;
        bytes += data.substr(p + 1, n);
        p += 1 + n;
    }
    const int clear = 1 << min, end = clear + 1;
    int width = min + 1, next = clear + 2;
    bool afterClear = true;
    size_t bit = 0;
    while (bit + width <= bytes.size() * 8) {
        int code = 0;
        for (int i = 0; i < width; ++i, ++bit)
            if (uint8_t(bytes[bit / 8]) >> (bit % 8) & 1) code |= 1 << i;
        codes.push_back(code);
        if (code == end) break;
        if (code == clear) {
            width = min + 1;
            next = clear + 2;
            afterClear = true;
            continue;
        }
        if (afterClear) {
            afterClear = false;
            continue;
        }
        if (next < 4096) {
            ++next;
            if (next == (1 << width) && width < 12) ++width;
        }
    }
    return codes;
}

}  // namespace giftest
