#pragma once
// TPicture holds one graphic of any registered kind and picks the kind from a file's
// extension. Picture kinds register themselves once at start-up:
//   TPicture::RegisterFileFormat("gif", "GIF Image", [] { return std::make_unique<TGifImage>(); });
// "bmp" (TBitmap) and "wmf"/"emf" (TMetafile) are registered from the start.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/graphic.h"

namespace fw {

class TBitmap;
class TMetafile;

using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

struct TPictureFormat {
    std::string Extension;    // lower case, without the dot
    std::string Description;  // "Bitmaps", "GIF Image"
    TGraphicFactory Factory;
    std::string ClassName;    // class name of what the factory makes
};

class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;
    std::string ClassName() const override { return "TPicture"; }
    // From another TPicture or any graphic (a copy); from nothing else.
    void Assign(const TPersistent& source) override;

    // The graphic held (nullptr when empty).
    TGraphic* Graphic() const { return graphic_.get(); }
    // Holds a copy of graphic (nullptr empties the picture).
    void SetGraphic(const TGraphic* graphic);
    // Takes graphic over.
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    // The graphic as a bitmap; an empty picture or one of another kind is first replaced by
    // an empty bitmap.
    TBitmap& Bitmap();
    TMetafile& Metafile();
    int32_t Width() const;
    int32_t Height() const;

    // By extension, any case; raises EInvalidGraphic("Unknown picture file extension (.xyz)").
    // A file that cannot be read leaves the picture as it was.
    void LoadFromFile(const std::string& fileName);
    // Raises EInvalidGraphic when the picture is empty.
    void SaveToFile(const std::string& fileName) const;

    std::function<void(TPersistent* Sender)> OnChange;

    // The registry of picture formats. Registering an extension again replaces it.
    static void RegisterFileFormat(const std::string& extension, const std::string& description,
                                   TGraphicFactory factory);
    static void UnregisterFileFormat(const std::string& extension);
    static const TPictureFormat* FindFileFormat(const std::string& extension);
    static std::vector<TPictureFormat> FileFormats();
    // The open-dialog filter of every registered format:
    // "All (*.bmp;*.gif)|*.bmp;*.gif|Bitmaps (*.bmp)|*.bmp|GIF Image (*.gif)|*.gif".
    // With a class name only formats whose graphic has that class name.
    static std::string GraphicFilter(const std::string& className = "");
    static std::string GraphicExtension(const std::string& className);
    // Clipboard formats a graphic can be pasted from (a number and a factory).
    static void RegisterClipboardFormat(uint32_t format, TGraphicFactory factory);
    static TGraphicFactory FindClipboardFormat(uint32_t format);

private:
    void GraphicChanged();
    std::unique_ptr<TGraphic> graphic_;
};

}  // namespace fw
