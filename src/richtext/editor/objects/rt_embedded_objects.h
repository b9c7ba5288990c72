#pragma once
// The visual objects a rich text can carry: a picture (TRtOImage), a picture drawn by the
// program (TRtOPaintBox), a geometric shape (TRtOShape) and four form controls (edit, combo
// box, check box, memo) that show as real controls while the text is edited and as still
// pictures when it is printed. Each paints itself, keeps its data in the object stream and
// writes and reads its own RTF and HTML when the document's writers and readers hand it over.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/graphics/canvas.h"
#include "framework/graphics/picture.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/stdctrls.h"
#include "richtext/document/rt_object.h"

namespace richtext {

class TRtPictureData;

// Where HTML export writes picture files: their names are HTMLPicturePrefix + number +
// extension; the number grows with every file written. The program's start-up sets the prefix
// to its folder and the number to 1.
extern std::string HTMLPicturePrefix;
extern uint32_t HTMLPictureNumber;

// Registers the object classes of this unit and the file extensions they take (once per
// document library start-up; it starts the document library first).
void InitializeEmbeddedObjects();

// The shape object takes the shape kinds of the framework's shape control.
using fw::TShapeType;

// A picture in the text: a bitmap or a metafile held by its picture control.
class TRtOImage : public TRtOImageObject {
public:
    explicit TRtOImage(fw::TComponent* owner = nullptr);
    ~TRtOImage() override;
    std::string ClassName() const override { return "TRtOImage"; }

    // published
    bool TransparentProp() const { return Transparent; }
    void SetTransparent(bool v) { if (v != Transparent) { Transparent = v; Changed(); } }
    int32_t TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(int32_t v) { transparentColor_ = v; }

    fw::TPicture* GetPicture() override;
    virtual void SetPicture(const fw::TPicture& picture);
    void Assign(const fw::TPersistent& source) override;

    void Paint() override;
    void Activate() override {}
    void Deactivate() override {}
    void WriteRTFData(fw::TStream& out) override;
    void ReadRTFData(fw::TStream& data) override;
    void WriteHTML(fw::TStream& out, const std::string& pictureFolder) override;
    bool ReadHTMLTag(const std::string& name, const std::string& tag) override;
    void SetControl(fw::TControl* control) override;
    fw::TControl* GetControl() override;
    // The picture is painted, never shown as a control: its control stays off every window
    // (the object owns it).
    void SetParentWindow(fw::TWinControl*) override {}
    void LoadData(fw::TStream& s) override;
    void SaveData(fw::TStream& s) override;
    std::string GetFileFilter() override;
    std::string GetDataFormat() override;

    // The picture's drawing into rect of canvas, by the rules of the device: a raster display
    // draws the picture as it is, a printer or a vector device from its device-independent
    // form; an object without picture on a printer shows a placeholder.
    void PaintPicture(fw::TCanvas& canvas, const fw::TRect& rect, bool rasterDisplay);
    // True when the canvas is the screen (not a printer, a metafile or a print preview).
    bool IsRasterDisplay(const fw::TCanvas* canvas) const;
    // The "{\pict ...}" group (or the INCLUDEPICTURE field) of the picture; empty without one.
    std::string PictureRtf();
    // The extension of the file an HTML export writes for the picture ("png" for bitmaps and
    // drawings, which browsers do not show as such), empty when there is nothing to write.
    virtual std::string HTMLPictureExtension();
    // Writes that file; false when it could not be written.
    virtual bool SaveHTMLPicture(const std::string& fileName);
    // The "<IMG ...>" tag for a picture file.
    std::string ImageTag(const std::string& src);
    // Writes the picture file of an export under the next number whose file does not exist
    // yet and answers its name (empty when there is no picture); raises EWriteError when the
    // file could not be written.
    std::string WriteHTMLPictureFile();
    // The picture drawn into a bitmap of the object's size in screen pixels.
    std::unique_ptr<fw::TBitmap> Snapshot();
    // The name of the picture file the last HTML export wrote.
    std::string HTMLFileName;

protected:
    std::unique_ptr<fw::TImage> image_;  // the picture control
    // The RTF picture data as read, while the picture is as read: PNG and JPEG data (which
    // the picture holds only decoded) and data that does not decode are written back as they
    // came, and damaged data is drawn as the engine's placeholder.
    std::unique_ptr<TRtPictureData> asRead_;
    bool readingPicture_ = false;
    fw::TControl* foreignControl_ = nullptr;
    int32_t transparentColor_ = 0x1FFFFFFF;
    // Writes hex digits of bytes through the writer's hex hook, else in lines of 128.
    void WriteHex(fw::TStream& out, const std::string& bytes);
};

// A picture that a program event draws the first time it is shown (and after each reset).
class TRtOPaintBox : public TRtOImage {
public:
    using TRtOImage::TRtOImage;
    std::string ClassName() const override { return "TRtOPaintBox"; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v) { stretch_ = v; }
    void Paint() override;
    // The next paint calls OnPaint again.
    void ResetPainted() { painted_ = false; }
    bool Painted() const { return painted_; }
    // Sender, the bitmap canvas to draw on.
    std::function<void(TRtOPaintBox*, fw::TCanvas&)> OnPaint;

private:
    bool stretch_ = false, painted_ = false;
};

class TRtOShape : public TRtObject {
public:
    explicit TRtOShape(fw::TComponent* owner = nullptr);
    ~TRtOShape() override;
    std::string ClassName() const override { return "TRtOShape"; }
    fw::TPen& Pen() { return pen_; }
    void SetPen(const fw::TPen& p) { pen_.Assign(p); }
    fw::TBrush& Brush() { return brush_; }
    void SetBrush(const fw::TBrush& b) { brush_.Assign(b); }
    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType s) { if (s != shape_) { shape_ = s; Changed(); } }
    void Paint() override;
    // The figure in rect with the shape's pen and brush (the fill of Color first unless the
    // shape is transparent).
    void PaintShape(fw::TCanvas& canvas, const fw::TRect& rect);

private:
    fw::TPen pen_;
    fw::TBrush brush_;
    TShapeType shape_ = TShapeType::stRectangle;
};

// The base of the four form controls: the control, its placing over the editor and its still
// picture.
class TRtOFormObject : public TRtObject {
public:
    explicit TRtOFormObject(fw::TComponent* owner = nullptr);
    ~TRtOFormObject() override;
    void UpdateControl() override;
    void HideControl() override;
    void Paint() override;
    // The still picture of the control in rect.
    virtual void PaintStill(fw::TCanvas& canvas, const fw::TRect& rect) = 0;
    virtual std::string Text() const;
    virtual void SetText(const std::string& v);
    void Notification(fw::TComponent* component, fw::TOperation operation) override;

protected:
    // Takes the control over: hidden, tagged with the object, its exit and change events to
    // the object.
    void Adopt(fw::TWinControl* control);
    virtual void ApplyFirstTime() {}
    virtual bool KeepsOwnHeight() const { return false; }
    void FillAndText(fw::TCanvas& canvas, const fw::TRect& rect, const std::string& text);
    bool firstShown_ = false;
};

class TRtOEdit : public TRtOFormObject {
public:
    explicit TRtOEdit(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TRtOEdit"; }
    fw::TEdit* Edit() const;
    void PaintStill(fw::TCanvas& canvas, const fw::TRect& rect) override;
    bool ReadHTMLTag(const std::string& name, const std::string& tag) override;
    bool HTMLTagContinues(const std::string& name) override;
    void LoadData(fw::TStream& s) override;
    std::string GetFileFilter() override;
    std::string GetDataFormat() override { return {}; }
};

class TRtOComboBox : public TRtOFormObject {
public:
    explicit TRtOComboBox(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TRtOComboBox"; }
    fw::TComboBox* Combo() const;
    fw::TStrings& Items();
    fw::TComboBoxStyle ComboboxStyle() const { return style_; }
    void SetComboboxStyle(fw::TComboBoxStyle s);
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t i);
    int32_t GetNaturalHeight() override;
    void PaintStill(fw::TCanvas& canvas, const fw::TRect& rect) override;
    void BeforeSave() override;
    void AfterSave() override;
    void WriteHTML(fw::TStream& out, const std::string& pictureFolder) override;
    bool ReadHTMLTag(const std::string& name, const std::string& tag) override;
    void ReadHTMLChar(char c, void* reader) override;
    bool HTMLTagContinues(const std::string& name) override;
    void LoadData(fw::TStream& s) override;
    void SaveData(fw::TStream& s) override;
    std::string GetFileFilter() override;
    std::string GetDataFormat() override { return "TXT"; }

protected:
    void ApplyFirstTime() override;
    bool KeepsOwnHeight() const override { return true; }

private:
    fw::TComboBoxStyle style_;
    int32_t itemIndex_ = -1, savedIndex_ = -1;
    int currentOption_ = -1;
};

class TRtOCheckBox : public TRtOFormObject {
public:
    explicit TRtOCheckBox(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TRtOCheckBox"; }
    fw::TCheckBox* Box() const;
    bool CheckedProp() const;
    void SetChecked(bool v);
    fw::TAlignment Alignment() const;
    void SetAlignment(fw::TAlignment a);
    int32_t GetNaturalHeight() override;
    void PaintStill(fw::TCanvas& canvas, const fw::TRect& rect) override;
    void WriteHTML(fw::TStream& out, const std::string& pictureFolder) override;
    bool ReadHTMLTag(const std::string& name, const std::string& tag) override;
    void ReadHTMLChar(char c, void* reader) override;
    bool HTMLTagContinues(const std::string& name) override;
    std::string GetDataFormat() override { return {}; }
};

class TRtOMemo : public TRtOFormObject {
public:
    explicit TRtOMemo(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TRtOMemo"; }
    fw::TMemo* Memo() const;
    fw::TStrings& Lines();
    void PaintStill(fw::TCanvas& canvas, const fw::TRect& rect) override;
    void WriteHTML(fw::TStream& out, const std::string& pictureFolder) override;
    bool ReadHTMLTag(const std::string& name, const std::string& tag) override;
    void ReadHTMLChar(char c, void* reader) override;
    bool HTMLTagContinues(const std::string& name) override;
    void LoadData(fw::TStream& s) override;
    void SaveData(fw::TStream& s) override;
    std::string GetFileFilter() override;
    std::string GetDataFormat() override { return "TXT"; }
    // The font size in points that rows and columns are counted in (10 when the font has none).
    int32_t PointSize() const;

private:
    bool reading_ = false;
    std::string readText_;
};

// Helpers shared by the object files.
namespace objects {
// Pixels per inch of the screen the object is shown on (96 outside a document).
int32_t ScreenPpi(const TRtObject& o);
// Text for an HTML attribute or element: & < > and the quotation mark as entities.
std::string HtmlText(const std::string& s);
// The HTML reader's attribute value, nil reader: empty.
std::string TagValue(TRtObject& o, const std::string& name, bool* present = nullptr);
void Out(fw::TStream& s, const std::string& text);
// The library's messages for the file filters of the objects' load dialogs.
constexpr int kMsgGraphicFilter = 56518, kMsgTextFilter = 56520;
}  // namespace objects

}  // namespace richtext
