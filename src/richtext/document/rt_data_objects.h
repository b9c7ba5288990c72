#pragma once
// Objects that keep data this library does not draw itself, so that a document read from RTF
// is written back without losing it: pictures (metafile, bitmap, PNG and JPEG data with their
// RTF picture properties), OLE objects (class, name, size, native data and the picture of
// their result) and objects of an object stream whose class the program does not know. The
// RTF reader fills them through the picture and object properties it collected.
#include <cstdint>
#include <memory>
#include <string>

#include "richtext/document/rt_object.h"

namespace fw {
class TGraphic;
}

namespace richtext {

// Kinds of RTF picture data.
enum : uint8_t {
    rtpkWindowsMetafile = 0, rtpkEnhancedMetafile = 1, rtpkDIBitmap = 2, rtpkBitmap = 3, rtpkBitmapFile = 4,
    rtpkPNG = 5, rtpkJPEG = 6
};

// The picture properties the RTF reader collects for one picture.
struct TRtRtfPictureProps {
    int32_t GoalWidth = 0, GoalHeight = 0;    // twips ("\picwgoal", "\pichgoal")
    int32_t PicWidth = 0, PicHeight = 0;      // "\picw", "\pich"
    int32_t ScaleX = 0, ScaleY = 0;           // percent, 0 = none
    std::string Data;                         // the decoded picture bytes
    std::string FileName;                     // "\picfile" or a field's file name
    bool InQuotes = false;
    uint8_t Kind = rtpkWindowsMetafile;
    uint8_t Anchor = 0;                       // 1 paragraph, 2 page
    int32_t X = 0, Y = 0;
    uint8_t Wrap = 0;
    int32_t BitsPerPixel = 0, Planes = 1, WidthBytes = 0;
    uint8_t ObjectStream = 0;
    int32_t DataStart = 0;
    int32_t MapMode = 0;                      // "\wmetafile" parameter
};

// The OLE object properties the RTF reader collects.
struct TRtRtfObjectProps {
    std::string ClassName, ObjectName, ObjectTime;
    int32_t Width = 0, Height = 0;  // twips ("\objw", "\objh")
    std::string Data;               // "\objdata", decoded
    uint8_t Update = 0;
};

// The reader's properties while it reads a picture or an object; nil outside an RTF read.
const TRtRtfPictureProps* ReaderPictureProps(TRtCustomTextReader* reader);
const TRtRtfObjectProps* ReaderObjectProps(TRtCustomTextReader* reader);

// A picture kept as the bytes of its RTF data. Written back as the same "\pict" group.
class TRtPictureData : public TRtOImageObject {
public:
    explicit TRtPictureData(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TRtPictureData"; }
    int32_t PicturePixelWidth() override;
    int32_t PicturePixelHeight() override;
    void ReadRTFData(fw::TStream& data) override;
    void WriteRTFData(fw::TStream& out) override;
    std::string GetDataFormat() override { return "PIC"; }
    void SaveData(fw::TStream& s) override;
    void LoadData(fw::TStream& s) override;
    // The "{\pict ...}" group of the picture; empty without data.
    std::string PictRtf() const;
    // Draws the picture stretched into the object's rectangle on the canvas the engine gave
    // it: bitmaps, PNG and JPEG data decoded, metafiles played. Damaged data raises (the
    // engine then shows a placeholder).
    void Paint() override;
    // The picture as a graphic to draw (decoded once per change of the data); raises
    // EInvalidGraphic for damaged data.
    const fw::TGraphic& Graphic();
    // A Windows metafile's bytes as a file the framework plays: the room before the records
    // becomes a placeable header when the records set no window of their own.
    std::string MetafileFileBytes() const;

    uint8_t Kind = rtpkWindowsMetafile;
    int32_t PicWidth = 0, PicHeight = 0, GoalWidth = 0, GoalHeight = 0, ScaleX = 0, ScaleY = 0;
    int32_t BitsPerPixel = 0, Planes = 1, WidthBytes = 0, MapMode = 8;
    std::string Bytes;  // metafiles start with the 22-byte room of a placeable header

private:
    std::shared_ptr<fw::TGraphic> decoded_;  // the graphic of Bytes, made on first paint
    std::string decodedFrom_;
};

// An OLE object kept as data: its class, name and native data, and its result picture.
class TRtOleData : public TRtPictureData {
public:
    explicit TRtOleData(fw::TComponent* owner = nullptr) : TRtPictureData(owner) {}
    std::string ClassName() const override { return "TRtOleData"; }
    void ReadRTFData(fw::TStream& data) override;
    void WriteRTFData(fw::TStream& out) override;
    std::string GetDataFormat() override { return "OLE"; }
    void SaveData(fw::TStream& s) override;
    void LoadData(fw::TStream& s) override;

    std::string OleClass, OleName;
    int32_t OleWidth = 0, OleHeight = 0;
    std::string OleBytes;
};

// An object of an object stream whose class this program does not know: the stream after
// the class-name header is kept and written back unchanged under the same class name.
class TRtUnknownObject : public TRtObject {
public:
    explicit TRtUnknownObject(fw::TComponent* owner = nullptr) : TRtObject(owner) {}
    std::string ClassName() const override { return "TRtUnknownObject"; }
    std::string GetDataFormat() override { return "UNK"; }
    void SaveData(fw::TStream& s) override;
    void LoadData(fw::TStream& s) override;
    // The object stream as it was read (header included).
    std::string OriginalStream() const;

    std::string OriginalClass;
    std::string Rest;  // the bytes after the class-name header
};

void RegisterDataObjectClasses();

}  // namespace richtext
