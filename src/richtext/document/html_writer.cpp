#include "richtext/document/html_writer.h"

#include <cctype>
#include <cmath>

#include "richtext/document/rt_object.h"

namespace richtext {

namespace {

// Latin-1 entity names of 160..255 in code order.
const char* const kLatin1Entities[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

const char* AlignWord(uint8_t a) {
    switch (a) {
    case 1: return "CENTER";
    case 2: return "RIGHT";
    case 3: return "JUSTIFY";
    default: return "LEFT";
    }
}

const char kCRLF[] = "\r\n";

}  // namespace

const char* HtmlEntityName(uint8_t c) {
    switch (c) {
    case 34: return "quot";
    case 38: return "amp";
    case 60: return "lt";
    case 62: return "gt";
    default: return c >= 160 ? kLatin1Entities[c - 160] : "";
    }
}

int HtmlEntityChar(const std::string& name) {
    if (name == "quot") return 34;
    if (name == "amp") return 38;
    if (name == "lt") return 60;
    if (name == "gt") return 62;
    for (int i = 0; i < 96; ++i)
        if (name == kLatin1Entities[i]) return 160 + i;
    return -1;
}

std::string HtmlEscape(const std::string& text) {
    std::string r;
    r.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        default: r += ch;
        }
    }
    return r;
}

int HtmlSizeNumber(int points) {
    static const int limits[6] = {8, 10, 12, 14, 18, 24};
    for (int i = 0; i < 6; ++i)
        if (points <= limits[i]) return i + 1;
    return 7;
}

// ---------------------------------------------------------------- output and stacks

int TRtHTMLWriter::Emit(const std::string& s) {
    if (linkState_ == 1) {
        linkBuffer_ += s;
        return 0;
    }
    return Out(s);
}

void TRtHTMLWriter::Push(uint8_t kind, const std::string& closing, bool heading) {
    Block b;
    b.Kind = kind;
    b.Closing = closing.substr(0, 30);
    b.RestoreLevel = listLevel_;
    b.RestoreStyle = numberStyle_;
    b.Heading = heading;
    blocks_.push_back(std::move(b));
}

int TRtHTMLWriter::PopBlock() {
    if (blocks_.empty()) return 0;
    Block b = std::move(blocks_.back());
    blocks_.pop_back();
    if (b.Kind == kList) {
        if (openLists_ > 0) --openLists_;
        listLevel_ = b.RestoreLevel;
        numberStyle_ = b.RestoreStyle;
    }
    return Emit(b.Closing);
}

int TRtHTMLWriter::PopCharacters() {
    std::string o;
    while (!chars_.empty()) {
        o += chars_.back();
        chars_.pop_back();
    }
    return Emit(o);
}

int TRtHTMLWriter::FlushLink() {
    if (linkState_ == 0) return 0;
    const std::string text = std::move(linkBuffer_);
    linkBuffer_.clear();
    linkState_ = 0;
    std::string o = "<A";
    if (!linkTarget_.empty()) o += " HREF=\"" + HtmlEscape(linkTarget_) + "\"";
    if (bookmarkPending_) {
        o += " NAME=\"" + HtmlEscape(bookmarkName_) + "\"";
        bookmarkPending_ = false;
        lastBookmark_ = -1;
    }
    o += ">" + text + "</A>";
    linkTarget_.clear();
    return Emit(o);
}

std::string TRtHTMLWriter::ColorHex(int index) const {
    const uint32_t c = Document ? Document->Header->Colors[index & 15] : 0;
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    for (uint32_t v : {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}) {
        s += hex[v >> 4];
        s += hex[v & 15];
    }
    return s;
}

std::string TRtHTMLWriter::FontName(int font) const {
    if (!Document || font < 0 || font > 99) return {};
    return Document->Header->FontNames[font];
}

// ---------------------------------------------------------------- document frame

int TRtHTMLWriter::Init() {
    TRtTextWriter::Init();
    blocks_.clear();
    chars_.clear();
    openLists_ = listLevel_ = 0;
    numberStyle_ = nullptr;
    baseFont_ = 0;
    baseSize_ = 10;
    linkState_ = 0;
    linkBuffer_.clear();
    linkTarget_.clear();
    bookmarkPending_ = false;
    lastBookmark_ = 0;
    WantsStatistics = true;
    return 0;
}

int TRtHTMLWriter::WriteHeader(fw::TStream* stream) {
    Stream = stream;
    baseFont_ = MostFont;
    baseSize_ = MostSize;
    // Characters without attribute records have no size to compare with.
    if (Document && Document->MemoryFormat() == TRtMemoryFormat::fmPlainText) baseFont_ = baseSize_ = 0;
    onlyBody_ = Document && Document->Header->StoreOptions.Contains(soOnlyHTMLBody);
    openLists_ = 0;
    linkState_ = 0;
    if (onlyBody_) return 0;
    SkipHidden = true;
    std::string o = "<HTML><HEAD>\r\n";
    if (Document && !Document->Header->Title.empty()) o += "<title>" + HtmlEscape(Document->Header->Title) + "</title>\r\n";
    o += "<BASEFONT FACE=\"" + HtmlEscape(FontName(baseFont_)) + "\"";
    if (baseSize_ != 0) o += " SIZE=\"" + std::to_string(HtmlSizeNumber(baseSize_)) + "\"";
    o += " COLOR=#" + ColorHex(0) + ">\r\n";
    o += "</HEAD>\r\n";
    if (Document && Document->Background && !Document->BackgroundFileName.empty())
        o += "<BODY background=\"" + HtmlEscape(Document->BackgroundFileName) + "\">\r\n";
    else
        o += "<BODY>\r\n";
    return Out(o);
}

int TRtHTMLWriter::WriteFooter(fw::TStream* stream) {
    Stream = stream;
    int r = PopCharacters();
    // A link still collecting closes inside its paragraph.
    if (!r) r = FlushLink();
    while (!r && !blocks_.empty()) r = PopBlock();
    if (!r && !onlyBody_) r = Out("</BODY></HTML>");
    return r;
}

int TRtHTMLWriter::WriteLineEnd() {
    if (Document && Document->Header->StoreOptions.Contains(soHardLineBreaks)) return Emit("<br>\r\n");
    return 0;
}

// ---------------------------------------------------------------- paragraphs

std::string TRtHTMLWriter::CellStart(TParagraph* p) {
    std::string o;
    const TParObjectTable* t = TRtRTFText::FindParObjectTable(p);
    const int width = t ? t->CellWidth : 0;
    const int span = t ? t->Span : 0;
    int colSpan = 1;
    if (span & 15) {
        colSpan = (span & 15) + 1;
    } else if (p->Next && (p->Next->Flags & parIsCell)) {
        const TParObjectTable* n = TRtRTFText::FindParObjectTable(p->Next);
        if (n && n->CellWidth * 2 == width && width > 0) colSpan = 2;
    }
    const bool tableOpen = !blocks_.empty() && blocks_.back().InCell;
    const bool startsRow = !(p->Flags & parCellHasLeft);
    if (tableOpen) {
        if (startsRow) {
            o += "<tr>";
            Push(kBlock, "</tr>\r\n");
            blocks_.back().InCell = true;
        }
    } else {
        int32_t left = 0, right = 0;
        if (t && t->TableId) {
            std::string name;
            int32_t data[3] = {0, 0, 0};
            if (Document->TableDefs.GetItem(name, data, t->TableId)) left = data[0], right = data[1];
        }
        const std::string b = (p->Border & brdOn) ? "1" : "0";
        if (left == 0 && right == 0) {
            o += "<div align=\"center\">\r\n<table BORDER=\"" + b + "\" width = \"100%\">";
        } else {
            const TTextHeader& h = *Document->Header;
            const int32_t tw = h.PageWidth() - h.LeftMargin() - h.RightMargin();
            const long percent = tw > 0 ? std::lround(double(tw - left - right) / double(tw) * 100.0) : 100;
            const char* align = left > 0 && right > 0 ? "center" : left > 0 ? "right" : "left";
            o += std::string("<div align=\"") + align + "\">\r\n<table BORDER=\"" + b + "\" width = \"" +
                 std::to_string(percent) + "%\">";
        }
        // The division opened with the table closes with it.
        Push(kBlock, "</table></div>\r\n");
        blocks_.back().InCell = true;
        o += "<tr>";
        Push(kBlock, "</tr>\r\n");
        blocks_.back().InCell = true;
    }
    if ((span >> 4) != 15) {
        o += "<td width=\"" + std::to_string(MulDiv(width, 100, 255)) + "%\"";
        if (colSpan > 1) o += " COLSPAN=" + std::to_string(colSpan);
        if (span > 15) o += " ROWSPAN=" + std::to_string((span >> 4) + 1);
        if (p->Alignment != 0) o += std::string(" ALIGN=\"") + AlignWord(p->Alignment) + "\"";
        o += ">";
        if (TRtRTFText::ParLength(p) == 0 && p->FirstLine && !p->FirstLine->Next) o += "&nbsp;";
        Push(kBlock, "</td>\r\n");
    }
    return o;
}

int TRtHTMLWriter::WriteParagraphStart() {
    TParagraph* p = CurPar;
    if (!p || !Document) return 0;
    ruleWritten_ = false;
    const bool numbered = p->NumberStyle != 0 || p->NumberLevel != 0;
    if (!numbered && openLists_ > 0) {
        for (int n = openLists_; n > 0 && !blocks_.empty(); --n)
            if (int r = PopBlock()) return r;
        openLists_ = 0;
    }
    const bool hasSuccessor = p->Next && p != EndPar;
    const bool hasChars = (p->FirstLine && p->FirstLine->Len > 0) || (p->FirstLine && p->FirstLine->Next);
    std::string o;

    if (p->Flags & parIsCell) return Emit(CellStart(p));

    std::string styleName;
    if (p->LayoutByte != 0) {
        int32_t number = p->LayoutByte;
        if (Document->GetParFormat(styleName, number) == nullptr) styleName.clear();
    }
    if (!styleName.empty()) {
        const bool heading = (styleName.size() == 2 && styleName[0] == 'h') || styleName[0] == 'H';
        if (heading) {
            // Only letters and digits make an element name.
            std::string tag;
            for (char c : styleName)
                if (std::isalnum(static_cast<unsigned char>(c))) tag += c;
            o += "<" + tag + " ALIGN=\"" + AlignWord(p->Alignment) + "\">";
            Push(kBlock, "</" + tag + ">\r\n", true);
        } else if (hasChars) {
            o += p->Alignment ? std::string("<p ALIGN=\"") + AlignWord(p->Alignment) + "\">" : std::string("<p>\r\n");
            Push(kBlock, "</p>\r\n");
        } else if (hasSuccessor) {
            o += "<p>&nbsp;";
        }
        return Emit(o);
    }

    if (numbered) {
        Document->GetNumberingText(p);
        const TRtNumberStyleRec* rec = Document->CurrentNumberStyle;
        const int level = p->NumberLevel ? p->NumberLevel : listLevel_;
        const bool same = rec && numberStyle_ && SameNumberStyle(*rec, *numberStyle_);
        if (!same) {
            if (level > 0 && level < listLevel_)
                while (listLevel_ != level && !blocks_.empty())
                    if (int r = PopBlock()) return r;
            if (level != listLevel_ || p->NumberStyle) {
                std::string closing = "</ol>\r\n";
                if (rec && rec->Style == TRtNumberStyle::rt_bullet) {
                    o += "<ul>";
                    closing = "</ul>\r\n";
                } else {
                    const char* type = nullptr;
                    switch (rec ? rec->Style : TRtNumberStyle::rt_none) {
                    case TRtNumberStyle::rt_lg_a: type = "A"; break;
                    case TRtNumberStyle::rt_a: type = "a"; break;
                    case TRtNumberStyle::rt_lg_i: type = "I"; break;
                    case TRtNumberStyle::rt_i: type = "i"; break;
                    case TRtNumberStyle::rt_1: type = "1"; break;
                    default: break;
                    }
                    o += type ? std::string("<ol TYPE=") + type + ">" : std::string("<ol>");
                }
                Push(kList, closing);
                listLevel_ = level;
                ++openLists_;
            }
            numberStyle_ = rec;
        }
        if (TRtRTFText::ParLength(p) > 0) {
            o += "<li>";
            Push(kListItem, "</li>\r\n");
        } else {
            o += "<p>";
            Push(kListItem, "</p>\r\n");
        }
        return Emit(o);
    }

    if (p->Border & brdOn) {
        TLine* l = p->FirstLine;
        if (l && l->Len == 1 && (!l->Attrs || l->Attrs[0].Size < 10)) {
            ruleWritten_ = true;
            return Emit("<hr>");
        }
        Push(kBlock, "</td></table>\r\n");
        return Emit("\r\n<table BORDER><td>");
    }

    if (hasChars) {
        o += p->Alignment ? std::string("<p ALIGN=\"") + AlignWord(p->Alignment) + "\">" : std::string("<p>");
        Push(kBlock, "</p>\r\n");
    } else if (hasSuccessor) {
        o += "<p>&nbsp;\r\n";
    }
    return Emit(o);
}

int TRtHTMLWriter::WriteParagraphEnd() {
    TParagraph* p = CurPar;
    // Elements opened inside a link's text close inside it.
    int r = PopCharacters();
    if (!r) r = FlushLink();
    if (r || !p) return r;
    if (p->Flags & parIsCell) {
        const TParObjectTable* t = TRtRTFText::FindParObjectTable(p);
        const bool covered = t && (t->Span >> 4) == 15;
        if (!covered && !blocks_.empty() && !blocks_.back().InCell) r = PopBlock();
        if (!r && !(p->Flags & parCellHasRight)) {
            if (!blocks_.empty() && blocks_.back().InCell) r = PopBlock();  // the row
            TParagraph* n = p->Next;
            const bool nextStartsRow = n && n != EndPar && (n->Flags & parIsCell) && !(n->Flags & parCellHasLeft);
            const bool nextIsFirstOfRange = n && n == EndPar && (n->Flags & parIsCell) && !(n->Flags & parCellHasLeft);
            if (!r && !nextStartsRow && !nextIsFirstOfRange && !blocks_.empty() && blocks_.back().InCell)
                r = PopBlock();  // the table
        }
        return r;
    }
    if (p->Next && !blocks_.empty() && blocks_.back().Kind != kList && !blocks_.back().InCell) r = PopBlock();
    return r;
}

// ---------------------------------------------------------------- runs

int TRtHTMLWriter::WriteAttr() {
    if (!AttrPtr || !Document) return 0;
    const TAttr& a = *AttrPtr;
    int r = PopCharacters();
    if (r) return r;
    // A link ends before this run is looked at, so that a bookmark or another link right
    // after its target starts after it rather than inside it or not at all.
    if (linkState_ == 1 && !(a.Style.Contains(afsHyperLink))) {
        if (a.Style.Contains(afsHidden))
            linkState_ = 2;
        else
            r = FlushLink();
    } else if (linkState_ == 2 && !(a.Style.Contains(afsHidden))) {
        r = FlushLink();
    }
    if (r) return r;
    if ((a.Style.Contains(afsBookmark)) && a.ObjectId + 1 != lastBookmark_) {
        const std::string name = Document->Bookmarks.NameOfNumber(a.ObjectId);
        if (!name.empty()) {
            bookmarkName_ = name;
            bookmarkPending_ = true;
            lastBookmark_ = a.ObjectId + 1;
            if (!(a.Style.Contains(afsHyperLink))) {
                r = Emit("<a NAME=\"" + HtmlEscape(name) + "\">");
                chars_.push_back("</a>");
                bookmarkPending_ = false;
            }
        } else {
            bookmarkPending_ = false;
        }
    }
    if (r) return r;
    if (linkState_ == 0 && (a.Style.Contains(afsHyperLink))) {
        linkTarget_.clear();
        linkBuffer_.clear();
        linkState_ = 1;
    }
    // A run that writes nothing (a link target, skipped hidden text, the blank under a rule)
    // opens no elements.
    if (linkState_ == 2 || (SkipHidden && (a.Style.Contains(afsHidden)))) return 0;
    if (ruleWritten_ && CharPos == 0 && CurLine && CurLine->Len == 1 && CurLine->Ch(0) == 160) return 0;
    if (InnermostIsHeading()) return 0;
    std::string o;
    auto open = [&](const char* tag, const char* closing) {
        o += tag;
        chars_.push_back(closing);
    };
    if (a.Style.Contains(afsBold)) open("<b>", "</b>");
    if (a.Style.Contains(afsUnderline)) open("<u>", "</u>");
    if (a.Style.Contains(afsItalic)) open("<i>", "</i>");
    if (a.Style.Contains(afsSuper))
        open("<sup>", "</sup>");
    else if (a.Style.Contains(afsSub))
        open("<sub>", "</sub>");
    std::string font;
    if (a.Font != baseFont_) font += " FACE=\"" + HtmlEscape(FontName(a.Font)) + "\"";
    if (a.Size != 0 && (a.Size != baseSize_ || a.Font != baseFont_)) font += " SIZE=" + std::to_string(HtmlSizeNumber(a.Size));
    if (a.Color & 15) font += " COLOR=#" + ColorHex(a.Color & 15);
    if (a.Color >> 4) font += " BGCOLOR=#" + ColorHex(a.Color >> 4);
    if (!font.empty()) open(("<FONT" + font + ">").c_str(), "</FONT>");
    return Emit(o);
}

int TRtHTMLWriter::WriteChars(int count) {
    if (count <= 0 || !CurLine) return 0;
    const char* s = CurLine->Chars + CharPos;
    const TAttr* a = AttrPtr;
    if (ruleWritten_ && count == 1 && static_cast<uint8_t>(s[0]) == 160) return 0;
    if (linkState_ == 2) {
        linkTarget_.append(s, static_cast<size_t>(count));
        return 0;
    }
    if (a && (a->Style.Contains(afsHidden)) && SkipHidden) return 0;
    const bool rtfCode = a && (a->Style.Contains(afsIsRTFCode));
    std::string o;
    for (int i = 0; i < count; ++i) {
        const uint8_t c = static_cast<uint8_t>(s[i]);
        if (o.size() >= 91) {
            if (int r = Emit(o)) return r;
            o.clear();
        }
        if (c == ' ') {
            o += i + 1 < count && s[i + 1] == ' ' ? "&nbsp;" : " ";
        } else if (rtfCode) {
            o += static_cast<char>(c);
        } else if (c <= 3 || c == 9) {
            // control marks and tabs have no HTML form
        } else if (c == 10) {
            if (int r = Emit(o)) return r;
            o.clear();
            if (linkState_ != 0) {
                if (int r = PopCharacters()) return r;
                if (int r = FlushLink()) return r;
            }
            o += "<br>\r\n";
        } else if (const char* e = HtmlEntityName(c); *e) {
            o += "&";
            o += e;
            o += ";";
        } else {
            o += static_cast<char>(c);
        }
    }
    return Emit(o);
}

// ---------------------------------------------------------------- objects and notes

int TRtHTMLWriter::WriteObject(int id) {
    if (!Document) return 0;
    TTextObj* rec = nullptr;
    for (const auto& t : Document->TextObjects())
        if (t->Id == id) rec = t.get();
    auto* obj = rec ? dynamic_cast<TRtObject*>(rec->Object) : nullptr;
    if (!obj) return 0;
    fw::TMemoryStream ms;
    obj->WriteHTML(ms, BasePath);
    return Emit(ms.DataString());
}

int TRtHTMLWriter::WriteFootnote(int id) {
    if (!Document) return 0;
    TRtFootnote* f = Document->FindFootnote(id);
    if (!f) return 0;
    const std::string& text = f->AltText.empty() ? f->Text : f->AltText;
    if (text.rfind("<!--", 0) != 0) return Emit(HtmlEscape(text));
    // A comment read from HTML goes back as it was read, so that reading and writing a page
    // again and again gives the same comment; only what would end it early is broken up: a
    // "--" inside, a "-" at its end, and a ">" or "->" at its start ("<!-->" closes a comment
    // for HTML readers).
    std::string body = text.substr(4);
    // A comment stored whole ends with its own "-->".
    if (body.size() >= 3 && body.compare(body.size() - 3, 3, "-->") == 0) body.resize(body.size() - 3);
    while (body.size() >= 2 && body.compare(body.size() - 2, 2, "--") == 0) body.resize(body.size() - 2);
    for (size_t at; (at = body.find("--")) != std::string::npos;) body.replace(at, 2, "- -");
    if (!body.empty() && body.back() == '-') body += ' ';
    if (!body.empty() && (body[0] == '>' || body.compare(0, 2, "->") == 0)) body.insert(0, 1, ' ');
    return Emit("<!--" + body + "-->");
}

}  // namespace richtext
