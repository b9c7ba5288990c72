// The start-up of the object unit: the classes by name (so that object streams, RTF and HTML
// readers create them), the file extensions they take, and their published properties in the
// object stream.
#include <mutex>

#include "framework/core/component_stream.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/font.h"
#include "image/gif_picture.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/objects/rt_ole_gif_objects.h"

namespace richtext {

namespace {

template <class T>
fw::TPropInfo ColorProperty() {
    return fw::IntegerProperty<T>(
        "Color", [](const T& o) { return o.Color(); }, [](T& o, int32_t v) { o.SetColor(v); }, int32_t(0x80000005),
        fw::ColorIdents());
}

template <class T>
fw::TPropInfo FontProperty() {
    return fw::ClassProperty<T>("Font", [](T& o) -> fw::TPersistent* { return &o.Font; });
}

template <class T>
fw::TPropInfo TextProperty() {
    return fw::StringProperty<T>(
        "Text", [](const T& o) { return o.Text(); }, [](T& o, const std::string& v) { o.SetText(v); });
}

void RegisterProperties() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterRtObjectProperties();
        fw::RegisterFontProperties();
        fw::RegisterPropertyTable<fw::TPen>({
            fw::IntegerProperty<fw::TPen>("Color", &fw::TPen::Color, &fw::TPen::SetColor, fw::clBlack, fw::ColorIdents()),
            fw::EnumProperty<fw::TPen, fw::TPenMode>(
                "Mode",
                {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot", "pmMaskPenNot",
                 "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"},
                &fw::TPen::Mode, &fw::TPen::SetMode, fw::TPenMode::pmCopy),
            fw::EnumProperty<fw::TPen, fw::TPenStyle>(
                "Style", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"},
                &fw::TPen::Style, &fw::TPen::SetStyle, fw::TPenStyle::psSolid),
            fw::IntegerProperty<fw::TPen>("Width", &fw::TPen::Width, &fw::TPen::SetWidth, 1),
        });
        fw::RegisterPropertyTable<fw::TBrush>({
            fw::IntegerProperty<fw::TBrush>("Color", &fw::TBrush::Color, &fw::TBrush::SetColor, fw::clWhite,
                                            fw::ColorIdents()),
            fw::EnumProperty<fw::TBrush, fw::TBrushStyle>(
                "Style",
                {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"},
                &fw::TBrush::Style, &fw::TBrush::SetStyle, fw::TBrushStyle::bsSolid),
        });
        fw::RegisterPropertyTable<TRtOImage, TRtObject>({
            fw::StringProperty<TRtOImage>(
                "FileName", [](const TRtOImage& o) { return o.FileName(); },
                [](TRtOImage& o, const std::string& v) { o.SetFileName(v); }),
            fw::BooleanProperty<TRtOImage>("Transparent", &TRtOImage::TransparentProp, &TRtOImage::SetTransparent, false),
            fw::IntegerProperty<TRtOImage>("TransparentColor", &TRtOImage::TransparentColor,
                                           &TRtOImage::SetTransparentColor, int32_t(0x1FFFFFFF), fw::ColorIdents()),
        });
        fw::RegisterPropertyTable<TRtOPaintBox, TRtOImage>({
            fw::BooleanProperty<TRtOPaintBox>("Stretch", &TRtOPaintBox::Stretch, &TRtOPaintBox::SetStretch, false),
            FontProperty<TRtOPaintBox>(),
            ColorProperty<TRtOPaintBox>(),
        });
        fw::RegisterPropertyTable<TRtOShape, TRtObject>({
            ColorProperty<TRtOShape>(),
            fw::ClassProperty<TRtOShape>("Brush", [](TRtOShape& o) -> fw::TPersistent* { return &o.Brush(); }),
            fw::ClassProperty<TRtOShape>("Pen", [](TRtOShape& o) -> fw::TPersistent* { return &o.Pen(); }),
            fw::EnumProperty<TRtOShape, TShapeType>(
                "Shape", {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"},
                &TRtOShape::Shape, &TRtOShape::SetShape, TShapeType::stRectangle),
        });
        fw::RegisterPropertyTable<TRtOEdit, TRtObject>({
            FontProperty<TRtOEdit>(),
            ColorProperty<TRtOEdit>(),
            TextProperty<TRtOEdit>(),
        });
        fw::RegisterPropertyTable<TRtOComboBox, TRtObject>({
            FontProperty<TRtOComboBox>(),
            ColorProperty<TRtOComboBox>(),
            TextProperty<TRtOComboBox>(),
            fw::EnumProperty<TRtOComboBox, fw::TComboBoxStyle>(
                "ComboboxStyle", {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"},
                &TRtOComboBox::ComboboxStyle, &TRtOComboBox::SetComboboxStyle, fw::TComboBoxStyle::csDropDown),
            fw::IntegerProperty<TRtOComboBox>("ItemIndex", &TRtOComboBox::ItemIndex, &TRtOComboBox::SetItemIndex, -1),
        });
        fw::RegisterPropertyTable<TRtOCheckBox, TRtObject>({
            FontProperty<TRtOCheckBox>(),
            ColorProperty<TRtOCheckBox>(),
            TextProperty<TRtOCheckBox>(),
            fw::BooleanProperty<TRtOCheckBox>("Checked", &TRtOCheckBox::CheckedProp, &TRtOCheckBox::SetChecked, false),
            fw::EnumProperty<TRtOCheckBox, fw::TAlignment>("Alignment", {"taLeftJustify", "taRightJustify"},
                                                           &TRtOCheckBox::Alignment, &TRtOCheckBox::SetAlignment,
                                                           fw::TAlignment::taRightJustify),
        });
        fw::RegisterPropertyTable<TRtOMemo, TRtObject>({
            FontProperty<TRtOMemo>(),
            ColorProperty<TRtOMemo>(),
        });
        fw::RegisterPropertyTable<TRtOOLEBox, TRtOImage>({
            ColorProperty<TRtOOLEBox>(),
            fw::BooleanProperty<TRtOOLEBox>("ConvertToMetafile", &TRtOOLEBox::ConvertToMetafile,
                                            &TRtOOLEBox::SetConvertToMetafile, false),
        });
    });
}

}  // namespace

void InitializeEmbeddedObjects() {
    InitializeRichTextDocument();
    image::RegisterGifPicture();
    RegisterProperties();
    RegisterClassOnce<TRtOPaintBox>("TRtOPaintBox");
    RegisterClassOnce<TRtOShape>("TRtOShape");
    RegisterClassOnce<TRtOImage>("TRtOImage");
    RegisterClassOnce<TRtOEdit>("TRtOEdit");
    RegisterClassOnce<TRtOComboBox>("TRtOComboBox");
    RegisterClassOnce<TRtOCheckBox>("TRtOCheckBox");
    RegisterClassOnce<TRtOMemo>("TRtOMemo");
    RegisterClassOnce<TRtOOLEBox>("TRtOOLEBox");
    RegisterClassOnce<TRtOGifImage>("TRtOGifImage");
    OleAllowInPlace = false;
    // the document library's start-up empties the extension table and fills in its own
    // picture data classes; these come after them and so win
    if (FindObjectClassForExtension(".BMP") != "TRtOImage") {
        for (const char* ext : {".BMP", ".WMF", ".EMF"}) RegisterObjectClassForExtension("TRtOImage", ext);
        RegisterObjectClassForExtension("TRtOMemo", ".TXT");
        RegisterObjectClassForExtension("TRtOGifImage", ".GIF");
    }
}

}  // namespace richtext
