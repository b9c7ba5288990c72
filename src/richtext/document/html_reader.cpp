// The HTML reader: the byte loop, entities, comments, tag reading and dispatch, and tables;
// the tags that change paragraphs, characters, lists, links, rules and objects are in
// html_reader_tags.cpp.
#include "richtext/document/html_reader.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "framework/core/files.h"
#include "framework/core/text_codec.h"
#include "richtext/document/html_writer.h"
#include "richtext/document/rt_object.h"

namespace richtext {

namespace {

enum TagKind : uint8_t { tkDocument = 0, tkParagraph = 1, tkBreak = 2, tkObject = 3, tkAnchor = 4, tkAlign = 5,
                         tkCharacter = 6, tkTable = 7, tkList = 8, tkRule = 10, tkStyle = 11 };

struct TagEntry {
    const char* Name;
    uint8_t Kind, Subtype, Value;
};

// The tags the reader knows; every other tag is passed over.
const TagEntry kTags[] = {
    {"body", tkDocument, 0, 0},   {"title", tkDocument, 1, 0}, {"b", tkCharacter, 1, 0},
    {"strong", tkCharacter, 1, 0}, {"u", tkCharacter, 2, 0},    {"i", tkCharacter, 3, 0},
    {"sub", tkCharacter, 4, 0},   {"sup", tkCharacter, 5, 0},  {"pre", tkCharacter, 6, 0},
    {"font", tkCharacter, 7, 0},  {"small", tkCharacter, 8, 0}, {"table", tkTable, 0, 0},
    {"tr", tkTable, 1, 0},        {"left", tkAlign, 0, 0},     {"center", tkAlign, 1, 0},
    {"right", tkAlign, 2, 0},     {"justified", tkAlign, 3, 0}, {"justify", tkAlign, 3, 0},
    {"img", tkObject, 0, 0},      {"a", tkAnchor, 0, 0},       {"ul", tkList, 1, 0},
    {"ol", tkList, 2, 0},         {"div", tkList, 0, 0},       {"p", tkParagraph, 0, 0},
    {"li", tkParagraph, 1, 0},    {"td", tkParagraph, 2, 1},   {"th", tkParagraph, 2, 2},
    {"h1", tkParagraph, 3, 1},    {"h2", tkParagraph, 3, 2},   {"h3", tkParagraph, 3, 3},
    {"h4", tkParagraph, 3, 4},    {"h5", tkParagraph, 3, 5},   {"h6", tkParagraph, 3, 6},
    {"h7", tkParagraph, 3, 7},    {"h8", tkParagraph, 3, 8},   {"br", tkBreak, 0, 0},
    {"hr", tkRule, 1, 0},         {"style", tkStyle, 1, 0},
};
static_assert(sizeof kTags / sizeof kTags[0] == 38);

const int kFontSizes[8] = {8, 8, 10, 12, 14, 18, 24, 36};  // by HTML size 1..7 (0 unused)

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

bool IsBlank(int c) { return c == ' ' || c == 9 || c == 13 || c == 10 || c == 8; }

// The character of an entity body ("amp", "#65", "#x41"), -1 when it names none.
int EntityChar(const std::string& body) {
    if (body.size() > 1 && body[0] == '#') {
        const bool hex = body[1] == 'x' || body[1] == 'X';
        size_t i = hex ? 2 : 1;
        if (i >= body.size()) return -1;
        uint32_t v = 0;
        for (; i < body.size(); ++i) {
            const char c = body[i];
            int d = c >= '0' && c <= '9' ? c - '0' : -1;
            if (hex && d < 0) d = c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return -1;
            v = v * (hex ? 16 : 10) + uint32_t(d);
            if (v > 0x10FFFF) return -1;
        }
        if (v == 0) return -1;
        // 128..159 name the code page's own characters, as browsers read them.
        return v < 256 ? int(v) : fw::UnicodeToCp1252(char32_t(v));
    }
    const int latin = HtmlEntityChar(body);
    if (latin > 0) return latin;
    // The rest of HTML's named characters; those cp1252 has no place for stay as written, as
    // the numeric forms of such characters do.
    static const std::unordered_map<std::string, char32_t> named = {
        {"apos", 0x27},     {"euro", 0x20AC},   {"sbquo", 0x201A},  {"fnof", 0x192},    {"bdquo", 0x201E},
        {"hellip", 0x2026}, {"mldr", 0x2026},   {"dagger", 0x2020}, {"Dagger", 0x2021}, {"ddagger", 0x2021},
        {"circ", 0x2C6},    {"permil", 0x2030}, {"Scaron", 0x160},  {"lsaquo", 0x2039}, {"OElig", 0x152},
        {"Zcaron", 0x17D},  {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"rsquor", 0x2019}, {"ldquo", 0x201C},
        {"rdquo", 0x201D},  {"rdquor", 0x201D}, {"bull", 0x2022},   {"bullet", 0x2022}, {"ndash", 0x2013},
        {"mdash", 0x2014},  {"tilde", 0x2DC},   {"trade", 0x2122},  {"scaron", 0x161},  {"rsaquo", 0x203A},
        {"oelig", 0x153},   {"zcaron", 0x17E},  {"Yuml", 0x178},    {"half", 0xBD},     {"centerdot", 0xB7},
        {"lsquor", 0x201A}, {"ldquor", 0x201E}, {"OpenCurlyQuote", 0x2018}, {"CloseCurlyQuote", 0x2019},
        {"OpenCurlyDoubleQuote", 0x201C}, {"CloseCurlyDoubleQuote", 0x201D}, {"NonBreakingSpace", 0xA0},
        {"ensp", 0x2002},   {"emsp", 0x2003},   {"thinsp", 0x2009}, {"zwnj", 0x200C},   {"zwj", 0x200D},
        {"lrm", 0x200E},    {"rlm", 0x200F},    {"prime", 0x2032},  {"Prime", 0x2033},  {"oline", 0x203E},
        {"frasl", 0x2044},  {"larr", 0x2190},   {"rarr", 0x2192},   {"uarr", 0x2191},   {"darr", 0x2193},
        {"harr", 0x2194},   {"minus", 0x2212},  {"le", 0x2264},     {"ge", 0x2265},     {"ne", 0x2260},
        {"infin", 0x221E},  {"asymp", 0x2248},  {"alpha", 0x3B1},   {"beta", 0x3B2},    {"pi", 0x3C0},
        {"Omega", 0x3A9},   {"mu", 0x3BC},      {"hearts", 0x2665}, {"spades", 0x2660}, {"clubs", 0x2663},
        {"diams", 0x2666},
    };
    const auto found = named.find(body);
    if (found == named.end()) return -1;
    return fw::UnicodeToCp1252(found->second);
}

// How the numeric form of a character cp1252 has no place for reads: as its own text.
std::string NumericForm(char32_t c) { return "&#" + std::to_string(uint32_t(c)) + ";"; }

char32_t DecodeUtf8Char(const std::string& bytes) {
    const uint8_t lead = uint8_t(bytes[0]);
    char32_t c = bytes.size() == 2 ? lead & 0x1F : bytes.size() == 3 ? lead & 0x0F : lead & 0x07;
    for (size_t i = 1; i < bytes.size(); ++i) c = (c << 6) | (uint8_t(bytes[i]) & 0x3F);
    return c;
}

}  // namespace

void TRtHTMLReader::TUtf8Gather::Add(uint8_t b, std::string& out) {
    if (Need > 0) {
        if ((b & 0xC0) == 0x80) {
            Pending += char(b);
            if (--Need > 0) return;
            if (fw::IsValidUtf8(Pending)) {
                const char32_t c = DecodeUtf8Char(Pending);
                const int cp = fw::UnicodeToCp1252(c);
                out += cp >= 0 ? std::string(1, char(cp)) : NumericForm(c);
            } else {
                out += Pending;  // overlong forms and surrogates stay the bytes they were
            }
            Pending.clear();
            return;
        }
        Flush(out);
    }
    if (b >= 0xC2 && b <= 0xF4) {
        Pending.assign(1, char(b));
        Need = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        return;
    }
    out += char(b);
}

void TRtHTMLReader::TUtf8Gather::Flush(std::string& out) {
    out += Pending;
    Pending.clear();
    Need = 0;
}

namespace {

// A UTF-8 text of a page as cp1252: characters without a place in it become their numeric form,
// bytes that are not UTF-8 stay as they are.
std::string Utf8PageText(const std::string& s) {
    std::string r;
    TRtHTMLReader::TUtf8Gather gather;
    for (char c : s) gather.Add(uint8_t(c), r);
    gather.Flush(r);
    return r;
}

// Entities inside an attribute value; unknown ones stay as they are.
std::string DecodeEntities(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            const size_t end = s.find(';', i + 1);
            if (end != std::string::npos && end - i <= 21) {
                const int c = EntityChar(s.substr(i + 1, end - i - 1));
                if (c > 0) {
                    r += char(c);
                    i = end;
                    continue;
                }
            }
        }
        r += s[i];
    }
    return r;
}

}  // namespace

int TRtHTMLReader::FontSizeOf(int htmlSize) {
    if (htmlSize < 1) return 8;
    if (htmlSize > 7) return 36;
    return kFontSizes[htmlSize];
}

int TRtHTMLReader::ValueNumber(const std::string& value, int defaultValue) {
    size_t i = 0;
    while (i < value.size() && value[i] == ' ') ++i;
    int64_t n = 0;
    bool any = false;
    for (; i < value.size() && value[i] != ' '; ++i)
        if (value[i] >= '0' && value[i] <= '9') {
            n = std::min<int64_t>(n * 10 + (value[i] - '0'), 1000000);
            any = true;
        }
    return any ? int(n) : defaultValue;
}

std::string TRtHTMLReader::GetTagValue(const std::string& name) {
    for (const TagAttr& a : attrs_)
        if (fw::SameText(a.Name, name)) return a.Value;
    return {};
}

bool TRtHTMLReader::HasTagValue(const std::string& name) const {
    for (const TagAttr& a : attrs_)
        if (fw::SameText(a.Name, name)) return true;
    return false;
}

void TRtHTMLReader::RequestBitmap(std::unique_ptr<fw::TBitmap>& bitmap, const std::string& fileName) {
    bitmap.reset();
    if (auto* io = dynamic_cast<TRtRTFTextIo*>(Document); io && io->OnHTMLBitmapRequest) {
        io->OnHTMLBitmapRequest(io, fileName, bitmap);
        return;
    }
    // Only a picture beside the page (or below its folder) is read: a page may not make the
    // program read any other file of the disk.
    const std::string path = DocumentRelativePath(HTMLFilePath, fileName);
    if (path.empty() || !fw::FileExists(path)) return;
    auto b = std::make_unique<fw::TBitmap>();
    try {
        b->LoadFromFile(path);
    } catch (const std::exception&) {
        return;  // a file that does not load gives no picture
    }
    bitmap = std::move(b);
}

// ---------------------------------------------------------------- characters and paragraphs

void TRtHTMLReader::Reset() {
    rawTag_.clear();
    attrs_.clear();
    pendingSpaces_ = 0;
    atLineStart_ = true;
    inPre_ = inTitle_ = inStyle_ = preStart_ = false;
    fresh_ = true;
    pendingPar_ = parInItem_ = false;
    attrStack_.clear();
    inHeading_ = headingClosed_ = false;
    for (ListLevel& l : levels_) l = ListLevel();
    level_ = 0;
    colorCount_ = 0;
    inTable_ = bordered_ = false;
    columns_ = columnWidth_ = cellIndex_ = runStart_ = padding_ = depth_ = 0;
    std::fill(std::begin(rowSpans_), std::end(rowSpans_), 0);
    scanBudget_ = -1;
    object_ = nullptr;
    objectTakesContent_ = false;
    linkTarget_.clear();
    linkName_.clear();
    commentCount_ = 0;
    utf8_ = false;
    utf8Gather_ = TUtf8Gather();
}

int TRtHTMLReader::PutChar(int c) {
    if (inStyle_) return 0;
    if (inTitle_) {
        if (c > 31 && Header->Title.size() < 255) Header->Title += char(c);
        return 0;
    }
    if (object_ && objectTakesContent_) {
        object_->ReadHTMLChar(char(c), this);
        return 0;
    }
    return TRtTextReader::PutChar(c);
}

void TRtHTMLReader::AddText(int c) {
    preStart_ = false;
    // Text after a closed paragraph starts the next one.
    if (pendingPar_ && !inTable_ && HoldsText()) NewParagraph();
    pendingPar_ = false;
    AddPendingSpace();
    PutChar(c);
    atLineStart_ = false;
    fresh_ = false;
}

void TRtHTMLReader::AddPendingSpace() {
    if (pendingSpaces_ > 0) {
        pendingSpaces_ = 0;
        PutChar(' ');
    }
}

void TRtHTMLReader::SoftLineBreak() {
    if (inStyle_ || inTitle_) return;
    // The base drops line-end codes, so a blank is stored and becomes LF.
    TRtTextReader::PutChar(' ');
    if (CurLine && CurLine->Len > 0) CurLine->Chars[CurLine->Len - 1] = 10;
    pendingSpaces_ = 0;
    atLineStart_ = true;
}

void TRtHTMLReader::NewParagraph() {
    if (inStyle_) return;
    TRtTextReader::NewParagraph();
    TParagraph* p = CurPar;
    if (headingClosed_) {
        p->IndentFirst = headingPar_.IndentFirst;
        p->IndentLeft = headingPar_.IndentLeft;
        p->IndentRight = headingPar_.IndentRight;
        p->SpaceBefore = headingPar_.SpaceBefore;
        headingClosed_ = false;
    } else {
        p->IndentRight = 0;
        p->IndentFirst = p->IndentLeft = int16_t(LevelIndent());
    }
    p->Alignment = uint8_t(TParAlign::paralLeft);
    p->SpaceAfter = 50;
    p->LayoutByte = 0;
    p->Border = 0;
    p->NumberStyle = p->NumberLevel = 0;
    p->Flags &= ~(parIsCell | parCellHasLeft | parCellHasRight | parPreformatted);
    if (inPre_) p->Flags |= parPreformatted;
    p->Flags |= parChanged;
    pendingSpaces_ = 0;
    atLineStart_ = true;
    fresh_ = true;
    pendingPar_ = false;
}

// ---------------------------------------------------------------- the main loop

int TRtHTMLReader::Parse(fw::TStream* stream, TParagraph*& firstParagraph) {
    Reset();
    const int step = BeginParse(stream, firstParagraph);
    if (CurrentAttr.Size == 0) CurrentAttr.Size = DefaultFontSize;
    // Text without a FONT element is in the starting font; a browser shows it in a serif face.
    if (CurrentAttr.Font > 99) CurrentAttr.Font = 0;
    if (Header->FontNames[CurrentAttr.Font].empty()) Header->FontNames[CurrentAttr.Font] = "Times New Roman";
    baseSizeIndex_ = 8;
    for (int i = 1; i <= 6; ++i)
        if (kFontSizes[i + 1] > CurrentAttr.Size) {
            baseSizeIndex_ = i;
            break;
        }
    CurPar->IndentFirst = CurPar->IndentLeft = 0;
    CurPar->Alignment = uint8_t(TParAlign::paralLeft);
    CurPar->SpaceAfter = 50;
    CurPar->Flags |= parChanged;
    // A byte-order mark says the page is UTF-8.
    {
        const int a = ReadByte(), b = a == 0xEF ? ReadByte() : -1, c = b == 0xBB ? ReadByte() : -1;
        if (c == 0xBF) {
            utf8_ = true;
        } else {
            for (int read : {c, b, a})
                if (read >= 0) UnreadByte();
        }
    }
    ReadAll(step, [this](int c) {
        if (utf8Gather_.Need > 0 && (c & 0xC0) != 0x80) FlushUtf8();
        if (c == '<') {
            ReadTag();
        } else if (c == '&') {
            AddPendingSpace();
            ReadEntity();
        } else if (c == 13 || c == 10) {
            // CR LF is one line end; a lone LF counts as CR does.
            if (c == 13) {
                const int n = ReadByte();
                if (n >= 0 && n != 10) UnreadByte();
            }
            if (inPre_ && preStart_) {
                preStart_ = false;  // the line end right after <pre> is not part of the text
            } else if (inPre_) {
                if (inTable_) {
                    SoftLineBreak();
                } else {
                    NewParagraph();
                    CurPar->SpaceBefore = CurPar->SpaceAfter = 0;
                }
            } else if (!atLineStart_) {
                ++pendingSpaces_;
            }
        } else if (c == 8 || c == 9 || c == ' ') {
            if (inPre_) {
                preStart_ = false;
                AddPendingSpace();
                PutChar(c);
                atLineStart_ = false;
            } else if (!atLineStart_) {
                ++pendingSpaces_;
            }
        } else if (c < 32) {
            // other control characters are not text
        } else {
            AddPageByte(c);
        }
        return true;
    });
    FlushUtf8();
    return 0;
}

void TRtHTMLReader::AddPageByte(int c) {
    if (!utf8_ || c < 0x80) {
        AddText(c);
        return;
    }
    std::string out;
    utf8Gather_.Add(uint8_t(c), out);
    for (char b : out) AddText(uint8_t(b));
}

void TRtHTMLReader::FlushUtf8() {
    std::string out;
    utf8Gather_.Flush(out);
    for (char b : out) AddText(uint8_t(b));
}

void TRtHTMLReader::SkipScript() {
    // Up to "</script" in any letter case, then to the end of that tag.
    static const char kEnd[] = "</script";
    size_t matched = 0;
    for (;;) {
        const int c = ReadByte();
        if (c < 0) return;
        const int lower = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
        if (lower == kEnd[matched]) {
            if (++matched == sizeof kEnd - 1) break;
        } else {
            matched = lower == '<' ? 1 : 0;
        }
    }
    for (int c = ReadByte(); c >= 0 && c != '>'; c = ReadByte()) {
    }
}

void TRtHTMLReader::MetaTag() {
    std::string charset = Lower(GetTagValue("charset"));
    if (charset.empty()) {
        // <meta http-equiv="Content-Type" content="text/html; charset=utf-8">
        const std::string content = Lower(GetTagValue("content"));
        const size_t at = content.find("charset=");
        if (at != std::string::npos) charset = content.substr(at + 8);
    }
    while (!charset.empty() && (charset.back() == ';' || charset.back() == ' ' || charset.back() == '\'')) charset.pop_back();
    while (!charset.empty() && (charset[0] == ' ' || charset[0] == '\'')) charset.erase(0, 1);
    if (charset == "utf-8" || charset == "utf8") utf8_ = true;
}

void TRtHTMLReader::ReadEntity() {
    std::string body;
    int c = -1;
    for (;;) {
        c = ReadByte();
        if (c < 0) break;
        if (c == ';') break;
        if (c < '!' || c == '&' || c == '<') {
            UnreadByte();  // a blank, the next entity or a tag is read as usual
            break;
        }
        if (body.size() < 20) body += char(c);
    }
    const int ch = EntityChar(body);
    if (ch > 0) {
        AddText(ch);
        return;
    }
    // The character numbered 0 is no text: the reference adds nothing.
    if (body.size() > 1 && body[0] == '#') {
        const size_t digits = (body[1] == 'x' || body[1] == 'X') ? 2 : 1;
        if (body.size() > digits && body.find_first_not_of('0', digits) == std::string::npos) return;
    }
    // Not an entity this reader knows: its text stays.
    AddText('&');
    for (char b : body) AddText(static_cast<uint8_t>(b));
    if (c == ';') AddText(';');
}

void TRtHTMLReader::ReadComment() {
    // After "<!--": up to the matching "-->", nested comment starts counted.
    std::string text = "<!--";
    int depth = 1;
    for (;;) {
        const int c = ReadByte();
        if (c < 0) break;
        if (text.size() < 32000) text += char(c);
        const size_t n = text.size();
        if (c == '>' && n >= 7 && text.compare(n - 3, 3, "-->") == 0) {
            if (--depth == 0) {
                text.pop_back();
                break;
            }
        } else if (c == '-' && n >= 8 && text.compare(n - 4, 4, "<!--") == 0) {
            ++depth;
        }
    }
    if (HTMLStoreComment == int(TStoreHTMLComment::shcOFF) || inStyle_ || inTitle_) return;
    TRtFootnote* f = Document->AddFootnote('!', ++commentCount_, text);
    f->AltText = text;
    f->Flag = 1;
    TAttr saved = CurrentAttr;
    CurrentAttr.Style.Include(afsIsFootnote);
    CurrentAttr.Style -= WrtStyle{afsIsInsertpoint, afsAutomatic};
    if (HTMLStoreComment != int(TStoreHTMLComment::shcFootnote)) CurrentAttr.Style.Include(afsHidden);
    CurrentAttr.ObjectId = int16_t(f->Id);
    TRtTextReader::PutChar('!');
    CurrentAttr = saved;
}

void TRtHTMLReader::ReadTag() {
    rawTag_.clear();
    attrs_.clear();
    // "<!--" starts a comment.
    {
        std::string start;
        for (int i = 0; i < 3; ++i) {
            const int c = ReadByte();
            if (c < 0) break;
            start += char(c);
        }
        if (start == "!--") {
            ReadComment();
            return;
        }
        for (size_t i = start.size(); i > 0; --i) UnreadByte();
    }
    bool quoted = false;
    for (;;) {
        const int c = ReadByte();
        if (c < 0) break;
        if (c == '"') quoted = !quoted;
        if (c == '>' && !quoted) break;
        if (rawTag_.size() < 8192) rawTag_ += char(c);
    }
    // The name, then the attributes: name[=value], values quoted or running to a blank.
    size_t i = 0;
    std::string name;
    while (i < rawTag_.size() && !IsBlank(uint8_t(rawTag_[i])) && rawTag_[i] != '<') {
        if (name.size() < 20) name += rawTag_[i];
        ++i;
    }
    while (i < rawTag_.size() && attrs_.size() < 11) {
        while (i < rawTag_.size() && (IsBlank(uint8_t(rawTag_[i])) || rawTag_[i] == '/')) ++i;
        if (i >= rawTag_.size()) break;
        TagAttr a;
        while (i < rawTag_.size() && !IsBlank(uint8_t(rawTag_[i])) && rawTag_[i] != '=') {
            if (a.Name.size() < 127) a.Name += rawTag_[i];
            ++i;
        }
        if (i < rawTag_.size() && rawTag_[i] == '=') {
            ++i;
            bool q = false;
            while (i < rawTag_.size() && (q || !IsBlank(uint8_t(rawTag_[i])))) {
                if (rawTag_[i] == '"') {
                    q = !q;
                } else if (a.Value.size() < 127) {
                    a.Value += rawTag_[i];
                }
                ++i;
            }
            if (utf8_) a.Value = Utf8PageText(a.Value);
            a.Value = DecodeEntities(a.Value);
        }
        if (!a.Name.empty()) attrs_.push_back(std::move(a));
    }
    name = Lower(name);
    while (name.size() > 1 && name.back() == '/') name.pop_back();  // "<br/>"
    const bool closing = !name.empty() && name[0] == '/';
    if (closing) name.erase(0, 1);
    if (name.empty()) return;
    if (!closing && name == "script") {
        SkipScript();
        return;
    }
    if (!closing && name == "meta") {
        MetaTag();
        return;
    }
    if (object_ && objectTakesContent_) {
        // Opening tags belong to the object; a closing tag that ends its content is read too.
        const bool continues = object_->HTMLTagContinues(closing ? "/" + name : name);
        if (!continues) {
            // The object's content ends; the blank after the object stands for what follows.
            objectTakesContent_ = false;
            atLineStart_ = true;
            pendingSpaces_ = 0;
        }
        if (!closing || continues) return;
    }
    if (!closing && (name == "img" || name == "textarea" || name == "input" || name == "select")) {
        ObjectTag(name);
        return;
    }
    HandleTag(name, closing);
}

void TRtHTMLReader::HandleTag(const std::string& name, bool closing) {
    static const std::unordered_map<std::string, const TagEntry*> byName = [] {
        std::unordered_map<std::string, const TagEntry*> m;
        for (const TagEntry& t : kTags) m.emplace(t.Name, &t);
        return m;
    }();
    const auto found = byName.find(name);
    const TagEntry* e = found == byName.end() ? nullptr : found->second;
    if (!e) {
        // Other block elements at least keep the words on either side apart.
        static const char* const blocks[] = {"address", "blockquote", "dd", "dl", "dt", "section", "article",
                                             "header", "footer", "nav", "main", "form", "fieldset", "caption",
                                             "tbody", "thead", "tfoot", "h9"};
        for (const char* b : blocks)
            if (name == b && !atLineStart_) {
                ++pendingSpaces_;
                break;
            }
        return;
    }
    switch (e->Kind) {
    case tkDocument:
        if (e->Subtype == 0 && !closing && HasTagValue("background")) {
            auto* io = dynamic_cast<TRtRTFTextIo*>(Document);
            if (io && io->BackgroundLoadFromFile) {
                io->BackgroundFileName = GetTagValue("background");
                std::unique_ptr<fw::TBitmap> picture;
                RequestBitmap(picture, io->BackgroundFileName);
                if (picture) io->Background = std::move(picture);
            }
        }
        if (e->Subtype == 1) {
            inTitle_ = !closing;
            if (!closing) Header->Title.clear();
            // The title is not body text: its blanks do not carry over.
            pendingSpaces_ = 0;
            if (closing) atLineStart_ = HoldsText() ? atLineStart_ : true;
        }
        break;
    case tkParagraph: ParagraphTag(e->Subtype, e->Value, closing); break;
    case tkBreak:
        if (closing || inStyle_) break;
        if (level_ == 0 || inTable_) {
            SoftLineBreak();
        } else {
            NewParagraph();
            CurPar->SpaceBefore = CurPar->SpaceAfter = 0;
        }
        fresh_ = true;
        atLineStart_ = true;
        break;
    case tkAnchor: AnchorTag(closing); break;
    case tkAlign: CurPar->Alignment = closing ? uint8_t(TParAlign::paralLeft) : e->Subtype; break;
    case tkCharacter: CharacterTag(e->Subtype, closing); break;
    case tkTable: TableTag(e->Subtype, closing); break;
    case tkList: ListTag(e->Subtype, closing); break;
    case tkRule:
        if (!closing && !inStyle_) RuleTag();
        break;
    case tkStyle: inStyle_ = !closing; break;
    default: break;
    }
}

// ---------------------------------------------------------------- tables

void TRtHTMLReader::ScanTableColumns() {
    // Reads ahead to the end of this table and puts the input back where it was. All scans of
    // one read together look at most a few times the input's size, so a page of many tables
    // without cells cannot make reading take quadratic time; past that, tables have no columns.
    SyncPosition();
    const int64_t pos = Input->Position();
    if (scanBudget_ < 0) {
        int64_t size = 0;
        try { size = Input->Size(); } catch (...) {}
        scanBudget_ = 4 * size + 65536;
    }
    int depth = 0, row = 0, best = 0;
    std::string tag;
    bool inTag = false;
    for (;;) {
        if (scanBudget_ == 0) break;
        --scanBudget_;
        const int c = ReadByte();
        if (c < 1) break;
        if (!inTag) {
            if (c == '<') {
                inTag = true;
                tag.clear();
            }
            continue;
        }
        if (c != '>') {
            if (tag.size() < 256) tag += char(c);
            continue;
        }
        inTag = false;
        size_t n = 0;
        while (n < tag.size() && !IsBlank(uint8_t(tag[n]))) ++n;
        const std::string name = Lower(tag.substr(0, n));
        if (name == "table") {
            ++depth;
        } else if (name == "/table") {
            if (depth-- == 0) break;
        } else if (depth == 0 && name == "tr") {
            best = std::max(best, row);
            row = 0;
        } else if (depth == 0 && (name == "td" || name == "th")) {
            int span = 1;
            const std::string lower = Lower(tag);
            if (size_t at = lower.find("colspan="); at != std::string::npos) {
                std::string v = tag.substr(at + 8);
                if (!v.empty() && v[0] == '"') v.erase(0, 1);
                span = std::clamp(ValueNumber(v.substr(0, v.find_first_of(" \t\r\n\"")), 1), 1, kMaxColumns);
            }
            row = std::min(row + span, kMaxColumns);
        }
    }
    best = std::max(best, row);
    Input->SetPosition(pos);
    BufCount = BufIndex = 0;
    BufStart = pos;
    columns_ = std::min(best, kMaxColumns);
}

void TRtHTMLReader::TableTag(int subtype, bool closing) {
    if (inStyle_) return;
    if (subtype == 0) {
        if (closing) {
            if (depth_ > 0) {
                --depth_;
                return;
            }
            if (!inTable_) return;
            if (CurPar->Border & brdOn) CurPar->Border |= brdBlockEnd;
            FillRow();
            inTable_ = bordered_ = false;
            columns_ = columnWidth_ = cellIndex_ = runStart_ = padding_ = 0;
            std::fill(std::begin(rowSpans_), std::end(rowSpans_), 0);
            NewParagraph();
            CurPar->Border = 0;
            CurPar->Tabs = 0;
            CurPar->Flags = parChanged;
            return;
        }
        if (inTable_) {
            ++depth_;
            return;
        }
        inTable_ = bordered_ = false;
        columns_ = columnWidth_ = cellIndex_ = runStart_ = padding_ = depth_ = 0;
        std::fill(std::begin(rowSpans_), std::end(rowSpans_), 0);
        bordered_ = HasTagValue("border");
        ScanTableColumns();
        if (columns_ > 0) {
            inTable_ = true;
            columnWidth_ = 255 / columns_;
        } else if (bordered_) {
            CurPar->Border = brdOn | brdTop | brdBottom | brdLeft | brdRight;
        }
        return;
    }
    // tr
    if (closing || !inTable_ || depth_ > 0) return;
    FillRow();
    cellIndex_ = runStart_ = 0;
}

void TRtHTMLReader::FillRow() {
    if (cellIndex_ == 0 || cellIndex_ >= columns_) return;
    while (cellIndex_ < columns_) MakeCell(1, rowSpans_[cellIndex_] > 0);
}

void TRtHTMLReader::MakeCell(int columns, bool placeholder) {
    NewParagraph();
    TParagraph* p = CurPar;
    const int first = cellIndex_;
    if (columns_ > 1) p->Flags |= parIsCell;
    if (first > 0) p->Flags |= parCellHasLeft;
    if (first + columns < columns_) p->Flags |= parCellHasRight;
    p->SpaceBefore = 57;
    p->IndentLeft = 100;
    p->IndentFirst = 0;
    p->IndentRight = int16_t(padding_);
    TParObjectTable* t = Document->GetParObjectTable(p);
    const int width = std::min(columns * columnWidth_, 255);
    t->CellWidth = uint8_t(width);
    t->CellStart = uint8_t(std::min(runStart_, 255));
    runStart_ = std::min(runStart_ + width, 255);
    if (placeholder) {
        t->Span = 240;
        if (rowSpans_[first] > 0) --rowSpans_[first];
        if (bordered_) {
            p->Border = brdOn | brdBlockEnd;
            if (first == 0) p->Border |= brdLeft;
            if (first + 1 >= columns_) p->Border |= brdRight;
        }
    } else if (bordered_) {
        p->Border = columns_ == 1 ? (brdOn | brdTop | brdBottom | brdLeft | brdRight) : (brdOn | brdBlockEnd | brdBox);
        p->BorderSpace = 1;
    }
    cellIndex_ = std::min(first + columns, columns_);
}

void TRtHTMLReader::CellTag() {
    if (!inTable_) {
        if (HoldsText()) NewParagraph();
        return;
    }
    if (depth_ > 0) {
        if (HoldsText()) SoftLineBreak();
        return;
    }
    while (cellIndex_ < columns_ && rowSpans_[cellIndex_] > 0) MakeCell(1, true);
    const int colSpan = std::clamp(ValueNumber(GetTagValue("colspan"), 1), 1, kMaxColumns);
    if (cellIndex_ >= columns_ || colSpan - 1 >= columns_) {
        // More cells than the table has columns: the text goes on as a plain paragraph.
        NewParagraph();
        return;
    }
    const int span = std::min(colSpan, columns_ - cellIndex_);
    const int first = cellIndex_;
    MakeCell(span, false);
    TParObjectTable* t = Document->GetParObjectTable(CurPar);
    t->Span = uint8_t(std::min(span - 1, 15));
    const int rowSpan = std::clamp(ValueNumber(GetTagValue("rowspan"), 1), 1, 15);
    if (rowSpan > 1) {
        t->Span = uint8_t(t->Span | ((rowSpan - 1) << 4));
        for (int c = first; c < first + span; ++c) rowSpans_[c] = rowSpan - 1;
        CurPar->Border = brdOn | brdBlockEnd | brdTop | brdLeft | brdRight;
    }
}

// ---------------------------------------------------------------- registration

void RegisterHtmlClasses() {
    RegisterClassOnce<TRtHTMLWriter>("TRtHTMLWriter");
    RegisterClassOnce<TRtHTMLReader>("TRtHTMLReader");
}

}  // namespace richtext
