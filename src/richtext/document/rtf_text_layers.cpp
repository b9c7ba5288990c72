// The document's services around the text: undo groups, progress ranges and status texts,
// the text-object list, and the header and footer texts with the layer switch.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "framework/core/datetime.h"
#include "richtext/document/rt_framework.h"
#include "richtext/document/rt_object_base.h"
#include "richtext/document/rtf_text.h"

namespace richtext {

// ====================== undo ======================

void TRtRTFText::FreeUndoRecord(std::unique_ptr<TRtUndoRecord> rec) {
    FreeParagraph(std::move(rec->Snapshot));
}

int TRtRTFText::UndoRecordCount() const {
    int n = 0;
    for (const TRtUndoRecord* r = undo_.get(); r; r = r->Next.get()) ++n;
    return n;
}

void TRtRTFText::ClearUndo() {
    while (undo_) {
        std::unique_ptr<TRtUndoRecord> r = std::move(undo_);
        undo_ = std::move(r->Next);
        FreeUndoRecord(std::move(r));
    }
    undoGroup_ = 0;
}

void TRtRTFText::NextUndoGroup() {
    if (undo_ && undo_->Group >= undoGroup_) ++undoGroup_;
}

void TRtRTFText::ObjectLeftText(const TLine* chunk) {
    if (!chunk || !chunk->Attrs) return;
    for (int i = 0; i < chunk->Len; ++i)
        if ((chunk->Attrs[i].Style.Contains(afsIsObject)) && chunk->Ch(i) == 1)
            if (TTextObj* o = FindTextObject(chunk->Attrs[i].ObjectId)) {
                o->Placed = false;
                if (o->Object) o->Object->HideControl();
            }
}

void TRtRTFText::SaveUndo(TParagraph* par, int change, int undoKind) {
    if (layer_ != 0) return;
    int remembered = UndoKind();
    if (par && UndoLock <= 0 && EditOptions.Contains(rtActivateUndo)) {
        int parNo = CountParagraphsUpTo(Paragraphs, par);
        if (change == 9) parNo = par->Prev ? parNo - 1 : -1;
        bool push = !(undo_ && undo_->Change == change && undo_->Group == undoGroup_ &&
                      undo_->ParNumber == parNo && change != 8 && change != 9);
        if (push) {
            auto owned = std::make_unique<TRtUndoRecord>();
            TRtUndoRecord* r = owned.get();
            r->Group = undoGroup_;
            r->Change = static_cast<uint8_t>(change);
            r->ParNumber = parNo;
            if (!BuildingTableRow && CurPar) {
                r->CursorPar = CountParagraphsUpTo(Paragraphs, CurPar);
                int off = 0;
                for (TLine* l = CurPar->FirstLine; l && l != CurLine; l = l->Next) off += l->Len;
                r->CursorOffset = off + CurPos;
                r->ScrollY = ScrollY;
            }
            switch (change) {
            case 1: case 2: case 9:
                r->Snapshot = CopyParagraph(par);
                // The objects of the copy count as out of the text until the paragraph is laid
                // out again (it places them anew) or the record comes back.
                ObjectLeftText(r->Snapshot->FirstLine.get());
                break;
            case 3:
                r->IndentFirst = par->IndentFirst; r->IndentLeft = par->IndentLeft; r->IndentRight = par->IndentRight;
                break;
            case 4:
                r->SpaceBefore = par->SpaceBefore; r->SpaceBetween = par->SpaceBetween; r->SpaceAfter = par->SpaceAfter;
                break;
            case 5: r->Alignment = par->Alignment; break;
            case 6:
                r->Border = par->Border; r->BorderWidth = par->BorderWidth; r->BorderColorLR = par->BorderColorLR;
                r->BorderColor = par->BorderColor; r->BorderSpace = par->BorderSpace;
                break;
            case 7: r->Tabs = par->Tabs; break;
            case 10:
                r->IndentFirst = par->IndentFirst; r->IndentLeft = par->IndentLeft; r->IndentRight = par->IndentRight;
                r->SpaceBefore = par->SpaceBefore; r->SpaceBetween = par->SpaceBetween; r->SpaceAfter = par->SpaceAfter;
                r->Alignment = par->Alignment; r->Tabs = par->Tabs;
                r->Border = par->Border; r->BorderWidth = par->BorderWidth; r->BorderColorLR = par->BorderColorLR;
                r->BorderColor = par->BorderColor; r->BorderSpace = par->BorderSpace;
                break;
            default: break;
            }
            if (TParObjectTable* t = FindParObjectTable(par)) {
                r->CellWidth = t->CellWidth;
                r->CellStart = t->CellStart;
                r->TableId = t->TableId;
            }
            r->Next = std::move(undo_);
            undo_ = std::move(owned);
        }
        undo_->UndoKind = static_cast<uint8_t>(undoKind);
    }
    if (OnUNDOKindChanged && UndoKind() != remembered) OnUNDOKindChanged(this, UndoKind());
}

TParagraph* TRtRTFText::UndoPlaces::Find(TParagraph* head, int n, uint64_t& steps) {
    // from the last place found or from the top, whichever is nearer
    if (!At || n < std::abs(n - AtNo)) {
        At = head;
        AtNo = 0;
    }
    while (At && AtNo < n) At = At->Next, ++AtNo, ++steps;
    while (At && AtNo > n) At = At->Prev, --AtNo, ++steps;
    return At;
}

bool TRtRTFText::RestoreUndo(TRtUndoRecord* r, UndoPlaces& places) {
    // A record whose paragraph is not in the text any more cannot be placed: drop it.
    if (r->ParNumber >= places.Count || (r->ParNumber < 0 && r->Change != 9)) return false;
    TParagraph* par = r->ParNumber >= 0 ? places.Find(Paragraphs, r->ParNumber, ParagraphStepsCounted) : nullptr;

    auto restoreText = [&](TParagraph* target, bool fields) {
        FreeChunkChain(target->FirstLine.Take(), true);
        target->FirstLine = r->Snapshot->FirstLine.Take();
        if (fields) {
            const int32_t parNumber = target->ParNumber;
            *target = *r->Snapshot;  // the fields only: the target keeps its links and objects
            target->ParNumber = parNumber;
            // a cell that comes back gets its cell record again
            if (TParObjectTable* t = (target->Flags & parIsCell) ? GetParObjectTable(target) : FindParObjectTable(target)) {
                t->CellWidth = r->CellWidth;
                t->CellStart = r->CellStart;
                t->TableId = r->TableId;
            }
        }
        if (!target->FirstLine) target->FirstLine = NewLine(10);
        for (TLine* l = target->FirstLine; l; l = l->Next) l->Flags |= lineChanged;
        target->Flags |= parChanged;
    };

    switch (r->Change) {
    case 1: if (r->Snapshot) restoreText(par, true); break;
    case 2: if (r->Snapshot) restoreText(par, false); break;
    case 8:
        if (par && !(par == Paragraphs && !par->Next)) {
            if (CurPar == par) { CurPar = par->Next ? par->Next : par->Prev; CurLine = CurPar->FirstLine; CurPos = 0; }
            // the place kept is the paragraph before, or the one that takes the number
            if (par->Prev) {
                places.At = par->Prev;
                --places.AtNo;
            } else {
                places.At = par->Next;
            }
            DeleteParagraph(par);
            --places.Count;
        }
        break;
    case 9: {
        TParagraph* np = nullptr;
        if (par) {
            np = par;
            InsertParagraphAfter(np, 10);
        } else {
            // the deleted paragraph was the first one: it comes back as the first
            std::unique_ptr<TParagraph> made = AllocParagraph();
            made->FirstLine = NewLine(10);
            np = LinkChainFirst(Paragraphs.Link(), std::move(made));
        }
        places.At = np;
        places.AtNo = r->ParNumber + 1;
        ++places.Count;
        if (r->Snapshot) restoreText(np, true);
        break;
    }
    case 3: par->IndentFirst = r->IndentFirst; par->IndentLeft = r->IndentLeft; par->IndentRight = r->IndentRight; par->Flags |= parChanged; break;
    case 4: par->SpaceBefore = r->SpaceBefore; par->SpaceBetween = r->SpaceBetween; par->SpaceAfter = r->SpaceAfter; par->Flags |= parChanged; break;
    case 5: par->Alignment = r->Alignment; par->Flags |= parChanged; break;
    case 6:
        par->Border = r->Border; par->BorderWidth = r->BorderWidth; par->BorderColorLR = r->BorderColorLR;
        par->BorderColor = r->BorderColor; par->BorderSpace = r->BorderSpace; par->Flags |= parChanged;
        break;
    case 7: par->Tabs = r->Tabs; par->Flags |= parChanged; break;
    case 10:
        par->IndentFirst = r->IndentFirst; par->IndentLeft = r->IndentLeft; par->IndentRight = r->IndentRight;
        par->SpaceBefore = r->SpaceBefore; par->SpaceBetween = r->SpaceBetween; par->SpaceAfter = r->SpaceAfter;
        par->Alignment = r->Alignment; par->Tabs = r->Tabs;
        par->Border = r->Border; par->BorderWidth = r->BorderWidth; par->BorderColorLR = r->BorderColorLR;
        par->BorderColor = r->BorderColor; par->BorderSpace = r->BorderSpace; par->Flags |= parChanged;
        break;
    default: break;
    }
    return true;
}

void TRtRTFText::Undo() {
    if (layer_ != 0 || !undo_) return;
    int remembered = UndoKind();
    SelectedObject = nullptr;
    DropSelection();
    int32_t group = undo_->Group;
    UndoPlaces places;
    for (TParagraph* p = Paragraphs; p; p = p->Next) ++places.Count, ++ParagraphStepsCounted;
    // The cursor and the scroll position go back to where the last record restored kept them
    // (each record's would be replaced by the next one's).
    bool restored = false;
    int32_t cursorPar = 0, cursorOffset = 0, scrollY = 0;
    while (undo_ && undo_->Group == group) {
        std::unique_ptr<TRtUndoRecord> r = std::move(undo_);
        undo_ = std::move(r->Next);
        if (RestoreUndo(r.get(), places)) {
            restored = true;
            cursorPar = r->CursorPar;
            cursorOffset = r->CursorOffset;
            scrollY = r->ScrollY;
        }
        FreeUndoRecord(std::move(r));
    }
    if (restored) {
        TParagraph* cp = places.Find(Paragraphs, std::clamp(cursorPar, 0, std::max(0, places.Count - 1)), ParagraphStepsCounted);
        if (cp) {
            int off = cursorOffset;
            TLine* l = cp->FirstLine;
            while (l && l->Next && off > l->Len) { off -= l->Len; l = l->Next; }
            CurPar = cp;
            CurLine = l;
            CurPos = l ? std::min<int>(off, l->Len) : 0;
        }
        ScrollY = scrollY;
    }
    if (!CurPar) { CurPar = Paragraphs; CurLine = Paragraphs->FirstLine; CurPos = 0; }
    Changed(1);
    if (OnUNDOKindChanged && UndoKind() != remembered) OnUNDOKindChanged(this, UndoKind());
}

// ====================== progress ======================

int TRtRTFText::BeginProgress(int32_t total) {
    if (Quiet || !OnSetGaugeValue) return 1;
    auto owned = std::make_unique<TRtProgressNode>();
    TRtProgressNode* n = owned.get();
    TRtProgressNode* outer = progress_.get();
    if (!outer) {
        n->Current = 0;
        n->End = 100;
    } else {
        n->Current = outer->Current;
        if (outer->Share >= 100) n->End = outer->End;
        else if (outer->Share <= 0) n->End = outer->Current;
        else n->End = n->Current + static_cast<int32_t>(int64_t(outer->Share) * (outer->End - outer->Current) / 100);
    }
    n->Share = 100;
    n->Total = total;
    if (total > 0 && n->End > n->Current) {
        n->PerItem = float(n->End - n->Current) / float(total);
        n->Step = std::max<int32_t>(1, RoundEven(1.0 / n->PerItem));
    } else {
        // nothing to spread: the range never advances and never divides
        n->PerItem = 0;
        n->Step = -1;
    }
    n->Next = std::move(progress_);
    progress_ = std::move(owned);
    return n->Step;
}

void TRtRTFText::SetProgressShare(int32_t percent) {
    if (progress_) progress_->Share = percent;
}

void TRtRTFText::StepProgress(int32_t position) {
    if (Quiet || !OnSetGaugeValue || !progress_) return;
    TRtProgressNode* n = progress_.get();
    if (n->Step <= 0 || position - n->Last < n->Step) return;
    if (n->Current < n->End) {
        int32_t old = n->Current;
        n->Current += RoundEven((position - n->Last) * double(n->PerItem));
        if (n->Current > n->End) n->Current = n->End;
        if (n->Current != old && !Loading) OnSetGaugeValue(this, n->Current);
    }
    n->Last = position;
}

void TRtRTFText::EndProgress() {
    if (Quiet || !OnSetGaugeValue) return;
    if (progress_) {
        if (!Loading) OnSetGaugeValue(this, progress_->End);
        progress_ = std::move(progress_->Next);
    }
    if (!progress_) OnSetGaugeValue(this, 0);
}

void TRtRTFText::ClearProgress() {
    bool had = progress_ != nullptr;
    while (progress_) progress_ = std::move(progress_->Next);
    if (had && OnSetGaugeValue && !Quiet) OnSetGaugeValue(this, 0);
}

std::string TRtRTFText::StatusText(int kind) const {
    switch (kind) {
    case 0:
        return progress_ ? std::to_string(RoundEven(progress_->PerItem)) + "%" : std::string();
    case 5: return InsertMode ? "INS" : "";
    case 8: return std::to_string(CaretX);
    case 9: return std::to_string(CaretY);
    case 10: return fw::DateToStr(fw::Date());
    case 11: return fw::TimeToStr(fw::Time());
    case 12:
        SettleLayoutThrough(CurPar);
        return std::to_string((CurLine ? CurLine->PageNumber : 0) + 1);
    case 13: return std::to_string((CurPar ? CurPar->ParNumber : 0) + 1);
    case 15: return Header->FontNames[WritingAttr.Font];
    case 20: return FileName;
    case 21: {
        auto p = FileName.find_last_of("/\\");
        return p == std::string::npos ? std::string() : FileName.substr(0, p + 1);
    }
    default: return {};
    }
}

void TRtRTFText::NotifyStatus(int kind) {
    if (OnSetStatusString) OnSetStatusString(this, kind, StatusText(kind), std::string());
}

// ====================== text objects ======================

TTextObj* TRtRTFText::AddTextObject(TRtObjectBase* object) {
    int id = 0;
    for (const auto& r : textObjects_) id = std::max<int>(id, r->Id);
    auto owned = std::make_unique<TTextObj>();
    TTextObj* r = owned.get();
    r->Id = static_cast<uint16_t>(id + 1);
    r->Object = object;
    r->Layer = static_cast<uint8_t>(layer_);
    if (object) object->Engine = this;
    textObjects_.push_back(std::move(owned));
    return r;
}

TTextObj* TRtRTFText::FindTextObject(int id) const {
    if (id == 0) return nullptr;
    for (const auto& r : textObjects_)
        if (r->Id == id) return r.get();
    return nullptr;
}

TTextObj* TRtRTFText::FindTextObjectByName(const std::string& name) const {
    for (const auto& r : textObjects_)
        if (r->Object && fw::SameText(r->Object->ObjName_, name)) return r.get();
    return nullptr;
}

TRtObjectBase* TRtRTFText::FindObjectByName(const std::string& name) const {
    TTextObj* r = FindTextObjectByName(name);
    return r ? r->Object : nullptr;
}

bool TRtRTFText::DeleteTextObject(int id) {
    if (id == 0) return false;
    auto it = std::find_if(textObjects_.begin(), textObjects_.end(), [&](const auto& r) { return r->Id == id; });
    if (it == textObjects_.end()) return false;
    std::unique_ptr<TTextObj> r = std::move(*it);
    textObjects_.erase(it);
    TRtObjectBase* o = r->Object;
    if (SelectedObject == r.get()) SelectedObject = nullptr;
    r.reset();
    // another record still showing the object keeps it alive
    bool shared = std::any_of(textObjects_.begin(), textObjects_.end(), [&](const auto& q) { return q->Object == o; });
    if (o && !shared) ReleaseObject(o);
    return true;
}

void TRtRTFText::ReleaseObject(TRtObjectBase* object) {
    if (!object) return;
    int refs = 0;
    for (const auto& r : textObjects_)
        if (r->Object == object) ++refs;
    if (refs > 1) return;
    bool allow = true;
    if (object->OnMayFree) object->OnMayFree(object, allow);
    if (!allow) return;
    if (OnTextObjectDestroying) OnTextObjectDestroying(this, object);
    for (const auto& r : textObjects_)
        if (r->Object == object) r->Object = nullptr;
    checkedObjects_.erase(std::remove(checkedObjects_.begin(), checkedObjects_.end(), object), checkedObjects_.end());
    delete object;
}

void TRtRTFText::ClearTextObjects() {
    for (const auto& r : textObjects_) {
        TRtObjectBase* o = r->Object;
        if (!o) continue;
        for (const auto& q : textObjects_)
            if (q->Object == o) q->Object = nullptr;
        bool allow = true;
        if (o->OnMayFree) o->OnMayFree(o, allow);
        if (!allow) continue;
        if (OnTextObjectDestroying) OnTextObjectDestroying(this, o);
        delete o;
    }
    textObjects_.clear();
    checkedObjects_.clear();
    SelectedObject = nullptr;
}

void TRtRTFText::ClearTextObjectMarks() {
    for (const auto& r : textObjects_)
        if (r->Anchor == 0 && r->Layer == layer_) r->InUse = false;
}

void TRtRTFText::PurgeUnusedTextObjects() {
    int parCount = IsEmpty() ? -1 : ParagraphCount();
    std::vector<int> ids;
    for (const auto& r : textObjects_)
        if ((r->Anchor == 0 && r->Layer == layer_ && !r->InUse) || (r->Anchor == 1 && r->Paragraph >= parCount))
            ids.push_back(r->Id);
    for (int id : ids) DeleteTextObject(id);
}

void TRtRTFText::DeleteParAnchoredObjects(int parNumber) {
    std::vector<int> ids;
    for (const auto& r : textObjects_)
        if (r->Anchor == 1 && r->Layer == layer_ && r->Paragraph == parNumber) ids.push_back(r->Id);
    for (int id : ids) DeleteTextObject(id);
}

void TRtRTFText::ShiftParAnchors(int parNumber, bool insert) {
    for (const auto& r : textObjects_)
        if (r->Anchor == 1 && r->Paragraph >= parNumber) r->Paragraph += insert ? 1 : -1;
}

void TRtRTFText::UpdateTextObjectSize(TTextObj* r) {
    if (!r) return;
    if (r->Object) {
        if (r->Width == 0) r->Width = r->Object->WidthTW_;
        if (r->Height == 0) r->Height = r->Object->HeightTW_;
    } else {
        if (r->Width == 0) r->Width = 32;
        if (r->Height == 0) r->Height = 32;
    }
    r->PixelWidth = MulDiv(r->Width, Header->HorzRes, 1440);
    r->PixelHeight = MulDiv(r->Height, Header->VertRes, 1440);
}

void TRtRTFText::CheckTextObjectProperties() {
    for (const auto& r : textObjects_) {
        TRtObjectBase* o = r->Object;
        if (!o || o->Checked) continue;
        TTextObj* saved = o->TextObj;
        o->TextObj = r.get();
        bool again = false;
        if (OnTextObjectCheckProperties) OnTextObjectCheckProperties(o, again);
        if (!again) o->Checked = true;
        o->TextObj = saved;
    }
}

// ====================== header and footer texts ======================

TRtSpecialTextProperty::TRtSpecialTextProperty(TRtRTFText* owner) : Owner(owner) {}

TRtSpecialTextProperty::~TRtSpecialTextProperty() {
    if (locked_) SetLocked(false);
    FreeParagraphs();
}

bool TRtSpecialTextProperty::IsEmpty() const {
    return !Paragraphs || (!Paragraphs->Next && Paragraphs->FirstLine && !Paragraphs->FirstLine->Next &&
                           Paragraphs->FirstLine->Len == 0);
}

void TRtSpecialTextProperty::UpdateHeight() {
    Height = 0;
    if (IsEmpty()) return;
    for (TParagraph* p = Paragraphs; p; p = p->Next)
        if (!(p->Flags & parPageBreak))
            for (TLine* l = p->FirstLine; l; l = l->Next) Height += l->Height;
}

void TRtSpecialTextProperty::FreeParagraphs() {
    if (Owner) Owner->FreeParagraphList(Paragraphs.Take());
    else DrainChain(Paragraphs);
}

void TRtSpecialTextProperty::SetParagraphs(std::unique_ptr<TParagraph> chain) {
    FreeParagraphs();
    if (chain) chain->Prev = nullptr;
    Paragraphs = std::move(chain);
}

void TRtSpecialTextProperty::SetLocked(bool value) {
    if (value == locked_) return;
    TRtRTFText* o = Owner;
    if (value) {
        if (o->LentText) throw fw::Exception("Editor is already locked!");
        o->SettleLayout();  // the body's layout is completed while its chain is the current one
        savedLink_ = &o->Paragraphs.Link();
        savedCurPar_ = o->CurPar;
        savedCurLine_ = o->CurLine;
        savedCurPos_ = o->CurPos;
        if (!Paragraphs) Paragraphs = o->NewEmptyParagraph(40);
        o->Paragraphs.Retarget(&Paragraphs);
        o->CurPar = Paragraphs;
        o->CurLine = Paragraphs->FirstLine;
        o->CurPos = 0;
        o->LentText = this;
        locked_ = true;
    } else {
        if (o->LentText == this) {
            // the text's link has followed every change of the chain's head
            o->Paragraphs.Retarget(savedLink_);
            savedLink_ = nullptr;
            o->CurPar = savedCurPar_;
            o->CurLine = savedCurLine_;
            o->CurPos = savedCurPos_;
            o->LentText = nullptr;
        }
        locked_ = false;
    }
}

TRtSpecialTextProperty* TRtRTFText::GetHeaderFooter(int index) const {
    if (index < 0 || index >= static_cast<int>(specialTexts_.size())) return nullptr;
    return specialTexts_[static_cast<size_t>(index)].get();
}

TRtSpecialTextProperty* TRtRTFText::AddHeaderFooter() {
    specialTexts_.push_back(std::make_unique<TRtSpecialTextProperty>(this));
    return specialTexts_.back().get();
}

TRtSpecialTextProperty* TRtRTFText::FindHeaderFooterExact(int range, int kind) const {
    for (const auto& s : specialTexts_)
        if (s->Range == range && s->Kind == kind) return s.get();
    return nullptr;
}

TRtSpecialTextProperty* TRtRTFText::HeaderFooterFor(int range, int kind) {
    if (auto* s = FindHeaderFooterExact(range, kind)) return s;
    auto* s = AddHeaderFooter();
    s->Range = static_cast<uint8_t>(range);
    s->Kind = static_cast<uint8_t>(kind);
    return s;
}

TRtSpecialTextProperty* TRtRTFText::FindHeaderFooter(int p, int kind) const {
    if (p == 0)
        if (auto* s = FindHeaderFooterExact(3, kind)) return s;
    if (auto* s = FindHeaderFooterExact(p % 2 == 0 ? 1 : 2, kind)) return s;
    for (const auto& s : specialTexts_)
        if (s->Kind == kind &&
            (s->Range == 0 || (s->Range == 1 && p % 2 == 0) || (s->Range == 2 && p % 2 == 1) || (s->Range == 3 && p == 0)))
            return s.get();
    return nullptr;
}

void TRtRTFText::ClearHeaderFooterTexts() {
    while (!specialTexts_.empty()) specialTexts_.pop_back();  // the last one first, as they were made
}

void TRtRTFText::RemoveHeaderFooter(TRtSpecialTextProperty* text) {
    auto it = std::find_if(specialTexts_.begin(), specialTexts_.end(), [&](const auto& s) { return s.get() == text; });
    if (it == specialTexts_.end()) return;
    if (&Paragraphs.Link() == &text->Paragraphs) {
        // the text is shown as the body: the body comes back before the text goes
        if (LentText == text) {
            text->SetLocked(false);
        } else {
            const bool layers = LayerSupport;
            LayerSupport = true;
            SelectTextLayer(0);
            LayerSupport = layers;
        }
    }
    std::unique_ptr<TRtSpecialTextProperty> gone = std::move(*it);
    specialTexts_.erase(it);
}

void TRtRTFText::SelectTextLayer(int layer) {
    if (!LayerSupport || layer == layer_ || layer < 0 || layer > 2) return;
    SettleLayout();  // the body's layout is completed while its chain is the current one
    // A selection belongs to the text it was made in: typing must not reach into the one left.
    DropSelection();
    for (const auto& r : textObjects_) r->X = -1000;
    // The layer's text owns its chain all along; the document's head only looks at it.
    if (layer_ == 0) {
        bodyCurPar_ = CurPar;
        bodyCurLine_ = CurLine;
        bodyCurPos_ = CurPos;
    }
    if (layer == 0) {
        Paragraphs.Retarget(&body_);
        CurPar = bodyCurPar_;
        CurLine = bodyCurLine_;
        CurPos = bodyCurPos_;
        layer_ = 0;
    } else {
        SelectedObject = nullptr;
        TRtSpecialTextProperty* s = HeaderFooterFor(CurrentRange, layer == 1 ? 1 : 0);
        if (!s->Paragraphs) s->Paragraphs = NewEmptyParagraph(40);
        Paragraphs.Retarget(&s->Paragraphs);
        CurPar = Paragraphs;
        CurLine = Paragraphs->FirstLine;
        CurPos = 0;
        for (TParagraph* p = Paragraphs; p; p = p->Next) p->Flags |= parChanged;
        ObjectsPaintedInPass = 0;
        layer_ = layer;
    }
    Changed(1);
}

// ====================== TRtObjectBase ======================

void TRtObjectBase::Changed() {
    if (inChanged_ || !Engine) return;
    inChanged_ = true;
    try { Engine->UpdateObjectDisplay(this); } catch (...) { inChanged_ = false; throw; }
    inChanged_ = false;
}

void TRtObjectBase::SetSelected(bool value) {
    if (Engine) Engine->SelectTextObject(value ? TextObj : nullptr);
}

bool TRtObjectBase::UpdateScreenRect() { return Engine ? Engine->GetObjectScreenRect(this) : false; }
bool TRtObjectBase::UpdateLayoutRect() { return Engine ? Engine->GetObjectLayoutRect(this) : false; }

}  // namespace richtext
