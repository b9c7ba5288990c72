// The partner site's answer to a lesson-number request: the page address between its start
// marker and its end marker, looked for within the 99 characters after the start marker.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lessons/lesson_exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const std::string url = lessons::LessonUrlFromReply(reply);
    // An address always fits before the end marker inside the window.
    if (url.size() + std::char_traits<char>::length(lessons::kLessonUrlEnd) > lessons::kLessonUrlWindow) std::abort();
    if (!url.empty() && reply.find(url + lessons::kLessonUrlEnd) == std::string::npos) std::abort();
    return 0;
}
