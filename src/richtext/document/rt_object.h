#pragma once
// Embedded objects: TRtObject (published size, name, tag, RTF write mode, stream name and
// the object stream that carries class name, published properties and data), the picture
// base, the field objects (page numbers, dates, paragraph numbers, list numbers), the
// registry of classes by file extension, creation by class name, and the OLE 1.0 header.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/streams.h"
#include "framework/graphics/font.h"
#include "framework/widgets/keys.h"
#include "richtext/document/rt_object_base.h"

namespace fw {
class TControl;
class TWinControl;
class TPicture;
}  // namespace fw

namespace richtext {

class TRtCustomTextReader;
class TRtCustomTextWriter;

enum class TRtObjectWriteRTFMode : uint8_t { wobOnlyStandard, wobOnlyRTF, wobBoth };

constexpr uint16_t kObjectStreamMagic = 0x0E11;

class TRtObject : public TRtObjectBase {
public:
    explicit TRtObject(fw::TComponent* owner = nullptr);
    ~TRtObject() override;
    std::string ClassName() const override { return "TRtObject"; }

    // published
    int32_t WidthTW() const { return WidthTW_; }
    void SetWidthTW(int32_t v) { WidthTW_ = v; }
    int32_t HeightTW() const { return HeightTW_; }
    void SetHeightTW(int32_t v) { HeightTW_ = v; }
    const std::string& ObjName() const { return ObjName_; }
    void SetObjName(const std::string& v) { ObjName_ = v; }
    int32_t ObjTag() const { return ObjTag_; }
    void SetObjTag(int32_t v) { ObjTag_ = v; }
    TRtObjectWriteRTFMode WriteRTFMode() const { return writeRTFMode_; }
    void SetWriteRTFMode(TRtObjectWriteRTFMode v) { writeRTFMode_ = v; }
    const std::string& StreamName() const { return streamName_; }
    void SetStreamName(const std::string& v) { streamName_ = v; }
    const std::string& Extra() const { return extra_; }
    void SetExtra(const std::string& v) { extra_ = v; }

    // The object's own font (owned); a change repaints the object unless it is active, then
    // calls OnFontChange.
    fw::TFont Font;
    void SetFont(const fw::TFont& font) { Font.Assign(font); }
    std::function<void(fw::TPersistent*)> OnFontChange;
    // Selects Font into the canvas with its size in layout units (10 points when the size is
    // not positive) as a negative height.
    void PrepareFont(fw::TCanvas* canvas);
    int32_t Color() const { return color_; }
    void SetColor(int32_t v) { if (v != color_) { color_ = v; Changed(); } }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v) { if (v != parentFont_) { parentFont_ = v; Changed(); } }
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v) { if (v != parentColor_) { parentColor_ = v; Changed(); } }
    bool Transparent = false;
    bool Active = false;
    bool IsObject = true;  // false for fields
    std::string DataFormat;
    bool DataLoaded = false;
    bool DisplayUpdated = false;
    // The reader that hands the object its RTF picture and object properties while it loads
    // (nil outside a read).
    TRtCustomTextReader* Reader = nullptr;
    // The writer that hands the object the RTF output (its escaping, hex hook and copy mode);
    // nil outside a write.
    TRtCustomTextWriter* Writer = nullptr;
    // Sender, stream name, state (0 load, 2 display, 3 selection, 4 edit), done.
    std::function<void(TRtObject*, const std::string&, int, bool&)> OnLoadStream;
    // The editor's mouse hooks, set by the editor that shows the object: an object with a
    // control of its own reports the mouse on that control through them (client coordinates).
    std::function<void(TRtObject*)> OnObjectClick;
    std::function<void(TRtObject*, fw::TShiftState, int, int)> OnObjectMouseMove;
    std::function<void(TRtObject*, fw::TMouseButton, fw::TShiftState, int, int)> OnObjectMouseDown, OnObjectMouseUp;

    // Before a whole-window paint: not shown until the pass paints the object again.
    void BeforePaint() override { DisplayUpdated = false; }
    // virtual operations
    virtual void EndActivity() { Deactivate(); }
    virtual void FontChanged() {
        if (!Active) Changed();
        if (OnFontChange) OnFontChange(&Font);
    }
    virtual void ReaderError(bool& handled) { handled = true; }
    virtual void BeforeLoad() {}
    virtual void BeforeSave() {}
    virtual void AfterSave() {}
    virtual TRtObject* Clone(fw::TComponent* owner);
    // Puts the object's control on a window (the editor's): hidden first, then reparented.
    virtual void SetParentWindow(fw::TWinControl* window);
    fw::TWinControl* ParentWindow() const { return parentWindow_; }
    virtual void WriteRTFData(fw::TStream&) {}
    // The HTML of the object; pictureFolder is where the page refers to its picture files.
    virtual void WriteHTML(fw::TStream&, const std::string& pictureFolder) { (void)pictureFolder; }
    virtual void ReadRTFData(fw::TStream&) {}
    virtual bool ReadHTMLTag(const std::string&, const std::string&) { return false; }
    virtual void ReadHTMLChar(char, void*) {}
    virtual bool HTMLTagContinues(const std::string&) { return false; }
    // The control that shows the object in a window (edit boxes, combo boxes ...). The object
    // owns it unless a parent window was set, which then frees it with its children.
    virtual void SetControl(fw::TControl* control) { control_ = control; }
    virtual fw::TControl* GetControl() { return control_; }
    virtual void ResetEditState() {}
    virtual void WriteProperties(fw::TStream& s);
    virtual bool ReadProperties(fw::TStream& s);
    virtual void LoadData(fw::TStream&) {}
    virtual void SaveData(fw::TStream&) {}
    virtual std::string GetFileFilter() { return {}; }
    virtual std::string GetDataFormat() { return "???"; }
    virtual void SaveToFile(const std::string& fileName);
    virtual void LoadFromFile(const std::string& fileName);
    virtual void Edit();
    virtual void ToggleSelection();
    virtual void Loaded() {}
    void DrawFrame() override;
    void Deactivate() override { Active = false; }

    void SaveToStream(fw::TMemoryStream& s);
    void LoadFromStream(fw::TMemoryStream& s);
    void UpdateDisplay();
    void ActivateIfVisible();
    void RepaintControl();
    // Moves the control when its bounds differ, else only repaints it.
    void SetControlBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    // Paints the object; an object that raises while painting keeps its place in the text and
    // shows a placeholder instead.
    void PaintOrPlaceholder();
    // The window colour with the record's text, else ObjName, else "<Graphic>" at the top left.
    void PaintPlaceholder();

protected:
    bool loadingStream_ = false;
    bool inUpdateDisplay_ = false;

private:
    TRtObjectWriteRTFMode writeRTFMode_ = TRtObjectWriteRTFMode::wobOnlyStandard;
    std::string streamName_, extra_;
    int32_t color_ = int32_t(0x80000005);
    bool parentFont_ = false, parentColor_ = false;
    fw::TControl* control_ = nullptr;
    fw::TWinControl* parentWindow_ = nullptr;
};

class TRtOImageObject : public TRtObject {
public:
    using TRtObject::TRtObject;
    std::string ClassName() const override { return "TRtOImageObject"; }
    // The picture the object shows; nil for objects that keep no picture.
    virtual fw::TPicture* GetPicture() { return nullptr; }
    // A bitmap or metafile goes into the picture; other sources as for any persistent.
    void Assign(const fw::TPersistent& source) override;
    // Pixel size of the picture; 0 without one (the base keeps its natural size then).
    virtual int32_t PicturePixelWidth();
    virtual int32_t PicturePixelHeight();
    int32_t GetNaturalWidth() override;
    int32_t GetNaturalHeight() override;
};

class TRtObjectField : public TRtObject {
public:
    explicit TRtObjectField(fw::TComponent* owner = nullptr) : TRtObject(owner) { IsObject = false; }
    std::string ClassName() const override { return "TRtObjectField"; }
    std::string FieldName, FieldMask;
    bool Measuring = false;
    int32_t ParNumber = 0;
    TParagraph* Par = nullptr;
    TLine* Chunk = nullptr;
    int32_t BoundsWidth = -1, BoundsHeight = -1, BoundsBase = -1;

    virtual std::string GetFieldText(bool measuring);
    std::string StandardFieldText();
    int32_t GetNaturalWidth() override;
    int32_t GetNaturalHeight() override;
};

class TRtNumberingField : public TRtObjectField {
public:
    using TRtObjectField::TRtObjectField;
    std::string ClassName() const override { return "TRtNumberingField"; }
    std::string GetFieldText(bool measuring) override;
    int32_t GetNaturalWidth() override;
    const TRtNumberStyleRec* LastStyle = nullptr;
    bool LegalNumbering = false;
};

// A program-wide hook that may change a list number text (editor, paragraph, text).
extern std::function<void(TRtRTFText*, TParagraph*, std::string&)> NumberingHook;

// ---- object stream helpers ----
// Registers the published-property tables of TRtObject and TRtObjectField with the
// component stream (done once; the stream operations here call it themselves).
void RegisterRtObjectProperties();
void WriteObjectHeader(fw::TStream& s, const std::string& className);
// Reads the class-name header; an empty name for a wrong magic or an overlong name.
std::string ReadObjectHeader(fw::TStream& s);
void AfterObjectStreamRead(TRtObject* object);
TRtObject* CreateRtObjectFromStream(TRtRTFText* document, fw::TMemoryStream& s, int32_t& height,
                                    int32_t& width, std::string& name, int32_t& tag);

// ---- registry ----
void RegisterObjectClassForExtension(const std::string& className, const std::string& extension);
std::string FindObjectClassForExtension(const std::string& extension);
// Creates a registered embedded-object class (no owner); raises EClassNotFound for an
// unknown name or a class that is not an embedded object.
TRtObject* CreateObjectByClassName(const std::string& className);
TRtObject* CreateObjectForExtension(TRtRTFText* editor, const std::string& extension);
TRtObject* CreateObjectForFile(TRtRTFText* editor, const std::string& fileName, bool onDemand);

// ---- field helpers ----
std::string UnquoteFieldArgument(const std::string& text);
int32_t ParseFieldNumber(const std::string& text);

// ---- OLE 1.0 embedded-object header ----
struct TRtRTFOLEHeader {
    uint32_t Version = 0, FormatId = 0, ClassNameLength = 0;
    std::string ClassName;
    uint32_t TopicNameLength = 0, ItemNameLength = 0, DataSize = 0;
};
// Reads the header from buffer at pos and advances pos; false when the buffer is too short.
bool ReadOLEHeader(TRtRTFOLEHeader& header, const std::string& buffer, size_t& pos);
void WriteOLEHeader(const TRtRTFOLEHeader& header, fw::TMemoryStream& s);

}  // namespace richtext
