#include "data/common_helpers.h"

#include <algorithm>
#include <filesystem>

#include "data/date_routines.h"
#include "data/server_requests.h"
#include "framework/core/dialogs.h"
#include "data/text_utils.h"
#include "framework/core/streams.h"
#include "framework/core/url_opener.h"

namespace data {

namespace {
const char* const kRequired[5] = {"Name", "Student Email Address", "ID Number", "Parent Email Address",
                                  "General Notes"};
const char* const kOptional[10] = {"Phone Number",  "Birthday",   "Gender", "Mother's Name", "Father's Name",
                                   "Address-1 ",    "Address-2 ", "City",   "State",         "Zip"};
}  // namespace

bool AskYesNo(const std::string& text) {
    return fw::MessageBox(text, fw::ApplicationTitle(), fw::MB_YESNO | fw::MB_ICONQUESTION) == fw::IDYES;
}

void OpenInBrowser(const std::string& url) {
    std::string target = url.substr(0, 1023);
    // The opener refuses anything but web and mail links; a refusal or a failure of the
    // desktop's opener is reported with the shell's "file not found" code.
    if (!fw::OpenURL(target)) fw::ShowMessage("Could not open browser, make sure you have one installed. 2");
}

// Help pages come from the product server whatever the server choice, and follow the same
// address override as every other request.
void ShowOnlineHelp(int n) { OpenInBrowser(ProductServerBase() + "/cgibin/runhelp.cgi?HLPN=" + fw::IntToStr(n)); }

bool AnswerHelpRequest(uint16_t, int32_t context, bool& callHelp) {
    ShowOnlineHelp(context);
    callHelp = false;
    return true;
}

void ServerReplyHook(const std::string&) {}

bool CopyFileChecked(const std::string& source, const std::string& target) {
    // The copy replaces the target in one rename, so a failed copy keeps what was there.
    std::string bytes;
    bool ok = fw::ReadFileBytes(source, bytes) && fw::WriteFileAtomic(target, bytes);
    if (!ok) {
        fw::ShowMessage("Error trying to create [" + target + "]");
        fw::ShowMessage("Copy Failed From [" + source + "]");
    }
    return ok;
}

int64_t FileSizeOf(const std::string& path) {
    std::error_code ec;
    auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<int64_t>(n);
}

int DefaultFieldCount() { return 5; }
std::string DefaultFieldName(int i) { return i >= 1 && i <= 5 ? kRequired[i - 1] : ""; }
int OptionalFieldCount() { return 10; }
std::string OptionalFieldName(int i) { return i >= 1 && i <= 10 ? kOptional[i - 1] : ""; }

std::string TodayText() { return DayNumberToDateString(kStoredDatePicture, TodayDayNumber(), false); }

bool LooksLikeEmail(const std::string& text) { return text.find('@') != std::string::npos; }

void WarnIfNotEmail(const std::string& text) {
    if (!LooksLikeEmail(text))
        fw::ShowMessage("Warning: it appears the email address you inputted, " + text +
                              ", is not a valid email address.");
}

int32_t SafeStrToInt(const std::string& text) {
    std::string d;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') d += c;
        else if ((c == '+' || c == '-') && i == 0) d += c;
    }
    if (d.empty() || d == "+" || d == "-") return 0;
    // Leading zeros must not make a long text overflow.
    int32_t v;
    return TryParseInt32(d, v) ? v : 0;
}

double SafeStrToFloat(const std::string& text) {
    std::string d;
    bool dot = false, sign = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            d += c;
        } else if (c == '.' && !dot) {
            dot = true;
            d += c;
        } else if ((c == '+' || c == '-') && !sign) {
            sign = true;
            d += c;
        }
    }
    if (d.empty() || d == "+" || d == "-" || d == ".") return 0;
    double v;
    return TryParseFloat(d, v) ? v : 0;
}

std::string FormatRounded(double x) { return fw::FormatFloat("#", x); }
std::string FormatUpTo2Decimals(double x) { return fw::FormatFloat("0.##", x); }

std::string FormatFixedDecimals(int n, double x) {
    if (n < 0) n = 0;
    std::string t = fw::FloatToStr(x);
    if (t.find('E') != std::string::npos) {
        // Very small or very large magnitudes: write the same digits without an exponent.
        bool neg = t[0] == '-';
        std::string body = neg ? t.substr(1) : t;
        size_t e = body.find('E');
        int exp = SafeStrToInt(body.substr(e + 1));
        std::string mant = body.substr(0, e);
        std::string digits;
        for (char c : mant)
            if (c != '.') digits += c;
        int point = 1 + exp;  // digits before the decimal point
        if (point <= 0) {
            t = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
        } else if (static_cast<int>(digits.size()) <= point) {
            t = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
        } else {
            t = digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
        }
        if (neg) t = "-" + t;
    }
    size_t p = t.find('.');
    if (p == std::string::npos) return t + "." + std::string(static_cast<size_t>(n), '0');
    std::string dec = t.substr(p + 1, static_cast<size_t>(n));
    dec.resize(static_cast<size_t>(n), '0');
    std::string out = t.substr(0, p + 1) + dec;
    // A cut that leaves only zeros must not keep a minus sign ("-0.00").
    if (out[0] == '-' && out.find_first_of("123456789") == std::string::npos) out.erase(0, 1);
    return out;
}

std::string InsertThousandsComma(int64_t n) {
    std::string t = fw::IntToStr(n);
    std::string sign;
    if (!t.empty() && t[0] == '-') {
        sign = "-";
        t.erase(0, 1);
    }
    if (t.size() < 4) return sign + t;
    std::string out;
    size_t first = t.size() % 3 == 0 ? 3 : t.size() % 3;
    out = t.substr(0, first);
    for (size_t i = first; i < t.size(); i += 3) out.append(1, ',').append(t, i, 3);
    return sign + out;
}

std::string FloatText(double x) { return fw::FloatToStr(x); }

void TrimTrailingBlanks(std::string& text) { text = TrimRightBlanks(text); }
void TrimLeadingBlanks(std::string& text) { text = TrimLeftBlanks(text); }

std::string RepeatChar(char c, int n) { return n <= 0 ? std::string() : std::string(static_cast<size_t>(n), c); }

std::string TakeCommaItem(std::string& list) {
    size_t p = list.find(',');
    if (p == std::string::npos) {
        std::string all = std::move(list);
        list.clear();
        return all;
    }
    std::string head = list.substr(0, p);
    list.erase(0, p + 1);
    return head;
}

void SetRectangle(TRectangle& r, int left, int top, int right, int bottom) {
    r.Left = left;
    r.Top = top;
    r.Right = right;
    r.Bottom = bottom;
}

void SortRealsAscending(std::vector<double>& values, int lastIndex) {
    if (lastIndex < 1 || values.empty()) return;
    size_t end = std::min(values.size(), static_cast<size_t>(lastIndex) + 1);
    std::stable_sort(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(end));
}

std::string BoolToTF(bool value) { return value ? "T" : "F"; }

std::string MemoBufferText(const std::string& text) {
    constexpr size_t kMemoBuffer = 50000;
    const size_t end = std::min(text.find('\0'), kMemoBuffer - 1);
    return text.substr(0, end);
}

}  // namespace data
