#pragma once
// Two more pictures in the text. The OLE box keeps a document of another program as its data
// (class name and native storage) with the picture of its last view: it is written and read
// back as an RTF object group, and drawn, printed and exported from its picture. No program
// on this system opens such objects, so activating one says so and changes nothing. The GIF
// object keeps a GIF picture (all its frames) as its data, shows its first frame and, on
// screen, plays an animation on the program's clock.
#include <cstdint>
#include <memory>
#include <string>

#include "richtext/editor/objects/rt_embedded_objects.h"

namespace image {
class TGifPicture;
}

namespace richtext {

class TRtOOLEBox;

// Whether OLE objects would be edited in place (kept for the program's settings; nothing is
// edited on this system).
extern bool OleAllowInPlace;

// The text shown when an OLE object is to be opened.
extern const char* const kOleNotAvailable;

// The container of an OLE object: its class name and its storage stream (a 12-byte header of
// signature, drawing aspect and data size, then the native data).
class TEmbeddedOleContainer {
public:
    explicit TEmbeddedOleContainer(TRtOOLEBox* box) : Box(box) {}
    TRtOOLEBox* Box;
    std::string OleClassName;
    std::string Storage;  // the native data
    uint32_t Signature = 0x434F4442;  // "BDOC"
    uint32_t DrawAspect = 1;
    bool Visible = false;
    // The insert-object dialog: no program of this system makes objects of other programs,
    // so the teacher is told so and nothing is chosen (false).
    bool InsertObjectDialog();
    // The container's stream: header and native data.
    std::string SaveToString() const;
    // Reads a stream written by SaveToString; false (nothing changed) when it is damaged.
    bool LoadFromString(const std::string& stream, size_t& used);
};

class TRtOOLEBox : public TRtOImage {
public:
    explicit TRtOOLEBox(fw::TComponent* owner = nullptr);
    ~TRtOOLEBox() override;
    std::string ClassName() const override { return "TRtOOLEBox"; }

    bool ConvertToMetafile() const { return convertToMetafile_; }
    void SetConvertToMetafile(bool v) { convertToMetafile_ = v; }
    TEmbeddedOleContainer* Container() const { return container_.get(); }

    void Paint() override;
    void Activate() override;
    void HideControl() override {}
    // The container's window control (hidden and disabled: nothing is edited in it here); it
    // goes onto the editor window so that the editor can activate the object.
    fw::TControl* GetControl() override { return containerControl_; }
    void SetControl(fw::TControl*) override {}
    void SetParentWindow(fw::TWinControl* window) override { TRtObject::SetParentWindow(window); }
    void Notification(fw::TComponent* component, fw::TOperation operation) override;
    // The OLE object is active for editing (never on this system).
    bool OleActive = false;
    void WriteRTFData(fw::TStream& out) override;
    void ReadRTFData(fw::TStream& data) override;
    std::string HTMLPictureExtension() override;
    bool SaveHTMLPicture(const std::string& fileName) override;
    void LoadData(fw::TStream& s) override;
    void SaveData(fw::TStream& s) override;
    std::string GetDataFormat() override;
    void OleActivated();
    void OleDeactivated();
    // The picture of the object's last view stays what it is: no program draws it anew here.
    void UpdatePicture();

    std::string ObjectName, ObjectTime;
    int32_t ObjectWidth = 0, ObjectHeight = 0;

private:
    std::unique_ptr<TEmbeddedOleContainer> container_;
    fw::TControl* containerControl_ = nullptr;
    bool convertToMetafile_ = false;
};

class TRtOGifImage : public TRtOImage {
public:
    explicit TRtOGifImage(fw::TComponent* owner = nullptr);
    ~TRtOGifImage() override;
    std::string ClassName() const override { return "TRtOGifImage"; }
    image::TGifPicture& Gif() { return *gif_; }
    // Takes a copy of the GIF and shows its first frame.
    void SetGif(const image::TGifPicture& gif);

    void Paint() override;
    void LoadData(fw::TStream& s) override;
    void SaveData(fw::TStream& s) override;
    std::string GetDataFormat() override;
    std::string HTMLPictureExtension() override;
    bool SaveHTMLPicture(const std::string& fileName) override;

private:
    void TakeFirstFrame();
    std::unique_ptr<image::TGifPicture> gif_;
};

}  // namespace richtext
