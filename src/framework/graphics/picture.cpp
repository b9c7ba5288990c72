// TPicture and the registry of picture file formats.
#include "framework/graphics/picture.h"

#include <map>
#include <mutex>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/icon.h"
#include "framework/graphics/metafile.h"
#include "framework/core/pascal.h"

namespace fw {

namespace {

std::string StripDot(const std::string& ext) { return (!ext.empty() && ext[0] == '.') ? ext.substr(1) : ext; }

struct Registry {
    std::vector<TPictureFormat> formats;
    std::map<uint32_t, TGraphicFactory> clipboard;
    Registry() {
        Add("bmp", "Bitmaps", [] { return std::make_unique<TBitmap>(); });
        Add("emf", "Enhanced Metafiles", [] { return std::make_unique<TMetafile>(); });
        Add("ico", "Icons", [] { return std::make_unique<TIcon>(); });
        Add("wmf", "Metafiles", [] { return std::make_unique<TMetafile>(); });
    }
    void Add(const std::string& ext, const std::string& desc, TGraphicFactory f) {
        std::string e = LowerCase(StripDot(ext));
        std::string cls;
        if (f)
            if (auto g = f()) cls = g->ClassName();
        for (auto& existing : formats)
            if (existing.Extension == e) {
                existing = {e, desc, std::move(f), cls};
                return;
            }
        formats.push_back({e, desc, std::move(f), cls});
    }
};

Registry& Formats() {
    static Registry r;
    return r;
}

}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Assign(const TPersistent& source) {
    if (auto* p = dynamic_cast<const TPicture*>(&source)) {
        if (p != this) SetGraphic(p->Graphic());
        return;
    }
    if (auto* g = dynamic_cast<const TGraphic*>(&source)) {
        SetGraphic(g);
        return;
    }
    TPersistent::Assign(source);
}

void TPicture::SetGraphic(const TGraphic* graphic) {
    if (graphic == graphic_.get() && graphic) return;
    SetGraphic(graphic ? graphic->Clone() : std::unique_ptr<TGraphic>());
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
    graphic_ = std::move(graphic);
    if (graphic_) graphic_->OnChange = [this](TPersistent*) { GraphicChanged(); };
    GraphicChanged();
}

TBitmap& TPicture::Bitmap() {
    if (auto* b = dynamic_cast<TBitmap*>(graphic_.get())) return *b;
    SetGraphic(std::make_unique<TBitmap>());
    return static_cast<TBitmap&>(*graphic_);
}

TMetafile& TPicture::Metafile() {
    if (auto* m = dynamic_cast<TMetafile*>(graphic_.get())) return *m;
    SetGraphic(std::make_unique<TMetafile>());
    return static_cast<TMetafile&>(*graphic_);
}

int32_t TPicture::Width() const { return graphic_ ? graphic_->Width() : 0; }
int32_t TPicture::Height() const { return graphic_ ? graphic_->Height() : 0; }

void TPicture::LoadFromFile(const std::string& fileName) {
    std::string ext;
    size_t dot = fileName.find_last_of('.');
    size_t slash = fileName.find_last_of("/\\");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ext = fileName.substr(dot + 1);
    const TPictureFormat* f = FindFileFormat(ext);
    if (!f || !f->Factory) throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
    std::unique_ptr<TGraphic> g = f->Factory();
    g->LoadFromFile(fileName);
    SetGraphic(std::move(g));
}

void TPicture::SaveToFile(const std::string& fileName) const {
    if (!graphic_) throw EInvalidGraphic("The picture is empty");
    graphic_->SaveToFile(fileName);
}

void TPicture::GraphicChanged() {
    if (OnChange) OnChange(this);
}

void TPicture::RegisterFileFormat(const std::string& extension, const std::string& description, TGraphicFactory factory) {
    Formats().Add(extension, description, std::move(factory));
}

void TPicture::UnregisterFileFormat(const std::string& extension) {
    auto& v = Formats().formats;
    std::string e = LowerCase(StripDot(extension));
    v.erase(std::remove_if(v.begin(), v.end(), [&](const TPictureFormat& f) { return f.Extension == e; }), v.end());
}

const TPictureFormat* TPicture::FindFileFormat(const std::string& extension) {
    std::string e = LowerCase(StripDot(extension));
    for (const auto& f : Formats().formats)
        if (f.Extension == e) return &f;
    return nullptr;
}

std::vector<TPictureFormat> TPicture::FileFormats() { return Formats().formats; }

std::string TPicture::GraphicFilter(const std::string& className) {
    std::string masks, parts;
    for (const auto& f : Formats().formats) {
        if (!className.empty() && f.ClassName != className) continue;
        std::string mask = "*." + f.Extension;
        if (!masks.empty()) masks += ';';
        masks += mask;
        parts += "|" + f.Description + " (" + mask + ")|" + mask;
    }
    if (masks.empty()) return "";
    return "All (" + masks + ")|" + masks + parts;
}

std::string TPicture::GraphicExtension(const std::string& className) {
    for (const auto& f : Formats().formats)
        if (f.ClassName == className) return f.Extension;
    return "";
}

void TPicture::RegisterClipboardFormat(uint32_t format, TGraphicFactory factory) { Formats().clipboard[format] = std::move(factory); }

TGraphicFactory TPicture::FindClipboardFormat(uint32_t format) {
    auto it = Formats().clipboard.find(format);
    return it == Formats().clipboard.end() ? TGraphicFactory() : it->second;
}

}  // namespace fw
