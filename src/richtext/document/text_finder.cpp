#include "richtext/document/text_finder.h"

#include <algorithm>

#include "framework/core/pascal.h"

namespace richtext {

void TRtTextFinder::Init() {
    FoundPos = FoundLen = 0;
    Found = BackwardSearch = false;
    SearchText.clear();
    ReplacementText.clear();
    MatchAttr = TAttr();
    AttrMask = 0;
    ObjectTag = 0;
    CaseSensitive = false;
    WildcardChar = StopChar = 0;
    StopAtWordEnd = SkipHiddenInWords = WordsOnly = false;
    ConditionAttr = TAttr();
    KeepPosition = false;
    Reset();
}

void TRtTextFinder::Reset() {
    Found = false;
    FoundPos = FoundLen = 0;
    if (Document) FirstParagraph = Document->Paragraphs;
    CurPar = FirstParagraph;
    ParStart = ParOffset = 0;
}

int32_t TRtTextFinder::SetPosition(int32_t offset) {
    if (offset <= 0) {
        Reset();
        return ParStart;
    }
    Found = false;
    FoundPos = offset;
    FoundLen = 0;
    // Positions further on continue from the current paragraph (its start is known), so that
    // stepping through a long text does not walk it from the top for every match. The owner
    // resets the finder whenever the document changes.
    TParagraph* from = FirstParagraph;
    if (CurPar && ParStart <= offset) from = CurPar;
    else ParStart = 0;
    ParOffset = 0;
    for (TParagraph* p = from; p; p = p->Next) {
        int32_t len = TRtRTFText::ParLength(p);
        if (ParStart + len + 1 > offset) {
            CurPar = p;
            ParOffset = offset - ParStart;
            return ParStart;
        }
        ParStart += len + 1;
    }
    CurPar = nullptr;
    ParOffset = 0;
    return ParStart;
}

// ---- one paragraph read in place ----

void TRtTextFinder::ParView::Load(const TParagraph* p) {
    Chunks.clear();
    Starts.clear();
    Len = 0;
    Last = 0;
    for (TLine* l = p ? p->FirstLine.get() : nullptr; l; l = l->Next) {
        if (l->Len == 0) continue;
        Chunks.push_back(l);
        Starts.push_back(Len);
        Len += l->Len;
    }
}

size_t TRtTextFinder::ParView::ChunkOf(int i) const {
    // walks are mostly sequential: look at the last chunk and its neighbours first
    if (Last < Chunks.size() && i >= Starts[Last] && i < Starts[Last] + Chunks[Last]->Len) return Last;
    if (Last + 1 < Chunks.size() && i >= Starts[Last + 1] && i < Starts[Last + 1] + Chunks[Last + 1]->Len) return ++Last;
    auto it = std::upper_bound(Starts.begin(), Starts.end(), i);
    Last = static_cast<size_t>(it - Starts.begin()) - 1;
    return Last;
}

uint8_t TRtTextFinder::ParView::Ch(int i) const {
    size_t c = ChunkOf(i);
    return Chunks[c]->Ch(i - Starts[c]);
}

const TAttr* TRtTextFinder::ParView::Attr(int i) const {
    size_t c = ChunkOf(i);
    return Chunks[c]->Attrs ? &Chunks[c]->Attrs[i - Starts[c]] : nullptr;
}

// ---- characters ----

bool TRtTextFinder::CharMatches(uint8_t textChar, uint8_t patternChar, const TAttr* attr, const TAttr* compare) const {
    if (AttrMask && attr && compare) {
        const uint16_t m = AttrMask;
        auto tagged = [&](TOneWrtStyle bit) {
            return attr->Style.Contains(bit) && (ObjectTag == 0 || attr->ObjectId == ObjectTag);
        };
        if ((m & fcFont) && attr->Font != compare->Font) return false;
        if ((m & fcSize) && attr->Size != compare->Size) return false;
        if ((m & fcBold) && !(attr->Style.Contains(afsBold))) return false;
        if ((m & fcUnderline) && !(attr->Style.Contains(afsUnderline))) return false;
        if ((m & fcHidden) && !(attr->Style.Contains(afsHidden))) return false;
        if ((m & fcItalic) && !(attr->Style.Contains(afsItalic))) return false;
        if ((m & fcHyperLink) && !(attr->Style.Contains(afsHyperLink))) return false;
        if ((m & fcBookmark) && !(attr->Style.Contains(afsBookmark))) return false;
        if ((m & fcTextColor) && (attr->Color & 15) != (compare->Color & 15)) return false;
        if ((m & fcBackColor) && (attr->Color >> 4) != (compare->Color >> 4)) return false;
        if ((m & fcObject) && !tagged(afsIsObject)) return false;
        if ((m & fcInsertpoint) && !tagged(afsIsInsertpoint)) return false;
        if ((m & fcFootnote) && !tagged(afsIsFootnote)) return false;
    }
    if (WildcardChar && patternChar == static_cast<uint8_t>(WildcardChar)) return true;
    if (CaseSensitive) return textChar == patternChar;
    return fw::AnsiLowerChar(static_cast<char>(textChar)) == fw::AnsiLowerChar(static_cast<char>(patternChar));
}

bool TRtTextFinder::IsWordDelimiter(uint8_t ch) const {
    if (BlankOnlyDelimiters) return ch < 33;
    return ch <= 64 && !(ch >= '0' && ch <= '9');
}

bool TRtTextFinder::Hidden(const ParView& v, int i) const {
    const TAttr* a = v.Attr(i);
    return a && ((a->Style.Contains(afsHidden)) || ((a->Style.Contains(afsIsObject)) && v.Ch(i) == 1));
}

// ---- matching inside one paragraph ----

void TRtTextFinder::Split(const std::string& pattern) {
    size_t k = WildcardChar ? pattern.find(WildcardChar) : std::string::npos;
    wildcard_ = k != std::string::npos && k <= 255;
    if (wildcard_) {
        prefix_ = pattern.substr(0, k);
        suffix_ = pattern.substr(k + 1, 255);
    } else {
        prefix_ = pattern.substr(0, 255);
        suffix_.clear();
    }
}

// A piece of the pattern from pos on (anchored: only at pos).
TRtTextFinder::Span TRtTextFinder::MatchPiece(const ParView& v, int pos, const std::string& piece, bool anchored) const {
    const int n = static_cast<int>(piece.size());
    while (pos <= v.Len) {
        bool wordStart = true;
        if (WordsOnly) {
            bool skipped = false;
            if (anchored) {
                skipped = pos > 0 && IsWordDelimiter(v.Ch(pos - 1));
            } else {
                while (pos < v.Len && IsWordDelimiter(v.Ch(pos))) { ++pos; skipped = true; }
            }
            wordStart = skipped || pos == 0;
        }
        if (pos >= v.Len) return {};
        int q = pos;
        bool ok = wordStart;
        for (int k = 0; ok && k < n; ++k, ++q)
            ok = q < v.Len && CharMatches(v.Ch(q), static_cast<uint8_t>(piece[static_cast<size_t>(k)]), v.Attr(q), &ConditionAttr);
        if (ok && WordsOnly && q < v.Len && !IsWordDelimiter(v.Ch(q))) ok = false;
        if (ok) return {pos, q};
        if (anchored) return {};
        ++pos;
    }
    return {};
}

// The bare wildcard: a word (or, without the word mode, a run of characters that meet the
// attribute conditions) from pos on; it may be empty.
TRtTextFinder::Span TRtTextFinder::MatchBare(const ParView& v, int pos, bool anchored) const {
    if (pos >= v.Len) return anchored && pos == v.Len ? Span{pos, pos} : Span{};
    const uint8_t wc = static_cast<uint8_t>(WildcardChar);
    const bool wordMode = StopChar == ' ' || StopAtWordEnd;
    auto outside = [&](int i) {
        if (wordMode) return IsWordDelimiter(v.Ch(i)) || (SkipHiddenInWords && Hidden(v, i));
        return !CharMatches(v.Ch(i), wc, v.Attr(i), &ConditionAttr);
    };
    if (!anchored)
        while (pos < v.Len && outside(pos)) ++pos;
    int q = pos;
    while (q < v.Len) {
        uint8_t c = v.Ch(q);
        if (StopChar && c == static_cast<uint8_t>(StopChar)) break;
        if (!CharMatches(c, wc, v.Attr(q), &ConditionAttr)) break;
        if (wordMode) {
            // an apostrophe inside a word belongs to it
            if (c == '\'' && q > pos && q + 1 < v.Len && !IsWordDelimiter(v.Ch(q + 1))) { ++q; continue; }
            if (IsWordDelimiter(c) || (SkipHiddenInWords && Hidden(v, q))) break;
        }
        ++q;
    }
    return {pos, q};
}

// The whole pattern from pos on (anchored: starting exactly at pos).
TRtTextFinder::Span TRtTextFinder::MatchAt(const ParView& v, int pos, bool anchored) const {
    if (!wildcard_) return MatchPiece(v, pos, prefix_, anchored);
    while (pos <= v.Len) {
        Span pre = prefix_.empty() ? Span{pos, pos} : MatchPiece(v, pos, prefix_, anchored);
        if (!pre.Ok()) return {};
        Span rest = suffix_.empty() ? MatchBare(v, pre.End, true) : MatchPiece(v, pre.End, suffix_, false);
        if (prefix_.empty() && suffix_.empty() && !anchored) rest = MatchBare(v, pos, false);
        if (rest.Ok()) return {prefix_.empty() && suffix_.empty() ? rest.Start : pre.Start, rest.End};
        if (anchored) return {};
        pos = pre.Start + 1;
    }
    return {};
}

void TRtTextFinder::Take(const ParView& v, const Span& s) {
    Found = true;
    ParOffset = s.Start;
    FoundPos = ParStart + s.Start;
    FoundLen = s.End - s.Start;
    if (s.Start < v.Len) {
        if (const TAttr* a = v.Attr(s.Start)) MatchAttr = *a;
        if (Document) Document->SettleLayoutThrough(CurPar);
        FoundTop = v.Chunks[v.ChunkOf(s.Start)]->Top;
    }
}

void TRtTextFinder::SearchForward(const std::string& pattern) {
    Split(pattern);
    ParView v;
    while (CurPar) {
        v.Load(CurPar);
        if (ParOffset <= v.Len) {
            Span s = MatchAt(v, ParOffset, false);
            if (s.Ok()) {
                Take(v, s);
                return;
            }
        }
        ParStart += TRtRTFText::ParLength(CurPar) + 1;
        ParOffset = 0;
        CurPar = CurPar->Next;
    }
}

void TRtTextFinder::SearchBackward(const std::string& pattern) {
    Split(pattern);
    ParView v;
    while (CurPar) {
        v.Load(CurPar);
        // the nearest match that ends at or before the position
        for (int s = std::min(ParOffset, v.Len - 1); s >= 0; --s) {
            Span m = MatchAt(v, s, true);
            if (m.Ok() && m.End > m.Start && m.End - 1 <= ParOffset) {
                Take(v, m);
                return;
            }
        }
        CurPar = CurPar->Prev;
        if (!CurPar) break;
        int32_t len = TRtRTFText::ParLength(CurPar);
        ParStart -= len + 1;
        ParOffset = len - 1;
    }
    ParOffset = 0;
}

// ---- operations ----

bool TRtTextFinder::FindNext(const std::string& pattern) {
    // an empty match moves on by one character, so that the next search never repeats it
    int32_t step = FoundLen > 0 ? FoundLen : (Found ? 1 : 0);
    if (!KeepPosition) SetPosition(ParStart + ParOffset + step);
    else ParOffset += step;
    if (!CurPar || pattern.empty()) {
        Found = false;
        return false;
    }
    Found = false;
    BackwardSearch = false;
    SearchText = pattern.substr(0, 256);
    SearchForward(SearchText);
    return Found;
}

bool TRtTextFinder::FindPrevious(const std::string& pattern) {
    --ParOffset;
    if (ParStart + ParOffset < 0) {
        // nothing lies before the start of the text
        Found = false;
        CurPar = nullptr;
        return false;
    }
    if (!KeepPosition) SetPosition(ParStart + ParOffset);
    if (!CurPar || pattern.empty()) {
        Found = false;
        CurPar = nullptr;
        return false;
    }
    Found = false;
    BackwardSearch = true;
    SearchText = pattern.substr(0, 256);
    SearchBackward(SearchText);
    return Found;
}

void TRtTextFinder::ReplaceFound(const std::string& text) {
    if (!Found || !Document || !CurPar) return;
    if (FoundLen > 0) Document->DeleteCharsInParagraph(CurPar, ParOffset, FoundLen);
    if (!text.empty()) Document->InsertTextInParagraph(CurPar, ParOffset, &MatchAttr, text);
    FoundLen = static_cast<int32_t>(text.size());
    ReplacementText = text;
}

void TRtTextFinder::ReplaceAll(const std::string& pattern, const std::string& replacement) {
    if (!KeepPosition) SetPosition(ParStart + ParOffset + (Found ? FoundLen : 0));
    Replacements = 0;
    if (pattern.empty()) return;
    Found = false;
    BackwardSearch = false;
    SearchText = pattern.substr(0, 256);
    while (CurPar) {
        Found = false;
        SearchForward(SearchText);
        if (!Found) break;
        bool empty = FoundLen == 0;
        ReplaceFound(replacement);
        // past the inserted text; an empty match with an empty replacement moves on by one
        ParOffset += FoundLen + ((empty && replacement.empty()) ? 1 : 0);
        ++Replacements;
        if (CurPar && ParOffset > TRtRTFText::ParLength(CurPar)) {
            ParStart += TRtRTFText::ParLength(CurPar) + 1;
            ParOffset = 0;
            CurPar = CurPar->Next;
        }
    }
    Found = false;
    FoundLen = 0;
}

std::string TRtTextFinder::FoundText() const {
    if (!Found || !Document || !CurPar || FoundLen <= 0) return std::string();
    std::string s(static_cast<size_t>(FoundLen), '\0');
    int n = Document->GetParagraphChars(CurPar, ParOffset, s.data(), FoundLen);
    s.resize(static_cast<size_t>(std::max(0, n)));
    return s;
}

}  // namespace richtext
