// TMetafile: recorded canvas operations played back scaled.
#include "framework/graphics/metafile.h"

#include "framework/graphics/canvas_private.h"
#include "framework/graphics/metafile_player.h"
#include "framework/graphics/metafile_writer.h"

namespace fw {

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;

TMetafile::TMetafile(const TMetafile& o)
    : TGraphic(), records_(o.records_), fileBytes_(o.fileBytes_), width_(o.width_), height_(o.height_), inch_(o.inch_), enhanced_(o.enhanced_) {}

TMetafile& TMetafile::operator=(const TMetafile& o) {
    if (this != &o) Assign(o);
    return *this;
}

void TMetafile::Assign(const TPersistent& source) {
    if (auto* m = dynamic_cast<const TMetafile*>(&source)) {
        if (m == this) return;
        records_ = m->records_;
        fileBytes_ = m->fileBytes_;
        width_ = m->width_;
        height_ = m->height_;
        inch_ = m->inch_;
        enhanced_ = m->enhanced_;
        Changed();
        return;
    }
    if (auto* g = dynamic_cast<const TGraphic*>(&source)) {
        // Any other graphic becomes a recording of its drawing.
        Clear();
        width_ = g->Width();
        height_ = g->Height();
        {
            TMetafileCanvas c(*this);
            g->Draw(c, Rect(0, 0, width_, height_));
        }
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

std::unique_ptr<TGraphic> TMetafile::Clone() const { return std::make_unique<TMetafile>(*this); }

void TMetafile::SetWidth(int32_t w) {
    if (w == width_) return;
    width_ = std::max(0, w);
    Changed();
}

void TMetafile::SetHeight(int32_t h) {
    if (h == height_) return;
    height_ = std::max(0, h);
    Changed();
}

// 0.01 mm from pixels at Inch per inch: 2540 hundredths of a millimetre per inch.
int32_t TMetafile::MMWidth() const { return static_cast<int32_t>((int64_t(width_) * 2540 + inch_ / 2) / inch_); }
int32_t TMetafile::MMHeight() const { return static_cast<int32_t>((int64_t(height_) * 2540 + inch_ / 2) / inch_); }
void TMetafile::SetMMWidth(int32_t v) { SetWidth(static_cast<int32_t>((int64_t(v) * inch_ + 1270) / 2540)); }
void TMetafile::SetMMHeight(int32_t v) { SetHeight(static_cast<int32_t>((int64_t(v) * inch_ + 1270) / 2540)); }

void TMetafile::Clear() {
    records_.clear();
    fileBytes_.clear();
    Changed();
}

void TMetafile::Draw(TCanvas& canvas, const TRect& rect) const {
    if (!fileBytes_.empty()) {
        PlayMetafileFile(fileBytes_, canvas, rect);
        return;
    }
    if (records_.empty()) return;
    // The recording holds surface pixels: play it with the target's mapping set aside, into
    // the rectangle's place on the target's surface.
    const TRect deviceRect = canvas.LogicalToDevice(rect);
    const int32_t mapMode = canvas.MapMode();
    const TPoint windowOrg = canvas.WindowOrg(), viewportOrg = canvas.ViewportOrg();
    const TSize windowExt = canvas.WindowExt(), viewportExt = canvas.ViewportExt();
    canvas.SetMapMode(MM_TEXT);
    canvas.SetWindowOrg(0, 0);
    canvas.SetViewportOrg(0, 0);
    auto restoreMapping = [&] {
        canvas.SetMapMode(mapMode);
        canvas.SetWindowOrg(windowOrg.X, windowOrg.Y);
        canvas.SetViewportOrg(viewportOrg.X, viewportOrg.Y);
        canvas.SetWindowExt(windowExt.cx, windowExt.cy);
        canvas.SetViewportExt(viewportExt.cx, viewportExt.cy);
    };
    MetaMap map{deviceRect, width_, height_};
    // keep what the target had, to restore it afterwards
    TPen pen(canvas.Pen());
    TBrush brush(canvas.Brush());
    TFont font(canvas.Font());
    TPoint penPos = canvas.PenPos();
    TCopyMode copyMode = canvas.CopyMode();
    uint32_t textAlign = canvas.TextAlign();
    int32_t charExtra = canvas.TextCharacterExtra();
    bool hadClip = canvas.HasClipRegion();
    TRegion clip = canvas.ClipRegion();
    try {
        for (const auto& rec : records_) {
            CanvasPrivate::ApplyState(canvas, *rec, map);
            rec->replay(canvas, map, hadClip ? &clip : nullptr);
        }
    } catch (...) {
        canvas.SelectClipRegion(hadClip ? &clip : nullptr);
        restoreMapping();
        throw;
    }
    canvas.SelectClipRegion(hadClip ? &clip : nullptr);
    restoreMapping();
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
    canvas.SetFont(font);
    canvas.SetPenPos(penPos);
    canvas.SetCopyMode(copyMode);
    canvas.SetTextAlign(textAlign);
    canvas.SetTextCharacterExtra(charExtra);
}

void TMetafile::LoadFromStream(TStream& stream) {
    int64_t avail = stream.Size() - stream.Position();
    if (avail <= 0 || avail > kMaxMetafileBytes) throw EInvalidGraphic(kInvalidMetafile);
    std::string bytes(static_cast<size_t>(avail), '\0');
    stream.ReadBuffer(bytes.data(), avail);
    TSize size = CheckMetafileFile(bytes);  // raises for damaged files
    records_.clear();
    fileBytes_ = std::move(bytes);
    width_ = size.cx;
    height_ = size.cy;
    inch_ = 96;
    enhanced_ = fileBytes_.size() >= 4 && static_cast<uint8_t>(fileBytes_[0]) == 1 && fileBytes_[1] == 0;
    Changed();
}

void TMetafile::SaveToStream(TStream& stream) const {
    if (!fileBytes_.empty()) {
        stream.WriteBuffer(fileBytes_.data(), static_cast<int64_t>(fileBytes_.size()));
        return;
    }
    // a recording is written in the format Enhanced chooses
    const std::string bytes = WriteMetafileFile(records_, width_, height_, enhanced_);
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

TMetafileCanvas::TMetafileCanvas(TMetafile& metafile) : metafile_(metafile) {
    CanvasPrivate::SetRecorder(*this, [this](std::shared_ptr<const Recording> rec) { pending_.push_back(std::move(rec)); });
}

TMetafileCanvas::~TMetafileCanvas() {
    if (metafile_.width_ == 0 || metafile_.height_ == 0) {
        TRect b;
        for (const auto& r : pending_) UnionRect(b, b, r->bounds);
        if (metafile_.width_ == 0) metafile_.width_ = std::max(0, b.Right);
        if (metafile_.height_ == 0) metafile_.height_ = std::max(0, b.Bottom);
    }
    metafile_.records_ = std::move(pending_);
    try {
        metafile_.Changed();
    } catch (...) {
    }
}

}  // namespace fw
