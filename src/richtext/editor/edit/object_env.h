#pragma once
// TRtObjectEnv: an editor's object environment. It puts pictures and other embedded objects
// into the text at the cursor, names text objects, makes picture objects from files, finds the
// object and resize handle under a point, and draws the rubber frame while an object is moved
// or resized with the mouse.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/component.h"
#include "framework/graphics/geometry.h"
#include "richtext/editor/engine/input_engine.h"

namespace richtext {

class TRtObject;
class TRtCustomRtfEditClass;

// Handle codes of ObjectAtPoint.
enum : uint8_t {
    ohLeft = 0x1, ohRight = 0x2, ohTop = 0x4, ohBottom = 0x8, ohHorzMiddle = 0x20, ohVertMiddle = 0x40
};
// Cursors of the handles.
enum : int32_t { crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9 };

class TRtObjectEnv : public fw::TPersistent {
public:
    TRtObjectEnv(TRtCustomRtfEditClass* editor, TRtRTFTextInput& engine) : Editor(editor), Engine(engine) {}
    std::string ClassName() const override { return "TRtObjectEnv"; }

    // Inserts a TRtObject, TBitmap, TMetafile, TPicture or TImage at the cursor; the new text
    // object's id, 0 when nothing was inserted.
    uint16_t InsertObject(fw::TPersistent* source);
    void SetObjectText(int id, const std::string& text);
    TRtObject* LoadPictureObject(const std::string& fileName, bool onDemand);
    // x, y in layout units of the text.
    TTextObj* ObjectAtPoint(int32_t x, int32_t y);
    void BeginObjectDrag(const fw::TRect& rect, TTextObj* record);
    void MoveObjectDrag(int32_t dx, int32_t dy, int32_t dw, int32_t dh);
    void EndObjectDrag();
    void DrawObjectFrame();
    // Turns a bitmap or metafile into a new object of the class registered for it.
    void GraphicToObject(fw::TPersistent*& source, std::unique_ptr<TRtObject>& made);

    TRtCustomRtfEditClass* Editor;
    TRtRTFTextInput& Engine;
    std::function<bool()> CanEdit;
    std::function<void(TTextObj*, int32_t dx, int32_t dy, int32_t dw, int32_t dh)> OnObjectMoved;
    // The editor's attach hook: (object, var call again).
    std::function<void(TRtObject*, bool&)> AttachObject;
    // The screen's pixels per inch for picture sizes.
    int32_t ScreenPixelsPerInch = 96;

    bool DragActive = false, FrameDrawn = false;
    TTextObj* DragObject = nullptr;
    fw::TRect Frame;
    int32_t MovedX = 0, MovedY = 0, ChangedW = 0, ChangedH = 0;
    uint8_t HandleCode = 0;
    int32_t HandleCursor = 0;
};

}  // namespace richtext
