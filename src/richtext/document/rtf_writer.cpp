#include "richtext/document/rtf_writer.h"

#include "richtext/document/rt_data_objects.h"

#include <algorithm>

#include "framework/graphics/colors.h"
#include "richtext/document/rt_object.h"

namespace richtext {

namespace {
std::string Num(int64_t v) { return std::to_string(v); }

bool IsLinkText(const TAttr& a) { return (a.Style.Contains(afsHyperLink)) && !(a.Style.Contains(afsHidden)); }

// The argument of a HYPERLINK instruction: "\\l" and the place for an address within the
// document ("#name"), else the quoted address. A backslash is doubled inside the quotes, as
// word processors write paths.
std::string LinkArgument(const std::string& target) {
    static const char* hex = "0123456789abcdef";
    std::string o, text = target;
    if (text.size() > 1 && text[0] == '#') {
        o = "\\\\l ";
        text.erase(0, 1);
    }
    o += '"';
    for (unsigned char c : text) {
        if (c == '\\') o += "\\\\\\\\";
        else if (c == '{' || c == '}') { o += '\\'; o += char(c); }
        else if (c >= 127) { o += "\\'"; o += hex[c >> 4]; o += hex[c & 15]; }
        else o += char(c);
    }
    return o + '"';
}
}  // namespace

bool TRtRTFWriter::FindLinkTarget(std::string& target, int& length) const {
    target.clear();
    length = 0;
    if (!CurLine || !CurLine->Attrs || AttrPtr < CurLine->Attrs || AttrPtr >= CurLine->Attrs + CurLine->Len)
        return false;
    int i = static_cast<int>(AttrPtr - CurLine->Attrs);
    bool inTarget = false;
    for (const TLine* l = CurLine; l; l = l->Next, i = 0) {
        const int end = (CurPar == EndPar && l == EndLine) ? std::min<int>(EndPos, l->Len) : l->Len;
        for (; i < end; ++i) {
            const TAttr& a = l->Attrs[i];
            if (!inTarget && IsLinkText(a)) continue;
            if (!(a.Style.Contains(afsHidden))) return length > 0;
            inTarget = true;
            uint8_t c = l->Ch(i);
            // an address the instruction cannot carry is written as hidden text
            if (c < 32 || c == '"' || length >= 900) return false;
            target += char(c);
            ++length;
        }
        if (end < l->Len) return false;  // the range ends inside the link
    }
    return length > 0;
}

int TRtRTFWriter::Init() {
    TRtTextWriter::Init();
    groups_.clear();
    return 0;
}

void TRtRTFWriter::OpenGroup(uint8_t kind, std::string& out) {
    GroupState g = Top();
    g.Kind = kind;
    groups_.push_back(g);
    (void)out;
}

void TRtRTFWriter::CloseTo(uint8_t kind, std::string& out) {
    while (groups_.size() > 1) {
        uint8_t k = groups_.back().Kind;
        groups_.pop_back();
        out += "}";
        if (k == 2) rowMemory_.clear();
        if (k == 4) { numberingOpen_ = false; lastNumberKey_ = -1; }
        if (k == kind) break;
    }
}

// Names (fonts, fields, bookmarks, tables) keep their blanks but never break the syntax.
std::string TRtRTFWriter::NameEscape(const std::string& s) const {
    std::string r;
    for (unsigned char c : s) {
        if (c == '\\' || c == '{' || c == '}') { r += '\\'; r += char(c); }
        else if (c < 32 || c == ';' || c >= 127) {
            static const char* hex = "0123456789abcdef";
            r += "\\'";
            r += hex[c >> 4];
            r += hex[c & 15];
        } else r += char(c);
    }
    return r;
}

std::string TRtRTFWriter::TabStops(TTabSet tabs) {
    std::string s;
    TTextHeader& h = *Document->Header;
    for (int i = 0; i < 64; ++i) {
        if (!TabInSet(tabs, i) || h.TabPos[i] == 0) continue;
        switch (h.TabKind[i]) {
        case 1: s += "\\tqr"; break;
        case 2: s += "\\tqc"; break;
        case 3: s += "\\tqdec"; break;
        default: break;
        }
        s += "\\tx" + Num(h.TabPos[i]);
    }
    return s;
}

std::string TRtRTFWriter::BorderStyle(uint16_t b) const { return (b & brdDouble) ? "\\brdrdb" : "\\brdrs"; }

int TRtRTFWriter::WriteHeader(fw::TStream* stream) {
    Stream = stream;
    Result = 0;
    rtfCodeOpen_ = hiddenRun_ = mergeFieldOpen_ = insertPointOpen_ = automaticOn_ = linkOpen_ = false;
    linkSkip_ = 0;
    openBookmark_.clear();
    openBookmarkNo_ = 0;
    shadingWritten_ = 0;
    pardWritten_ = false;
    superSubRun_ = false;
    rowMemory_.clear();
    TTextHeader& h = *Document->Header;
    std::string o = "{\\rtf1\\ansi\\deff0\\deftab" + Num(h.DefaultTabstop());
    o += "{\\fonttbl";
    auto fontEntry = [&](int n, const std::string& name) {
        std::string e = "{\\f" + Num(n);
        int fam = (h.FontValues[n] >> 4) & 0x0F;
        switch (fam) {
        case 2: e += "\\fswiss"; break;
        case 3: e += "\\fmodern"; break;
        case 4: e += "\\fscript"; break;
        case 5: e += "\\fdecor"; break;
        default: e += "\\fnil"; break;
        }
        int cs = h.FontCharsets[n];
        e += "\\fcharset";
        e += Num(cs < 1 ? 0 : cs);
        e += ' ';
        e += NameEscape(name);
        e += ";}";
        return e;
    };
    if (Document->MemoryFormat() == TRtMemoryFormat::fmPlainText) {
        int f = Document->WritingAttr.Font;
        std::string name = h.FontNames[f].empty() ? std::string("Times New Roman") : h.FontNames[f];
        std::string e = "{\\f0\\fnil\\fcharset0 " + NameEscape(name) + ";}";
        o += e;
    } else {
        // font 0 without a name is the document's default font
        o += fontEntry(0, h.FontNames[0].empty() ? std::string("Times New Roman") : h.FontNames[0]);
        for (int n = 1; n <= 98 && !h.FontNames[n].empty(); ++n) o += fontEntry(n, h.FontNames[n]);
    }
    o += "}";
    paletteWhite_ = -1;
    for (int i = 0; i <= 15; ++i)
        if (h.Colors[i] == 0xFFFFFF || h.Colors[i] == fw::ColorToDeviceRGB(fw::clWindow)) { paletteWhite_ = i; break; }
    whiteIndex_ = paletteWhite_;
    if (!(h.StoreOptions.Contains(soNoColorTableInRTF))) {
        // all sixteen palette entries, then white for the pattern colours
        o += "{\\colortbl";
        for (int i = 0; i < 16; ++i) {
            uint32_t c = h.Colors[i];
            o += "\\red" + Num(c & 0xFF) + "\\green" + Num((c >> 8) & 0xFF) + "\\blue" + Num((c >> 16) & 0xFF) + ";";
        }
        o += "\\red255\\green255\\blue255;}";
        whiteIndex_ = 16;
    }
    if (!(h.StoreOptions.Contains(soNoPageFormatInRTF))) {
        if (h.StoreOptions.Contains(soWordwrapInformation)) o += "\\wpformatted1";
        // the page's real width and height, also in landscape (the reader also takes the
        // portrait sizes this program wrote with "\\landscape" before)
        if (h.Landscape()) o += "\\landscape";
        o += "\\paperw" + Num(h.LayWidth) + "\\paperh" + Num(h.LayHeight);
        o += "\\margl" + Num(h.LeftMargin()) + "\\margr" + Num(h.RightMargin()) + "\\margt" + Num(h.TopMargin()) +
             "\\margb" + Num(h.BottomMargin());
        if (Document->BackgroundSaveToFile && Document->Background && Document->Background->Width() > 0) {
            // the page background as a bitmap file in hex
            fw::TMemoryStream bmp;
            Document->Background->SaveToStream(bmp);
            int r = Out(o + "{\\*\\wpbackbmp{");
            if (!r) r = WriteHexBlock(bmp.Memory(), static_cast<int>(bmp.Size()));
            if (r) return r;
            o = "}}";
        }
    }
    if (!h.Title.empty()) o += "{\\title " + EscapeString(h.Title) + "}";
    if (!h.Subject.empty()) o += "{\\subject " + EscapeString(h.Subject) + "}";
    if (!h.Databases.empty()) o += "{\\*\\wpdatabases{" + EscapeString(h.Databases) + "}}";
    if (!h.InitCode.empty()) o += "{\\*\\wpinitcode{" + EscapeString(h.InitCode) + "}}";
    if (!h.Comment.empty()) o += "{\\comment " + EscapeString(h.Comment) + "}";
    if ((h.StoreOptions * TStoreOptions{soNoOutlineStyleTable, soOnlyNumberCompatibilityText}).Empty()) {
        o += "\\sectd\r\n";
        for (int n = 1; n <= 9; ++n) {
            const TRtNumberStyleRec& s = Document->OutlineStyles[n];
            o += "{\\*\\pnseclvl" + Num(n);
            switch (s.Style) {
            case TRtNumberStyle::rt_bullet: o += "\\pnlvlblt\\pnf" + Num(s.BulletFont); break;
            case TRtNumberStyle::rt_lg_a: o += "\\pnucltr\\pnstart1"; break;
            case TRtNumberStyle::rt_a: o += "\\pnlcltr\\pnstart1"; break;
            case TRtNumberStyle::rt_lg_i: o += "\\pnucrm\\pnstart1"; break;
            case TRtNumberStyle::rt_i: o += "\\pnlcrm\\pnstart1"; break;
            default: o += "\\pndec\\pnstart1"; break;
            }
            o += "\\pnhang\\pnindent" + Num(s.Indent);
            o += s.Before().empty() ? std::string("{\\pntxtb}") : "{\\pntxtb{" + NameEscape(s.Before()) + "}}";
            o += s.After().empty() ? std::string("{\\pntxta}") : "{\\pntxta{" + NameEscape(s.After()) + "}}";
            o += "}\r\n";
        }
    }
    return Out(o);
}

int TRtRTFWriter::WriteSpecialTexts() {
    auto find = [&](int range, int kind) -> TRtSpecialTextProperty* {
        TRtSpecialTextProperty* s = Document->FindHeaderFooterExact(range, kind);
        return s && !s->IsEmpty() ? s : nullptr;
    };
    bool first = find(3, 1) || find(3, 0);
    bool facing = find(1, 1) || find(2, 1) || find(1, 0) || find(2, 0);
    std::string o = "\\endnhere\\sectdefaultcl";
    if (first) o += "\\titlepg";
    if (facing) o += "\\facingp";
    int r = Out(o);
    if (r) return r;
    auto writeOne = [&](const char* kw, TRtSpecialTextProperty* s) -> int {
        if (!s) return 0;
        int rr = Out(std::string("{") + kw + " ");
        if (rr) return rr;
        TParagraph* sp = StartPar; TLine* sl = StartLine; int spos = StartPos;
        TParagraph* ep = EndPar; TLine* el = EndLine; int epos = EndPos;
        StartPar = s->Paragraphs; StartLine = nullptr; StartPos = 0;
        EndPar = nullptr; EndLine = nullptr; EndPos = 0;
        PrevPar = nullptr;
        groups_.clear();
        inHeaderFooter_ = true;
        rr = TRtTextWriter::WriteBody(Stream);
        inHeaderFooter_ = false;
        std::string close;
        while (groups_.size() > 1) { groups_.pop_back(); close += "}"; }
        groups_.clear();
        rowMemory_.clear();
        numberingOpen_ = false;
        lastNumberKey_ = -1;
        shadingWritten_ = 0;
        pardWritten_ = false;
        StartPar = sp; StartLine = sl; StartPos = spos;
        EndPar = ep; EndLine = el; EndPos = epos;
        PrevPar = nullptr;
        if (rr) return rr;
        return Out(close + "}\r\n");
    };
    auto pick = [&](int range, int kind) { TRtSpecialTextProperty* s = find(range, kind); return s ? s : find(0, kind); };
    if (first) {
        if ((r = writeOne("\\headerf", pick(3, 1)))) return r;
        if ((r = writeOne("\\footerf", pick(3, 0)))) return r;
    }
    if (facing) {
        if ((r = writeOne("\\headerr", pick(1, 1)))) return r;
        if ((r = writeOne("\\headerl", pick(2, 1)))) return r;
        if ((r = writeOne("\\footerr", pick(1, 0)))) return r;
        if ((r = writeOne("\\footerl", pick(2, 0)))) return r;
    } else {
        if ((r = writeOne("\\header", find(0, 1)))) return r;
        if ((r = writeOne("\\footer", find(0, 0)))) return r;
    }
    return 0;
}

int TRtRTFWriter::WriteBody(fw::TStream* stream) {
    Stream = stream;
    bool atStart = !StartPar || (StartPar == Document->Paragraphs && (!StartLine || (StartLine == StartPar->FirstLine && StartPos == 0)));
    if (atStart && !(Document->Header->StoreOptions.Contains(soNoHeaderText)) && Document->HeaderFooterCount() > 0) {
        int r = WriteSpecialTexts();
        if (r) return r;
    }
    return TRtTextWriter::WriteBody(stream);
}

TRtRTFWriter::RowCell TRtRTFWriter::CellOf(const TParagraph* p) const {
    RowCell c;
    c.Border = p->Border;
    c.BorderWidth = p->BorderWidth;
    c.BorderColor = p->BorderColor;
    c.BorderColorLR = p->BorderColorLR;
    const TParObjectTable* t = TRtRTFText::FindParObjectTable(p);
    c.Width = t ? t->CellWidth : 0;
    c.Rows = t ? static_cast<uint8_t>(t->Span >> 4) : 0;
    c.SpaceBefore = p->SpaceBefore;
    c.SpaceBetween = p->SpaceBetween;
    c.Shading = p->ShadingColors;
    c.ShadingValue = p->ParShading;
    return c;
}

std::string TRtRTFWriter::RowDefinition(TParagraph* first) {
    TTextHeader& h = *Document->Header;
    int32_t left = 0, right = 0;
    const TParObjectTable* t0 = TRtRTFText::FindParObjectTable(first);
    if (t0 && t0->TableId) {
        std::string n;
        int32_t data[3] = {0, 0, 0};
        if (Document->TableDefs.GetItem(n, data, t0->TableId)) { left = data[0]; right = data[1]; }
    }
    std::string o = "{\\pard\\trowd\\trgaph" + Num(int32_t(first->BorderSpace) * 36) + "\\trleft" + Num(left);
    usableWidth_ = h.LayWidth - h.LeftMargin() - h.RightMargin();
    rowMemory_.clear();
    int n = 0;
    for (TParagraph* p = first; p && n < 50; p = p->Next, ++n) {
        if (!(p->Flags & parIsCell)) break;
        if ((p->Border & brdOn) && !SelectionInOneCell) {
            std::string st = BorderStyle(p->Border);
            bool box = p->Border & brdBox;
            int top = p->BorderColor & 15, bottom = p->BorderColor >> 4, l = p->BorderColorLR & 15, r = p->BorderColorLR >> 4;
            if (box || (p->Border & brdTop)) { o += "\\clbrdrt" + st; if (top) o += "\\brdrcf" + Num(top); }
            if (box || (p->Border & brdBottom)) { o += "\\clbrdrb" + st; if (bottom) o += "\\brdrcf" + Num(bottom); }
            if (box || (p->Border & brdLeft)) { o += "\\clbrdrl" + st; if (l) o += "\\brdrcf" + Num(l); }
            if (box || (p->Border & brdRight)) { o += "\\clbrdrr" + st; if (r) o += "\\brdrcf" + Num(r); }
            if (p->Border & brdHairline) o += "\\brdrhair";
            o += "\\brdrw" + Num(p->BorderWidth);
            if (p->Border & brdDotted) o += "\\brdrdot";
        }
        int shade = p->ShadingColors >> 4;
        if (shade != 0 && shade != paletteWhite_)
            o += "\\clshdng" + Num((100 - int(p->ParShading)) * 100) + "\\clcfpat" + Num(whiteIndex_) + "\\clcbpat" + Num(shade);
        const TParObjectTable* t = TRtRTFText::FindParObjectTable(p);
        // a vertical merge: the high nibble of the span counts rows, 15 marks a covered cell
        if (t && (t->Span >> 4) == 15) o += "\\clvmrg";
        else if (t && (t->Span >> 4) != 0) o += "\\clvmgf";
        int end = t ? t->CellStart + t->CellWidth : 0;
        if (end == 0) end = 1;
        o += "\\cellx" + Num(int64_t(end) * (usableWidth_ - right - left) / 255 + left);
        rowMemory_.push_back(CellOf(p));
        if (!(p->Flags & parCellHasRight)) break;
    }
    return o;
}

int TRtRTFWriter::WriteParagraphStart() {
    TParagraph* p = CurPar;
    lastAttrValid_ = false;
    TTextHeader& h = *Document->Header;
    std::string o;
    bool newGroup = false;
    if (groups_.empty()) {
        OpenGroup(0, o);
        o += inHeaderFooter_ ? "\\pard" : "{\\pard";
        newGroup = true;
    }
    bool isCell = p->Flags & parIsCell;
    if (!SelectionInOneCell) {
        GroupState t = Top();
        if (((t.Border & brdOn) && (!(p->Border & brdOn) || (PrevPar && (PrevPar->Border & brdBlockEnd)))) ||
            (!t.InTable && isCell && groups_.size() > 1))
            CloseTo(3, o);
    }
    if (Top().InTable) {
        bool close = !isCell;
        if (isCell && !(p->Flags & parCellHasLeft)) {
            std::vector<RowCell> row;
            for (TParagraph* q = p; q && (q->Flags & parIsCell); q = q->Next) {
                row.push_back(CellOf(q));
                if (!(q->Flags & parCellHasRight) || row.size() >= 50) break;
            }
            close = row != rowMemory_;
        }
        if (close) CloseTo(2, o);
    }
    if (Top().Tabs != 0 && Top().Tabs != p->Tabs) CloseTo(1, o);
    int numberKey = (p->NumberLevel << 8) | p->NumberStyle;
    if (numberingOpen_ && (numberKey != lastNumberKey_ || isCell)) CloseTo(4, o);
    if (p->Flags & parPageBreak) o += "\\page";
    // Every paragraph starts its properties afresh, so that a peer does not carry "\\keepn",
    // "\\keep" or an outline level over to the paragraphs after it; the properties that the
    // open groups hold are written again below.
    // (after the "\\pard " of a shaded paragraph's end only while no group closed since: a
    // closing group brings back the properties in force when it opened)
    if (!newGroup && (!pardWritten_ || o.find('}') != std::string::npos)) {
        o += "\\pard";
        shadingWritten_ = 0;
        AfterParagraphReset();
    }
    pardWritten_ = false;
    if (p->Flags & parKeepNext) o += "\\keepn";
    int shade = p->ShadingColors >> 4;
    if (isCell) {
        TParObjectTable* t = TRtRTFText::FindParObjectTable(p);
        int32_t id = t ? t->TableId : 0;
        if (id != lastTableDef_) {
            std::string n;
            int32_t data[3] = {0, 0, 0};
            if (id) Document->TableDefs.GetItem(n, data, id);
            o += "{\\*\\wptable";
            if (data[0]) o += "\\tblleft" + Num(data[0]);
            if (data[1]) o += "\\tblright" + Num(data[1]);
            if (!n.empty()) o += " " + NameEscape(n);
            o += "}";
            lastTableDef_ = id;
        }
        if (Top().InTable) {
            o += "\\intbl";
        } else {
            OpenGroup(2, o);
            o += RowDefinition(p);
            o += "\\intbl";
            groups_.back().InTable = true;
        }
        o += "{" + TabStops(p->Tabs);
    } else {
        if ((p->Border & brdOn) && !SelectionInOneCell) {
            if (!PrevPar || !(PrevPar->Border & brdOn) || (PrevPar->Border & brdBlockEnd) || !(Top().Border & brdOn)) {
                OpenGroup(3, o);
                o += "{";
                groups_.back().Border = p->Border;
            }
            std::string st = BorderStyle(p->Border);
            // each side with its own colour, as a reader takes "\\brdrcf" for the side before it;
            // a box keeps the top colour, written below
            const int colours[4] = {p->BorderColor & 15, p->BorderColor >> 4, p->BorderColorLR & 15, p->BorderColorLR >> 4};
            auto sideWord = [&](uint16_t flag, const char* word, int at) {
                if (!(p->Border & flag)) return;
                o += word + st;
                if (colours[at]) o += "\\brdrcf" + Num(colours[at]);
            };
            if (p->Border & brdBox) o += "\\brdrbtw\\box" + st;
            else {
                sideWord(brdTop, "\\brdrt", 0);
                sideWord(brdBottom, "\\brdrb", 1);
                sideWord(brdLeft, "\\brdrl", 2);
                sideWord(brdRight, "\\brdrr", 3);
            }
            if (p->Border & brdBar) o += "\\brdrbar";
            if (p->Border & brdTableLines) o += "\\brdrtablin";
            o += "\\brdrw" + Num(p->BorderWidth);
            if (p->BorderSpace) o += "\\brsp" + Num(int32_t(p->BorderSpace) * 20);
            if ((p->Border & brdBox) && colours[0]) o += "\\brdrcf" + Num(colours[0]);
            if (p->Border & brdDotted) o += "\\brdrdot";
            if (p->Border & brdHairline) o += "\\brdrhair";
        }
        if (shade != 0 && shade != paletteWhite_ && !(h.StoreOptions.Contains(soNoShadingInformation))) {
            o += "\\shading" + Num((100 - int(p->ParShading)) * 100) + "\\cfpat" + Num(whiteIndex_) + "\\cbpat" + Num(shade);
            shadingWritten_ = p->ShadingColors;
        }
        if (p->Flags & (parBandStart | parBandEnd)) {
            if (TParBandObject* b = Document->GetParBandObject(p))
                o += "{\\*\\wpmergepar{" + EscapeString(b->GetMergeParText()) + "}}";
            o += (p->Flags & parBandStart) ? "\\wpmergestart" : "\\wpmergeend";
        }
        if (p->Flags & parKeep) o += "\\keep";
        if (p->Flags & parNoLines) o += "\\wpnoparlines";
        if (p->Flags & parProtected) o += "\\wpparprot";
        if (p->Tabs != Top().Tabs) {
            OpenGroup(1, o);
            o += "{" + TabStops(p->Tabs);
            groups_.back().Tabs = p->Tabs;
        } else {
            o += TabStops(p->Tabs);
        }
    }
    (void)newGroup;
    if ((p->NumberStyle || p->NumberLevel) && TRtRTFText::ParLength(p) > 0) {
        std::string text = Document->GetNumberingText(p);
        const TRtNumberStyleRec* s = Document->CurrentNumberStyle;
        TLine* fl = p->FirstLine;
        TAttr cur = (fl && fl->Attrs && fl->Len > 0) ? fl->Attrs[0] : p->ParAttr;
        if (s) {
            TStoreOptions so = h.StoreOptions;
            if (!(so.Contains(soNoNumberCompatibilityText) && !so.Contains(soOnlyNumberCompatibilityText))) {
                int f = s->Style == TRtNumberStyle::rt_bullet ? s->BulletFont : cur.Font;
                o += "{\\pntext\\pard\\f" + Num(f) + " " + NameEscape(text) + "\\tab}";
            }
            if (!so.Contains(soOnlyNumberCompatibilityText)) {
                // the numbering group opens when the style changes; "\\pard" ends the
                // numbering of each paragraph, so every numbered paragraph names it again
                if (!Top().InTable && numberKey != lastNumberKey_) {
                    OpenGroup(4, o);
                    o += "{";
                }
                o += "{\\*\\pn ";
                int level = p->NumberLevel & 15;
                if (s->Style != TRtNumberStyle::rt_bullet) o += level ? "\\pnlvl" + Num(level) : std::string("\\pnlvlbody");
                switch (s->Style) {
                case TRtNumberStyle::rt_bullet: o += "\\pnlvlblt\\pnf" + Num(s->BulletFont); break;
                case TRtNumberStyle::rt_lg_a: o += "\\pnucltr\\pnstart1\\pnf" + Num(cur.Font); break;
                case TRtNumberStyle::rt_a: o += "\\pnlcltr\\pnstart1\\pnf" + Num(cur.Font); break;
                case TRtNumberStyle::rt_lg_i: o += "\\pnucrm\\pnstart1\\pnf" + Num(cur.Font); break;
                case TRtNumberStyle::rt_i: o += "\\pnlcrm\\pnstart1\\pnf" + Num(cur.Font); break;
                default: o += "\\pndec\\pnstart1\\pnf" + Num(cur.Font); break;
                }
                o += "\\pnhang\\pnindent" + Num(s->Indent);
                if (!s->Before().empty()) o += "{\\pntxtb{" + NameEscape(s->Before()) + "}}";
                if (!s->After().empty()) o += "{\\pntxta{" + NameEscape(s->After()) + "}}";
                o += "}";
                ResetAutomaticFlag();
                if (!Top().InTable) {
                    numberingOpen_ = true;
                    lastNumberKey_ = numberKey;
                } else {
                    lastNumberKey_ = -1;
                }
            }
            if (shade != 0 && shade != paletteWhite_)
                o += "\\shading" + Num((100 - int(p->ParShading)) * 100) + "\\cfpat" + Num(whiteIndex_) + "\\cbpat" + Num(shade);
        }
    }
    if (!o.empty() && o.back() != '{' && o.back() != '}') o += " ";
    static const char* align[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
    o += align[p->Alignment & 3];
    if (p->ParId != 0 || (PrevPar && PrevPar->ParId != 0)) o += "\\wpparid" + Num(p->ParId);
    if (p->Flags & parHidden) o += "\\wpparhide";
    o += "\\li" + Num(p->IndentLeft) + "\\fi" + Num(p->IndentFirst) + "\\ri" + Num(p->IndentRight);
    o += "\\sb" + Num(p->SpaceBefore);
    o += p->SpaceBetween ? "\\sl" + Num(p->SpaceBetween) + ((p->Flags & parLineSpacingMultiple) ? "\\slmult1" : "")
                         : std::string("\\sl");
    o += "\\sa" + Num(isCell ? p->SpaceBefore : p->SpaceAfter);
    if (p->Flags & parOutline) {
        int lvl = p->NumberStyle & 15;
        if (lvl >= 1) o += "\\outlinelevel" + Num(lvl - 1) + "\\s" + Num(lvl);
        else o += "\\s0";
    }
    o += " ";
    lastEndedWithClosing_ = false;
    int r = Out(o);
    if (r) return r;
    WriteParagraphObjects(ParIndex);
    return Result;
}

int TRtRTFWriter::CloseMergeField(std::string& o) {
    if (mergeFieldOpen_) {
        o += "}";
        mergeFieldOpen_ = false;
        lastEndedWithClosing_ = true;
    }
    return 0;
}

int TRtRTFWriter::WriteAttr() {
    const TAttr& a = *AttrPtr;
    std::string o;
    if ((linkOpen_ || linkSkip_ > 0) && !IsLinkText(a)) {
        // the link's visible text is over: the field ends and its address, written in the
        // instruction, is passed over
        if (linkOpen_) {
            CloseMergeField(o);
            o += "}}";
            linkOpen_ = false;
        }
        if (linkSkip_ > 0 && CurLine && AttrPtr >= CurLine->Attrs && AttrPtr < CurLine->Attrs + CurLine->Len) {
            int n = std::min(linkSkip_, CurLine->Len - static_cast<int>(AttrPtr - CurLine->Attrs));
            Consumed = n;
            linkSkip_ -= n;
            lastAttrValid_ = false;
            hiddenRun_ = false;
            lastEndedWithClosing_ = true;
            return Out(o);
        }
        linkSkip_ = 0;
    }
    // A line chunk that goes on with the attribute in force writes nothing: the output does
    // not depend on where the text's chunks happen to end.
    const WrtStyle special{afsIsInsertpoint, afsIsObject, afsIsFootnote};
    bool same = lastAttrValid_ && SameRunAttr(a, lastAttr_) && a.ObjectId == lastAttr_.ObjectId;
    lastAttr_ = a;
    lastAttrValid_ = !a.Style.ContainsAny(special);
    if (same && !a.Style.ContainsAny(special) && CurLine && CharPos == 0 && CurLine->Prev)
        return 0;
    if (rtfCodeOpen_) {
        if (a.Style.Contains(afsIsRTFCode)) return 0;
        o += "\\wprtf0";
        rtfCodeOpen_ = false;
    }
    // A merge field's group ends before the attributes of a run that is not its automatic
    // text: "}" would otherwise take them back.
    if (mergeFieldOpen_ && !insertPointOpen_ && !(a.Style.Contains(afsAutomatic)) && CurLine && CharPos < CurLine->Len &&
        CurLine->Chars[CharPos] != 0)
        CloseMergeField(o);
    // bookmarks: the attribute's tag is the bookmark number
    bool isBm = a.Style.Contains(afsBookmark);
    if (!openBookmark_.empty() && (!isBm || a.ObjectId != openBookmarkNo_)) {
        o += "{\\*\\bkmkend " + NameEscape(openBookmark_) + "}";
        openBookmark_.clear();
        openBookmarkNo_ = 0;
    }
    if (isBm && openBookmark_.empty()) {
        std::string name = Document->Bookmarks.NameOfNumber(a.ObjectId);
        if (name.empty()) name = "BM" + Num(a.ObjectId);
        o += "{\\*\\bkmkstart " + NameEscape(name) + "}";
        openBookmark_ = name;
        openBookmarkNo_ = a.ObjectId;
    }
    // LibreOffice keeps a raised or lowered run past "\\plain" when a later paragraph starts
    // with "\\pard" (and then drops the text after it): end such a run explicitly
    if (!linkOpen_ && IsLinkText(a) && !(a.Style.Contains(afsIsInsertpoint))) {
        std::string target;
        int length = 0;
        if (FindLinkTarget(target, length)) {
            CloseMergeField(o);
            o += "{\\field{\\*\\fldinst HYPERLINK " + LinkArgument(target) + "}{\\fldrslt ";
            linkOpen_ = true;
            linkSkip_ = length;
        }
    }
    if (superSubRun_ && !(a.Style.ContainsAny({afsSuper, afsSub}))) o += "\\nosupersub";
    superSubRun_ = a.Style.ContainsAny({afsSuper, afsSub});
    o += "\\plain";
    ResetAutomaticFlag();
    if ((a.Style.Contains(afsAutomatic)) && !OmitAutomatic && !mergeFieldOpen_ && !insertPointOpen_) {
        o += "\\inaut1";
        automaticOn_ = true;
    }
    o += "\\f" + Num(a.Font) + "\\fs" + Num(a.Size ? 2 * a.Size : 20) + "\\cf" + Num(a.Color & 15);
    // "\\chcbpat" beside "\\cb": peers take the character background from either
    if (a.Color >> 4) o += "\\cb" + Num(a.Color >> 4) + "\\chcbpat" + Num(a.Color >> 4);
    if (a.Style.Contains(afsBold)) o += "\\b";
    if (a.Style.Contains(afsUnderline)) o += "\\ul";
    if (a.Style.Contains(afsHyperLink)) o += "\\uldb";
    if (a.Style.Contains(afsSuper)) o += "\\super";
    if (a.Style.Contains(afsSub)) o += "\\sub";
    if (a.Style.Contains(afsItalic)) o += "\\i";
    if (a.Style.Contains(afsStrikeOut)) o += "\\strike";
    if ((a.Style.Contains(afsProtected)) && !OmitProtection) o += "\\shad";
    hiddenRun_ = a.Style.Contains(afsHidden);
    if (hiddenRun_) o += "\\v";
    if (a.Style.Contains(afsIsRTFCode)) {
        o += "\\wprtf1";
        rtfCodeOpen_ = true;
    }
    lastEndedWithClosing_ = false;
    if ((a.Style.Contains(afsIsInsertpoint)) && !OmitInsertPoints && CurLine && AttrPtr >= CurLine->Attrs &&
        AttrPtr < CurLine->Attrs + CurLine->Len) {
        CloseMergeField(o);
        int idx = static_cast<int>(AttrPtr - CurLine->Attrs);
        int consumed = 0;
        while (idx + consumed < CurLine->Len && (CurLine->Attrs[idx + consumed].Style.Contains(afsIsInsertpoint))) {
            const TAttr& ia = CurLine->Attrs[idx + consumed];
            std::string name = Document->InsertPoints.NameOfNumber(ia.ObjectId);
            if (name.empty()) {
                o += " \\inspnt" + Num(ia.ObjectId);
                insertPointOpen_ = true;
                break;
            }
            std::string esc = NameEscape(name);
            if (name.find(' ') == std::string::npos) o += "{\\field{\\*\\fldinst\t{ MERGEFIELD " + esc + " }}";
            else o += "{\\field{\\*\\fldinst { MERGEFIELD \"" + esc + "\" }}";
            uint8_t c = CurLine->Ch(idx + consumed);
            o += c >= 32 && c < 127 && c != '\\' && c != '{' && c != '}' ? std::string(1, char(c))
                 : std::string("\\'") + "0123456789abcdef"[c >> 4] + "0123456789abcdef"[c & 15];
            ++consumed;
            mergeFieldOpen_ = true;
            bool nextAuto = idx + consumed < CurLine->Len && (CurLine->Attrs[idx + consumed].Style.Contains(afsAutomatic));
            if (!nextAuto) CloseMergeField(o);
            else break;
        }
        Consumed = consumed;
        if (consumed > 0) {
            lastEndedWithClosing_ = !mergeFieldOpen_;
            int r = Out(o);
            return r;
        }
    }
    if ((a.Style.Contains(afsAutomatic)) && insertPointOpen_ && !OmitAutomatic) o += "\\inaut";
    if (CurLine && CharPos < CurLine->Len && CurLine->Chars[CharPos] != 0 && mergeFieldOpen_ && !(a.Style.Contains(afsAutomatic))) {
        if (insertPointOpen_) { o += "\\inaut0"; insertPointOpen_ = false; }
        else CloseMergeField(o);
    }
    if (o.empty() || o.back() != '}') o += " ";
    return Out(o);
}

int TRtRTFWriter::WriteChars(int count) {
    if (count <= 0) return 0;
    bool code = AttrPtr && (AttrPtr->Style.Contains(afsIsRTFCode));
    TStoreOptions so = Document->Header->StoreOptions;
    std::string o;
    o.reserve(static_cast<size_t>(count) + 8);
    for (int i = 0; i < count; ++i) {
        uint8_t c = CurLine->Ch(CharPos + i);
        if (c == '\\' || c == '{' || c == '}') {
            if (!code) o += '\\';
            o += char(c);
        } else if (c == 9) {
            o += "\\tab ";
        } else if (c == 10) {
            if (so.Contains(soNewParInTableCell) && (CurPar->Flags & parIsCell)) o += "\\par ";
            else if (!so.Contains(soHardLineBreaks)) o += "\\line ";
        } else if (c <= 3) {
        } else if (c >= 32 && c <= 126) {
            o += char(c);
        } else {
            static const char* hex = "0123456789abcdef";
            o += "\\'";
            o += hex[c >> 4];
            o += hex[c & 15];
        }
    }
    if (!o.empty()) lastEndedWithClosing_ = false;
    return Out(o);
}

int TRtRTFWriter::WriteLineEnd() {
    std::string o;
    TTextHeader& h = *Document->Header;
    if (!CurPar->Next && !CurLine->Next) CloseMergeField(o);
    if (h.StoreOptions.Contains(soWordwrapInformation)) {
        int32_t w = MulDiv(CurLine->Height, 1440, Document->LayoutRes > 0 ? Document->LayoutRes : 1440);
        o += "\\wplin" + Num(CurLine->Next ? w : -w) + " ";
    }
    if (h.StoreOptions.Contains(soHardLineBreaks)) o += "\\par ";
    return Out(o);
}

int TRtRTFWriter::WriteParagraphEnd() {
    std::string o;
    CloseMergeField(o);
    if (linkOpen_) { o += "}}"; linkOpen_ = false; }
    linkSkip_ = 0;
    TParagraph* p = CurPar;
    if (p->Flags & parIsCell) {
        if (TParObjectTable* t = TRtRTFText::FindParObjectTable(p)) {
            if (!t->CellName.empty()) o += "{\\*\\wpcellname{" + EscapeString(t->CellName) + "}}";
            if (!t->CellCommand.empty()) o += "{\\*\\wpcellcom{" + EscapeString(t->CellCommand) + "}}";
            if (t->CellFormat) o += "\\wpcellfrm" + Num(t->CellFormat);
        }
        o += "\\cell}";
        if (numberingOpen_) CloseTo(4, o);
        o += (p->Flags & parCellHasRight) ? "\r\n" : "\\row\r\n";
    } else if (p->Next) {
        if (hiddenRun_) { o += "\\plain\\par\r\n"; ResetAutomaticFlag(); }
        else o += "\\par\r\n";
    }
    if (shadingWritten_) {
        o += "\\pard ";
        AfterParagraphReset();
        shadingWritten_ = 0;
        pardWritten_ = true;
    }
    return Out(o);
}

int TRtRTFWriter::WriteObject(int id) {
    TTextObj* rec = Document->FindTextObject(id);
    if (!rec || !rec->Object) return 0;
    if (auto* f = dynamic_cast<TRtObjectField*>(rec->Object)) {
        if (!dynamic_cast<TRtNumberingField*>(f))
            return Out("{\\field{\\*\\fldinst{" + NameEscape(f->FieldName) + " " + NameEscape(f->FieldMask) + "}}}");
    }
    auto* o = dynamic_cast<TRtObject*>(rec->Object);
    if (!o) return 0;
    int32_t savedW = o->WidthTW(), savedH = o->HeightTW();
    if (rec->Width) o->SetWidthTW(rec->Width);
    if (rec->Height) o->SetHeightTW(rec->Height);
    ObjectWritten = true;
    int r = 0;
    auto mode = o->WriteRTFMode();
    bool dep = WriteObjectMode == TRtWriteObjectMode::wobDependingOnObject;
    bool standard = !CopyObjectsAsRTF &&
                    (WriteObjectMode == TRtWriteObjectMode::wobStandard ||
                     WriteObjectMode == TRtWriteObjectMode::wobStandardAndRTF ||
                     (dep && (mode == TRtObjectWriteRTFMode::wobOnlyStandard || mode == TRtObjectWriteRTFMode::wobBoth)));
    bool own = CopyObjectsAsRTF || WriteObjectMode == TRtWriteObjectMode::wobRTF ||
               WriteObjectMode == TRtWriteObjectMode::wobStandardAndRTF ||
               (dep && (mode == TRtObjectWriteRTFMode::wobOnlyRTF || mode == TRtObjectWriteRTFMode::wobBoth));
    try {
        if (standard) {
            fw::TMemoryStream ms;
            TTextObj* savedRec = o->TextObj;
            o->TextObj = rec;
            if (auto* u = dynamic_cast<TRtUnknownObject*>(o)) {
                // an object of a class this program does not know goes back as it came
                std::string bytes = u->OriginalStream();
                ms.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
            } else {
                o->SaveToStream(ms);
            }
            o->TextObj = savedRec;
            std::string head;
            if (rec->Anchor == 1)
                head = "{\\*\\dovrane\\ppar\\relx" + Num(rec->RelX) + "\\rely" + Num(rec->RelY) + "\\picwrap" + Num(rec->Wrap) + "{";
            else if (rec->Anchor == 2)
                head = "{\\*\\dovrane\\ppag\\relx" + Num(rec->RelX) + "\\rely" + Num(rec->RelY) + "{";
            else
                head = "{\\*\\dovrane{";
            r = Out(head);
            if (!r) r = WriteHexBlock(ms.Memory(), static_cast<int>(ms.Size()));
            if (!r) r = Out("}}");
        }
        if (!r && own) {
            // the object writes through this writer: its escaping, hex hook and copy mode
            o->Writer = this;
            try { o->WriteRTFData(*Stream); } catch (...) { o->Writer = nullptr; throw; }
            o->Writer = nullptr;
        }
    } catch (...) {
        o->SetWidthTW(savedW);
        o->SetHeightTW(savedH);
        throw;
    }
    o->SetWidthTW(savedW);
    o->SetHeightTW(savedH);
    return r;
}

int TRtRTFWriter::WriteFootnote(int id) {
    TRtFootnote* f = Document->FindFootnote(id);
    if (!f) return 0;
    std::string ch = EscapeString(std::string(1, char(f->Kind ? f->Kind : '*')));
    // a mark that is the note's running number is written as the automatic number, so that
    // other word processors number the note instead of showing the digit as text
    for (size_t i = 0; i < Document->Footnotes.size() && i < 9; ++i)
        if (Document->Footnotes[i].get() == f && f->Kind == '1' + i) ch = "\\chftn ";
    std::string o;
    if (f->Number == 0 || f->Flag)
        o = "{\\cs16\\super " + ch + "{\\*\\footnote \\pard\\plain\t\\s15\\widctlpar \\f4\\fs20\\lang1031 {\\cs16\\super " + ch + "}\r\n";
    else
        o = "{\\cs16\\super " + ch + "{\\*\\footnote \\wpfnnr" + Num(f->Number) +
            " \\pard\\plain \\s15\\widctlpar \\f4\\fs20\\lang1031 {\\cs16\\super\t" + ch + "}\r\n";
    o += EscapeString(f->AltText.empty() ? f->Text : f->AltText);
    o += "}}";
    return Out(o);
}

int TRtRTFWriter::WriteFooter(fw::TStream* stream) {
    Stream = stream;
    std::string o;
    CloseMergeField(o);
    if (linkOpen_) { o += "}}"; linkOpen_ = false; }
    if (rtfCodeOpen_) { o += "\\wprtf0 "; rtfCodeOpen_ = false; }
    if (!openBookmark_.empty()) { o += "{\\*\\bkmkend " + NameEscape(openBookmark_) + "}"; openBookmark_.clear(); }
    while (!groups_.empty()) { groups_.pop_back(); o += "}"; }
    o += "\r\n}";
    return Out(o);
}

void RegisterRtfWriterClass() { RegisterClassOnce<TRtRTFWriter>("TRtRTFWriter"); }

}  // namespace richtext
