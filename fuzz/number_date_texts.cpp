// Number, date and picture texts that come from outside (files, replies, typed text): the
// first byte chooses the routine family; the rest is the text, or a picture and a text
// separated by a NUL byte. Strict and lenient integer and real parsing, FormatFloat and
// Format pictures, the Pascal date and time parsers and FormatDateTime, the data layer's date
// and time pictures and stored-date conversions.
#include <cstdint>
#include <string>

#include "data/date_routines.h"
#include "data/date_texts.h"
#include "data/text_utils.h"
#include "framework/core/datetime.h"
#include "framework/core/exception.h"
#include "framework/core/pascal.h"
#include "fuzz_support.h"
#include "grid/common/date_pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(bytes + 1), size - 1);
    const auto [picture, value] = fuzzsupport::SplitAt(text, std::string(1, '\0'));
    try {
        switch (bytes[0] % 10) {
            case 0: {
                int32_t i;
                int64_t l;
                (void)fw::TryStrToInt(text, i);
                (void)fw::TryStrToInt64(text, l);
                (void)fw::StrToIntDef(text, -1);
                (void)data::TryParseInt32(text, i);
                int code;
                fw::Val(text, i, code);
                break;
            }
            case 1: {
                double d;
                long double e;
                (void)fw::TryStrToFloat(text, d);
                (void)fw::TryStrToFloat(text, e);
                int code;
                fw::Val(text, d, code);
                if (code == 0) (void)fw::FloatToStr(d);
                break;
            }
            case 2: {
                long double v = 0;
                if (!fw::TryStrToFloat(value, v)) v = -1234.5678L;
                (void)fw::FormatFloat(picture, v);
                break;
            }
            case 3: {
                const std::string s = value;
                (void)fw::Format(picture, {42, s, 3.25, int64_t(-7), 'c', true});
                break;
            }
            case 4: {
                fw::TDateTime dt;
                (void)fw::TryStrToDate(text, dt);
                (void)fw::TryStrToTime(text, dt);
                (void)fw::TryStrToDateTime(text, dt);
                break;
            }
            case 5: {
                fw::TDateTime dt = 0;
                if (!fw::TryStrToDateTime(value, dt)) dt = 46012.5;
                (void)fw::FormatDateTime(picture, dt);
                break;
            }
            case 6: {
                int day, month, year;
                (void)data::ParseDateString(picture, value, 1950, day, month, year);
                int32_t n = data::DateStringToDayNumber(picture, value, 1950);
                (void)data::DayNumberToDateString(picture, n, bytes[0] & 0x10);
                (void)data::DMYToDateString(picture, day, month, year, 1950, bytes[0] & 0x20);
                break;
            }
            case 7: {
                uint8_t h, m, s;
                (void)data::ParseTimeString(picture, value, h, m, s);
                int32_t t = data::TimeStringToDaySeconds(picture, value);
                (void)data::DaySecondsToTimeString(picture, t, bytes[0] & 0x10);
                break;
            }
            case 8:
                (void)data::StoredDateToLocal(text);
                (void)data::LocalDateToStored(text);
                (void)data::StoredTimeTo12Hour(text);
                (void)data::StoredDateToLongText(text);
                break;
            default:
                (void)grid::ExpandYearToken(text);
                (void)grid::RemoveAmPmToken(text);
                break;
        }
    } catch (const fw::Exception&) {
    }
    return 0;
}
