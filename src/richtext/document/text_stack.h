#pragma once
// The state of stacking a text's chunks into one column and into pages, shared by the whole
// layout pass and by the stacking that a key leaves for later (what lies below the window).
#include <utility>
#include <vector>

#include "richtext/document/text_io.h"

namespace richtext {

// Carried from paragraph to paragraph. The whole text's pass and the restack after a key
// (which starts it part way down, from the state the last whole pass left there) share it,
// so both stack alike.
struct TRtRTFTextIo::TStackState {
    struct Pair {
        TRtSpecialTextProperty *Head = nullptr, *Foot = nullptr;
        int32_t HeadH = 0, FootH = 0;
    };
    explicit TStackState(TRtRTFTextIo& io)
        : Io(io), H(*io.Header), Vres(H.VertRes ? H.VertRes : 96), Layer(io.CurrentLayer()),
          PlaceObjects(!io.TextObjects().empty()) {}
    int32_t V(int32_t tw) const { return MulDiv(tw, Vres, 1440); }
    const Pair& PairOf(int page) const { return page == 0 ? Pairs[0] : (page % 2 ? Pairs[2] : Pairs[1]); }
    // The height a page has for text, after its margins and its header and footer.
    int32_t Available(int page) {
        int32_t ph = H.PageHeight(), mt = H.TopMargin(), mb = H.BottomMargin();
        if (Io.OnMeasurePage) Io.OnMeasurePage(&Io, page, ph, mt, mb);
        PageTopMargin = mt;
        PageBottomMargin = mb;
        const Pair& p = PairOf(page);
        return V(ph - mt - mb) - p.HeadH - p.FootH;
    }
    void NewPage(int32_t top) {
        PageTop = top;
        ++Page;
        Avail = Available(Page);
    }
    void MeasureHeaderFooters();
    void Stack(TParagraph* p);

    TRtRTFTextIo& Io;
    TTextHeader& H;
    const int32_t Vres;
    const int Layer;
    const bool PlaceObjects;  // object characters are placed only when the text has objects
    Pair Pairs[3];            // the first, odd and even pages
    TParagraph* From = nullptr;  // the pass's first paragraph: it starts no page
    TParagraph* Only = nullptr;  // see OnlyParagraphChanged
    // Every paragraph not marked changed keeps its measured heights: the rest of the text
    // below a key, stacked later, whose lines no edit touched since they were measured.
    bool KeepAll = false;
    int Page = 0;
    int32_t Avail = 0, Y = 0, PageTop = 0, PageTopMargin = 0, PageBottomMargin = 0;
    TParagraph* RowFirst = nullptr;
    int32_t RowStart = 0, RowHeight = 0;
    std::vector<std::pair<TParagraph*, int32_t>> RowCells;
};


// What a key left unstacked: the stacking state where it stopped (no table row open there),
// the first paragraph not stacked yet, the page and paragraph numbering carried with it, and
// how far the stored positions of the paragraphs below lag behind where they belong.
struct TRtRTFTextIo::TStackTail {
    explicit TStackTail(TRtRTFTextIo& io) : S(io) {}
    // A run of unstacked paragraphs, from paragraph number From on, whose stored tops are
    // Shift above their places.
    struct Lag {
        int32_t From, Shift;
    };
    TStackState S;
    TParagraph* Next = nullptr;      // carries the StackFrontier mark
    TParagraph* Numbered = nullptr;  // the first paragraph not numbered yet (Next, but in a row)
    int Page = 0;
    int32_t Par = -1;
    std::vector<Lag> Lags;
    int32_t Bottom = 0;          // where the text ends once stacked
    const TLine* End = nullptr;  // the last chunk stacked so far
    int32_t LastTop = 0;         // the top of the last paragraph stacked
    // How far the stored top of an unstacked paragraph lags.
    int32_t LagOf(const TParagraph* p) const {
        int32_t shift = 0;
        for (const Lag& l : Lags)
            if (l.From <= p->ParNumber) shift = l.Shift;
        return shift;
    }
};

}  // namespace richtext
