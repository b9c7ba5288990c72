#include <array>
#include "controls/lookout_bar.h"

#include <algorithm>
#include <cstdlib>

#include "framework/core/pascal.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colors.h"
#include "framework/system/media_player.h"

namespace controls {

namespace {

TSoundPlayer& SoundPlayer() {
    // The framework's sounds unless a test installs its own player.
    static TSoundPlayer player = [](const std::string& alias) { return fw::PlaySound(alias); };
    return player;
}

// A small black triangle on the transparent colour, pointing up or down.
fw::TBitmap ArrowGlyph(bool up) {
    fw::TBitmap b(9, 5, fw::TPixelFormat::pf24bit);
    b.Canvas().Brush().SetColor(fw::clFuchsia);
    b.Canvas().FillRect(fw::Rect(0, 0, 9, 5));
    for (int row = 0; row < 5; ++row) {
        const int y = up ? row : 4 - row;
        for (int x = 4 - row; x <= 4 + row; ++x) b.Canvas().SetPixel(x, y, fw::clBlack);
    }
    return b;
}

}  // namespace

TSoundPlayer SetSoundPlayer(TSoundPlayer player) {
    TSoundPlayer old = std::move(SoundPlayer());
    SoundPlayer() = std::move(player);
    return old;
}

// --- image list ---

int TUiImageList::Add(const fw::TBitmap& image) {
    images_.push_back(std::make_unique<fw::TBitmap>(image));
    if (OnChange) OnChange(this);
    return Count() - 1;
}

void TUiImageList::Draw(fw::TCanvas& canvas, int x, int y, int index) const {
    if (index < 0 || index >= Count()) return;
    const fw::TBitmap& b = *images_[static_cast<size_t>(index)];
    DrawBitmapPart(canvas, x, y, 0, 0, fw::Rect(0, 0, b.Width(), b.Height()), b, fw::clDefault);
}

fw::TBitmap LookOutBadge(int size, fw::TColor color, const std::string& initial) {
    fw::TBitmap icon(size, size, fw::TPixelFormat::pf24bit);
    fw::TCanvas& c = icon.Canvas();
    c.Brush().SetColor(fw::clFuchsia);
    c.FillRect(fw::Rect(0, 0, size, size));
    c.Brush().SetColor(color);
    c.Pen().SetColor(fw::clBlack);
    const int inset = size / 10;
    c.RoundRect(inset, inset, size - inset, size - inset, size / 4, size / 4);
    if (!initial.empty()) {
        c.Font().SetName("Arial");
        c.Font().SetHeight(-size / 2);
        c.Font().SetStyle({fw::TFontStyle::fsBold});
        c.Font().SetColor(fw::clWhite);
        c.Brush().SetStyle(fw::TBrushStyle::bsClear);
        c.TextOut((size - c.TextWidth(initial)) / 2, (size - c.TextHeight(initial)) / 2, initial);
    }
    return icon;
}

// --- item ---

TUiLookOutItem::TUiLookOutItem(fw::TComponent* AOwner) : TUiCollectible(AOwner) { Attach(); }

std::string TUiLookOutItem::DisplayText() const { return (caption_.empty() ? Name() : caption_) + ": " + ClassName(); }

void TUiLookOutItem::Assign(const fw::TPersistent& source) {
    if (auto* s = dynamic_cast<const TUiLookOutItem*>(&source)) {
        caption_ = s->caption_;
        description_ = s->description_;
        iconIndex_ = s->iconIndex_;
        SetTag(s->Tag());
        if (Collection()) Collection()->Changed();
        return;
    }
    TUiCollectible::Assign(source);
}

void TUiLookOutItem::SetCaption(const std::string& s) {
    if (s == caption_) return;
    caption_ = s;
    if (Collection()) Collection()->Changed();
}

void TUiLookOutItem::SetIconIndex(int v) {
    if (v == iconIndex_) return;
    iconIndex_ = v;
    if (Collection()) Collection()->Changed();
}

// --- folder ---

TUiLookOutFolder::TUiLookOutFolder(fw::TComponent* AOwner) : TUiCollectible(AOwner) {
    Attach();
    // The items belong to the bar as components; the folder keeps them in its own collection.
    items_ = std::make_unique<TUiCollection>(this, TUiItemClass::Of<TUiLookOutItem>("TUiLookOutItem"));
    items_->OnChanged = [this](fw::TObject*) {
        if (auto* bar = dynamic_cast<TUiLookOutBar*>(Owner())) {
            bar->FitFolderCaptions();
        }
    };
}

TUiLookOutFolder::~TUiLookOutFolder() {
    items_->OnChanged = nullptr;
    items_.reset();
}

std::string TUiLookOutFolder::DisplayText() const { return (caption_.empty() ? Name() : caption_) + ": " + ClassName(); }

TUiLookOutItem* TUiLookOutFolder::GetItem(int index) const {
    if (index < 0 || index >= items_->Count())
        throw fw::EListError(fw::Format("List index out of bounds (%d)", {index}));
    return items_->ItemAs<TUiLookOutItem>(index);
}

void TUiLookOutFolder::Changed() {
    if (Collection()) Collection()->Changed();
}

void TUiLookOutFolder::SetCaption(const std::string& s) { if (s != caption_) { caption_ = s; Changed(); } }
void TUiLookOutFolder::SetEnabled(bool v) { if (v != enabled_) { enabled_ = v; Changed(); } }
void TUiLookOutFolder::SetIconSize(TUiIconSize s) { if (s != iconSize_) { iconSize_ = s; Changed(); } }

// --- bar ---

TUiLookOutBar::TUiLookOutBar(fw::TComponent* AOwner)
    : TUiCustomControlEx(AOwner), itemFont_(std::make_unique<fw::TFont>()) {
    folders_ = std::make_unique<TUiCollection>(this, TUiItemClass::Of<TUiLookOutFolder>("TUiLookOutFolder"));
    folders_->OnChanged = [this](fw::TObject*) { FoldersChanged(); };
    itemFont_->SetName(Font()->Name());
    itemFont_->SetColor(fw::clWhite);
    itemFont_->OnChange = [this](fw::TPersistent*) {
        FitFolderCaptions();
    };
    fw::TCustomControl::SetBounds(Left(), Top(), 120, 240);
    SetParentColor(false);
    for (int i = 0; i < 2; ++i) {
        auto* b = new TUiSpeedButton(this);
        b->SetParent(this);
        b->SetVisible(false);
        b->SetBounds(0, 0, 17, 15);
        b->SetGlyph(ArrowGlyph(i == 0));
        b->SetAutoRepeat(true);
        b->SetLayout(fw::TButtonLayout::blGlyphLeft);
        b->OnClick = [this, i](fw::TObject*) { Scroll(i == 0 ? -1 : 1); };
        // A drag over a scroll button is a drag over the bar (which scrolls it).
        b->OnDragOver = [this, b](fw::TObject*, fw::TObject* source, int x, int y, fw::TDragState state, bool& accept) {
            if (state == fw::TDragState::dsDragEnter) state = fw::TDragState::dsDragMove;
            DragOver(source, x + b->Left(), y + b->Top(), state, accept);
        };
        b->OnDragDrop = [this, b](fw::TObject*, fw::TObject* source, int x, int y) { DragDrop(source, x + b->Left(), y + b->Top()); };
        (i == 0 ? scrollUp_ : scrollDown_) = b;
    }
}

TUiLookOutBar::~TUiLookOutBar() {
    itemFont_->OnChange = nullptr;
    OnFolderChange = nullptr;
    OnFolderChanged = nullptr;
    if (images_) images_->RemoveFreeNotification(this);
    if (storage_) storage_->RemoveFreeNotification(this);
    if (hoverTrigger_ >= 0 && Controller()) Controller()->TimerPool().RemoveTrigger(hoverTrigger_);
    folders_->OnChanged = nullptr;
    folders_.reset();
}

TUiLookOutFolder* TUiLookOutBar::GetFolder(int index) const {
    if (index < 0 || index >= folders_->Count())
        throw fw::EListError(fw::Format("List index out of bounds (%d)", {index}));
    return folders_->ItemAs<TUiLookOutFolder>(index);
}

void TUiLookOutBar::FoldersChanged() {
    if (Destroying()) return;
    const int n = folders_->Count();
    if (n == 0) activeFolder_ = -1;
    else if (activeFolder_ == -1 || activeFolder_ >= n) activeFolder_ = 0;
    topItem_ = 0;
    FitFolderCaptions();
}

TUiLookOutFolder* TUiLookOutBar::InsertFolder(const std::string& caption, int index) {
    BeginUpdate();
    TUiLookOutFolder* f = nullptr;
    try {
        f = static_cast<TUiLookOutFolder*>(folders_->InsertNewItem(index));
        f->SetCaption(caption);
        if (folders_->Count() == 1) {
            activeFolder_ = 0;
            hotItem_ = -1;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return f;
}

TUiLookOutItem* TUiLookOutBar::InsertItem(const std::string& caption, int folderIndex, int itemIndex, int iconIndex) {
    TUiLookOutFolder* f = GetFolder(folderIndex);
    // Items are components of the folder, which keeps them in its item collection.
    auto* item = static_cast<TUiLookOutItem*>(f->ItemCollection().InsertNewItem(itemIndex));
    item->SetCaption(caption);
    item->SetIconIndex(iconIndex);
    Invalidate();
    return item;
}

void TUiLookOutBar::RemoveFolder(int index) {
    TUiLookOutFolder* f = GetFolder(index);
    BeginUpdate();
    try {
        delete f;
        SetActiveFolder(folders_->Count() > 0 ? 0 : -1);
        topItem_ = 0;
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TUiLookOutBar::EndUpdate() {
    if (updateLock_ > 0) --updateLock_;
    if (updateLock_ == 0) FitFolderCaptions();
}

void TUiLookOutBar::SetActiveFolder(int index) {
    if (index == activeFolder_) return;
    const int n = folders_->Count();
    if (n == 0) {
        activeFolder_ = -1;
    } else if (index >= 0 && index < n) {
        if (dragItem_ < 0 && OnFolderChange) {
            bool allow = true;
            OnFolderChange(this, index, allow, false);
            if (!allow) return;
        }
        const int old = activeFolder_;
        if (old >= 0) {
            if (playSounds_ && !soundAlias_.empty()) {
                const std::string alias = soundAlias_.substr(0, 1023);
                if (!SoundPlayer() || !SoundPlayer()(alias)) playSounds_ = false;
            }
            Animate(old, index);
        }
        activeFolder_ = index;
        topItem_ = 0;
        hotItem_ = -1;
        Invalidate();
    }
    if (OnFolderChanged) OnFolderChanged(this, activeFolder_);
}

void TUiLookOutBar::Animate(int from, int to) {
    lastAnimationSteps_ = 0;
    // Without a positive step the content would never move.
    if (scrollDelta_ <= 0 || !WindowCreated() || updateLock_ > 0) return;
    const int W = ClientWidth();
    fw::TRect R = fw::Rect(0, UpperBottom(), W, ClientHeight() - LowerHeight());
    const int span = std::abs(to - from) * buttonHeight_;
    int step;
    fw::TRect F;
    if (to > from) {
        R.Bottom += span;
        step = -scrollDelta_;
        F = fw::Rect(0, R.Bottom, W, R.Bottom);
    } else {
        R.Top -= span;
        step = scrollDelta_;
        F = fw::Rect(0, R.Top, W, R.Top);
    }
    // The window's canvas: the client area lies inside the border.
    fw::OffsetRect(R, BorderWidth(), BorderWidth());
    fw::OffsetRect(F, BorderWidth(), BorderWidth());
    fw::TCanvas& c = Canvas();
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    c.Brush().SetColor(backgroundColor_);
    for (int remaining = R.Height() - scrollDelta_; remaining > 0; remaining -= scrollDelta_) {
        fw::TRect src = R, dst = R;
        if (step < 0) { src.Top -= step; dst.Bottom += step; }
        else { src.Bottom -= step; dst.Top += step; }
        c.CopyRect(dst, c, src);
        if (step > 0) F.Bottom += scrollDelta_;
        else F.Top -= scrollDelta_;
        fw::TRect fill;
        if (fw::IntersectRect(fill, F, R)) c.FillRect(fill);
        ++lastAnimationSteps_;
        Update();
    }
}

void TUiLookOutBar::FitFolderCaptions() {
    if (Destroying() || updateLock_ > 0) return;
    fw::TCanvas& c = Canvas();
    c.SetFont(*Font());
    for (int i = 0; i < folders_->Count(); ++i) {
        TUiLookOutFolder* f = GetFolder(i);
        f->DisplayCaption = FitTextWithEllipsis(c, f->Caption(), 1, ClientWidth());
    }
    Invalidate();
}

void TUiLookOutBar::SetBackgroundColor(fw::TColor c) { if (c != backgroundColor_) { backgroundColor_ = c; Invalidate(); } }
void TUiLookOutBar::SetBackgroundMethod(TUiBackgroundMethod m) { if (m != backgroundMethod_) { backgroundMethod_ = m; Invalidate(); } }
void TUiLookOutBar::SetButtonHeight(int v) { if (v != buttonHeight_) { buttonHeight_ = v; Invalidate(); } }

void TUiLookOutBar::SetBackgroundImage(const fw::TBitmap* b) {
    if (b) backgroundImage_ = std::make_unique<fw::TBitmap>(*b);
    else backgroundImage_.reset();
    Invalidate();
}

void TUiLookOutBar::SetBorderStyle(fw::TBorderStyle s) {
    if (drawingStyle_ == TUiFolderDrawingStyle::dsEtched) s = fw::TBorderStyle::bsNone;
    if (s == borderStyle_) return;
    borderStyle_ = s;
    FitFolderCaptions();  // the client width changed
}

void TUiLookOutBar::SetDrawingStyle(TUiFolderDrawingStyle s) {
    if (s == drawingStyle_) return;
    drawingStyle_ = s;
    if (s == TUiFolderDrawingStyle::dsEtched) borderStyle_ = fw::TBorderStyle::bsNone;
    FitFolderCaptions();
}

fw::TRect TUiLookOutBar::ClientRect() const {
    const fw::TRect whole = TUiCustomControlEx::ClientRect();
    const int b = BorderWidth();
    return fw::Rect(0, 0, std::max(0, whole.Width() - 2 * b), std::max(0, whole.Height() - 2 * b));
}

void TUiLookOutBar::SetImages(TUiImageList* list) {
    if (list == images_) return;
    if (images_) {
        images_->OnChange = nullptr;
        images_->RemoveFreeNotification(this);
    }
    images_ = list;
    if (images_) {
        images_->FreeNotification(this);
        images_->OnChange = [this](fw::TObject*) { Invalidate(); };
    }
    Invalidate();
}

void TUiLookOutBar::SetItemFont(const fw::TFont& f) { itemFont_->Assign(f); }

void TUiLookOutBar::SetStorage(TUiAbstractStore* s) {
    if (storage_) storage_->RemoveFreeNotification(this);
    storage_ = s;
    if (storage_) storage_->FreeNotification(this);
}

void TUiLookOutBar::Notification(fw::TComponent* c, fw::TOperation op) {
    TUiCustomControlEx::Notification(c, op);
    if (op != fw::TOperation::opRemove) return;
    if (c == images_) images_ = nullptr;
    if (c == storage_) storage_ = nullptr;
}

void TUiLookOutBar::CreateWnd() {
    TUiCustomControlEx::CreateWnd();
    SetAcceptFileDrops(true);
    FitFolderCaptions();
}

void TUiLookOutBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TUiCustomControlEx::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (folders_) FitFolderCaptions();
}

void TUiLookOutBar::WndProc(fw::TMessage& Message) {
    TUiCustomControlEx::WndProc(Message);
    switch (Message.Msg) {
        case fw::CM_FONTCHANGED:
            FitFolderCaptions();
            break;
        case fw::CM_MOUSELEAVE:
            pointerInside_ = false;
            break;
        case fw::CM_PARENTCOLORCHANGED:
            if (ParentColor()) backgroundColor_ = Color();
            Invalidate();
            break;
        default:
            break;
    }
}

// --- geometry ---

bool TUiLookOutBar::ButtonsShown() const {
    return !(folders_->Count() == 1 && GetFolder(0)->Caption().empty());
}

int TUiLookOutBar::UpperBottom() const {
    if (!ButtonsShown() || activeFolder_ < 0) return 0;
    return (activeFolder_ + 1) * buttonHeight_;
}

int TUiLookOutBar::LowerHeight() const {
    if (!ButtonsShown() || activeFolder_ < 0) return 0;
    return (folders_->Count() - 1 - activeFolder_) * buttonHeight_;
}

int TUiLookOutBar::FolderAt(int x, int y) const {
    if (!ButtonsShown()) return -1;
    for (int i = 0; i < folders_->Count(); ++i)
        if (GetFolder(i)->ButtonRect.Contains(fw::Point(x, y))) return i;
    return -1;
}

int TUiLookOutBar::ItemAt(int x, int y) const {
    if (activeFolder_ < 0) return -1;
    const TUiLookOutFolder* f = GetFolder(activeFolder_);
    for (int i = topItem_; i < f->GetItemCount(); ++i) {
        const TUiLookOutItem* it = f->GetItem(i);
        if (it->LabelRect.Top > itemArea_.Bottom) break;
        if (it->IconRect.Contains(fw::Point(x, y))) return i;
        if (!it->Caption().empty() && it->LabelRect.Contains(fw::Point(x, y))) return i;
    }
    return -1;
}

std::string TUiLookOutBar::FitLargeCaption(fw::TCanvas& c, const std::string& caption, int w) const {
    const uint32_t wrap = fw::DT_CALCRECT | fw::DT_WORDBREAK | fw::DT_CENTER | fw::DT_NOPREFIX;
    auto measure = [&](const std::string& s) {
        fw::TRect r = fw::Rect(0, 0, w, 0);
        c.DrawText(s, r, wrap);
        return r;
    };
    const int h1 = c.TextHeight("W W");
    const int h2 = measure("W W").Height() > h1 ? measure("W W").Height() : 2 * h1;
    std::string text = fw::Trim(caption);
    // Narrower than one character and the dots: the dots alone stand for the caption.
    if (!text.empty() && c.TextWidth(text.substr(0, 1) + "...") > w && c.TextWidth(text) > w) return "...";
    const fw::TRect whole = measure(text);
    if (whole.Height() == h1 || text.find(' ') == std::string::npos) return FitTextWithEllipsis(c, text, 1, w);
    const size_t space = text.find(' ');
    const std::string first = text.substr(0, space);
    if (c.TextWidth(first) > w)
        return FitTextWithEllipsis(c, first, 1, w) + " " + FitTextWithEllipsis(c, fw::Trim(text.substr(space + 1)), 1, w);
    if (whole.Height() <= h2 && whole.Width() <= w) return text;
    // A caption that fits draws every letter it keeps on its two lines, so its letters are no
    // wider than the two lines together (a third line's width is left for the dots and the
    // letters' kerning): only the beginning of a long caption can fit, and the dropping starts
    // there instead of measuring the whole text again for every character dropped.
    std::array<int, 256> charWidth;
    charWidth.fill(-1);
    int letters = 0;
    size_t end = 0;
    for (; end < text.size() && letters <= 3 * w; ++end) {
        const auto b = static_cast<unsigned char>(text[end]);
        if (b == ' ') continue;
        if (charWidth[b] < 0) charWidth[b] = c.TextWidth(std::string(1, text[end]));
        letters += charWidth[b];
    }
    std::string base = text.substr(0, end);
    while (!base.empty()) {
        base.pop_back();
        base = fw::Trim(base);
        const std::string candidate = base + "...";
        const fw::TRect r = measure(candidate);
        if (r.Width() <= w && r.Height() <= h2) return candidate;
    }
    // Not even one character fits: the dots alone stand for the caption.
    return "...";
}

bool TUiLookOutBar::InsertionPoint(int x, int y, int& markY, int& targetIndex) const {
    if (activeFolder_ < 0 || x < 0 || x > ClientWidth()) return false;
    const TUiLookOutFolder* f = GetFolder(activeFolder_);
    const int top = UpperBottom(), bottom = ClientHeight() - LowerHeight();
    if (y < top || y >= bottom) return false;
    if (f->GetItemCount() == 0) {
        markY = top + 3;
        targetIndex = 0;
        return true;
    }
    int gapTop = top;
    for (int i = topItem_; i < f->GetItemCount(); ++i) {
        const TUiLookOutItem* it = f->GetItem(i);
        if (it->IconRect.Top > itemArea_.Bottom) break;
        const int gapBottom = it->IconRect.Top - 1;
        if (y >= gapTop && y <= gapBottom) {
            markY = (gapTop + gapBottom) / 2;
            targetIndex = i;
            return true;
        }
        gapTop = it->LabelRect.Bottom + 1;
    }
    const TUiLookOutItem* last = f->GetItem(f->GetItemCount() - 1);
    if (y > last->LabelRect.Bottom && y < itemArea_.Bottom) {
        markY = last->LabelRect.Bottom + 4;
        targetIndex = f->GetItemCount();
        return true;
    }
    return false;
}

// --- painting ---

void TUiLookOutBar::PaintButton(fw::TCanvas& c, int index, const fw::TRect& r) {
    TUiLookOutFolder* f = GetFolder(index);
    f->ButtonRect = r;
    const bool down = pressed_ && pressedFolder_ == index && pressedItem_ < 0;
    if (drawingStyle_ == TUiFolderDrawingStyle::dsDefault) {
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        c.Brush().SetColor(fw::clBtnFace);
        c.FillRect(r);
        fw::TRect inner = r;
        if (!down) {
            c.Pen().SetColor(fw::clBtnHighlight);
            c.Polyline({fw::Point(r.Left, r.Bottom - 1), fw::Point(r.Left, r.Top), fw::Point(r.Right - 1, r.Top)});
            c.Pen().SetColor(fw::clBtnShadow);
            c.Polyline({fw::Point(r.Right - 1, r.Top), fw::Point(r.Right - 1, r.Bottom - 1), fw::Point(r.Left - 1, r.Bottom - 1)});
        } else {
            c.Pen().SetColor(fw::clBtnShadow);
            c.Polyline({fw::Point(r.Left, r.Bottom - 1), fw::Point(r.Left, r.Top), fw::Point(r.Right - 1, r.Top)});
            c.Pen().SetColor(fw::clBtnHighlight);
            c.Polyline({fw::Point(r.Right - 1, r.Top), fw::Point(r.Right - 1, r.Bottom - 1), fw::Point(r.Left - 1, r.Bottom - 1)});
            fw::OffsetRect(inner, 1, 1);
        }
        (void)inner;
    } else {
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        c.Brush().SetColor(fw::clBtnFace);
        c.FillRect(r);
        c.Brush().SetColor(fw::clBtnShadow);
        c.FrameRect(r);
        c.Pen().SetColor(fw::clBtnHighlight);
        c.Polyline({fw::Point(r.Left + 1, r.Bottom - 2), fw::Point(r.Left + 1, r.Top + 1), fw::Point(r.Right - 1, r.Top + 1)});
    }
    fw::TRect tr = r;
    if (down) fw::OffsetRect(tr, 1, 1);
    c.SetFont(*Font());
    c.Brush().SetStyle(fw::TBrushStyle::bsClear);
    const uint32_t flags = fw::DT_CENTER | fw::DT_VCENTER | fw::DT_SINGLELINE | fw::DT_NOPREFIX;
    if (f->Enabled()) {
        fw::TRect t = tr;
        c.DrawText(f->DisplayCaption, t, flags);
    } else {
        fw::TRect t = tr;
        c.Font().SetColor(fw::clHighlightText);
        c.DrawText(f->DisplayCaption, t, flags);
        t = tr;
        fw::OffsetRect(t, -2, -1);
        c.Font().SetColor(fw::clBtnShadow);
        c.DrawText(f->DisplayCaption, t, flags);
    }
    if (hotButton_ == index && !pressed_) {
        if (drawingStyle_ == TUiFolderDrawingStyle::dsDefault) {
            const fw::TRect o = fw::Rect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
            c.Pen().SetColor(fw::clBtnHighlight);
            c.Polyline({fw::Point(o.Left, o.Bottom - 1), fw::Point(o.Left, o.Top), fw::Point(o.Right - 1, o.Top)});
            c.Pen().SetColor(fw::clWindowFrame);
            c.Polyline({fw::Point(o.Right - 1, o.Top), fw::Point(o.Right - 1, o.Bottom - 1), fw::Point(o.Left - 1, o.Bottom - 1)});
        } else {
            c.Pen().SetColor(fw::clWindowFrame);
            c.Polyline({fw::Point(r.Right - 1, r.Top), fw::Point(r.Right - 1, r.Bottom - 1), fw::Point(r.Left - 1, r.Bottom - 1)});
        }
    }
}

void TUiLookOutBar::PaintItems(fw::TCanvas& c) {
    TUiLookOutFolder* f = GetFolder(activeFolder_);
    const int W = ClientWidth();
    const int areaTop = UpperBottom() + 8;
    const int areaBottom = ClientHeight() - LowerHeight() + 1;
    itemArea_ = fw::Rect(0, areaTop, W, areaBottom);
    for (int i = 0; i < f->GetItemCount(); ++i) f->GetItem(i)->LabelRect.Bottom = areaBottom + 1;
    c.SetFont(*itemFont_);
    c.Brush().SetStyle(fw::TBrushStyle::bsClear);
    const int fontHeight = std::abs(itemFont_->Height());
    int y = areaTop;
    for (int i = topItem_; i < f->GetItemCount(); ++i) {
        TUiLookOutItem* it = f->GetItem(i);
        const bool hot = i == hotItem_;
        const bool down = hot && pressed_ && pressedItem_ == i;
        auto frame = [&](const fw::TRect& box, bool show) {
            const fw::TRect o = fw::Rect(box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1);
            c.Pen().SetColor(show ? (down ? fw::clBlack : fw::clWhite) : backgroundColor_);
            c.Polyline({fw::Point(o.Left, o.Bottom - 1), fw::Point(o.Left, o.Top), fw::Point(o.Right - 1, o.Top)});
            c.Pen().SetColor(show ? (down ? fw::clWhite : fw::clBlack) : backgroundColor_);
            c.Polyline({fw::Point(o.Right - 1, o.Top), fw::Point(o.Right - 1, o.Bottom - 1), fw::Point(o.Left - 1, o.Bottom - 1)});
        };
        const bool validImage = images_ && it->IconIndex() >= 0 && it->IconIndex() < images_->Count();
        if (f->IconSize() == TUiIconSize::isLarge) {
            const int bw = images_ ? images_->Width() + 4 : 32, bh = images_ ? images_->Height() + 4 : 32;
            const fw::TRect box = fw::Bounds((W - bw) / 2, y, bw, bh);
            if (box.Top > areaBottom) break;
            if (validImage) images_->Draw(c, box.Left + 2, box.Top + 2, it->IconIndex());
            if (hot) frame(box, true);
            it->IconRect = fw::Rect(box.Left, box.Top, box.Right, box.Bottom + 4);
            const int captionTop = y + 36;
            if (captionTop > areaBottom) break;
            const int captionWidth = W - 10;
            it->DisplayCaption = FitLargeCaption(c, it->Caption(), captionWidth);
            fw::TRect tr = fw::Rect(5, captionTop, 5 + captionWidth, captionTop + 2 * buttonHeight_ - 7);
            fw::TRect calc = tr;
            c.DrawText(it->DisplayCaption, calc, fw::DT_CALCRECT | fw::DT_WORDBREAK | fw::DT_CENTER | fw::DT_NOPREFIX);
            const int textHeight = calc.Height();
            fw::TRect draw = fw::Rect(tr.Left, tr.Top, tr.Right, tr.Top + textHeight);
            c.DrawText(it->DisplayCaption, draw, fw::DT_WORDBREAK | fw::DT_CENTER | fw::DT_NOPREFIX);
            const int cw = calc.Width();
            it->LabelRect = fw::Rect((W - cw) / 2, captionTop, (W - cw) / 2 + cw, captionTop + textHeight);
            y = captionTop + textHeight + fontHeight + 3;
        } else {
            int top = y;
            if (fontHeight / 2 - 8 > 0) top += fontHeight / 2 - 8;
            const fw::TRect box = fw::Bounds(8, top, 16, 16);
            if (box.Top > areaBottom) break;
            if (validImage) {
                const fw::TBitmap& img = images_->Image(it->IconIndex());
                DrawBitmapPart(c, box.Left, box.Top, 16, 16, fw::Rect(0, 0, img.Width(), img.Height()), img, fw::clDefault);
            }
            frame(box, hot);
            it->IconRect = box;
            if (it->DisplayCaption.empty()) it->DisplayCaption = it->Caption();
            if (!it->LabelRect.IsEmpty() && c.TextWidth(it->Caption()) > it->LabelRect.Width() && it->LabelRect.Width() > 0)
                it->DisplayCaption = FitTextWithEllipsis(c, it->Caption(), 1, it->LabelRect.Width());
            else
                it->DisplayCaption = it->Caption();
            const int th = c.TextHeight("Yg");
            const int areaH = 2 * buttonHeight_ - 7;
            const int ty = y + (areaH - th) / 2;
            c.TextOut(box.Right + 3, ty, it->DisplayCaption);
            it->LabelRect = fw::Bounds(box.Right + 3, ty, c.TextWidth(it->DisplayCaption), th);
            y += 2 * th;
        }
    }
}

void TUiLookOutBar::Paint() {
    HandleNeeded();
    if (updateLock_ > 0) return;
    const int W = ClientWidth(), H = ClientHeight();
    fw::TBitmap off(std::max(W, 1), std::max(H, 1), fw::TPixelFormat::pf24bit);
    fw::TCanvas& c = off.Canvas();
    c.Pen().SetStyle(fw::TPenStyle::psSolid);
    c.Pen().SetWidth(1);
    const bool buttons = ButtonsShown();
    const int n = folders_->Count();
    const fw::TRect area = fw::Rect(0, UpperBottom(), W, H - LowerHeight());
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    c.Brush().SetColor(backgroundColor_);
    c.FillRect(fw::Rect(0, 0, W, H));
    if (backgroundImage_ && !backgroundImage_->Empty() && backgroundMethod_ != TUiBackgroundMethod::bmNone) {
        c.SetClipRect(area);
        if (backgroundMethod_ == TUiBackgroundMethod::bmNormal) c.Draw(area.Left, area.Top, *backgroundImage_);
        else c.StretchDraw(area, *backgroundImage_);
        c.SetClipRect(fw::Rect(0, 0, W, H));
    }
    if (buttons)
        for (int i = 0; i <= activeFolder_ && i < n; ++i) PaintButton(c, i, fw::Bounds(0, i * buttonHeight_, W, buttonHeight_));
    itemArea_ = fw::Rect(0, UpperBottom() + 8, W, H - LowerHeight() + 1);
    if (activeFolder_ >= 0 && GetFolder(activeFolder_)->GetItemCount() > 0) PaintItems(c);
    if (buttons) {
        const int bottomTop = H - buttonHeight_ - (drawingStyle_ == TUiFolderDrawingStyle::dsEtched ? 1 : 0);
        for (int i = n - 1, k = 0; i > activeFolder_; --i, ++k)
            PaintButton(c, i, fw::Bounds(0, bottomTop - k * buttonHeight_, W, buttonHeight_));
    }
    if ((dragItem_ >= 0 || externalDrag_) && markY_ >= 0 && (!externalDrag_ || (acceptFolder_ && hotItem_ < 0))) {
        c.Pen().SetColor(fw::clBlack);
        c.MoveTo(5, markY_);
        c.LineTo(W - 5, markY_);
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        c.Brush().SetColor(fw::clBlack);
        c.Polygon({fw::Point(3, markY_ + 4), fw::Point(7, markY_), fw::Point(3, markY_ - 4)});
        c.Polygon({fw::Point(W - 4, markY_ + 4), fw::Point(W - 8, markY_), fw::Point(W - 4, markY_ - 4)});
    }
    const int b = BorderWidth();
    Canvas().CopyRect(fw::Bounds(b, b, W, H), c, fw::Rect(0, 0, W, H));
    if (b > 0) {
        fw::TRect edge = fw::Rect(0, 0, Width(), Height());
        Canvas().DrawEdge(edge, fw::EDGE_SUNKEN, fw::BF_RECT);
    }
    PlaceScrollButtons();
}

void TUiLookOutBar::PlaceScrollButtons() {
    const int W = ClientWidth(), H = ClientHeight();
    if (activeFolder_ < 0) {
        scrollUp_->SetVisible(false);
        scrollDown_->SetVisible(false);
        return;
    }
    TUiLookOutFolder* f = GetFolder(activeFolder_);
    const int upTop = (ButtonsShown() ? f->ButtonRect.Bottom : 0) + 5;
    const bool upShown = topItem_ > 0;
    const int b = BorderWidth();  // the buttons are placed in the window
    if (upShown) scrollUp_->SetBounds(b + W - 20, b + upTop, 17, 15);
    scrollUp_->SetVisible(upShown);
    bool downShown = false;
    if (f->GetItemCount() > 0) downShown = f->GetItem(f->GetItemCount() - 1)->LabelRect.Bottom > itemArea_.Bottom;
    const int nextTop = (activeFolder_ + 1 < folders_->Count() && ButtonsShown()) ? H - LowerHeight() : H;
    if (downShown) scrollDown_->SetBounds(b + W - 20, b + nextTop - 20, 17, 15);
    scrollDown_->SetVisible(downShown);
}

void TUiLookOutBar::Scroll(int delta) {
    if (activeFolder_ < 0) return;
    TUiLookOutFolder* f = GetFolder(activeFolder_);
    if (delta < 0 && topItem_ > 0) --topItem_;
    else if (delta > 0 && f->GetItemCount() > 0 &&
             f->GetItem(f->GetItemCount() - 1)->LabelRect.Bottom > itemArea_.Bottom)
        ++topItem_;
    else return;
    Invalidate();
    PaintBuffer();
}

// --- pointer ---

void TUiLookOutBar::EnsureHoverTrigger() {
    TUiController* ctl = Controller();
    if (!ctl) return;
    if (hoverTrigger_ < 0)
        hoverTrigger_ = ctl->TimerPool().AddTrigger([this](fw::TObject*, int32_t, uint32_t, int32_t) { HoverTick(); }, 200);
    else
        ctl->TimerPool().SetTriggerActive(hoverTrigger_, true);
}

void TUiLookOutBar::AutoScroll(int y) {
    const int b = BorderWidth();
    if (scrollDown_->Visible() && y >= scrollDown_->Top() - b) Scroll(1);
    else if (scrollUp_->Visible() && y < scrollUp_->Top() + scrollUp_->Height() - b) Scroll(-1);
}

void TUiLookOutBar::HoverTick() {
    if (externalDragY_ >= 0) {
        // a drag resting over a scroll button keeps scrolling
        AutoScroll(externalDragY_);
        return;
    }
    if (pointerInside_) return;
    if (!pressed_) {
        if (TUiController* ctl = Controller()) ctl->TimerPool().SetTriggerActive(hoverTrigger_, false);
        dragItem_ = -1;
        markY_ = -1;
        hotItem_ = -1;
        hotButton_ = -1;
        Invalidate();
    } else {
        markY_ = -1;
        SetCursor(fw::crNoDrop);
    }
}

void TUiLookOutBar::SetHot(int item, int button) {
    if (item == hotItem_ && button == hotButton_) return;
    hotItem_ = item;
    hotButton_ = button;
    if (item >= 0 || button >= 0) EnsureHoverTrigger();
    Invalidate();
}

void TUiLookOutBar::ResetDrag() {
    pressed_ = false;
    dragItem_ = dragFolder_ = -1;
    markY_ = markFolder_ = markIndex_ = -1;
    pressedFolder_ = pressedItem_ = -1;
    externalDrag_ = false;
    externalDragY_ = -1;
    SetCursor(fw::crDefault);
}

void TUiLookOutBar::MouseMove(fw::TShiftState Shift, int X, int Y) {
    X -= BorderWidth();
    Y -= BorderWidth();
    TUiCustomControlEx::MouseMove(Shift, X, Y);
    pointerInside_ = X >= 0 && Y >= 0 && X < ClientWidth() && Y < ClientHeight();
    const int button = FolderAt(X, Y);
    const int item = button >= 0 ? -1 : ItemAt(X, Y);
    if (item >= 0 && item != lastReportedItem_) {
        lastReportedItem_ = item;
        if (OnMouseOverItem) OnMouseOverItem(this, GetFolder(activeFolder_)->GetItem(item));
    }
    if (!pressed_) {
        SetHot(item, button);
        return;
    }
    // While pressed: scrolling over the scroll buttons, dragging items, opening folders.
    AutoScroll(Y);
    if (button >= 0 && allowRearrange_) {
        if (button != activeFolder_) {
            SetActiveFolder(button);
            markY_ = -1;
            hotItem_ = -1;
        }
        return;
    }
    if (allowRearrange_ && item < 0 && (hotItem_ >= 0 || dragItem_ >= 0)) {
        if (dragItem_ < 0) {
            dragItem_ = hotItem_;
            dragFolder_ = activeFolder_;
        }
        int markY = -1, target = -1;
        if (InsertionPoint(X, Y, markY, target)) {
            SetCursor(fw::crDrag);
            if (markY != markY_) {
                markY_ = markY;
                markFolder_ = activeFolder_;
                markIndex_ = target;
                Invalidate();
            }
        } else {
            SetCursor(fw::crNoDrop);
            if (markY_ != -1) {
                markY_ = -1;
                Invalidate();
            }
        }
    }
}

void TUiLookOutBar::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    X -= BorderWidth();
    Y -= BorderWidth();
    if (Button == fw::mbLeft) {
        const int button = FolderAt(X, Y);
        if (button >= 0 && GetFolder(button)->Enabled()) {
            pressed_ = true;
            pressedFolder_ = button;
            pressedItem_ = -1;
            Invalidate();
            return;
        }
        const int item = ItemAt(X, Y);
        if (item >= 0 && GetFolder(activeFolder_)->Enabled()) {
            pressed_ = true;
            pressedFolder_ = activeFolder_;
            pressedItem_ = item;
            hotItem_ = item;
            Invalidate();
        }
    }
    TUiCustomControlEx::MouseDown(Button, Shift, X, Y);
}

void TUiLookOutBar::MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    X -= BorderWidth();
    Y -= BorderWidth();
    if (pressed_) {
        const int item = FolderAt(X, Y) >= 0 ? -1 : ItemAt(X, Y);
        if (dragItem_ >= 0 && markY_ >= 0 && markFolder_ >= 0) {
            // Move the dragged item to the marked place.
            TUiLookOutFolder* from = GetFolder(dragFolder_);
            TUiLookOutFolder* to = GetFolder(markFolder_);
            TUiLookOutItem* old = from->GetItem(dragItem_);
            int target = markIndex_;
            if (from == to && target > dragItem_) --target;
            const std::string name = old->Name();
            if (from == to) {
                old->SetIndex(target);
            } else {
                auto* moved = static_cast<TUiLookOutItem*>(to->ItemCollection().InsertNewItem(target));
                moved->Assign(*old);
                delete old;
                if (!name.empty()) moved->SetName(name);
            }
            FitFolderCaptions();
        }
        // A release that ends a move lies between the items: it is a folder click as well.
        if (item >= 0 && item == hotItem_ && pressedItem_ == item) {
            if (OnItemClick) OnItemClick(this, Button, Shift, item);
        } else if (item < 0) {
            const int folder = FolderAt(X, Y);
            if (OnFolderClick) OnFolderClick(this, Button, Shift, folder);
            SetActiveFolder(folder);
        }
        ResetDrag();
        Invalidate();
    }
    TUiCustomControlEx::MouseUp(Button, Shift, X, Y);
}

void TUiLookOutBar::DragOver(fw::TObject* Source, int x, int y, fw::TDragState State, bool& accept) {
    x -= BorderWidth();
    y -= BorderWidth();
    if (State == fw::TDragState::dsDragLeave) {
        // moving on to a scroll button of the bar is not leaving it
        auto* control = dynamic_cast<fw::TControl*>(Source);
        if (control && control->Dragging() && ClientRect().Contains(x, y)) {
            accept = false;
            return;
        }
        ResetDrag();
        topItem_ = 0;
        Invalidate();
        accept = false;
        return;
    }
    acceptFolder_ = acceptItem_ = true;
    if (OnDragOver) OnDragOver(this, Source, x, y, static_cast<int>(State), acceptFolder_, acceptItem_);
    externalDragY_ = y;
    EnsureHoverTrigger();
    AutoScroll(y);
    accept = acceptFolder_ || acceptItem_;
    if (!accept) return;
    externalDrag_ = true;
    int markY = -1, target = -1;
    if (InsertionPoint(x, y, markY, target)) {
        markY_ = markY;
        markIndex_ = target;
    } else {
        markY_ = -1;
    }
    const int folder = FolderAt(x, y);
    if (folder >= 0 && folder != activeFolder_) SetActiveFolder(folder);
    hotItem_ = acceptItem_ ? ItemAt(x, y) : -1;
    Invalidate();
}

void TUiLookOutBar::DragDrop(fw::TObject* source, int x, int y) {
    x -= BorderWidth();
    y -= BorderWidth();
    int position = ItemAt(x, y);
    if (position < 0 && acceptFolder_ && activeFolder_ >= 0) {
        int markY = -1, target = -1;
        position = InsertionPoint(x, y, markY, target) ? target : GetFolder(activeFolder_)->GetItemCount();
    }
    if (OnDragDrop) OnDragDrop(this, source, x, y, activeFolder_, position);
    ResetDrag();
    topItem_ = 0;
    Invalidate();
}

namespace {
constexpr int kItemsPerFolderTag = 1000;
}  // namespace

int LookOutCommandTag(int folder, int item) { return folder * kItemsPerFolderTag + item + 1; }

void LookOutCommandOf(int tag, int& folder, int& item) {
    if (tag <= 0) return;
    folder = (tag - 1) / kItemsPerFolderTag;
    item = (tag - 1) % kItemsPerFolderTag;
}

}  // namespace controls
