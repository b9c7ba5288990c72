#include "data/html_export.h"

#include "data/ports.h"

#include <algorithm>
#include <cmath>

#include "data/common_helpers.h"
#include "data/expression_evaluator.h"
#include "data/ports.h"
#include "data/server_ports.h"
#include "data/test_model.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/text_codec.h"

namespace data {

std::vector<std::string> PostedImagePaths;
std::string HtmlPictureFolder;
int32_t HtmlPictureNumber = 1;

namespace {

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t hit = text.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Groups whose text is never shown: tables, document information, pictures, field codes,
// headers and footers, and every group marked with "\*".
bool IsHiddenDestination(const std::string& word) {
    static const char* const kHidden[] = {"fonttbl", "colortbl", "stylesheet", "info",    "pict",
                                          "object",  "fldinst",  "header",     "headerl", "headerr",
                                          "headerf", "footer",   "footerl",    "footerr", "footerf",
                                          "listtable", "listoverridetable", "themedata", "xmlnstbl",
                                          "rsidtbl", "generator", "latentstyles", "datastore", "filetbl"};
    for (const char* h : kHidden)
        if (word == h) return true;
    return false;
}

}  // namespace

std::string RichTextToPlainText(const std::string& rtf) {
    struct GroupState {
        bool hidden = false;
        int unicodeSkip = 1;  // characters standing in for each \u character
    };
    std::vector<GroupState> groups(1);
    std::string out;
    int skipping = 0;  // stand-in characters still to drop after a \u character
    auto emit = [&](char c) {
        if (skipping > 0) {
            --skipping;
            return;
        }
        if (!groups.back().hidden) out += c;
    };
    const size_t n = rtf.size();
    size_t i = 0;
    while (i < n) {
        const char c = rtf[i];
        if (c == '{') {
            // Bounded nesting: a damaged text cannot make the stack grow without end.
            if (groups.size() < 4096) groups.push_back(groups.back());
            skipping = 0;
            ++i;
            continue;
        }
        if (c == '}') {
            if (groups.size() > 1) groups.pop_back();
            skipping = 0;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            emit(c);
            ++i;
            continue;
        }
        if (i + 1 >= n) break;
        const char d = rtf[i + 1];
        if (d == '\\' || d == '{' || d == '}') {
            emit(d);
            i += 2;
            continue;
        }
        if (d == '\'') {
            int hi = i + 2 < n ? HexDigit(rtf[i + 2]) : -1, lo = i + 3 < n ? HexDigit(rtf[i + 3]) : -1;
            if (hi >= 0 && lo >= 0) {
                emit(static_cast<char>(hi * 16 + lo));
                i += 4;
            } else {
                i += 2;
            }
            continue;
        }
        if (d == '*') {
            groups.back().hidden = true;
            i += 2;
            continue;
        }
        if (d == '~') {
            emit(' ');
            i += 2;
            continue;
        }
        if (d == '\r' || d == '\n') {  // a control symbol before a line end is a paragraph
            if (!groups.back().hidden) out += "\r\n";
            i += 2;
            continue;
        }
        if (!IsAsciiLetter(d)) {  // other control symbols (optional hyphen and the like)
            i += 2;
            continue;
        }
        size_t j = i + 1;
        while (j < n && IsAsciiLetter(rtf[j]) && j - i <= 32) ++j;
        const std::string word = rtf.substr(i + 1, j - i - 1);
        bool negative = false, hasParam = false;
        int64_t param = 0;
        if (j < n && rtf[j] == '-') {
            negative = true;
            ++j;
        }
        while (j < n && rtf[j] >= '0' && rtf[j] <= '9') {
            if (param < 100000000) param = param * 10 + (rtf[j] - '0');
            hasParam = true;
            ++j;
        }
        if (negative) param = -param;
        if (j < n && rtf[j] == ' ') ++j;
        i = j;
        GroupState& g = groups.back();
        if (IsHiddenDestination(word)) {
            g.hidden = true;
        } else if (word == "par" || word == "line" || word == "row" || word == "sect" || word == "page") {
            if (!g.hidden) out += "\r\n";
        } else if (word == "tab" || word == "cell") {
            emit(' ');
        } else if (word == "uc" && hasParam) {
            g.unicodeSkip = static_cast<int>(std::clamp<int64_t>(param, 0, 16));
        } else if (word == "u" && hasParam) {
            const char32_t code = static_cast<char32_t>(param < 0 ? param + 65536 : param);
            const int byte = fw::UnicodeToCp1252(code);
            emit(byte < 0 ? '?' : static_cast<char>(byte));
            skipping = g.unicodeSkip;
        } else {
            static const struct {
                const char* word;
                char byte;
            } kSymbols[] = {{"emdash", '\x97'},   {"endash", '\x96'},   {"bullet", '\x95'}, {"lquote", '\x91'},
                            {"rquote", '\x92'},   {"ldblquote", '\x93'}, {"rdblquote", '\x94'}, {"emspace", ' '},
                            {"enspace", ' '}};
            for (const auto& sym : kSymbols)
                if (word == sym.word) emit(sym.byte);
        }
    }
    return out;
}


std::string StripExpressionChars(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '$' && c != ',' && c != '@' && c != ':' && c != '[' && c != ']' && c != '&') out += c;
    return out;
}

std::string EvaluateExpressionText(const std::string& text) {
    TUtExpression e;
    try {
        e.SetExpressionText(text);
        return e.ResultText();
    } catch (const std::exception&) {
        if (e.Overflowed()) throw EOverflow("Floating point overflow");
        return "N/A";
    }
}

std::string EvaluateExpression(const std::string& text) {
    std::string t = StripExpressionChars(text);
    if (t.find("{Error") != std::string::npos) return "N/A";
    try {
        return fw::Trim(EvaluateExpressionText(t));
    } catch (const EOverflow&) {
        return "N/A";
    }
}

std::string FormatByPicture(const std::string& numberText, const std::string& picture) {
    if (picture.empty() || picture == "None") return numberText;
    size_t dot = picture.find('.');
    size_t d = dot == std::string::npos ? 0 : picture.size() - dot - 1;
    std::string text = numberText;
    if (d == 0) {
        std::string trimmed = fw::Trim(text);
        bool numeric = false;
        for (char c : trimmed)
            if (c >= '0' && c <= '9') numeric = true;
        if (numeric) {
            double v = SafeStrToFloat(trimmed);
            if (std::isfinite(v) && std::fabs(v) < 9.2e18) text = fw::IntToStr(fw::Round(v));
        }
    }
    size_t split = text.find('.');
    std::string integer = split == std::string::npos ? text : text.substr(0, split);
    std::string fraction = split == std::string::npos ? std::string() : text.substr(split + 1);
    std::string tail;
    if (d > 0) {
        fraction = fraction.substr(0, d);
        fraction.append(d - fraction.size(), '0');
        tail = "." + fraction;
    }
    if (picture.find(',') != std::string::npos) {
        // A leading minus sign is kept out of the groups.
        std::string sign;
        if (!integer.empty() && integer[0] == '-') {
            sign = "-";
            integer.erase(0, 1);
        }
        std::string grouped;
        int count = 0;
        for (size_t i = integer.size(); i-- > 0;) {
            grouped.insert(grouped.begin(), integer[i]);
            if (++count % 3 == 0 && i > 0) grouped.insert(grouped.begin(), ',');
        }
        integer = sign + grouped;
    }
    std::string result = integer + tail;
    size_t lead = 0;
    while (lead < result.size() && result[lead] == ' ') ++lead;
    result.erase(0, lead);
    if (picture[0] == '$') result = "$" + result;
    return result;
}

std::string HtmlFontTag(const std::string& face, int pointSize, const std::string& text) {
    int n = pointSize >= 36 ? 7 : pointSize >= 24 ? 6 : pointSize >= 18 ? 5 : pointSize >= 14 ? 4 : pointSize >= 12 ? 3 : pointSize >= 10 ? 2 : 1;
    return "<font face=\"" + face + ",arial\" size=" + fw::IntToStr(n) + ">" + text + "</font>";
}

std::string LineBreaksToHtml(const std::string& text) { return ReplaceAll(text, "\r\n", "<BR>"); }

std::string RemoveLineBreaks(const std::string& text) { return ReplaceAll(text, "\r\n", ""); }

int RewriteImagePaths(std::string& html) {
    static const std::string kTag = "<IMG SRC=\"";
    int rewritten = 0;
    size_t pos = 0;
    for (;;) {
        size_t start = html.find(kTag, pos);
        if (start == std::string::npos) break;
        size_t pathStart = start + kTag.size();
        size_t quote = html.find('"', pathStart);
        size_t close = html.find('>', pathStart);
        if (quote == std::string::npos || close == std::string::npos) {
            pos = pathStart;
            continue;
        }
        std::string path = html.substr(pathStart, quote - pathStart);
        PostedImagePaths.push_back(path);
        std::string name = fw::ExtractFileName(path);
        size_t dot = name.find('.');
        std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
        std::string placeholder = "$$FNAMEPATH$$" + fw::IntToStr(static_cast<int64_t>(PostedImagePaths.size())) + ext;
        html.replace(pathStart, quote - pathStart, placeholder);
        ++rewritten;
        pos = pathStart + placeholder.size();
    }
    return rewritten;
}

namespace {

// Formulas may name other variables' tags; this many nested expansions end any cycle.
constexpr int kMaxRandomNesting = 10;
int RandomNesting = 0;

// One merge token with its random-number tag or answer tag filled in.
std::string ExpandRandomToken(const std::string& token, const questionfields& question, int version) {
    std::string result = token;
    const size_t tag = token.find("<RNUM");
    const size_t close = tag == std::string::npos ? std::string::npos : token.find('>', tag);
    if (close != std::string::npos) {
        const int n = SafeStrToInt(token.substr(tag + 5, std::min<size_t>(20, close - tag - 5)));
        const int vars = question.VariableCount();
        for (int i = 0; i < vars; ++i) {
            const size_t x = static_cast<size_t>(i);
            if (question.MRO4A_[x] != n) continue;
            result = "N/A";
            const size_t k = static_cast<size_t>(version - 1) * static_cast<size_t>(vars) + x;
            if (k < question.MRO4E_.size()) result = fw::FloatToStr(question.MRO4E_[k]);
            if (!fw::Trim(question.MRO6G_[x]).empty())
                result = EvaluateExpression(ExpandRandomValues(question.MRO6G_[x], question, version));
            if (question.MRO6F_[x] != "None") result = FormatByPicture(result, question.MRO6F_[x]);
        }
    }
    if (token.find("<ANSWER>") != std::string::npos) {
        result.clear();
        const size_t v = static_cast<size_t>(version - 1);
        if (v < question.QRANS_.size()) {
            result = question.QRANS_[v];
            if (!question.MRO2a.empty() && question.MRO2a != "None") result = FormatByPicture(result, question.MRO2a);
        }
    }
    return result;
}

}  // namespace

std::string ExpandRandomValues(const std::string& text, const questionfields& question, int version) {
    if (RandomNesting >= kMaxRandomNesting) return text;
    ++RandomNesting;
    std::string result = text;
    if (version >= 1 && version <= question.MRO3 && text.find('>') != std::string::npos) {
        result.clear();
        std::string rest = text, token;
        while (!rest.empty()) {
            NextMergeToken(rest, token);
            result += ExpandRandomToken(token, question, version);
        }
    }
    --RandomNesting;
    return result;
}

std::string TextToHtml(const std::string& text, const questionfields* question, int variant) {
    std::string t = text;
    if (question && question->MRO1 == 1) t = ExpandRandomValues(t, *question, variant);
    if (t.rfind("{\\rtf1", 0) != 0) return LineBreaksToHtml(t);
    // Until the word editor is installed, a rich text is posted as its plain text.
    if (!UiPorts().RichTextToHtml) return LineBreaksToHtml(RichTextToPlainText(t));
    std::string html = UiPorts().RichTextToHtml(t);
    size_t body = html.find("<BODY>");
    if (body != std::string::npos) {
        html = html.substr(body + 6);
        size_t end = html.find("</BODY>");
        if (end != std::string::npos) html.resize(end);
    }
    html = ReplaceAll(html, "<p>", "");
    html = ReplaceAll(html, "</p>", "<BR>");
    html = ReplaceAll(html, "<P>", "");
    html = ReplaceAll(html, "</P>", "<BR>");
    html = ReplaceAll(html, "<html>", "");
    html = ReplaceAll(html, "</html>", "");
    return RemoveLineBreaks(html);
}

}  // namespace data
