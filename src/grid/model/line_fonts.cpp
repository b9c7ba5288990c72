// Own fonts of columns, rows and headings.
#include "grid/model/line_fonts.h"

namespace grid {

void TgdLineFont::Sync() {
    if (!settings_) return;
    settings_->ParentFont = parentFont_;
    settings_->OwnFont = parentFont_ ? nullptr : own_.get();
}

bool TgdLineFont::Set(const fw::TFont* font) {
    if (font && font == own_.get()) return false;
    SetFont(font);
    return true;
}

bool TgdLineFont::SetParent(bool v, bool keepCopy) {
    if (v == parentFont_ && (!v || !own_ || keepCopy)) return false;
    SetParentFont(v, keepCopy);
    return true;
}

void TgdLineFont::MakeOwn() {
    if (own_) return;
    own_ = std::make_unique<fw::TFont>();
    own_->OnChange = [this](fw::TPersistent*) {
        if (fontLock_ > 0) return;
        parentFont_ = false;
        Sync();
        if (changed_) changed_();
    };
}

void TgdLineFont::CopyLocked(const fw::TFont& from) {
    MakeOwn();
    ++fontLock_;
    struct Unlock {
        int& n;
        ~Unlock() { --n; }
    } unlock{fontLock_};
    own_->Assign(from);
}

fw::TFont* TgdLineFont::Font(bool keepCopy) {
    if (!own_ && keepCopy) CopyLocked(parent_());
    if (own_ && parentFont_ && !keepCopy) own_.reset();
    Sync();
    return own_.get();
}

void TgdLineFont::SetFont(const fw::TFont* font) {
    if (font && font == own_.get()) return;
    if (!font) {
        own_.reset();
    } else {
        CopyLocked(*font);
    }
    parentFont_ = !own_;
    Sync();
}

void TgdLineFont::SetParentFont(bool v, bool keepCopy) {
    if (v) {
        parentFont_ = true;
        if (keepCopy && own_)
            CopyLocked(parent_());
        else
            own_.reset();
    } else {
        if (!own_ || parentFont_) CopyLocked(parent_());
        parentFont_ = false;
    }
    Sync();
}

void TgdLineFont::RefreshCopy() { RefreshCopyFrom(parent_()); }

void TgdLineFont::RefreshCopyFrom(const fw::TFont& from) {
    if (parentFont_ && own_) CopyLocked(from);
}

void TgdLineFont::DropCopy() {
    if (parentFont_) own_.reset();
    Sync();
}

void TgdLineFont::CopyFrom(const TgdLineFont& source) {
    if (source.parentFont_) {
        parentFont_ = true;
        if (own_) CopyLocked(parent_());
    } else {
        CopyLocked(source.own_ ? *source.own_ : source.parent_());
        parentFont_ = false;
    }
    Sync();
}

}  // namespace grid
