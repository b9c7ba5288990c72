#pragma once
// Helpers of the embedded-object tests: a document with the object classes registered, putting
// an object into its text, and the objects found in it after a read.
#include <gtest/gtest.h>

#include <string>

#include "framework/graphics/bitmap.h"
#include "richtext/editor/engine/paint_engine.h"
#include "richtext/editor/objects/rt_embedded_objects.h"
#include "richtext/editor/objects/rt_ole_gif_objects.h"

namespace rtobjtest {

// Puts object into the text of d as one object character with the given size in twips.
inline richtext::TTextObj* InsertObject(richtext::TRtRTFTextIo& d, richtext::TRtObject* object, int32_t w, int32_t h) {
    richtext::TTextObj* rec = d.AddTextObject(object);
    rec->Width = w;
    rec->Height = h;
    object->SetWidthTW(w);
    object->SetHeightTW(h);
    object->TextObj = rec;
    richtext::TAttr a = d.WritingAttr;
    a.Style = {richtext::afsIsObject};
    a.ObjectId = int16_t(rec->Id);
    d.InsertTextRun("\x01", a);
    return rec;
}

// The only object of a class in the document (nil when there is none or more than one).
template <class T>
T* Only(const richtext::TRtRTFTextIo& d) {
    T* found = nullptr;
    for (const auto& r : d.TextObjects())
        if (auto* o = dynamic_cast<T*>(r->Object)) {
            if (found) return nullptr;
            found = o;
        }
    return found;
}

// A w x h 24-bit bitmap whose pixel (x, y) has the colour f(x, y).
template <class F>
fw::TBitmap Pattern(int w, int h, F f) {
    fw::TBitmap b(w, h, fw::TPixelFormat::pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const fw::TColor c = f(x, y);
            uint8_t* p = b.ScanLine(y) + x * 3;
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
        }
    return b;
}

inline std::string Unhex(const std::string& hex) {
    std::string out;
    int high = -1;
    for (char c : hex) {
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (v < 0) continue;
        if (high < 0) high = v;
        else {
            out += char(high * 16 + v);
            high = -1;
        }
    }
    return out;
}

class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { richtext::InitializeEmbeddedObjects(); }
};

}  // namespace rtobjtest
