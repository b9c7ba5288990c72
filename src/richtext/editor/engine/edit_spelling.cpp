// Spelling marks while the teacher types: every wrapped paragraph is cut into words at the
// library's word delimiters, each word not yet checked goes to OnSpellCheckWord, and the
// answer is kept in the characters' style bits (misspelled, hyphen positions, checked). The
// word being typed at the cursor waits until the cursor leaves it.
#include <vector>

#include "richtext/document/rt_editor_base.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/engine/input_engine.h"
#include "richtext/editor/engine/paint_engine.h"

namespace richtext {

namespace {

struct WordChar {
    TLine* Line;
    int Index;
};

constexpr size_t kMaxSpellWord = 250;

}  // namespace

bool TRtRTFTextPaint::CheckParagraphSpelling(TParagraph* par, bool atCursor, TLine* from, TLine* to) {
    if ((PaintMode & rtpmSuspended) || !par || !par->FirstLine || !par->FirstLine->Attrs || !OnSpellCheckWord)
        return false;
    // The cursor's offset within the paragraph (-1 elsewhere).
    int32_t cursor = -1;
    if (CurPar == par) {
        int32_t o = 0;
        for (TLine* l = par->FirstLine; l; l = l->Next) {
            if (l == CurLine) {
                cursor = o + CurPos;
                break;
            }
            o += l->Len;
        }
    }
    // The teacher is typing at the cursor: the word there waits (the editing layer may also say
    // so through CursorWordPending).
    const auto* input = dynamic_cast<const TRtRTFTextInput*>(this);
    const bool typing = CursorWordPending || (input && input->TypingInProgress && !input->ProgrammaticInput);
    bool changed = false;
    std::vector<WordChar> word;
    std::string buffer;
    bool unchecked = false;
    int32_t wordStart = 0;
    auto checkWord = [&](int32_t wordEnd) {
        const bool cursorIn = cursor >= wordStart && cursor <= wordEnd;
        if (word.empty() || !(unchecked || (atCursor && cursorIn))) return;
        // Hidden characters at the end are not part of the word sent.
        size_t len = buffer.size();
        while (len > 0 && word[len - 1].Line->Attrs[word[len - 1].Index].Style.Contains(afsHidden)) --len;
        if (len == 0) return;
        const std::string text = buffer.substr(0, len);
        int res = 1;
        uint8_t hyphens[8] = {};
        bool deferred = false;
        const TAttr& firstAttr = word[0].Line->Attrs[word[0].Index];
        if (typing && cursorIn) {
            deferred = true;
            CheckLater = true;
            word[0].Line->Attrs[word[0].Index].Style.Exclude(afsWasChecked);
            res = 0;
        } else if (firstAttr.Style.Contains(afsHyperLink) && !CheckHyperlinks) {
            res = 0;
        } else {
            OnSpellCheckWord(Editor, text, res, hyphens);
        }
        if (res & 1) return;
        int nextHyphen = 0;
        for (size_t i = 0; i < word.size(); ++i) {
            TAttr& a = word[i].Line->Attrs[word[i].Index];
            if (!deferred) a.Style.Include(afsWasChecked);
            a.Style.Exclude(afsHyphen);
            if ((res & 4) && nextHyphen < 8 && hyphens[nextHyphen] == i + 1) {
                a.Style.Include(afsHyphen);
                ++nextHyphen;
            }
            const bool was = a.Style.Contains(afsMisSpelled);
            const bool now = (res & 2) != 0;
            a.Style.Set(afsMisSpelled, now);
            if (was != now) changed = true;
        }
    };
    // Where the scan starts: the paragraph's start, or the start of the word the range's first
    // character belongs to (it may begin on a line before the range).
    auto delimits = [](const TLine* l, int i) {
        return !l->Attrs || IsWordDelimiter(l->Ch(i)) || l->Attrs[i].Style.Contains(afsIsObject);
    };
    TLine* startLine = par->FirstLine;
    int startIndex = 0;
    int32_t offset = 0;
    if (from) {
        for (TLine* l = par->FirstLine; l && l != from; l = l->Next) offset += l->Len;
        startLine = from;
        for (;;) {
            TLine* l = startLine;
            int i = startIndex - 1;
            while (i < 0 && l->Prev) {
                l = l->Prev;
                i = l->Len - 1;
            }
            if (i < 0 || delimits(l, i)) break;
            startLine = l;
            startIndex = i;
            --offset;
        }
    }
    bool pastRange = false;  // the range's last line is read: the scan ends with the word there
    for (TLine* l = startLine; l; l = l->Next) {
        if (!l->Attrs) {
            offset += l->Len;
            if (l == to) pastRange = true;
            continue;
        }
        for (int i = l == startLine ? startIndex : 0; i < l->Len; ++i, ++offset) {
            LayoutCharsRead += 1;
            const uint8_t c = l->Ch(i);
            if (IsWordDelimiter(c) || l->Attrs[i].Style.Contains(afsIsObject)) {
                checkWord(offset);
                word.clear();
                buffer.clear();
                unchecked = false;
                if (pastRange) return changed;
                continue;
            }
            if (word.empty()) wordStart = offset;
            word.push_back({l, i});
            if (buffer.size() < kMaxSpellWord) buffer.push_back(static_cast<char>(c));
            if (!l->Attrs[i].Style.Contains(afsWasChecked)) unchecked = true;
        }
        if (l == to) pastRange = true;
    }
    checkWord(offset);
    return changed;
}

void TRtRTFTextPaint::CheckCursorParagraphSpelling() {
    if (CheckLater && !CheckingLocked) {
        CursorWordPending = false;
        if (CheckParagraphSpelling(CurPar, true) && CurPar && canvas_ && !(PaintMode & rtpmSuspended)) {
            if (OnBeforePaint) OnBeforePaint();
            for (TLine* l = CurPar->FirstLine; l; l = l->Next) PaintLine(CurPar, l);
            if (OnAfterPaint) OnAfterPaint();
        }
    }
    CheckLater = false;
}

}  // namespace richtext
