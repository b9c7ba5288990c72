#include "controls/notebook.h"

#include <algorithm>

#include "framework/core/class_registry.h"
#include "framework/core/pascal.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colors.h"
#include "framework/widgets/forms.h"

namespace controls {

namespace {

// Faces that exist only as fixed-size bitmap fonts; they cannot be turned.
bool IsScalableFace(const std::string& name) {
    static const char* const kBitmapFaces[] = {"MS SANS SERIF", "MS SERIF", "SYSTEM", "TERMINAL",
                                               "FIXEDSYS", "COURIER", "SMALL FONTS"};
    const std::string up = fw::UpperCase(name);
    for (const char* f : kBitmapFaces)
        if (up == f) return false;
    return true;
}

// Maps the tab drawing, worked out as for tabs along the top edge (x along the edge, y the
// depth from it), onto the real edge. lift moves the drawing of the bottom edge that many
// pixels up from the exact mirror: bottom tabs end at H - 3, one pixel higher than top tabs
// start below the top edge.
struct EdgeMap {
    TUiTabOrientation o;
    int W, H;
    int lift = 0;
    int Length() const { return (o == TUiTabOrientation::toTop || o == TUiTabOrientation::toBottom) ? W : H; }
    fw::TPoint P(int x, int y) const {
        switch (o) {
            case TUiTabOrientation::toTop: return {x, y};
            case TUiTabOrientation::toBottom: return {x, H - 1 - lift - y};
            case TUiTabOrientation::toLeft: return {y, H - 1 - x};
            case TUiTabOrientation::toRight: return {W - 1 - y, x};
        }
        return {x, y};
    }
    fw::TRect R(int l, int t, int r, int b) const {
        switch (o) {
            case TUiTabOrientation::toTop: return fw::Rect(l, t, r, b);
            case TUiTabOrientation::toBottom: return fw::Rect(l, H - lift - b, r, H - lift - t);
            case TUiTabOrientation::toLeft: return fw::Rect(t, H - r, b, H - l);
            case TUiTabOrientation::toRight: return fw::Rect(W - b, l, W - t, r);
        }
        return fw::Rect(l, t, r, b);
    }
    fw::TRect R(const fw::TRect& r) const { return R(r.Left, r.Top, r.Right, r.Bottom); }
    // The inverse of R: a device rectangle in edge coordinates.
    fw::TRect Back(const fw::TRect& d) const {
        switch (o) {
            case TUiTabOrientation::toTop: return d;
            case TUiTabOrientation::toBottom: return fw::Rect(d.Left, H - lift - d.Bottom, d.Right, H - lift - d.Top);
            case TUiTabOrientation::toLeft: return fw::Rect(H - d.Bottom, d.Left, H - d.Top, d.Right);
            case TUiTabOrientation::toRight: return fw::Rect(d.Top, W - d.Right, d.Bottom, W - d.Left);
        }
        return d;
    }
    // Whether a side of the edge-coordinate drawing (0 low along, 1 outer, 2 high along)
    // lies on the left or upper side on screen, where the light colour goes.
    bool Light(int side) const {
        switch (o) {
            case TUiTabOrientation::toTop: return side == 0 || side == 1;
            case TUiTabOrientation::toBottom: return side == 0;
            case TUiTabOrientation::toLeft: return side == 2 || side == 1;
            case TUiTabOrientation::toRight: return side == 0;
        }
        return false;
    }
};

void Line(fw::TCanvas& c, const EdgeMap& m, fw::TColor color, std::initializer_list<std::pair<int, int>> pts) {
    std::vector<fw::TPoint> v;
    for (auto [x, y] : pts) v.push_back(m.P(x, y));
    c.Pen().SetColor(color);
    c.Polyline(v);
}

}  // namespace

// --- page ---

namespace {
// Pages are created by name when a stored form is read; older forms call them
// "TUiPageContainer".
void RegisterPageClass() {
    static const bool done = [] {
        fw::RegisterClass<TUiTabPage>("TUiTabPage");
        fw::RegisterClass("TUiPageContainer", [](fw::TComponent* o) -> fw::TPersistent* { return new TUiTabPage(o); },
                          std::type_index(typeid(TUiTabPage)), true);
        return true;
    }();
    (void)done;
}
}  // namespace

TUiTabPage::TUiTabPage(fw::TComponent* AOwner)
    : TUiCollectibleControl(AOwner), notebook_(dynamic_cast<TUiNotebook*>(AOwner)) {
    if (!notebook_) throw fw::Exception("Invalid class typecast");
    SetParentFont(true);
    SetParent(notebook_);
    SetVisible(false);
    Attach();
}

std::string TUiTabPage::DisplayText() const {
    return (Caption().empty() ? Name() : Caption()) + ": " + ClassName();
}

void TUiTabPage::SetPageVisible(bool v) {
    if (v == pageVisible_) return;
    pageVisible_ = v;
    notebook_->PageVisibilityChanged(*this);
}

void TUiTabPage::SetTabColor(fw::TColor c) {
    if (c == tabColor_) return;
    tabColor_ = c;
    notebook_->Invalidate();
}

void TUiTabPage::SetTextColor(fw::TColor c) {
    if (c == textColor_) return;
    textColor_ = c;
    notebook_->Invalidate();
}

void TUiTabPage::WndProc(fw::TMessage& Message) {
    // The page's own surface lets the mouse through: presses on empty page area reach the
    // notebook (the page's controls take the mouse as usual).
    if (Message.Msg == fw::WM_NCHITTEST) {
        Message.Result = fw::HTTRANSPARENT;
        return;
    }
    TUiCollectibleControl::WndProc(Message);
    switch (Message.Msg) {
        case fw::CM_TEXTCHANGED:
        case fw::CM_ENABLEDCHANGED:
            notebook_->Invalidate();
            break;
        case fw::CM_FONTCHANGED:
            notebook_->PageFontChanged(*this);
            break;
        default:
            break;
    }
}

// --- notebook ---

TUiNotebook::TUiNotebook(fw::TComponent* AOwner)
    : TUiCustomControlEx(AOwner), activeTabFont_(std::make_unique<fw::TFont>()) {
    RegisterPageClass();
    pages_ = std::make_unique<TUiCollection>(this, TUiItemClass::Of<TUiTabPage>("TUiTabPage"));
    pages_->OnChanged = [this](fw::TObject*) {
        EnsureCurrentPage();
        Invalidate();
    };
    activeTabFont_->SetName(Font()->Name());
    activeTabFont_->OnChange = [this](fw::TPersistent*) {
        if (!IsLoading()) Perform(fw::CM_FONTCHANGED);
    };
    SetNotebookColorInternally(fw::clBtnFace);
    SetParentColor(false);
    fw::TCustomControl::SetBounds(Left(), Top(), 220, 185);
    SetTabStop(true);
}

TUiNotebook::~TUiNotebook() {
    activeTabFont_->OnChange = nullptr;
    OnPageChange = nullptr;
    OnPageChanged = nullptr;
    pages_.reset();
}

TUiTabPage* TUiNotebook::GetPage(int index) const {
    if (index < 0 || index >= pages_->Count()) return nullptr;
    return pages_->ItemAs<TUiTabPage>(index);
}

TUiTabPage* TUiNotebook::AddPage(const std::string& caption) {
    auto* p = static_cast<TUiTabPage*>(pages_->Add());
    p->SetCaption(caption);
    return p;
}

void TUiNotebook::EnsureCurrentPage() {
    if (IsLoading() || changing_) return;
    const int n = pages_->Count();
    TUiTabPage* cur = GetPage(pageIndex_);
    if (cur && cur->Visible()) return;
    // A first page, or the current page went away: show the first one that can be shown,
    // as loading does, without events.
    for (int i = 0; i < n; ++i)
        if (Selectable(i)) {
            pageIndex_ = -1;
            ChangePage(i, false);
            return;
        }
}

bool TUiNotebook::Selectable(int index) const {
    const TUiTabPage* p = GetPage(index);
    return p && p->Enabled() && p->PageVisible();
}

void TUiNotebook::SetPageIndex(int value) { ChangePage(value, true); }

void TUiNotebook::ChangePage(int value, bool fireEvents) {
    if (IsLoading()) {
        pageIndex_ = value;
        return;
    }
    const int old = pageIndex_;
    if (value == old) {
        if (!Selectable(value)) throw EInvalidPageIndex();
        return;
    }
    if (!Selectable(value)) throw EInvalidPageIndex();
    if (changing_) return;
    changing_ = true;
    bool changed = false;
    try {
        if (fireEvents && old != -1 && !DoPageChange(value)) {
            changing_ = false;
            return;  // vetoed: the current page stays, nothing more fires
        }
        TUiTabPage* page = GetPage(value);
        page->SetVisible(true);
        page->BringToFront();
        if (TUiTabPage* oldPage = GetPage(old)) {
            if (fw::TCustomForm* f = FindParentForm(this))
                if (fw::TWinControl* a = f->ActiveControl(); a && a != this && ContainsControl(a)) f->SetActiveControl(nullptr);
            oldPage->SetVisible(false);
        }
        pageIndex_ = value;
        activeRow_ = page->TabRow();
        SetHint(page->Hint());
        changed = true;
        if (hadFocus_) TakeFocus();
        Invalidate();
    } catch (...) {
        changing_ = false;
        if (changed && fireEvents && old != -1) DoPageChanged(value);
        throw;
    }
    changing_ = false;
    if (fireEvents && pageIndex_ == value && old != -1) DoPageChanged(value);
    // A handler may have disabled or hidden the page just shown.
    if (!Selectable(pageIndex_)) throw EInvalidPageIndex();
}

void TUiNotebook::Loaded() {
    TUiCustomControlEx::Loaded();
    if (pages_->Count() > 0) {
        for (int i = 0; i < pages_->Count(); ++i)
            if (i != defaultPageIndex_) GetPage(i)->SetVisible(false);
        pageIndex_ = -1;
        ChangePage(defaultPageIndex_, false);
    }
    LayoutTabs();
}

// Hiding or showing a tab leaves the current page as it is (a hidden current page stays
// current until another one is selected).
void TUiNotebook::PageVisibilityChanged(TUiTabPage&) { Invalidate(); }

void TUiNotebook::PageFontChanged(TUiTabPage& page) {
    if (WindowCreated() && tabOrientation_ != TUiTabOrientation::toTop &&
        tabOrientation_ != TUiTabOrientation::toBottom && !IsScalableFace(page.Font()->Name())) {
        // The pages hear of the notebook's font before the notebook does: a font a page takes
        // from the notebook is replaced in the notebook, which carries it to every such page.
        if (page.ParentFont() && !IsScalableFace(Font()->Name()))
            Font()->SetName("Arial");
        else
            page.Font()->SetName("Arial");
        throw EInvalidTabFont();
    }
    Invalidate();
}

void TUiNotebook::CheckFont(const fw::TFont& f) const {
    if (!IsScalableFace(f.Name())) throw EInvalidTabFont();
}

void TUiNotebook::SetActiveTabFont(const fw::TFont& f) { activeTabFont_->Assign(f); }

void TUiNotebook::SetHighlightColor(fw::TColor c) { if (c != highlightColor_) { highlightColor_ = c; Invalidate(); } }
void TUiNotebook::SetShadowColor(fw::TColor c) { if (c != shadowColor_) { shadowColor_ = c; Invalidate(); } }
void TUiNotebook::SetTextShadowColor(fw::TColor c) { if (c != textShadowColor_) { textShadowColor_ = c; Invalidate(); } }
void TUiNotebook::SetOldStyle(bool v) { if (v != oldStyle_) { oldStyle_ = v; Invalidate(); } }
void TUiNotebook::SetPageUsesTabColor(bool v) { if (v != pageUsesTabColor_) { pageUsesTabColor_ = v; Invalidate(); } }
void TUiNotebook::SetShadowedText(bool v) { if (v != shadowedText_) { shadowedText_ = v; Invalidate(); } }
void TUiNotebook::SetUseActiveTabFont(bool v) { if (v != useActiveTabFont_) { useActiveTabFont_ = v; Invalidate(); } }

void TUiNotebook::SetTabAutoHeight(bool v) {
    tabAutoHeight_ = v;
    if (v) Invalidate();
}

void TUiNotebook::SetTabHeight(int v) {
    if (v < 0 || v == tabHeight_) return;
    tabHeight_ = v;
    if (!IsLoading()) tabAutoHeight_ = false;
    Invalidate();
}

void TUiNotebook::SetTabOrientation(TUiTabOrientation o) {
    if (o == tabOrientation_) return;
    if (!IsLoading() && (o == TUiTabOrientation::toLeft || o == TUiTabOrientation::toRight)) {
        CheckFont(*Font());
        if (useActiveTabFont_) CheckFont(*activeTabFont_);
        for (int i = 0; i < pages_->Count(); ++i) CheckFont(*GetPage(i)->Font());
    }
    tabOrientation_ = o;
    SetBounds(Left(), Top(), Width(), Height());
    Invalidate();
}

void TUiNotebook::SetTabRowCount(int v) {
    if (IsLoading()) {
        tabRowCount_ = v;
    } else if (v >= 0 && v <= pages_->Count() && v != tabRowCount_) {
        tabRowCount_ = v;
    }
    LayoutTabs();
    Invalidate();
}

void TUiNotebook::SetTabUseDefaultColor(bool v) {
    tabUseDefaultColor_ = v;
    if (v && !IsLoading())
        for (int i = 0; i < pages_->Count(); ++i) GetPage(i)->SetTabColor(Color());
}

void TUiNotebook::SetNotebookColorInternally(fw::TColor c) {
    internalColor_ = true;
    SetColor(c);
    internalColor_ = false;
}

void TUiNotebook::ChangeScale(int m, int d) {
    if (m == d || d == 0) return;
    tabHeight_ = static_cast<int>(fw::MulDiv(tabHeight_, m, d));
    activeTabFont_->SetSize(static_cast<int>(fw::MulDiv(activeTabFont_->Size(), m, d)));
    if (!IsLoading()) tabAutoHeight_ = false;
    LayoutTabs();
}

void TUiNotebook::WndProc(fw::TMessage& Message) {
    TUiCustomControlEx::WndProc(Message);
    switch (Message.Msg) {
        case fw::CM_COLORCHANGED:
            if (!internalColor_) {
                pageUsesTabColor_ = false;
                if (tabUseDefaultColor_)
                    for (int i = 0; i < pages_->Count(); ++i) GetPage(i)->SetTabColor(Color());
            }
            break;
        case fw::CM_FONTCHANGED:
            if (WindowCreated() && (tabOrientation_ == TUiTabOrientation::toLeft ||
                                    tabOrientation_ == TUiTabOrientation::toRight)) {
                for (fw::TFont* f : {Font(), useActiveTabFont_ ? activeTabFont_.get() : nullptr})
                    if (f && !IsScalableFace(f->Name())) {
                        auto keep = std::move(activeTabFont_->OnChange);
                        f->SetName("Arial");
                        activeTabFont_->OnChange = std::move(keep);
                        throw EInvalidTabFont();
                    }
            }
            Invalidate();
            break;
        case fw::CM_PARENTCOLORCHANGED:
            Invalidate();
            break;
        default:
            break;
    }
}

void TUiNotebook::CreateWnd() {
    TUiCustomControlEx::CreateWnd();
    if (TUiTabPage* p = GetPage(pageIndex_); p && Selectable(pageIndex_)) {
        p->SetVisible(true);
        p->BringToFront();
    }
}

void TUiNotebook::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (!IsLoading()) {
        if ((tabOrientation_ == TUiTabOrientation::toTop || tabOrientation_ == TUiTabOrientation::toBottom) && AWidth < 20)
            AWidth = 20;
        if ((tabOrientation_ == TUiTabOrientation::toLeft || tabOrientation_ == TUiTabOrientation::toRight) && AHeight < 20)
            AHeight = 20;
    }
    TUiCustomControlEx::SetBounds(ALeft, ATop, AWidth, AHeight);
    PlacePages();
}

// --- layout ---

void TUiNotebook::LayoutTabs() {
    if (!Visible() && WindowCreated()) return;
    fw::TCanvas& c = Canvas();
    const bool vertical = tabOrientation_ == TUiTabOrientation::toLeft || tabOrientation_ == TUiTabOrientation::toRight;
    const std::string sample = GetLibraryString(uiTabHeightSample);
    auto measureFont = [&](const fw::TFont& f) { c.SetFont(f); c.Font().SetOrientation(0); };
    if (tabAutoHeight_) {
        int h = 0;
        auto consider = [&](const fw::TFont& f) {
            measureFont(f);
            h = std::max(h, c.TextHeight(sample) + 4);
        };
        if (useActiveTabFont_) consider(*activeTabFont_);
        consider(*Font());
        for (int i = 0; i < pages_->Count(); ++i) consider(*GetPage(i)->Font());
        tabHeight_ = h;
    } else if (tabHeight_ == 0) {
        return;
    }
    const int L = (vertical ? Height() : Width()) - 4;
    const int n = pages_->Count();
    if (n == 0) return;
    int widest = 0;
    for (int i = 0; i < n; ++i) {
        TUiTabPage* p = GetPage(i);
        if (!p->PageVisible()) {
            p->SetTabWidth(0);
            continue;
        }
        int w = 0;
        if (useActiveTabFont_) {
            measureFont(*activeTabFont_);
            w = c.TextWidth(p->Caption());
        }
        measureFont(*p->Font());
        w = std::max(w, c.TextWidth(p->Caption())) + 12;
        w = std::max(w, 20);
        p->SetTabWidth(w);
        widest = std::max(widest, w);
    }
    if (oldStyle_)
        for (int i = 0; i < n; ++i)
            if (GetPage(i)->PageVisible()) GetPage(i)->SetTabWidth(widest);

    if (tabRowCount_ == 0) {
        int row = -1, total = 0;
        bool open = false;
        for (int i = 0; i < n; ++i) {
            TUiTabPage* p = GetPage(i);
            const int w = p->TabWidth();
            if (!open || total + w > L) {
                ++row;
                total = w;
                open = true;
            } else {
                total += w;
            }
            p->SetTabRow(row);
        }
        rowCount_ = std::max(row + 1, 1);
    } else {
        rowCount_ = tabRowCount_;
        const int k = n / tabRowCount_;
        int row = 0, inRow = 0;
        bool dealing = k > 0;
        int spill = 0;
        for (int i = 0; i < n; ++i) {
            TUiTabPage* p = GetPage(i);
            if (!p->PageVisible()) {
                p->SetTabRow(dealing ? row : 0);
                continue;
            }
            if (dealing) {
                p->SetTabRow(row);
                if (++inRow == k) {
                    inRow = 0;
                    if (++row == tabRowCount_) dealing = false;
                }
            } else {
                p->SetTabRow(k == 0 ? 0 : spill++ % tabRowCount_);
            }
        }
    }
    const TUiTabPage* current = GetPage(pageIndex_);
    activeRow_ = current ? std::min(current->TabRow(), rowCount_ - 1) : 0;

    if (oldStyle_) {
        for (int r = 0; r < rowCount_; ++r) {
            std::vector<TUiTabPage*> row;
            int total = 0;
            for (int i = 0; i < n; ++i) {
                TUiTabPage* p = GetPage(i);
                if (p->PageVisible() && p->TabRow() == r) {
                    row.push_back(p);
                    total += p->TabWidth();
                }
            }
            if (row.empty()) continue;
            const int D = L - total, count = static_cast<int>(row.size());
            const int each = std::abs(D) / count, extra = std::abs(D) % count, sign = D >= 0 ? 1 : -1;
            for (int j = 0; j < count; ++j)
                row[static_cast<size_t>(j)]->SetTabWidth(row[static_cast<size_t>(j)]->TabWidth() +
                                                         sign * (each + (j < extra ? 1 : 0)));
        }
    }
}

void TUiNotebook::PlacePages() {
    const int W = Width(), H = Height(), T = tabHeight_, N = rowCount_;
    fw::TRect r;
    if (T == 0) {
        r = fw::Bounds(0, 0, W, H);
    } else {
        switch (tabOrientation_) {
            case TUiTabOrientation::toTop: r = fw::Bounds(1, T * N + 3, W - 3, H - (T * N + 3) - 2); break;
            case TUiTabOrientation::toBottom: r = fw::Bounds(1, 1, W - 3, H - T * N - 5); break;
            case TUiTabOrientation::toRight: r = fw::Bounds(1, 1, W - T * N - 4, H - 3); break;
            case TUiTabOrientation::toLeft: r = fw::Bounds(T * N + 3, 1, W - (T * N + 3) - 2, H - 3); break;
        }
    }
    for (int i = 0; i < pages_->Count(); ++i)
        if (GetPage(i)->BoundsRect() != r) GetPage(i)->SetBoundsRect(r);
}

fw::TRect TUiNotebook::TabTextArea(int index) const {
    const TUiTabPage* p = GetPage(index);
    if (!p || tabHeight_ == 0) return fw::Rect(0, 0, 0, 0);
    fw::TRect r = p->TabRect();
    switch (tabOrientation_) {
        case TUiTabOrientation::toTop: r.Left += 5; r.Right -= 6; r.Top += 3; break;
        case TUiTabOrientation::toBottom: r.Left += 5; r.Right -= 6; r.Bottom += 3; break;
        case TUiTabOrientation::toRight: r.Top += 5; r.Bottom -= 6; r.Right -= 3; break;
        case TUiTabOrientation::toLeft: r.Top += 5; r.Bottom -= 6; r.Left -= 3; break;
    }
    return r;
}

// --- painting ---

void TUiNotebook::Paint() {
    HandleNeeded();
    fw::TCanvas& c = Canvas();
    const int W = ClientWidth(), H = ClientHeight();
    if (pages_->Count() == 0) {
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        c.Brush().SetColor(Color());
        c.FillRect(fw::Rect(0, 0, W, H));
        return;
    }
    LayoutTabs();
    PlacePages();
    if (tabHeight_ > 0) PaintTabs(c);
}

void TUiNotebook::PaintTabs(fw::TCanvas& c) {
    const EdgeMap m{tabOrientation_, ClientWidth(), ClientHeight()};
    // The tabs themselves: on the bottom edge one pixel above the mirror of the top drawing.
    const EdgeMap tm{tabOrientation_, ClientWidth(), ClientHeight(), 1};
    const int T = tabHeight_, N = rowCount_, Wn = m.Length();
    const bool vertical = tabOrientation_ == TUiTabOrientation::toLeft || tabOrientation_ == TUiTabOrientation::toRight;
    if (pageUsesTabColor_)
        if (TUiTabPage* cur = GetPage(pageIndex_)) SetNotebookColorInternally(cur->TabColor());
    const fw::TColor B = Parent() ? Parent()->Color() : Color();
    c.Pen().SetStyle(fw::TPenStyle::psSolid);
    c.Pen().SetWidth(1);
    c.Pen().SetMode(fw::TPenMode::pmCopy);
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    c.Brush().SetColor(B);
    if (oldStyle_) {
        c.FillRect(m.R(0, 2, 2, N * T + 2));
        c.FillRect(m.R(Wn - 2, 2, Wn, N * T + 2));
    } else {
        c.FillRect(m.R(0, 2, Wn, N * T + 2));
    }
    c.FillRect(m.R(0, 0, Wn, 2));

    const std::string sample = GetLibraryString(uiTabHeightSample);
    auto drawTab = [&](TUiTabPage& page, int index, fw::TRect e, bool active, bool outermost, bool firstInRow) {
        // e: the tab in edge coordinates (x along the edge, y depth from it).
        const int L = e.Left, Tp = e.Top, R = e.Right, Bt = e.Bottom;
        const fw::TColor tabColor = page.TabColor();
        c.Pen().SetColor(tabColor);
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        c.Brush().SetColor(tabColor);
        std::vector<fw::TPoint> poly;
        for (auto [x, y] : {std::pair{L, Bt}, {L, Tp + 2}, {L + 2, Tp}, {R - 4, Tp}, {R - 2, Tp + 2}, {R - 2, Bt}})
            poly.push_back(tm.P(x, y));
        c.Polygon(poly);
        // Sides: 0 the low end along the edge, 1 the outer side, 2 the high end.
        auto side = [&](int s) {
            const bool light = tm.Light(s);
            if (s == 0) {
                if (light) Line(c, tm, highlightColor_, {{L, Bt - 1}, {L, Tp + 2}, {L + 2, Tp}});
                else {
                    Line(c, tm, fw::clBlack, {{L, Bt - 1}, {L, Tp + 2}, {L + 2, Tp}});
                    Line(c, tm, shadowColor_, {{L + 1, Bt - 1}, {L + 1, Tp + 2}});
                }
            } else if (s == 1) {
                if (light) Line(c, tm, highlightColor_, {{L + 2, Tp}, {R - 2, Tp}});
                else {
                    Line(c, tm, fw::clBlack, {{L + 2, Tp}, {R - 2, Tp}});
                    Line(c, tm, shadowColor_, {{L + 2, Tp + 1}, {R - 2, Tp + 1}});
                }
            } else {
                if (light) Line(c, tm, highlightColor_, {{R - 2, Tp + 1}, {R - 1, Tp + 2}, {R - 1, Bt}});
                else {
                    Line(c, tm, fw::clBlack, {{R - 2, Tp + 1}, {R - 1, Tp + 2}, {R - 1, Bt}});
                    Line(c, tm, shadowColor_, {{R - 2, Tp + 2}, {R - 2, Bt}});
                }
            }
        };
        side(1);
        side(0);
        side(2);
        // The notches beside the cut corners show what lies behind the tab.
        auto notch = [&](std::initializer_list<std::pair<int, int>> pixels, int ox) {
            const fw::TPoint outside = tm.P(ox, Tp - 1);
            const fw::TColor fill = outermost ? B : c.Pixels(outside.X, outside.Y);
            for (auto [x, y] : pixels) {
                const fw::TPoint p = tm.P(x, y);
                c.SetPixel(p.X, p.Y, fill);
            }
        };
        if (outermost || !firstInRow) notch({{L, Tp}, {L + 1, Tp}, {L, Tp + 1}}, L);
        notch({{R - 2, Tp}, {R - 1, Tp}, {R - 1, Tp + 1}}, R - 1);

        // The caption.
        const fw::TFont& font = (active && useActiveTabFont_) ? *activeTabFont_ : *page.Font();
        c.SetFont(font);
        const int th = c.TextHeight(sample);
        const int off = active ? (T - th + 2) / 2 : (T - th) / 2;
        fw::TRect te = fw::Rect(L + 6, Tp + off, R - 6, Bt - off);
        if (te.Right > Wn - 2) te.Right = Wn - 14;
        const fw::TRect dev = tm.R(te);
        const bool enabled = page.Enabled() && Enabled();
        if (DoDrawTab(index, page.Caption(), TabTextArea(index), enabled, active)) return;
        if (th > T - 4) return;
        c.Brush().SetStyle(fw::TBrushStyle::bsClear);
        auto text = [&](fw::TColor color, int dx, int dy) {
            c.Font().SetColor(color);
            if (!vertical) {
                fw::TRect r = dev;
                fw::OffsetRect(r, dx, dy);
                c.DrawText(page.Caption(), r, fw::DT_CENTER | fw::DT_VCENTER | fw::DT_SINGLELINE);
                return;
            }
            // Turned text: only the first "&" goes; it marks the character after it, unless
            // that is a second "&", which then shows and marks nothing.
            std::string shown = page.Caption();
            int marked = -1;
            if (const size_t amp = shown.find('&'); amp != std::string::npos) {
                shown.erase(amp, 1);
                if (amp < shown.size() && shown[amp] != '&') marked = static_cast<int>(amp);
            }
            // Measured upright; the canvas turns text about the start of its baseline.
            c.Font().SetOrientation(0);
            const int tw = c.TextWidth(shown);
            const fw::TTextMetric tm = c.TextMetrics();
            const int h = tm.tmAscent + tm.tmDescent;
            // Where the marked character starts along the text, and how long it is.
            const int ux = marked >= 0 ? c.TextWidth(shown.substr(0, static_cast<size_t>(marked))) : 0;
            const int uw = marked >= 0 ? c.TextWidth(shown.substr(static_cast<size_t>(marked), 1)) : 0;
            const int cx = dev.Left + dev.Width() / 2 + dx, cy = dev.Top + dev.Height() / 2 + dy;
            // The underline lies one pixel beyond the baseline, turned with the text.
            fw::TRect underline{};
            if (tabOrientation_ == TUiTabOrientation::toRight) {
                const int bx = cx + h / 2 - tm.tmDescent, by = cy + tw / 2;
                c.Font().SetOrientation(900);
                c.TextOut(bx, by - tm.tmAscent, shown);
                underline = fw::Rect(bx + 1, by - ux - uw, bx + 2, by - ux);
            } else {
                const int bx = cx - h / 2 + tm.tmDescent, by = cy - tw / 2;
                c.Font().SetOrientation(2700);
                c.TextOut(bx, by - tm.tmAscent, shown);
                underline = fw::Rect(bx - 2, by + ux, bx - 1, by + ux + uw);
            }
            c.Font().SetOrientation(0);
            if (marked >= 0) {
                c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
                c.Brush().SetColor(color);
                c.FillRect(underline);
                c.Brush().SetStyle(fw::TBrushStyle::bsClear);
            }
        };
        if (enabled) {
            if (shadowedText_) {
                text(textShadowColor_, 0, 0);
                text((active && useActiveTabFont_) ? activeTabFont_->Color() : page.TextColor(), -2, -1);
            } else {
                text((active && useActiveTabFont_) ? activeTabFont_->Color() : page.TextColor(), 0, 0);
            }
        } else {
            text(highlightColor_, 0, 0);
            text(shadowColor_, -2, -1);
        }
    };

    // Rows from the edge inwards, the current page's row last, next to the page.
    const int n = pages_->Count();
    fw::TRect activeTab{};
    for (int k = 1; k <= N; ++k) {
        const int row = (activeRow_ + k) % N;
        const int y = 2 + (k - 1) * T;
        int x = 2;
        bool first = true;
        for (int i = 0; i < n; ++i) {
            TUiTabPage* p = GetPage(i);
            if (p->TabRow() != row || !p->PageVisible()) continue;
            const fw::TRect e = fw::Rect(x, y, x + p->TabWidth(), y + T);
            p->SetTabRect(tm.R(e));
            if (i == pageIndex_) activeTab = e;
            else drawTab(*p, i, e, false, k == 1, first);
            x += p->TabWidth();
            first = false;
        }
    }
    if (TUiTabPage* cur = GetPage(pageIndex_); cur && cur->PageVisible()) {
        const fw::TRect e = fw::Rect(activeTab.Left - 2, activeTab.Top - 2, activeTab.Right + 2, activeTab.Bottom);
        drawTab(*cur, pageIndex_, e, true, N == 1, false);
    }
    // The page frame: light on the left and upper sides, dark on the others.
    fw::TRect pr;
    if (TUiTabPage* any = GetPage(0)) pr = any->BoundsRect();
    const fw::TRect F = fw::Rect(pr.Left - 1, pr.Top - 1, pr.Right + 2, pr.Bottom + 2);
    c.Pen().SetColor(highlightColor_);
    c.Polyline({fw::Point(F.Left, F.Bottom - 1), fw::Point(F.Left, F.Top), fw::Point(F.Right - 1, F.Top)});
    c.Pen().SetColor(fw::clBlack);
    c.Polyline({fw::Point(F.Left, F.Bottom - 1), fw::Point(F.Right - 1, F.Bottom - 1), fw::Point(F.Right - 1, F.Top - 1)});
    c.Pen().SetColor(shadowColor_);
    // With tabs along the top the inner dark line of the right side reaches the frame line
    // along the tabs.
    const int shadowTop = tabOrientation_ == TUiTabOrientation::toTop ? F.Top - 1 : F.Top;
    c.Polyline({fw::Point(F.Left + 1, F.Bottom - 2), fw::Point(F.Right - 2, F.Bottom - 2), fw::Point(F.Right - 2, shadowTop)});
    // The current tab opens into the page: its side of the frame is covered in the page colour.
    if (TUiTabPage* cur = GetPage(pageIndex_); cur && cur->PageVisible()) {
        const int depth = 2 + N * T;  // the frame line in edge coordinates
        c.Pen().SetColor(Color());
        const bool lightSide = tabOrientation_ == TUiTabOrientation::toTop || tabOrientation_ == TUiTabOrientation::toLeft;
        for (int d = 0; d < (lightSide ? 1 : 2); ++d) {
            const fw::TPoint a = m.P(activeTab.Left - 1, depth + d), b = m.P(activeTab.Right, depth + d);
            c.MoveTo(a.X, a.Y);
            c.LineTo(b.X, b.Y);
        }
    }
    if (Focused() && GetPage(pageIndex_)) {
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        c.DrawFocusRect(FocusRectArea());
    }
}

fw::TRect TUiNotebook::FocusRectArea() const {
    fw::TRect f = TabTextArea(pageIndex_);
    switch (tabOrientation_) {
        case TUiTabOrientation::toTop: f.Top -= 2; f.Bottom -= 2; f.Left -= 4; f.Right += 4; break;
        case TUiTabOrientation::toBottom: f.Top += 2; f.Bottom -= 3; f.Left -= 4; f.Right += 4; break;
        case TUiTabOrientation::toRight: f.Left += 1; f.Right += 2; f.Top -= 4; f.Bottom += 4; break;
        case TUiTabOrientation::toLeft: f.Left += 4; f.Right -= 1; f.Top -= 4; f.Bottom += 4; break;
    }
    return f;
}

void TUiNotebook::InvalidateFocusRect() {
    // The focus shows only as the dotted frame on the current tab: the rest of the notebook
    // (the page with its controls under it) looks the same with the focus or without.
    if (!GetPage(pageIndex_)) return;
    const fw::TRect f = FocusRectArea();
    InvalidateRect(fw::Rect(f.Left - 1, f.Top - 1, f.Right + 1, f.Bottom + 1));
}

// --- events ---

bool TUiNotebook::DoDrawTab(int index, const std::string& title, const fw::TRect& r, bool enabled, bool active) {
    if (!OnDrawTab || !GetPage(index)) return false;
    OnDrawTab(this, index, title, r, enabled, active);
    return true;
}
void TUiNotebook::DoMouseOverTab(int index) { if (OnMouseOverTab) OnMouseOverTab(this, index); }
bool TUiNotebook::DoPageChange(int index) {
    bool allow = true;
    if (OnPageChange) OnPageChange(this, index, allow);
    return allow;
}
void TUiNotebook::DoPageChanged(int index) { if (OnPageChanged) OnPageChanged(this, index); }
void TUiNotebook::DoTabClick(int index) { if (OnTabClick) OnTabClick(this, index); }
void TUiNotebook::DoUserCommand(uint16_t command) { if (OnUserCommand) OnUserCommand(this, command); }

// --- input ---

bool TUiNotebook::TakeFocus() {
    if (!CanFocus()) return false;
    SetFocus();
    return true;
}

void TUiNotebook::FocusFirstControl(fw::TWinControl* within) {
    fw::TWinControl* target = nullptr;
    std::vector<fw::TWinControl*> list = within->TabList();
    for (fw::TWinControl* w : list)
        if (w->TabStop() && w->CanFocus()) { target = w; break; }
    if (!target)
        for (fw::TWinControl* w : list)
            if (w->CanFocus()) { target = w; break; }
    if (target && target != within) target->SetFocus();
    else TakeFocus();
}

int TUiNotebook::HitTab(int x, int y) const {
    for (int i = 0; i < pages_->Count(); ++i) {
        const TUiTabPage* p = GetPage(i);
        if (p->PageVisible() && p->TabRect().Contains(fw::Point(x, y))) return i;
    }
    return -1;
}

void TUiNotebook::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    if (Button == fw::mbLeft) {
        // The press that activates the window gives the notebook the focus first; whether it
        // holds it afterwards decides (another control may refuse to let it go).
        const int over = HitTab(X, Y);
        if (over >= 0 && GetPage(over)->Enabled()) TakeFocus();
        // The notebook holds the focus when it is its form's active control: a form that is
        // not yet the active window gives it the keys as soon as the press activates it.
        fw::TCustomForm* form = FindParentForm(this);
        const bool focused = Focused() || (form && form->ActiveControl() == this);
        hadFocus_ = focused;
        for (int i = 0; i < pages_->Count(); ++i) {
            TUiTabPage* p = GetPage(i);
            if (!p->TabRect().Contains(fw::Point(X, Y))) continue;
            if (i == pageIndex_) {
                TakeFocus();
                DoTabClick(i);
                break;
            }
            if (Selectable(i)) {
                if (!focused) {
                    // The press is cancelled, and nothing else comes of it.
                    Perform(fw::WM_CANCELMODE);
                    return;
                }
                SetPageIndex(i);
                if (pageIndex_ != i) return;
                FocusFirstControl(GetPage(i));
                DoTabClick(i);
                break;
            }
            DoTabClick(i);
        }
    }
    TUiCustomControlEx::MouseDown(Button, Shift, X, Y);
}

void TUiNotebook::MouseMove(fw::TShiftState Shift, int X, int Y) {
    TUiCustomControlEx::MouseMove(Shift, X, Y);
    for (int i = 0; i < pages_->Count(); ++i)
        if (GetPage(i)->TabRect().Contains(fw::Point(X, Y))) {
            DoMouseOverTab(i);
            break;
        }
}

void TUiNotebook::MovePage(int direction) {
    const int n = pages_->Count();
    if (n == 0) return;
    int i = pageIndex_;
    for (int step = 0; step < n; ++step) {
        i = ((i + direction) % n + n) % n;
        if (Selectable(i)) {
            if (i != pageIndex_) SetPageIndex(i);
            return;
        }
    }
}

void TUiNotebook::RowMove(int outward) {
    TUiTabPage* cur = GetPage(pageIndex_);
    if (!cur || rowCount_ <= 1) return;
    const fw::TRect r = cur->TabRect();
    const int half = tabHeight_ / 2;
    int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    switch (tabOrientation_) {
        case TUiTabOrientation::toTop: y = r.Top - half * outward; break;
        case TUiTabOrientation::toBottom: y = r.Bottom - 1 + half * outward; break;
        case TUiTabOrientation::toLeft: x = r.Left - half * outward; break;
        case TUiTabOrientation::toRight: x = r.Right - 1 + half * outward; break;
    }
    MouseDown(fw::mbLeft, {}, x, y);
}

void TUiNotebook::DoCommand(uint16_t command) {
    using O = TUiTabOrientation;
    const O o = tabOrientation_;
    switch (command) {
        case ccLeft:
            if (o == O::toTop || o == O::toBottom) MovePage(-1);
            else if (o == O::toLeft) RowMove(1);
            break;
        case ccRight:
            if (o == O::toTop || o == O::toBottom) MovePage(1);
            else if (o == O::toRight) RowMove(1);
            break;
        case ccUp:
            if (o == O::toTop) RowMove(1);
            else if (o == O::toRight) MovePage(-1);
            else if (o == O::toLeft) MovePage(1);
            break;
        case ccDown:
            if (o == O::toBottom) RowMove(1);
            else if (o == O::toRight) MovePage(1);
            else if (o == O::toLeft) MovePage(-1);
            break;
        case ccHome:
            for (int i = 0; i < pages_->Count(); ++i)
                if (Selectable(i)) {
                    if (i != pageIndex_) SetPageIndex(i);
                    break;
                }
            break;
        case ccEnd:
            for (int i = pages_->Count() - 1; i >= 0; --i)
                if (Selectable(i)) {
                    if (i != pageIndex_) SetPageIndex(i);
                    break;
                }
            break;
        default:
            if (command >= ccUserFirst) DoUserCommand(command);
            break;
    }
}

void TUiNotebook::KeyDown(uint16_t& Key, fw::TShiftState Shift) {
    if (TUiController* ctl = Controller()) {
        uint8_t flags = 0;
        if (Shift.Contains(fw::ssCtrl)) flags += 4;
        if (Shift.Contains(fw::ssShift)) flags += 2;
        if (Shift.Contains(fw::ssAlt)) flags += 8;
        const uint16_t command = ctl->EntryCommands().TranslateKey(static_cast<uint8_t>(Key & 0xFF), flags);
        switch (command) {
            case ccLeft: case ccRight: case ccUp: case ccDown: case ccHome: case ccEnd:
                hadFocus_ = Focused();
                break;
            default:
                break;
        }
        DoCommand(command);
    }
    TUiCustomControlEx::KeyDown(Key, Shift);
}

void TUiNotebook::ShowControl(fw::TControl* AControl) {
    if (auto* page = dynamic_cast<TUiTabPage*>(AControl); page && page->Notebook() == this)
        SetPageIndex(pages_->IndexOf(page));
    TUiCustomControlEx::ShowControl(AControl);
}

bool TUiNotebook::IsAccel(char ch) const {
    for (int i = 0; i < pages_->Count(); ++i)
        if (GetPage(i)->IsAccel(ch)) return true;
    return false;
}

bool TUiNotebook::DialogChar(char ch) {
    const int n = pages_->Count();
    if (!Enabled() || n == 0) return TUiCustomControlEx::DialogChar(ch);
    for (int step = 1; step <= n; ++step) {
        const int i = ((pageIndex_ < 0 ? -1 : pageIndex_) + step) % n;
        TUiTabPage* p = GetPage(i);
        if (!p->IsAccel(ch)) continue;
        if (!Selectable(i) || !CanFocus()) return false;
        if (i == pageIndex_) {
            TakeFocus();
        } else {
            const int before = pageIndex_;
            SetPageIndex(i);
            FocusFirstControl(GetPage(pageIndex_));
            if (pageIndex_ != before) DoTabClick(pageIndex_);
        }
        return true;
    }
    return TUiCustomControlEx::DialogChar(ch);
}

void TUiNotebook::DoEnter() {
    TUiCustomControlEx::DoEnter();
    InvalidateFocusRect();
}

void TUiNotebook::DoExit() {
    TUiCustomControlEx::DoExit();
    if (MouseCapture()) SetMouseCapture(false);
    InvalidateFocusRect();
}

}  // namespace controls
