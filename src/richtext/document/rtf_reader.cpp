#include "richtext/document/rtf_reader.h"

#include <algorithm>
#include <cstring>

#include "framework/core/text_codec.h"
#include "richtext/document/rt_object.h"
#include "richtext/document/rtf_reader_p.h"

namespace richtext {

using namespace rtfread;

namespace {

void SetStyle(TAttr& a, TOneWrtStyle bit, int32_t v) { a.Style.Set(bit, v != 0); }


}  // namespace

TRtRtfReader::TRtRtfReader() {
    ChunkCapacity = 60;
    for (int i = 0; i < 99; ++i) fontMap_[i] = i;
    for (int i = 0; i < 16; ++i) colorMap_[i] = i;
}

void TRtRtfReader::ApplyParState(TParagraph* p) {
    const TParagraph& s = g_.State;
    p->Alignment = s.Alignment;
    p->IndentFirst = s.IndentFirst;
    p->IndentLeft = s.IndentLeft;
    p->IndentRight = s.IndentRight;
    p->SpaceBefore = s.SpaceBefore;
    p->SpaceAfter = s.SpaceAfter;
    p->SpaceBetween = s.SpaceBetween;
    p->ShadingColors = s.ShadingColors;
    p->ParShading = s.ParShading;
    p->NumberStyle = s.NumberStyle;
    p->NumberLevel = s.NumberLevel;
    p->Tabs = s.Tabs;
    p->Border = s.Border;
    p->ParId = s.ParId;
    // Flags such as keep or protection belong to the paragraph that named them; only the
    // spacing mode travels with the spacing.
    p->Flags = (p->Flags & ~parLineSpacingMultiple) | (s.Flags & parLineSpacingMultiple);
}

void TRtRtfReader::EndParagraph(bool asCell) {
    TParagraph* p = CurPar;
    objectRead_ = false;
    chftnLine_ = nullptr;  // a mark waits for its footnote only inside its paragraph
    ApplyParState(p);
    if (asCell || g_.InTable) p->Flags |= parIsCell;
    EndBorderBlockBefore(p);
    borderBetween_ = false;
    for (TLine* l = p->FirstLine; l; l = l->Next) {
        int cap = l->Len + 2;
        if (cap & 1) ++cap;
        if (cap < l->Capacity) Document->ResizeLine(l, cap);
    }
    p->ParAttr = CurrentAttr;
    TParagraph* np = p;
    Document->InsertParagraphAfter(np, ChunkCapacity);
    np->Flags = parChanged;
    np->ParAttr = CurrentAttr;
    np->ParNumber = ++ParCounter;
    ApplyParState(np);
    NumberParagraph(np);
    np->Flags &= ~parPageBreak;
    CurPar = np;
    CurLine = np->FirstLine;
    g_.TabStarted = false;
}

// A bordered block ends at the last bordered paragraph before one without a border (or a
// table cell). "\\pard" alone does not end it: this program's writer starts every paragraph
// of a block with "\\pard" and names the border again.
void TRtRtfReader::EndBorderBlockBefore(TParagraph* p) {
    TParagraph* q = p->Prev;
    if (p == first_ || !q || (q->Flags & parIsCell) || !(q->Border & brdOn)) return;
    if (!(p->Border & brdOn) || (p->Flags & parIsCell)) q->Border |= brdBlockEnd;
}

void TRtRtfReader::NumberParagraph(TParagraph* p) {
    if (!p->NumberStyle && !p->NumberLevel) { p->Number = 0; return; }
    const TParagraph* q = p->Prev;
    bool continues = q && q->NumberStyle == p->NumberStyle && q->NumberLevel == p->NumberLevel;
    p->Number = continues ? q->Number + 1 : 1;
}

void TRtRtfReader::FinishRow() {
    // cells since the row started: link them and give them their widths
    if (!rowFirst_) return;
    std::vector<TParagraph*> cells;
    for (TParagraph* p = rowFirst_; p && p != CurPar; p = p->Next)
        if (p->Flags & parIsCell) cells.push_back(p);
    // The row's width: a table definition of the file gives the offsets; otherwise the row
    // starts at its "\trleft" and may reach the right margin. Offsets other than 0 are kept in
    // a table definition of the row's own, so that writing the row again gives the same
    // "\trleft" and boundaries.
    int32_t usable = paperW_ - margL_ - margR_;
    int32_t left = std::max<int32_t>(trLeft_, 0), right = 0, tableId = pendingTableDef_;
    if (tableId) {
        std::string n;
        int32_t data[3] = {0, 0, 0};
        if (Document->TableDefs.GetItem(n, data, tableId)) {
            left = data[0];
            right = data[1];
        }
    }
    int32_t span = usable - right - left;
    int32_t largest = 0;
    for (int32_t x : cellX_) largest = std::max(largest, x);
    if (largest - left > span) {
        // A row wider than the text keeps the proportions of its columns: its cells share the
        // text width as its boundaries share the row, rather than the last ones being squeezed.
        span = largest - left;
    } else if (!tableId && !cellX_.empty() && largest - left > 0 && largest - left < span) {
        // A narrower row without a table definition of the file: its cells share the row,
        // and the text width beyond its last boundary is the row's right offset. (A file's
        // own table definition names the offsets its rows were written with.)
        span = largest - left;
        right = usable - largest;
    }
    if (!tableId && (left != 0 || right != 0)) {
        std::string n;
        int32_t data[3] = {0, 0, 0};
        if (!(autoTableDef_ && Document->TableDefs.GetItem(n, data, autoTableDef_) && data[0] == left &&
              data[1] == right))
            autoTableDef_ = Document->AddTableDef("", left, right, 0);
        tableId = autoTableDef_;
    }
    if (span <= 0) span = 1;
    int32_t prev = 0;
    const int32_t count = static_cast<int32_t>(cells.size());
    for (int32_t i = 0; i < count; ++i) {
        TParagraph* c = cells[static_cast<size_t>(i)];
        c->Flags &= ~(parCellHasLeft | parCellHasRight);
        if (i > 0) c->Flags |= parCellHasLeft;
        if (i + 1 < count) c->Flags |= parCellHasRight;
        TParObjectTable* t = Document->GetParObjectTable(c);
        // Every cell is at least one unit wide, so that its text has room and a ruler can take
        // hold of its border: a boundary at or before the previous one (0, negative, repeated)
        // gives one unit, a cell beyond the last boundary ends at that boundary (so one unit),
        // and the cells still to come keep a unit each within the row. A row without any
        // boundary shares the width.
        int32_t width = (255 - prev) / (count - i);
        if (!cellX_.empty()) {
            const int32_t x = cellX_[std::min(static_cast<size_t>(i), cellX_.size() - 1)];
            const int64_t e = (int64_t(std::max<int32_t>(x, 0) - left) * 255 + span / 2) / span;
            width = static_cast<int32_t>(std::clamp<int64_t>(e - prev, -1, 255));
        }
        width = std::clamp<int32_t>(width, 1, std::max<int32_t>(1, 255 - prev - (count - 1 - i)));
        const size_t at = static_cast<size_t>(i);
        if (at < cellDefs_.size()) {
            const CellDef& cd = cellDefs_[at];
            c->Border = cd.Border;
            c->BorderWidth = cd.Width;
            c->BorderColor = cd.Color;
            c->BorderColorLR = cd.ColorLR;
            c->ShadingColors = static_cast<uint8_t>((cd.ShadeColor << 4) | cd.PatColor);
            c->ParShading = cd.ShadeColor || cd.PatColor ? cd.Shading : 0;
        }
        t->TableId = tableId;
        if (at < cellDefs_.size()) {
            uint8_t rows = cellDefs_[at].VMerge == 1 ? 1 : cellDefs_[at].VMerge == 2 ? 15 : 0;
            t->Span = static_cast<uint8_t>((t->Span & 0x0F) | (rows << 4));
        }
        if (i == 0) c->BorderSpace = static_cast<uint8_t>(std::min<int32_t>(trGaph_ / 36, 255));
        t->CellStart = static_cast<uint8_t>(std::min<int32_t>(prev, 255));
        t->CellWidth = static_cast<uint8_t>(width);
        prev = std::min<int32_t>(prev + width, 255);
    }
    rowFirst_ = nullptr;
    cellIndex_ = 0;
}

int TRtRtfReader::BeginGroup() {
    if (depth_ >= kMaxDepth) {
        Result = 5;
        return 1;
    }
    // the record keeps the state in force at "{", so that "}" restores exactly it
    g_.Attr = CurrentAttr;
    stack_.push_back(g_);
    g_.HexMode = 0;
    g_.SpecialText = 0;
    ++depth_;
    if (g_.Dest == dStyleSheet) ++styleNesting_;
    return 0;
}

int TRtRtfReader::EndGroup() {
    if (fallbackDue_) {
        // the group closed before the letter's fallback came: nothing of it is kept
        fallbackDue_ = false;
        ++LettersLost;
    }
    if (stack_.empty()) {
        finished_ = true;
        return 2;
    }
    Group saved = stack_.back();
    const bool linkEnds = linkDepth_ && depth_ == linkDepth_;
    if (fieldDepth_ && depth_ == fieldDepth_) {
        fieldDepth_ = 0;  // the field group closes: its result ends
        mergeResultNo_ = 0;
    }
    if (g_.Dest == dStyleSheet && styleNesting_ == 2 && !g_.Skip) {
        // one style definition ends
        TRtStyleRec rec;
        std::string name = styleName_;
        while (!name.empty() && (name.back() == ';' || name.back() == ' ')) name.pop_back();
        std::strncpy(rec.Name, name.c_str(), 40);
        rec.StyleNumbers[0] = styleNo_;
        rec.StyleNumbers[1] = styleBasedOn_;
        rec.StyleNumbers[2] = styleNext_;
        rec.Paragraph = g_.State;  // the fields: a style holds no chain
        rec.Attr = CurrentAttr;
        bool replaced = false;
        for (auto& it : Document->Styles.Items()) {
            auto* r = reinterpret_cast<const TRtStyleRec*>(it.Data.data());
            if (r->StyleNumbers[0] == styleNo_) {
                Document->Styles.SetItem(rec.Name, &rec, it.Number);
                replaced = true;
                break;
            }
        }
        if (!replaced) Document->Styles.Add(rec.Name, &rec);
        styleName_.clear();
        styleNo_ = styleBasedOn_ = styleNext_ = 0;
    }
    if (g_.Dest == dStyleSheet) --styleNesting_;
    if (g_.Dest != saved.Dest) {
        int r = EndDestination(g_.Dest);
        if (r) return r;
    }
    if (g_.SpecialText) {
        // the header or footer text read in this group goes back to its place
        if (Document->LentText) Document->LentText->SetLocked(false);
        // a row left open in the header or footer ends with it
        if (rowFirst_) FinishRow();
        SetChunk(savedPar_, savedLine_);
        specialOpen_ = false;
    }
    if ((g_.State.Border & brdOn) && !(saved.State.Border & brdOn) && CurPar->Prev &&
        (CurPar->Prev->Border & brdOn) && CurLine == CurPar->FirstLine && CurLine->Len == 0) {
        // a bordered group closes after its last paragraph: that paragraph ends the block
        CurPar->Prev->Border |= brdBlockEnd;
    }
    g_ = saved;
    CurrentAttr = g_.Attr;
    stack_.pop_back();
    --depth_;
    if (pendingNumberStyle_ || pendingNumberLevel_) {
        // the numbering applies to this paragraph and the ones that follow in the group
        auto apply = [&](TParagraph& p) {
            if (pendingNumberLevel_) { p.NumberLevel = static_cast<uint8_t>(pendingNumberLevel_); p.NumberStyle = 0; }
            else { p.NumberStyle = static_cast<uint8_t>(std::clamp<int32_t>(pendingNumberStyle_, 0, 255)); p.NumberLevel = 0; }
        };
        apply(g_.State);
        apply(*CurPar);
        NumberParagraph(CurPar);
        pendingNumberStyle_ = pendingNumberLevel_ = 0;
    } else if (CurLine == CurPar->FirstLine && CurLine->Len == 0) {
        // nothing read into the paragraph yet: it takes the numbering and shading in force
        CurPar->NumberStyle = g_.State.NumberStyle;
        CurPar->NumberLevel = g_.State.NumberLevel;
        CurPar->ShadingColors = g_.State.ShadingColors;
        CurPar->ParShading = g_.State.ParShading;
        NumberParagraph(CurPar);
    }
    if (openBookmarkNo_) {
        CurrentAttr.Style.Include(afsBookmark);
        CurrentAttr.ObjectId = Clamp16(openBookmarkNo_);
    } else if (bookmarkClosed_) {
        CurrentAttr.Style.Exclude(afsBookmark);
        CurrentAttr.ObjectId = 0;
        bookmarkClosed_ = false;
    }
    if (g_.Skip) {
        // a field or object inside a passed-over group leaves nothing behind
        pendingInsertPoint_ = 0;
        pendingField_.clear();
        pendingObjectId_ = 0;
    }
    if (pendingInsertPoint_) {
        // the field's text is the insert point; the rest of the field's result is its
        // automatic text
        CurrentAttr.Style.Include(afsIsInsertpoint);
        CurrentAttr.ObjectId = Clamp16(pendingInsertPoint_);
        mergeResultNo_ = pendingInsertPoint_;
        mergeFirstSeen_ = false;
        pendingInsertPoint_ = 0;
    }
    if (!pendingField_.empty()) {
        // fields of one name (and mask) share one object, named "#" + name + "FIELD"
        std::string objName = "#" + pendingField_ + "FIELD";
        TTextObj* r = nullptr;
        for (const auto& rec : Document->TextObjects()) {
            auto* f = dynamic_cast<TRtObjectField*>(rec->Object);
            if (f && fw::SameText(f->ObjName(), objName) && f->FieldMask == pendingFieldMask_) {
                r = rec.get();
                break;
            }
        }
        if (!r) {
            auto* f = dynamic_cast<TRtObjectField*>(CreateObjectByClassName("TRtObjectField"));
            f->FieldName = pendingField_;
            f->FieldMask = pendingFieldMask_;
            f->SetObjName(objName);
            r = Document->AddTextObject(f);
        }
        pendingObjectId_ = r->Id;
        pendingField_.clear();
        // the object computes the text: a stored result is not read
        g_.Skip = true;
        g_.Dest = dSkip;
    }
    if (pendingObjectId_) {
        TAttr keep = CurrentAttr;
        bool skip = g_.Skip;
        int dest = g_.Dest;
        g_.Skip = false;
        if (g_.Dest == dSkip) g_.Dest = dText;
        CurrentAttr.ObjectId = Clamp16(pendingObjectId_);
        pendingObjectId_ = 0;
        AddTextChar(1);
        CurrentAttr = keep;
        g_.Skip = skip;
        g_.Dest = dest;
    }
    if (pendingSymbol_ >= 0) AddPendingSymbol();
    if (linkEnds) AddLinkTarget();
    return 0;
}

int TRtRtfReader::ReadControl() {
    int c = ReadByte();
    if (c < 0) return 2;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        std::string name;
        while ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            if (name.size() < 29) name += char(c);
            c = ReadByte();
        }
        bool neg = false, has = false, tooBig = false;
        int64_t v = 0;
        int digits = 0;
        if (c == '-') {
            neg = true;
            c = ReadByte();
        }
        while (c >= '0' && c <= '9') {
            has = true;
            if (digits < 19) {
                // past 32 bits the value is already out of range: stop growing it, so that
                // 19 digits never overflow the 64-bit accumulator
                if (v <= INT64_C(0xFFFFFFFF)) v = v * 10 + (c - '0');
                else tooBig = true;
                ++digits;
            }
            c = ReadByte();
        }
        if (neg && !has) {
            // a lone "-" is not part of the control word
            UnreadByte();
            c = '-';
        }
        // A blank ends the control word and is part of it; so is a tab there, as the
        // program's own footnotes write one after "\plain".
        if (c >= 0 && c != ' ' && c != 9) UnreadByte();
        if (neg) v = -v;
        // A number past 32 bits is held at the nearest end of the range; each word then keeps
        // it within its own range, and the rest of the document reads on.
        if (tooBig || v > INT32_MAX) v = neg ? INT32_MIN : INT32_MAX;
        if (v < INT32_MIN) v = INT32_MIN;
        return HandleKeyword(name, static_cast<int32_t>(v), has);
    }
    if (c == 13 || c == 10) {
        // A backslash at the end of a line ends the paragraph, as text editors write RTF.
        if (c == 13) {
            const int n = ReadByte();
            if (n >= 0 && n != 10) UnreadByte();
        }
        return HandleKeyword("par", 0, false);
    }
    std::string sym(1, char(c));
    return HandleKeyword(sym, 0, false);
}

void TRtRtfReader::SkipControl() {
    int c = ReadByte();
    if (c == '\'') {
        ReadByte();
        ReadByte();
        return;
    }
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return;
    while ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c = ReadByte();
    if (c == '-') c = ReadByte();
    while (c >= '0' && c <= '9') c = ReadByte();
    if (c >= 0 && c != ' ') UnreadByte();
}

int TRtRtfReader::HandleKeyword(const std::string& name, int32_t param, bool hasParam) {
    if (name == "'") {
        if (g_.Skip) { g_.HexMode = 2; return 0; }
        g_.HexMode = 2;
        hexHigh_ = -1;
        return 0;
    }
    if (name == "{" || name == "}") return g_.Skip ? 0 : AddTextChar(name[0]);
    if (name == "~") return g_.Skip ? 0 : TakeChar(' ');
    const Keyword* found = FindKeyword(name);
    bool star = skipUnknown_;
    skipUnknown_ = false;
    if (!found) {
        if (star) { g_.Skip = true; g_.Dest = dSkip; }
        return 0;
    }
    const Keyword& k = *found;
    switch (k.Kind) {
    case kChar:
        if (g_.Skip) return 0;
        if (k.Code == 10) return 0;
        return TakeChar(k.Code);
    case kDest: return BeginDestination(k.Code, k.UseDefault ? k.Default : param);
    case kProp: return HandleProperty(k.Code, (k.UseDefault || !hasParam) ? k.Default : param, hasParam);
    case kSpecial: return HandleSpecial(k.Code, param);
    default: return 0;
    }
}

int TRtRtfReader::HandleSpecial(int code, int32_t value) {
    if (code == 3) { skipUnknown_ = true; return 0; }
    if (code == 1) {
        // \bin N: N raw bytes follow; they are passed over
        if (value > 0) binSkip_ = value;
        return 0;
    }
    if (code == 2) { g_.HexMode = 2; hexHigh_ = -1; }
    return 0;
}

int TRtRtfReader::BeginDestination(int code, int32_t value) {
    if (g_.Skip) return 0;
    TTextHeader& h = *Header;
    switch (code) {
    case 4: g_.Dest = dFontTbl; break;
    case 5: g_.Dest = dColorTbl; colorCount_ = 0; red_ = green_ = blue_ = 0; break;
    case 6: if (h.Title.empty()) g_.Dest = dTitle; else { g_.Skip = true; g_.Dest = dSkip; } break;
    case 7: if (h.Comment.empty()) g_.Dest = dComment; else { g_.Skip = true; g_.Dest = dSkip; } break;
    case 8: if (h.Subject.empty()) g_.Dest = dSubject; else { g_.Skip = true; g_.Dest = dSkip; } break;
    case 10:
        // the field group itself: its result is read as text
        fieldDepth_ = depth_;
        mergeResultNo_ = 0;
        break;
    case 17:
        // the instruction decides what the field's result becomes
        fieldInst_.clear();
        g_.Dest = dFieldInst;
        break;
    case 12:
        // an embedded object in the object stream, written as hex digits
        objectHex_.clear();
        hexHigh_ = -1;
        objAnchor_ = 0;
        objRelX_ = objRelY_ = 0;
        objWrap_ = 0;
        g_.Dest = dHex;
        break;
    case 35: break;
    case 15:
    case 16: {
        if (InsertMode || (Header->LoadOptions.Contains(loIgnoreHeaderFooter)) || specialOpen_) {
            g_.Skip = true;
            g_.Dest = dSkip;
            break;
        }
        // read into the header or footer text, lent to the document as its body
        int kind = code == 15 ? 1 : 0;
        int range = std::clamp<int32_t>(value, 0, 3);
        TRtSpecialTextProperty* s = Document->HeaderFooterFor(range, kind);
        // A table row never reaches across texts: one left open ends here, before the text
        // it may lie in is replaced.
        if (rowFirst_) FinishRow();
        if (!s->IsEmpty()) s->FreeParagraphs();
        savedPar_ = CurPar;
        savedLine_ = CurLine;
        s->SetLocked(true);
        specialOpen_ = true;
        specialLayer_ = code == 15 ? 1 : 2;
        g_.SpecialText = 1;
        g_.Dest = code == 15 ? dHeaderText : dFooterText;
        CurPar = Document->Paragraphs;
        CurLine = CurPar->FirstLine;
        break;
    }
    case 18: g_.Dest = dStyleSheet; styleName_.clear(); styleNo_ = styleBasedOn_ = styleNext_ = 0; styleNesting_ = 1; break;
    case 19:
    case 23:
        // a numbering definition: for the paragraphs (pn) or an outline level (pnseclvl)
        numDef_ = NumberingDef();
        numDef_.Section = code == 23;
        numDef_.Level = code == 23 ? value : 0;
        g_.Dest = dNumDef;
        break;
    case 9:
        if (g_.Dest != dText || footnoteOpen_) { g_.Skip = true; g_.Dest = dSkip; break; }
        footnoteText_.clear();
        footnoteNumber_ = 0;
        footnoteOpen_ = true;
        g_.Dest = dFootnote;
        break;
    case 13:
    case 14:
        bookmarkName_.clear();
        g_.Dest = code == 13 ? dBookmark : dBookmarkEnd;
        break;
    case 21: g_.Dest = dNumAfter; break;
    case 22: g_.Dest = dNumBefore; break;
    case 26: if (h.InitCode.empty()) g_.Dest = dInitCode; else { g_.Skip = true; g_.Dest = dSkip; } break;
    case 27: if (h.Databases.empty()) g_.Dest = dDatabases; else { g_.Skip = true; g_.Dest = dSkip; } break;
    case 24:
        tableDefName_.clear();
        tblLeft_ = tblRight_ = 0;
        g_.Dest = dTableDef;
        break;
    case 33: g_.Dest = dCellName; break;
    case 34: g_.Dest = dCellCommand; break;
    default:
        if (!BeginObjectDestination(code)) { g_.Skip = true; g_.Dest = dSkip; }
        break;
    }
    return 0;
}

int TRtRtfReader::EndDestination(int dest) {
    if (EndObjectDestination(dest)) return 0;
    if (dest == dFootnote) {
        footnoteOpen_ = false;
        // the mark character read just before the footnote group becomes the footnote: the
        // "\\chftn" mark of another program, else the last character read (this program's
        // own files write the mark as text)
        TLine* l = CurLine;
        int markPos = l ? l->Len - 1 : -1;
        if (chftnLine_) {
            l = chftnLine_;
            markPos = chftnPos_;
            chftnLine_ = nullptr;
        }
        // with no character read into the paragraph the note still counts, with the mark "?"
        // and no character marked
        const bool marked = l && markPos >= 0 && markPos < l->Len && l->Attrs;
        const char mark = marked ? l->Chars[markPos] : '?';
        // the note's text, without the blanks and copies of the mark that lead it (the
        // writers put the mark at the note's start too)
        std::string text = footnoteText_;
        size_t lead = 0;
        while (lead < text.size() && (text[lead] == '\n' || text[lead] == ' ' || text[lead] == mark)) ++lead;
        text.erase(0, lead);
        TRtFootnote* f = Document->AddFootnote(uint8_t(mark), footnoteNumber_, text);
        if (marked) {
            TAttr& a = l->Attrs[markPos];
            a.Style.Include(afsIsFootnote).Exclude(afsSuper);
            a.ObjectId = static_cast<int16_t>(f->Id);
        }
        return 0;
    }
    if (dest == dTableDef) {
        // the rows that follow belong to this definition, until the next one
        pendingTableDef_ = Document->AddTableDef(tableDefName_, std::max<int32_t>(tblLeft_, 0),
                                                 std::max<int32_t>(tblRight_, 0), 0);
        return 0;
    }
    if (dest == dBookmark || dest == dBookmarkEnd) {
        std::string name = bookmarkName_;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        while (!name.empty() && name.front() == ' ') name.erase(0, 1);
        if (dest == dBookmark && !name.empty()) {
            int32_t no = Document->Bookmarks.NumberOfName(name);
            if (no == 0) no = Document->Bookmarks.Add(name, nullptr);
            openBookmarkNo_ = no;
            bookmarkStart_ = TotalCount;
        } else if (dest == dBookmarkEnd && openBookmarkNo_ && TotalCount == bookmarkStart_) {
            // a bookmark that marks a place and no text (other programs write such) marks the
            // character that follows, so that it is kept
            bookmarkOneChar_ = true;
        } else if (dest == dBookmarkEnd) {
            openBookmarkNo_ = 0;
            bookmarkClosed_ = true;
        }
        return 0;
    }
    if (dest == dNumDef) {
        TRtNumberStyleRec rec;
        rec.Style = numDef_.Style;
        rec.SetBefore(numDef_.Before);
        rec.SetAfter(numDef_.After);
        rec.Indent = numDef_.Indent;
        if (rec.Style == TRtNumberStyle::rt_bullet) rec.BulletFont = static_cast<uint8_t>(numDef_.Font);
        if (numDef_.Section) {
            if (numDef_.Level >= 1 && numDef_.Level <= 9 && !(Header->LoadOptions.Contains(loIgnoreOutlineStyles)))
                Document->OutlineStyles[numDef_.Level] = rec;
        } else if (numDef_.Level >= 1 && numDef_.Level <= 9) {
            pendingNumberLevel_ = numDef_.Level;
        } else {
            pendingNumberStyle_ = Document->NumberStyles.FindOrAddStyle(rec);
        }
        return 0;
    }
    if (dest == dFieldInst) {
        std::string inst = fieldInst_;
        fieldInst_.clear();
        size_t b = inst.find_first_not_of(" \t");
        if (b == std::string::npos) return 0;
        inst = inst.substr(b);
        size_t e = inst.find(' ');
        std::string word = fw::UpperCase(inst.substr(0, e));
        std::string rest = e == std::string::npos ? std::string() : inst.substr(e + 1);
        while (!rest.empty() && rest.back() == ' ') rest.pop_back();
        if (word == "REF" || word == "SYMBOL" || word == "INCLUDEPICTURE" || word == "IMPORT" || word == "HYPERLINK") {
            HandleFieldInstruction(word, inst, rest);
            return 0;
        }
        refField_ = false;
        if (word == "MERGEFIELD") {
            std::string name = UnquoteFieldArgument(rest);
            while (!name.empty() && name.back() == ' ') name.pop_back();
            auto sp = name.find(" \\");  // switches after the name
            if (sp != std::string::npos) name = name.substr(0, sp);
            if (!name.empty()) {
                int32_t no = Document->InsertPoints.NumberOfName(name);
                if (no == 0) no = Document->InsertPoints.Add(name, nullptr);
                pendingInsertPoint_ = no;
            }
        } else if (word == "PAGE" || word == "NEXTPAGE" || word == "PRIORPAGE" || word == "NUMPAGES" ||
                   word == "TIME" || word == "DATE" || word == "PARNUM") {
            pendingField_ = word;
            // the mask is the first word after the name that is not a switch
            pendingFieldMask_.clear();
            for (size_t i = 0; i < rest.size();) {
                size_t e = rest.find(' ', i);
                if (e == std::string::npos) e = rest.size();
                if (e > i && rest[i] != '\\') { pendingFieldMask_ = rest.substr(i, e - i); break; }
                i = e + 1;
            }
        }
        return 0;
    }
    if (dest == dHex && !objectHex_.empty()) {
        fw::TMemoryStream ms(objectHex_);
        objectHex_.clear();
        int32_t h = 0, w = 0, tag = 0;
        std::string name;
        std::unique_ptr<TRtObject> made(CreateRtObjectFromStream(Document, ms, h, w, name, tag));
        if (!made) return 0;  // a damaged object stream is left out
        TTextObj* same = name.empty() || made->ClassName() == "TRtOOLEBox" ? nullptr : Document->FindTextObjectByName(name);
        if (same && same->Object) {
            // an object of that name is in the text already: this record shows it too
            made.reset();
            TTextObj* r = Document->AddTextObject(same->Object);
            r->Width = w;
            r->Height = h;
            r->SetText(same->GetText());
            r->Paragraph = ParCounter;
            r->Layer = static_cast<uint8_t>(specialOpen_ ? specialLayer_ : 0);
            objectRead_ = true;
            if (objAnchor_ == 0) pendingObjectId_ = r->Id;
            return 0;
        }
        try {
            // an object of an unknown class keeps its stream as it came
            if (!dynamic_cast<TRtUnknownObject*>(made.get())) made->LoadFromStream(ms);
        } catch (...) {
            return 0;  // the object is freed with made: a stream it cannot load inserts nothing
        }
        TRtObject* o = made.release();  // the document's object list owns it from here
        objectRead_ = true;  // the picture written after the stream is its alternative form
        AfterObjectStreamRead(o);
        TTextObj* r = Document->AddTextObject(o);
        r->Width = o->WidthTW();
        r->Height = o->HeightTW();
        r->SetText(o->Extra());
        r->Anchor = static_cast<uint8_t>(objAnchor_);
        r->RelX = objRelX_;
        r->RelY = objRelY_;
        r->Wrap = static_cast<uint8_t>(std::clamp(objWrap_, 0, 3));
        r->Paragraph = ParCounter;
        r->Layer = static_cast<uint8_t>(specialOpen_ ? specialLayer_ : 0);
        if (objAnchor_ == 0) pendingObjectId_ = r->Id;
        return 0;
    }
    return 0;
}

void TRtRtfReader::CompleteColor() {
    if (colorCount_ < 16) {
        uint32_t rgb = uint32_t(red_ & 0xFF) | uint32_t(green_ & 0xFF) << 8 | uint32_t(blue_ & 0xFF) << 16;
        int idx = colorCount_;
        if (!InsertMode) {
            colorVals_[idx] = rgb;
            // the palette takes the table as it stands and every entry keeps its number, a
            // repeated colour too, so that writing the text again gives the same numbers: the
            // palette repeats black at 0 and 15, and 0 is "no colour" for a background, a
            // shading or a border, so a repeat mapped onto 0 would lose a black one
            Header->Colors[idx] = rgb;
            colorMap_[idx] = idx;
        } else {
            colorVals_[idx] = rgb;
            int pi = 0;
            if (idx == 0) pi = 0;
            else {
                Header->ColorIndex(int32_t(rgb), pi);
                if (pi < 0) pi = 0;
            }
            colorMap_[idx] = pi;
        }
    }
    ++colorCount_;
    red_ = green_ = blue_ = 0;
}

void TRtRtfReader::CompleteFont() {
    std::string name = fontName_;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (!(Header->LoadOptions.Contains(loIgnoreFonts)) && fontNo_ >= 0 && fontNo_ <= 98 && !name.empty()) {
        int idx = Header->AddFontName(name);
        if (idx > 98) idx = 0;
        fontMap_[fontNo_] = idx;
        if (fontCharset_ > 0 && Header->FontCharsets[idx] < 1) Header->FontCharsets[idx] = fontCharset_;
        if (fontNo_ == 0) {
            // the text's default font: also for the groups around the font table, whose
            // attributes come back when the table's groups close
            CurrentAttr.Font = static_cast<uint8_t>(idx);
            for (Group& outer : stack_) outer.Attr.Font = static_cast<uint8_t>(idx);
        }
    }
    fontName_.clear();
    fontCharset_ = -1;
}

void TRtRtfReader::NoteUnkeptLetter() {
    if (suppress_ || g_.Skip) return;
    if (g_.Dest != dText && g_.Dest != dHeaderText && g_.Dest != dFooterText && g_.Dest != dFootnote) return;
    // No fallback keeps nothing of the letter; otherwise its first character tells (TakeChar).
    if (g_.Uc == 0) ++LettersLost;
    else fallbackDue_ = true;
}

int TRtRtfReader::TakeChar(int c) {
    if (fallbackDue_) {
        // a "?" in the letter's place keeps nothing of it: the text would hold a question mark
        // that no one wrote
        fallbackDue_ = false;
        if (c == '?') ++LettersLost;
    }
    if (g_.HexMode == 1) return 0;
    switch (g_.Dest) {
    case dText:
    case dHeaderText:
    case dFooterText:
        return AddTextChar(c);
    case dFontTbl:
        if (c == ';') CompleteFont();
        else if (!(c == ' ' && fontName_.empty()) && fontName_.size() < 255) fontName_ += char(c);
        return 0;
    case dTitle: if (c != 10) Header->Title += char(c); return 0;
    case dComment: if (c != 10) Header->Comment += char(c); return 0;
    case dSubject: if (c != 10) Header->Subject += char(c); return 0;
    case dInitCode: Header->InitCode += char(c); return 0;
    case dDatabases: Header->Databases += char(c); return 0;
    case dStyleSheet: if (styleName_.size() < 40) styleName_ += char(c); return 0;
    case dFieldInst: if (fieldInst_.size() < 1000) fieldInst_ += char(c == 9 ? ' ' : c); return 0;
    case dNumBefore: if (numDef_.Before.size() < 29) numDef_.Before += char(c); return 0;
    case dFootnote: if (footnoteText_.size() < (1u << 20)) footnoteText_ += char(c == 1010 ? 10 : c); return 0;
    case dBookmark:
    case dBookmarkEnd: if (bookmarkName_.size() < 255) bookmarkName_ += char(c); return 0;
    case dNumAfter: if (numDef_.After.size() < 29) numDef_.After += char(c); return 0;
    case dHook: HookDestinationChar(c); return 0;
    case dObjClass: if (ole_.ClassName.size() < 255) ole_.ClassName += char(c); return 0;
    case dObjName: if (ole_.ObjectName.size() < 255) ole_.ObjectName += char(c); return 0;
    case dObjTime: if (ole_.ObjectTime.size() < 255) ole_.ObjectTime += char(c); return 0;
    case dLevelText: if (levelText_.size() < 255) levelText_ += char(c); return 0;
    case dPicFile:
        // a double quote toggles quoting; inside quotes every byte counts and a backslash
        // right after a backslash is dropped
        if (c == '"') { pict_.InQuotes = !pict_.InQuotes; return 0; }
        if (pict_.InQuotes && c == '\\' && !pict_.FileName.empty() && pict_.FileName.back() == '\\') return 0;
        if ((pict_.InQuotes || c > ' ') && pict_.FileName.size() < 255) pict_.FileName += char(c);
        return 0;
    case dTableDef:
        if ((c < 32 || (c == ' ' && tableDefName_.empty())) || tableDefName_.size() >= 100) return 0;
        tableDefName_ += char(c);
        return 0;
    case dCellName:
    case dCellCommand:
        if (TParObjectTable* t = (CurPar->Flags & parIsCell) ? Document->GetParObjectTable(CurPar) : nullptr) {
            if (g_.Dest == dCellName) t->CellName += char(c);
            else t->CellCommand += char(c);
        }
        return 0;
    default: return 0;
    }
}

int TRtRtfReader::AddTextChar(int c) {
    if (suppress_ || g_.Skip) return 0;
    if (g_.Dest == dTitle || g_.Dest == dComment || g_.Dest == dSubject || g_.Dest == dInitCode ||
        g_.Dest == dDatabases)
        return TakeChar(c);
    if (g_.Dest != dText && g_.Dest != dHeaderText && g_.Dest != dFooterText) return TakeChar(c);
    if (c == 13 || c == 10) return 0;
    if (c == 1010) c = 10;
    if (CurLine->Capacity - CurLine->Len < 4) {
        TLine* n = CurLine;
        Document->InsertLineAfter(n, ChunkCapacity);
        CurLine = n;
    }
    TAttr a = CurrentAttr;
    if (mergeResultNo_ && c != 1) {
        if (!mergeFirstSeen_) {
            mergeFirstSeen_ = true;
            a.Style.Include(afsIsInsertpoint);
            a.ObjectId = Clamp16(mergeResultNo_);
            if (refField_) c = '<';
        } else if (refField_) {
            // a reference shows its name: one character of "name>" per result character
            if (refUsed_ >= refName_.size()) return 0;
            c = static_cast<uint8_t>(refName_[refUsed_++]);
            a.Style.Include(afsAutomatic).Exclude(afsIsInsertpoint);
            a.ObjectId = Clamp16(mergeResultNo_);
        } else {
            a.Style.Include(afsAutomatic).Exclude(afsIsInsertpoint);
            a.ObjectId = Clamp16(mergeResultNo_);
        }
    }
    if (Header->LoadOptions.Contains(loIgnoreFonts)) a.Font = DefaultFont;
    if (linkDepth_ && depth_ >= linkDepth_) {
        // the result of a hyperlink field is the link's visible text
        a.Style.Include(afsHyperLink);
        linkTextSeen_ = true;
    }
    if (c == 1) a.Style.Include(afsIsObject);
    CurLine->Chars[CurLine->Len] = static_cast<char>(c);
    if (CurLine->Attrs) CurLine->Attrs[CurLine->Len] = a;
    CurLine->Len++;
    CurLine->Chars[CurLine->Len] = 0;
    ++TotalCount;
    // the picture that stands for an object read from its stream follows it at once; text in
    // between means the next picture is a picture of its own
    if (c != 1) objectRead_ = false;
    if (bookmarkOneChar_ && (a.Style.Contains(afsBookmark))) {
        bookmarkOneChar_ = false;
        openBookmarkNo_ = 0;
        bookmarkClosed_ = true;
        CurrentAttr.Style.Exclude(afsBookmark);
        CurrentAttr.ObjectId = 0;
    }
    return 0;
}

int TRtRtfReader::HandleProperty(int code, int32_t v, bool hasParam) {
    if (g_.Skip) return 0;
    if (IsMeasure(code)) v = BoundMeasure(v);
    TAttr& a = CurrentAttr;
    TParagraph& s = g_.State;
    // Paragraph values change the paragraph being read only in the text itself; inside the
    // style sheet or a footnote they describe something else.
    const bool textDest = g_.Dest == dText || g_.Dest == dHeaderText || g_.Dest == dFooterText;
    auto par = [&](auto fn) {
        fn(s);
        if (textDest) fn(*CurPar);
    };
    switch (code) {
    case pBold: SetStyle(a, afsBold, v); break;
    case pItalic: SetStyle(a, afsItalic, v); break;
    case pUnderline: SetStyle(a, afsUnderline, v); break;
    case pHyper: SetStyle(a, afsHyperLink, v); break;
    case pShad: SetStyle(a, afsProtected, v); break;
    case pStrike: SetStyle(a, afsStrikeOut, v); break;
    case pHidden: SetStyle(a, afsHidden, v); break;
    case pSuper: if (g_.Dest == dText || g_.Dest == dHeaderText || g_.Dest == dFooterText) SetStyle(a, afsSuper, v); break;
    case pSub: SetStyle(a, afsSub, v); break;
    case pNoSuperSub: a.Style -= WrtStyle{afsSuper, afsSub}; break;
    case pWprtf:
        if (v) { a.Style.Include(afsIsRTFCode); rtfCode_ = true; rtfCodeMatch_ = 0; held_.clear(); }
        else { a.Style.Exclude(afsIsRTFCode); rtfCode_ = false; }
        break;
    case pInspnt:
        // "\inspnt0" ends an insert point. Where none is open, it is the writer's own insert
        // point without a tag (written after "\plain"), and starts one tagged 0.
        if (v == 0 && a.Style.Contains(afsIsInsertpoint)) {
            a.Style.Exclude(afsIsInsertpoint);
            a.ObjectId = 0;
        } else {
            a.Style.Include(afsIsInsertpoint).Exclude(afsAutomatic);
            a.ObjectId = Clamp16(v);
        }
        break;
    case pInaut:
        if (v) a.Style.Include(afsAutomatic).Exclude(afsIsInsertpoint);
        else a.Style.Exclude(afsAutomatic);
        break;
    case pPlain:
        a.Font = static_cast<uint8_t>(fontMap_[0] >= 0 && fontMap_[0] <= 98 ? fontMap_[0] : 0);
        a.Size = 0;
        a.Color = 0;
        a.Style = WrtStyle();
        a.ObjectId = 0;
        if (openBookmarkNo_) {
            a.Style.Include(afsBookmark);
            a.ObjectId = Clamp16(openBookmarkNo_);
        }
        suppress_ = false;
        break;
    case pFont:
        if (g_.Dest == dFontTbl) { fontNo_ = v; fontCharset_ = -1; }
        else if (g_.Dest == dListLevel) { if (v >= 0 && v <= 98) level_.Font = fontMap_[v]; }
        else if (v >= 0 && v <= 98) a.Font = static_cast<uint8_t>(fontMap_[v]);
        break;
    case pFontSize:
        if (Header->LoadOptions.Contains(loIgnoreFontSize)) break;
        a.Size = v <= 0 ? 10 : static_cast<uint8_t>(std::clamp<int32_t>(v / 2, 1, 255));
        break;
    case pCf: if (v >= 0 && v <= 15) a.Color = static_cast<uint8_t>((a.Color & 0xF0) | (colorMap_[v] & 15)); break;
    case pCb: if (v >= 0 && v <= 15) a.Color = static_cast<uint8_t>((a.Color & 0x0F) | ((colorMap_[v] & 15) << 4)); break;
    case pSpecialChar: return TakeChar(v == 3 || v == 4 ? 39 : v == 5 ? 150 : ' ');
    case pWpnr: suppress_ = v != 0; break;
    case pPard: {
        if (!textDest && g_.Dest != dStyleSheet) break;
        rowEndPar_ = nullptr;  // a paragraph is described after the row: it is real
        auto reset = [](TParagraph& p) {
            p.IndentFirst = p.IndentLeft = p.IndentRight = 0;
            p.SpaceBefore = p.SpaceAfter = p.SpaceBetween = 0;
            p.Alignment = 0;
            p.ShadingColors = 0;
            p.ParShading = 0;
            p.NumberStyle = p.NumberLevel = 0;
            p.ParId = 0;
            p.Tabs = 0;
            p.Border = 0;
            p.BorderWidth = p.BorderSpace = p.BorderColor = p.BorderColorLR = 0;
            p.Flags &= ~(parLineSpacingMultiple | parKeep | parKeepNext | parNoLines | parProtected | parBandStart |
                         parBandEnd | parHidden | parOutline);
        };
        reset(s);
        if (textDest) {
            uint32_t pb = CurPar->Flags & parPageBreak;
            reset(*CurPar);
            CurPar->Flags |= pb;
        }
        g_.InTable = false;
        g_.InRowDef = false;
        haveRememberedFirst_ = false;
        ls_ = ilvl_ = 0;
        break;
    }
    case pLi: {
        int16_t li = Clamp16(std::max<int32_t>(v, 0));
        int16_t fi = haveRememberedFirst_ ? Clamp16(rememberedFirst_) : s.IndentFirst;
        par([&](TParagraph& p) { p.IndentLeft = li; p.IndentFirst = fi; });
        haveRememberedFirst_ = false;
        break;
    }
    case pRi: par([&](TParagraph& p) { p.IndentRight = Clamp16(v); }); break;
    case pFi:
        par([&](TParagraph& p) { p.IndentFirst = Clamp16(v); });
        rememberedFirst_ = v;
        haveRememberedFirst_ = true;
        break;
    case pSb: par([&](TParagraph& p) { p.SpaceBefore = Clamp16(v); }); break;
    case pSa: par([&](TParagraph& p) { p.SpaceAfter = Clamp16(v); }); break;
    case pSl: par([&](TParagraph& p) { p.SpaceBetween = Clamp16(v); p.Flags &= ~parLineSpacingMultiple; }); break;
    case pSlMult: par([&](TParagraph& p) { if (v) p.Flags |= parLineSpacingMultiple; else p.Flags &= ~parLineSpacingMultiple; }); break;
    case pAlign: {
        static const uint8_t map[4] = {0, 2, 1, 3};
        if (v >= 0 && v <= 3) par([&](TParagraph& p) { p.Alignment = map[v]; });
        break;
    }
    case pKeep: if (!g_.InRowDef) par([&](TParagraph& p) { if (v) p.Flags |= parKeep; else p.Flags &= ~parKeep; }); break;
    case pKeepN: if (!g_.InRowDef) par([&](TParagraph& p) { if (v) p.Flags |= parKeepNext; else p.Flags &= ~parKeepNext; }); break;
    case pParId: par([&](TParagraph& p) { p.ParId = static_cast<uint8_t>(std::clamp<int32_t>(v, 0, 255)); }); break;
    case pParHide: par([&](TParagraph& p) { p.Flags |= parHidden; }); break;
    case pParFlag: {
        static const uint32_t bits[5] = {0, parNoLines, parProtected, parBandStart, parBandEnd};
        if (v >= 1 && v <= 4) par([&](TParagraph& p) { p.Flags |= bits[v]; });
        break;
    }
    case pPar:
        if (g_.Dest != dText && g_.Dest != dHeaderText && g_.Dest != dFooterText) {
            if (g_.Dest == dTitle || g_.Dest == dComment || g_.Dest == dSubject) break;
            break;
        }
        // inside a row definition or a cell the paragraph end is a line break in the cell, as
        // word processors write a cell of several paragraphs
        if (g_.InRowDef || g_.InTable) return AddTextChar(1010);
        EndParagraph(false);
        newBorderSet_ = true;
        break;
    case pPage:
        if (g_.Dest != dText) break;
        if (TRtRTFText::ParLength(CurPar) == 0) CurPar->Flags |= parPageBreak;
        else {
            EndParagraph(false);
            CurPar->Flags |= parPageBreak;
        }
        break;
    case pTx: {
        if (!g_.TabStarted) {
            s.Tabs = 0;
            if (textDest) CurPar->Tabs = 0;
            g_.TabStarted = true;
        }
        if (v > 0) {
            int idx = Header->AddTabStop(v, tabKind_);
            if (idx >= 0) par([&](TParagraph& p) { IncludeTab(p.Tabs, idx); });
        }
        tabKind_ = 0;
        break;
    }
    case pTabKind: tabKind_ = v; break;
    case pDeftab:
        if (!(Header->LoadOptions.Contains(loIgnoreDefaultTabstop)) && v > 0) Header->SetDefaultTabstop(v);
        break;
    case pStyle:
        if (g_.Dest == dStyleSheet) { styleNo_ = v; break; }
        if (const TRtStyleRec* st = Document->Styles.FindStyle(v, 0)) {
            TAttr na = st->Attr;
            a = na;
            s = st->Paragraph;  // the fields only
            if (textDest) ApplyParState(CurPar);
        } else if (v == 0) {
            par([&](TParagraph& p) { p.Flags &= ~parOutline; });
        } else {
            par([&](TParagraph& p) { p.Flags |= parOutline; p.NumberStyle = static_cast<uint8_t>((p.NumberStyle & 0xF0) | (v & 15)); });
        }
        break;
    case pWpsnr: par([&](TParagraph& p) { p.NumberStyle = static_cast<uint8_t>(std::clamp<int32_t>(v, 0, 255)); }); break;
    case pFormatted:
        if (v == 0 || (Header->LoadOptions.Contains(soIgnoreWordwrapInformation)) || LoadingFormData) ChunkCapacity = 60;
        else {
            ChunkCapacity = 400;
            if (auto* io = dynamic_cast<TRtRTFTextIo*>(Document)) io->FormattedText = true;
        }
        break;
    case pWplin:
        if (ChunkCapacity == 400) {
            CurLine->StoredHeight = static_cast<uint16_t>(std::min<int32_t>(std::abs(v), 65535));
            CurLine->Flags |= lineEndFromFile;
            if (v > 0) {
                TLine* n = CurLine;
                Document->InsertLineAfter(n, ChunkCapacity);
                CurLine = n;
            }
        }
        break;
    case pPaperW: paperW_ = v; pageSeen_ = true; break;
    case pPaperH: paperH_ = v; pageSeen_ = true; break;
    case pMargL: margL_ = v; break;
    case pMargR: margR_ = v; break;
    case pMargT: margT_ = v; break;
    case pMargB: margB_ = v; break;
    case pLandscape: landscape_ = v != 0; break;
    case pRed: if (g_.Dest == dColorTbl) red_ = v; break;
    case pGreen: if (g_.Dest == dColorTbl) green_ = v; break;
    case pBlue: if (g_.Dest == dColorTbl) blue_ = v; break;
    case pFcharset: if (g_.Dest == dFontTbl) fontCharset_ = v; break;
    case pStyleField:
        break;
    case pTrowd:
        if (!textDest) break;
        cellX_.clear();
        cellDefs_.clear();
        cellDef_ = CellDef();
        borderSide_ = 0;
        trLeft_ = 0;
        trGaph_ = 0;
        mergeNext_ = false;
        mergeUsed_ = 0;
        g_.InRowDef = true;
        if (!rowFirst_) { rowFirst_ = CurPar; cellIndex_ = 0; }
        break;
    case pTrleft: trLeft_ = v; break;
    case pTrgaph: trGaph_ = std::max<int32_t>(v, 0); break;
    case pTblLeft: if (g_.Dest == dTableDef) tblLeft_ = v; break;
    case pTblRight: if (g_.Dest == dTableDef) tblRight_ = v; break;
    case pUnicode: {
        // a Unicode character: its cp1252 byte when there is one, and then the fallback
        // characters after it are passed over; otherwise the fallback stays as the text
        if (!hasParam) break;
        int32_t code = v < 0 ? v + 65536 : v;
        int b = code >= 0 ? fw::UnicodeToCp1252(static_cast<char32_t>(code)) : -1;
        if (b < 0) NoteUnkeptLetter();
        if (b < 32 && b != 9) break;  // control codes are no text: the fallback stays
        ucSkip_ = g_.Uc;
        return TakeChar(b);
    }
    case pUc: g_.Uc = std::clamp<int32_t>(v, 0, 255); break;
    case pChftn: {
        // another program's footnote mark: the footnote that follows takes this character
        // instead of the last one of the text
        if (g_.Dest != dText || footnoteOpen_) break;
        chftnLine_ = nullptr;
        // the mark shows the note's number, as other programs show it
        size_t n = Document->Footnotes.size() + 1;
        if (AddTextChar(n <= 9 ? '0' + static_cast<int>(n) : '*') == 0 && CurLine->Len > 0) {
            chftnLine_ = CurLine;
            chftnPos_ = CurLine->Len - 1;
        }
        break;
    }
    case pCellFrm:
        if (textDest && (CurPar->Flags & parIsCell)) Document->GetParObjectTable(CurPar)->CellFormat = v;
        break;
    case pCellx:
        if (mergeNext_ && !cellX_.empty()) {
            // "\clmrg": this boundary ends the previous cell, which takes one more "\cell"
            cellX_.back() = v;
            if (cellDefs_.back().Merge < 255) ++cellDefs_.back().Merge;
        } else if (cellX_.size() < 50) {
            cellX_.push_back(v);
            cellDefs_.push_back(cellDef_);
        }
        mergeNext_ = false;
        cellDef_ = CellDef();
        borderSide_ = 0;
        break;
    case pBorderSide:
        borderSide_ = v;
        if (v >= 11) {
            static const uint16_t sides[4] = {brdTop, brdBottom, brdLeft, brdRight};
            cellDef_.Border |= brdOn | sides[v - 11];
        } else {
            // "\\box" draws the four sides; after "\\brdrbtw" it is the box around a block
            static const uint16_t sides[6] = {0, brdTop, brdBottom, brdLeft, brdRight,
                                              brdTop | brdBottom | brdLeft | brdRight};
            uint16_t side = sides[std::clamp<int32_t>(v, 0, 5)];
            if (v == 5 && borderBetween_) side = brdBox;
            if (newBorderSet_) colourSide_ = 0;
            if (v >= 1 && v <= 4) colourSide_ = v - 1;  // "\\box" keeps the side it follows
            par([&](TParagraph& p) {
                if (!(p.Border & brdOn) || newBorderSet_) {
                    p.Border = 0;
                    p.BorderWidth = p.BorderSpace = p.BorderColor = p.BorderColorLR = 0;
                }
                p.Border |= brdOn | side;
            });
            newBorderSet_ = false;
        }
        break;
    case pBorderStyle:
        if (borderSide_ >= 11) cellDef_.Border |= static_cast<uint16_t>(v);
        else if (borderSide_ > 0) par([&](TParagraph& p) { p.Border |= static_cast<uint16_t>(v); });
        break;
    case pBorderNone:
        // no lines: the border stays on without a side
        if (borderSide_ >= 11) cellDef_.Border = brdOn;
        else if (borderSide_ > 0) par([&](TParagraph& p) { p.Border = brdOn; });
        break;
    case pBorderWidth:
        if (borderSide_ >= 11) cellDef_.Width = static_cast<uint8_t>(std::clamp<int32_t>(v, 0, 255));
        else if (borderSide_ > 0) par([&](TParagraph& p) { p.BorderWidth = static_cast<uint8_t>(std::clamp<int32_t>(v, 0, 255)); });
        break;
    case pBorderColor: {
        if (v < 0 || v > 15) break;
        uint8_t c = static_cast<uint8_t>(colorMap_[v] & 15);
        switch (borderSide_) {
        case 11: cellDef_.Color = static_cast<uint8_t>((cellDef_.Color & 0xF0) | c); break;
        case 12: cellDef_.Color = static_cast<uint8_t>((cellDef_.Color & 0x0F) | (c << 4)); break;
        case 13: cellDef_.ColorLR = static_cast<uint8_t>((cellDef_.ColorLR & 0xF0) | c); break;
        case 14: cellDef_.ColorLR = static_cast<uint8_t>((cellDef_.ColorLR & 0x0F) | (c << 4)); break;
        default:
            // the colour of the side named last: top and bottom share one byte, left and right
            // the other, the first of each pair in the low half
            if (borderSide_ > 0) par([&](TParagraph& p) {
                uint8_t& pair = colourSide_ < 2 ? p.BorderColor : p.BorderColorLR;
                pair = colourSide_ % 2 ? static_cast<uint8_t>((pair & 0x0F) | (c << 4))
                                       : static_cast<uint8_t>((pair & 0xF0) | c);
            });
            break;
        }
        break;
    }
    case pBorderSpace: par([&](TParagraph& p) { p.BorderSpace = static_cast<uint8_t>(std::clamp<int32_t>(v / 20, 0, 255)); }); break;
    case pShading: {
        uint8_t value = static_cast<uint8_t>(std::clamp<int32_t>(100 - v / 100, 0, 100));
        if (g_.InRowDef) {
            cellDef_.Shading = value;
            cellDef_.ShadingGiven = true;
        }
        else par([&](TParagraph& p) {
            // a paragraph's shading starts afresh: a colour named before it does not carry over
            p.ParShading = value;
            p.ShadingColors &= 0x0F;
        });
        break;
    }
    case pShadeColor: {
        if (v < 0 || v > 15) break;
        uint8_t c = static_cast<uint8_t>(colorMap_[v] & 15);
        if (g_.InRowDef) {
            // a cell colour without a shading value fills the cell
            cellDef_.ShadeColor = c;
            if (!cellDef_.ShadingGiven) cellDef_.Shading = 100;
        } else par([&](TParagraph& p) { p.ShadingColors = static_cast<uint8_t>((p.ShadingColors & 0x0F) | (c << 4)); });
        break;
    }
    case pBorderBetween: borderBetween_ = true; break;
    case pPatColor: {
        // the pattern colour: the low half of the shading colours ("\\cfpat-1" names none)
        if (v < 0) break;
        const uint8_t c = static_cast<uint8_t>(colorMap_[v % 16] & 15);
        if (g_.InRowDef) cellDef_.PatColor = c;
        else par([&](TParagraph& p) { p.ShadingColors = static_cast<uint8_t>((p.ShadingColors & 0xF0) | c); });
        break;
    }
    case pIntbl:
        if (!textDest) break;
        g_.InTable = true;
        g_.InRowDef = false;
        if (!rowFirst_) { rowFirst_ = CurPar; cellIndex_ = 0; }
        CurPar->Flags |= parIsCell;
        break;
    case pCell:
        if (g_.Dest != dText) break;
        if (cellIndex_ < static_cast<int>(cellDefs_.size()) && mergeUsed_ < cellDefs_[cellIndex_].Merge) {
            // the text of a merged cell continues in the same cell
            ++mergeUsed_;
            break;
        }
        mergeUsed_ = 0;
        if (!rowFirst_) rowFirst_ = CurPar;
        EndParagraph(true);
        ++cellIndex_;
        g_.TabStarted = false;
        break;
    case pRow:
        if (g_.Dest != dText) break;
        FinishRow();
        // the paragraph after a row is not a cell until the next row says so
        CurPar->Flags &= ~parIsCell;
        rowEndPar_ = CurPar;
        g_.InTable = false;
        for (auto& gr : stack_) gr.InTable = false;
        break;
    case pFootnoteNo: if (g_.Dest == dFootnote) footnoteNumber_ = v; break;
    case pPnLevel: if (g_.Dest == dNumDef) { numDef_.Level = v; if (v == 10) numDef_.Style = TRtNumberStyle::rt_bullet; } break;
    case pPnKind: if (g_.Dest == dNumDef) numDef_.Style = static_cast<TRtNumberStyle>(std::clamp<int32_t>(v, 0, 6)); break;
    case pPnFont: if (g_.Dest == dNumDef && v >= 0 && v <= 98) numDef_.Font = fontMap_[v]; break;
    case pPnIndent: if (g_.Dest == dNumDef) numDef_.Indent = Clamp16(v); break;
    case pObjAnchor: if (g_.Dest == dHex) objAnchor_ = v; break;
    case pRelX: if (g_.Dest == dHex) objRelX_ = v; break;
    case pRelY: if (g_.Dest == dHex) objRelY_ = v; break;
    case pPicWrap: if (g_.Dest == dHex) objWrap_ = v; break;
    case pOutline:
    case pFacing:
    case pIgnore:
        break;
    default:
        (void)hasParam;
        ObjectProperty(code, v);
        return 0;
    }
    return 0;
}

int TRtRtfReader::Parse(fw::TStream* stream, TParagraph*& firstParagraph) {
    Result = 0;
    TTextHeader* h = Header;
    if (!h || !Document) throw fw::Exception("Wrong Arguments in\tTRtRTFReader");
    paperW_ = h->LayWidth;
    paperH_ = h->LayHeight;
    margL_ = h->LeftMargin();
    margR_ = h->RightMargin();
    margT_ = h->TopMargin();
    margB_ = h->BottomMargin();
    landscape_ = false;  // a file names its orientation; without "\\landscape" it is portrait
    // Word-wrap information holds only while the text read says it has it ("\\wpformatted").
    if (auto* io = dynamic_cast<TRtRTFTextIo*>(Document)) io->FormattedText = false;
    bool ownStream = false;
    if (!Input) { AttachStream(stream); ownStream = true; }
    int64_t size = 0;
    try { size = Input->Size() - Input->Position(); } catch (...) {}
    Document->BeginProgress(static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX)));
    CurrentAttr.Size = DefaultFontSize;
    CurrentAttr.Color = 0;
    if (ParToFill) {
        CurPar = ParToFill;
        g_.TabStarted = true;
    } else {
        std::unique_ptr<TParagraph> p = Document->NewParagraphAfter(nullptr, 400);
        *p = ParTemplate;  // the fields only
        p->Flags &= ~(parNoLines | parProtected | parBandStart | parBandEnd);
        Chain = std::move(p);
        CurPar = Chain;
        g_.TabStarted = false;
    }
    CurLine = TRtRTFText::LastChunk(CurPar);
    if (CurLine->Capacity < 400 && CurLine == CurPar->FirstLine) Document->ResizeLine(CurLine, 404);
    first_ = CurPar;
    firstParagraph = CurPar;
    g_.State = *CurPar;
    g_.Attr = CurrentAttr;
    ChunkCapacity = 60;
    bool started = false;
    try {
        int64_t nextStep = 4096;
        while (!finished_) {
            int c = ReadByte();
            if (c < 0) break;
            if (ReadPosition() >= nextStep) {
                Document->StepProgress(static_cast<int32_t>(ReadPosition()));
                nextStep = ReadPosition() + 4096;
            }
            if (binSkip_ > 0) { --binSkip_; continue; }
            if (rtfCode_) {
                static const char marker[] = "\\wprtf0";
                if (c == marker[rtfCodeMatch_]) {
                    held_ += char(c);
                    ++rtfCodeMatch_;
                    if (rtfCodeMatch_ == 7) {
                        rtfCode_ = false;
                        rtfCodeMatch_ = 0;
                        held_.clear();
                        CurrentAttr.Style.Exclude(afsIsRTFCode);
                        int d = ReadByte();
                        if (d >= 0 && d != ' ') UnreadByte();
                    }
                    continue;
                }
                for (char hc : held_) AddTextChar(uint8_t(hc));
                held_.clear();
                rtfCodeMatch_ = 0;
                if (c == marker[0]) { held_ += char(c); rtfCodeMatch_ = 1; continue; }
                if (c == 0) { Result = 5; break; }
                AddTextChar(c);
                continue;
            }
            if (ucSkip_ > 0) {
                // the fallback of a "\\u" character: bytes, "\\'hh" escapes and control
                // words count one each; a group start or end ends the fallback
                if (c == '{' || c == '}') {
                    ucSkip_ = 0;
                } else if (c == 9 || c == 10 || c == 13) {
                    continue;
                } else {
                    --ucSkip_;
                    if (c == '\\') SkipControl();
                    continue;
                }
            }
            if (g_.Dest == dColorTbl && c == ';') { CompleteColor(); continue; }
            if (std::string* hex = g_.Skip ? nullptr : HexTarget(); hex && HexDigitValue(uint8_t(c)) >= 0) {
                int hv = HexDigitValue(uint8_t(c));
                if (hexHigh_ < 0) hexHigh_ = hv;
                else if (hex->size() < (64u << 20)) {
                    *hex += char(hexHigh_ * 16 + hv);
                    hexHigh_ = -1;
                }
                continue;
            }
            int r = 0;
            if (g_.HexMode == 2) {
                int hv = HexDigitValue(uint8_t(c));
                if (hv < 0) { Result = 5; break; }  // a broken escape ends the read as a failure
                if (hexHigh_ < 0) { hexHigh_ = hv; continue; }
                int ch = hexHigh_ * 16 + hv;
                hexHigh_ = -1;
                g_.HexMode = 0;
                // an escaped character is always text, also a ";" inside a font name
                if (g_.Skip) {
                } else if (g_.Dest == dFontTbl) {
                    if (fontName_.size() < 255) fontName_ += char(ch);
                } else {
                    r = TakeChar(ch);
                }
            } else if (c == '\\') {
                r = ReadControl();
            } else if (c == '{' && !started) {
                // The first "{" opens the outermost group, whose "}" ends the read. Bytes before
                // it are read as the bytes inside it are.
                started = true;
                g_.Attr = CurrentAttr;
                continue;
            } else if (c == '{') {
                r = BeginGroup();
            } else if (c == '}') {
                r = EndGroup();
                if (r == 2) break;
            } else if (c == 9 && started) {
                // A tab character in the text is a tab, as "\tab" is.
                r = HandleKeyword("tab", 0, false);
            } else if (c == 9 || c == 10 || c == 13) {
                // Line ends anywhere, and a tab before the first group (indentation of the
                // file, not text), are layout of the file.
                continue;
            } else if (c == 0) {
                // A NUL inside a group is damage; before the first group it ends a text handed
                // over in a buffer (which ends with one), as the end of the stream does.
                if (started) Result = 5;
                break;
            } else if (!g_.Skip) {
                r = TakeChar(c);
            }
            if (r) {
                if (Result == 0) Result = 5;
                break;
            }
        }
    } catch (...) {
        Result = 5;
        while (Document->LentText) Document->LentText->SetLocked(false);
        for (TParagraph* p = first_; p; p = p->Next) p->Flags |= parChanged;
        Document->EndProgress();
        SyncPosition();
        if (ownStream) Input = nullptr;
        throw;
    }
    // A file that ends inside a "\'" escape was cut short: the escape is as broken as one
    // followed by a non-hex byte.
    if (g_.HexMode == 2 && Result == 0) Result = 5;
    while (Document->LentText) Document->LentText->SetLocked(false);
    if (rowFirst_) {
        // A row the file leaves without "\\row" ends with the text as if it had one: text after
        // its last "\\cell" is one more cell of it, and the paragraph after the row is no cell.
        if (g_.InTable && TRtRTFText::ParLength(CurPar) > 0) EndParagraph(true);
        FinishRow();
        CurPar->Flags &= ~parIsCell;
        if (IsCellPar(CurPar->Prev)) rowEndPar_ = CurPar;
    }
    if (CurPar == rowEndPar_ && CurPar->Prev && TRtRTFText::ParLength(CurPar) == 0 && CurPar != ParToFill) {
        // a text that ends with a table row has no paragraph after it
        TParagraph* gone = CurPar;
        CurPar = gone->Prev;
        CurLine = TRtRTFText::LastChunk(CurPar);
        Document->DeleteParagraph(gone);
    }
    EndBorderBlockBefore(CurPar);
    for (TParagraph* p = first_; p; p = p->Next) p->Flags |= parChanged;
    ReadFinished(first_);
    Document->EndProgress();
    SyncPosition();
    if (ownStream) Input = nullptr;
    if (!InsertMode && !(h->LoadOptions.Contains(loIgnorePageSize)) && pageSeen_) {
        h->BeginUpdate();
        if (h->Landscape()) h->SetLandscape(false);
        // "\landscape" comes with the page's real width and height (peers and this program
        // now) or, in the program's older files, with the portrait sizes
        bool realSizes = landscape_ && paperW_ > paperH_;
        h->LayWidth = realSizes ? paperH_ : paperW_;
        h->LayHeight = realSizes ? paperW_ : paperH_;
        if (!(h->LoadOptions.Contains(loIgnorePageMargins))) {
            h->LayLeft = margL_;
            h->LayRight = margR_;
            h->LayTop = margT_;
            h->LayBottom = margB_;
        }
        if (landscape_) h->ToggleLandscape();
        h->EndUpdate();
    } else if (!InsertMode && (h->LoadOptions * TLoadOptions{loIgnorePageSize, loIgnorePageMargins}).Empty()) {
        h->LayLeft = margL_;
        h->LayRight = margR_;
        h->LayTop = margT_;
        h->LayBottom = margB_;
        h->UpdatePageMetrics();
    }
    return 0;
}

void RegisterRtfWriterClass();

void RegisterRtfClasses() {
    RegisterRtfWriterClass();
    RegisterClassOnce<TRtRtfReader>("TRtRTFReader");
}

}  // namespace richtext
