#include "framework/core/component_stream.h"

#include <gtest/gtest.h>

#include <memory>

namespace component_stream_test {

using namespace fw;

namespace {

enum class TShapeKind { stRectangle, stCircle, stTriangle };
enum : uint32_t { soA = 1, soB = 2, soC = 4 };

class TTestShape : public TComponent {
public:
    using TComponent::TComponent;
    std::string ClassName() const override { return "TTestShape"; }
    int32_t Width() const { return width_; }
    void SetWidth(int32_t v) { width_ = v; }
    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& v) { caption_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    TShapeKind Shape() const { return shape_; }
    void SetShape(TShapeKind v) { shape_ = v; }
    uint32_t Options() const { return options_; }
    void SetOptions(uint32_t v) { options_ = v; }
    long double Ratio() const { return ratio_; }
    void SetRatio(long double v) { ratio_ = v; }
    bool operator==(const TTestShape& o) const {
        return width_ == o.width_ && caption_ == o.caption_ && visible_ == o.visible_ && shape_ == o.shape_ &&
               options_ == o.options_ && ratio_ == o.ratio_ && Tag() == o.Tag();
    }

private:
    int32_t width_ = 100;
    std::string caption_;
    bool visible_ = true;
    TShapeKind shape_ = TShapeKind::stRectangle;
    uint32_t options_ = 0;
    long double ratio_ = 0;
};

// A nested persistent, as a font is.
class TTestFont : public TPersistent {
public:
    std::string ClassName() const override { return "TTestFont"; }
    std::string Name = "Arial";
    int32_t Color = 0;
};

class TTestItem : public TPersistent {
public:
    std::string ClassName() const override { return "TTestItem"; }
    std::string Text;
    int32_t Value = 0;
};

// The less common kinds, a nested object, a collection and a binary defined property.
class TTestRich : public TComponent {
public:
    using TComponent::TComponent;
    std::string ClassName() const override { return "TTestRich"; }
    int64_t Big = 0;
    int32_t Small = 0;
    int32_t Wide = 0;
    std::string Long;
    float Single = 0;
    long double Money = 0;
    double When = 0;
    std::u16string Unicode;
    TTestFont Font;
    std::vector<std::unique_ptr<TTestItem>> Items;
    std::string Data;
};

bool ColorToIdent(int32_t v, std::string& ident) {
    if (v == static_cast<int32_t>(0x80000005)) {
        ident = "clWindow";
        return true;
    }
    return false;
}

bool IdentToColor(const std::string& ident, int32_t& v) {
    if (ident == "clWindow") {
        v = static_cast<int32_t>(0x80000005);
        return true;
    }
    return false;
}

void RegisterTables() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterPropertyTable<TTestShape, TComponent>({
        IntegerProperty<TTestShape>("Width", &TTestShape::Width, &TTestShape::SetWidth),
        StringProperty<TTestShape>("Caption", &TTestShape::Caption, &TTestShape::SetCaption),
        BooleanProperty<TTestShape>("Visible", &TTestShape::Visible, &TTestShape::SetVisible),
        EnumProperty<TTestShape, TShapeKind>("Shape", {"stRectangle", "stCircle", "stTriangle"}, &TTestShape::Shape,
                                             &TTestShape::SetShape, TShapeKind::stRectangle),
        SetProperty<TTestShape>("Options", {"soA", "soB", "soC"}, &TTestShape::Options, &TTestShape::SetOptions, 0u),
        FloatProperty<TTestShape>("Ratio", &TTestShape::Ratio, &TTestShape::SetRatio),
    });
    RegisterPropertyTable<TTestFont>({
        IntegerProperty<TTestFont>(
            "Color", [](const TTestFont& f) { return f.Color; }, [](TTestFont& f, int32_t v) { f.Color = v; },
            std::nullopt, TIntegerIdents{ColorToIdent, IdentToColor}),
        StringProperty<TTestFont>(
            "Name", [](const TTestFont& f) { return f.Name; }, [](TTestFont& f, const std::string& v) { f.Name = v; }),
    });
    RegisterPropertyTable<TTestItem>({
        StringProperty<TTestItem>(
            "Text", [](const TTestItem& i) { return i.Text; }, [](TTestItem& i, const std::string& v) { i.Text = v; }),
        IntegerProperty<TTestItem>(
            "Value", [](const TTestItem& i) { return i.Value; }, [](TTestItem& i, int32_t v) { i.Value = v; }, 0),
    });
    TCollectionAccess items;
    items.Count = [](TPersistent& o) { return static_cast<int>(static_cast<TTestRich&>(o).Items.size()); };
    items.Item = [](TPersistent& o, int i) -> TPersistent* {
        return static_cast<TTestRich&>(o).Items[static_cast<size_t>(i)].get();
    };
    items.Clear = [](TPersistent& o) { static_cast<TTestRich&>(o).Items.clear(); };
    items.Add = [](TPersistent& o) -> TPersistent* {
        auto& list = static_cast<TTestRich&>(o).Items;
        list.push_back(std::make_unique<TTestItem>());
        return list.back().get();
    };
    RegisterPropertyTable<TTestRich, TComponent>(
        {
            Int64Property<TTestRich>(
                "Big", [](const TTestRich& r) { return r.Big; }, [](TTestRich& r, int64_t v) { r.Big = v; }, 0),
            IntegerProperty<TTestRich>(
                "Small", [](const TTestRich& r) { return r.Small; }, [](TTestRich& r, int32_t v) { r.Small = v; }, 0),
            IntegerProperty<TTestRich>(
                "Wide", [](const TTestRich& r) { return r.Wide; }, [](TTestRich& r, int32_t v) { r.Wide = v; }, 0),
            StringProperty<TTestRich>(
                "Long", [](const TTestRich& r) { return r.Long; }, [](TTestRich& r, const std::string& v) { r.Long = v; }),
            FloatProperty<TTestRich>(
                "Single", [](const TTestRich& r) -> long double { return r.Single; },
                [](TTestRich& r, long double v) { r.Single = static_cast<float>(v); }, TFloatType::ftSingle),
            FloatProperty<TTestRich>(
                "Money", [](const TTestRich& r) { return r.Money; }, [](TTestRich& r, long double v) { r.Money = v; },
                TFloatType::ftCurrency),
            FloatProperty<TTestRich>(
                "When", [](const TTestRich& r) -> long double { return r.When; },
                [](TTestRich& r, long double v) { r.When = static_cast<double>(v); }, TFloatType::ftDate),
            WideStringProperty<TTestRich>(
                "Unicode", [](const TTestRich& r) { return r.Unicode; },
                [](TTestRich& r, const std::u16string& v) { r.Unicode = v; }),
            ClassProperty<TTestRich>("Font", [](TTestRich& r) -> TPersistent* { return &r.Font; }),
            CollectionProperty("Items", items),
        },
        [](TPersistent& o, TFiler& filer) {
            auto& r = static_cast<TTestRich&>(o);
            filer.DefineBinaryProperty(
                "Data", [&r](TStream& s) { r.Data = s.ReadAll(); }, [&r](TStream& s) { s.WriteString(r.Data); },
                !r.Data.empty());
        });
}

std::string Bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}

std::string Short(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }

std::string Write(TPersistent& root) {
    TMemoryStream ms;
    WriteComponentToStream(ms, root);
    return ms.DataString();
}

}  // namespace

TEST(ComponentStream, GoldenBytesOfCommonKinds) {
    RegisterTables();
    TTestShape shape;
    shape.SetName("Shape1");
    shape.SetWidth(300);
    shape.SetCaption("Hi");
    shape.SetVisible(false);
    shape.SetShape(TShapeKind::stCircle);
    shape.SetOptions(soA | soC);
    shape.SetRatio(1.5L);

    const std::string golden = "TPF0" + Short("TTestShape") + Short("Shape1") +            //
                               Short("Width") + Bytes({0x03, 0x2C, 0x01}) +                  // vaInt16 300
                               Short("Caption") + Bytes({0x06}) + Short("Hi") +              // vaString
                               Short("Visible") + Bytes({0x08}) +                            // vaFalse
                               Short("Shape") + Bytes({0x07}) + Short("stCircle") +          // vaIdent
                               Short("Options") + Bytes({0x0B}) + Short("soA") + Short("soC") + Bytes({0x00}) +
                               Short("Ratio") + Bytes({0x05, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}) +  // 1.5
                               Bytes({0x00, 0x00});  // end of properties, no children
    EXPECT_EQ(Write(shape), golden);

    TTestShape back;
    TMemoryStream in(golden);
    EXPECT_EQ(ReadComponentFromStream(in, back), "TTestShape");
    EXPECT_EQ(back.Name(), "Shape1");
    EXPECT_TRUE(back == shape);
    EXPECT_EQ(in.Position(), in.Size());
    EXPECT_EQ(Write(back), golden);
}

TEST(ComponentStream, DefaultsAreNotWritten) {
    RegisterTables();
    TTestShape shape;  // Width 100 has no default and is written; the rest are defaults
    shape.SetTag(0);
    const std::string expected = "TPF0" + Short("TTestShape") + Short("") + Short("Width") + Bytes({0x02, 100}) +
                                 Short("Visible") + Bytes({0x09}) + Bytes({0x00, 0x00});
    EXPECT_EQ(Write(shape), expected);
    shape.SetTag(-5);
    EXPECT_NE(Write(shape).find(Short("Tag") + Bytes({0x02, 0xFB})), std::string::npos);  // vaInt8 -5
}

// Descendants that register nothing publish their nearest registered ancestor's properties,
// also when a registered class sits between them and TComponent.
class TTestSquare : public TTestShape {
public:
    using TTestShape::TTestShape;
    std::string ClassName() const override { return "TTestSquare"; }
};
class TTestLabelledShape : public TTestShape {
public:
    using TTestShape::TTestShape;
    std::string ClassName() const override { return "TTestLabelledShape"; }
    std::string Label;
};
class TTestFancyLabel : public TTestLabelledShape {
public:
    using TTestLabelledShape::TTestLabelledShape;
    std::string ClassName() const override { return "TTestFancyLabel"; }
};

TEST(ComponentStream, DescendantsWithoutTablesUseTheNearestAncestors) {
    RegisterTables();
    TTestSquare square;
    square.SetWidth(7);
    square.SetShape(TShapeKind::stTriangle);
    square.SetTag(3);
    EXPECT_EQ(Write(square), "TPF0" + Short("TTestSquare") + Short("") + Short("Tag") + Bytes({0x02, 3}) +
                                 Short("Width") + Bytes({0x02, 7}) + Short("Visible") + Bytes({0x09}) + Short("Shape") +
                                 Bytes({0x07}) + Short("stTriangle") + Bytes({0x00, 0x00}));
    TTestSquare back;
    TMemoryStream in(Write(square));
    EXPECT_EQ(ReadComponentFromStream(in, back), "TTestSquare");
    EXPECT_TRUE(back == square);

    // A class whose descendant was resolved before it had a table: the later table wins.
    TTestFancyLabel fancy;
    fancy.Label = "x";
    // The table is registered once per process: a repeated run finds it there already.
    static bool labelTableRegistered = false;
    if (!labelTableRegistered) {
        EXPECT_EQ(GetPropInfo(fancy, "Label"), nullptr);
        RegisterPropertyTable<TTestLabelledShape, TTestShape>({StringProperty<TTestLabelledShape>(
            "Label", [](const TTestLabelledShape& l) { return l.Label; },
            [](TTestLabelledShape& l, const std::string& v) { l.Label = v; })});
        labelTableRegistered = true;
    }
    ASSERT_NE(GetPropInfo(fancy, "Label"), nullptr);
    EXPECT_NE(GetPropInfo(fancy, "Width"), nullptr);
    EXPECT_NE(Write(fancy).find(Short("Label") + Bytes({0x06}) + Short("x")), std::string::npos);
    // The ancestor's table does not leak to the base or to siblings.
    EXPECT_EQ(GetPropInfo(square, "Label"), nullptr);
    TTestShape plain;
    EXPECT_EQ(GetPropInfo(plain, "Label"), nullptr);
}

TEST(ComponentStream, RareKindsNestedObjectsCollectionsAndBinary) {
    RegisterTables();
    TTestRich rich;
    rich.SetName("Rich1");
    rich.Big = int64_t(1) << 40;
    rich.Small = -129;
    rich.Wide = 100000;
    rich.Long = std::string(300, 'x');
    rich.Single = 0.5f;
    rich.Money = 1.25L;
    rich.When = 2.0;
    rich.Unicode = u"\u00e9\u4e2d";
    rich.Font.Name = "Times New Roman";
    rich.Font.Color = static_cast<int32_t>(0x80000005);
    rich.Items.push_back(std::make_unique<TTestItem>());
    rich.Items.back()->Text = "one";
    rich.Items.push_back(std::make_unique<TTestItem>());
    rich.Items.back()->Value = 7;
    rich.Data = std::string("\x00\x01\x02", 3);

    const std::string golden =
        "TPF0" + Short("TTestRich") + Short("Rich1") +
        Short("Big") + Bytes({0x13, 0, 0, 0, 0, 0, 1, 0, 0}) +           // vaInt64
        Short("Small") + Bytes({0x03, 0x7F, 0xFF}) +                       // vaInt16 -129
        Short("Wide") + Bytes({0x04, 0xA0, 0x86, 0x01, 0x00}) +            // vaInt32 100000
        Short("Long") + Bytes({0x0C, 0x2C, 0x01, 0, 0}) + std::string(300, 'x') +  // vaLString
        Short("Single") + Bytes({0x0F, 0, 0, 0, 0x3F}) +                   // vaSingle 0.5
        Short("Money") + Bytes({0x10, 0xD4, 0x30, 0, 0, 0, 0, 0, 0}) +     // vaCurrency 12500
        Short("When") + Bytes({0x11, 0, 0, 0, 0, 0, 0, 0, 0x40}) +         // vaDate 2.0
        Short("Unicode") + Bytes({0x12, 2, 0, 0, 0, 0xE9, 0x00, 0x2D, 0x4E}) +  // vaWString
        Short("Font.Color") + Bytes({0x07}) + Short("clWindow") +
        Short("Font.Name") + Bytes({0x06}) + Short("Times New Roman") +
        Short("Items") + Bytes({0x0E}) +                                   // vaCollection
        Bytes({0x01}) + Short("Text") + Bytes({0x06}) + Short("one") + Bytes({0x00}) +
        Bytes({0x01}) + Short("Value") + Bytes({0x02, 7}) + Bytes({0x00}) + Bytes({0x00}) +
        Short("Data") + Bytes({0x0A, 3, 0, 0, 0, 0, 1, 2}) +                // vaBinary
        Bytes({0x00, 0x00});
    EXPECT_EQ(Write(rich), golden);

    TTestRich back;
    back.Items.push_back(std::make_unique<TTestItem>());  // replaced by the stream's items
    TMemoryStream in(golden);
    ReadComponentFromStream(in, back);
    EXPECT_EQ(back.Big, rich.Big);
    EXPECT_EQ(back.Small, -129);
    EXPECT_EQ(back.Wide, 100000);
    EXPECT_EQ(back.Long, rich.Long);
    EXPECT_EQ(back.Single, 0.5f);
    EXPECT_EQ(back.Money, 1.25L);
    EXPECT_EQ(back.When, 2.0);
    EXPECT_EQ(back.Unicode, rich.Unicode);
    EXPECT_EQ(back.Font.Name, "Times New Roman");
    EXPECT_EQ(back.Font.Color, static_cast<int32_t>(0x80000005));
    ASSERT_EQ(back.Items.size(), 2u);
    EXPECT_EQ(back.Items[0]->Text, "one");
    EXPECT_EQ(back.Items[1]->Value, 7);
    EXPECT_EQ(back.Data, rich.Data);
    EXPECT_EQ(Write(back), golden);
}

TEST(ComponentStream, ExtendedRealsRoundTrip) {
    struct Case {
        long double value;
        std::string bytes;
    } cases[] = {
        {0.0L, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {1.0L, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
        {-2.0L, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0})},
        {0.1L, Bytes({0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F})},
    };
    for (const Case& c : cases) {
        uint8_t out[10];
        ExtendedToBytes(c.value, out);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 10), c.bytes) << static_cast<double>(c.value);
        EXPECT_EQ(BytesToExtended(reinterpret_cast<const uint8_t*>(c.bytes.data())), c.value);
    }
    uint8_t out[10];
    for (long double v : {1e300L, -3.25e-300L, 123456.789L, 1e4000L}) {
        ExtendedToBytes(v, out);
        EXPECT_EQ(BytesToExtended(out), v);
    }
}

TEST(ComponentStream, UnknownAndBadPropertiesGoToTheErrorHandler) {
    RegisterTables();
    const std::string stream = "TPF0" + Short("TTestShape") + Short("S") +             //
                               Short("Bogus") + Bytes({0x01, 0x02, 5, 0x06}) + Short("x") + Bytes({0x00}) +  // a list
                               Short("Shape") + Bytes({0x07}) + Short("stHexagon") +   // unknown identifier
                               Short("Options") + Bytes({0x0B}) + Short("soZ") + Short("soB") + Bytes({0x00}) +
                               Short("Width") + Bytes({0x06}) + Short("wide") +        // a string for an integer
                               Short("Caption") + Bytes({0x06}) + Short("kept") +
                               Bytes({0x00, 0x00});
    {
        TTestShape shape;
        TMemoryStream in(stream);
        std::vector<std::string> errors;
        ReadComponentFromStream(in, shape, [&](TReader&, const std::string& message, bool& handled) {
            errors.push_back(message);
            handled = true;
        });
        EXPECT_EQ(errors, (std::vector<std::string>{"Property Bogus does not exist", "Invalid property value",
                                                    "Invalid property value", "Invalid property value"}));
        EXPECT_EQ(shape.Caption(), "kept");  // reading went on after each skipped value
        EXPECT_EQ(shape.Width(), 100);
    }
    {
        TTestShape shape;
        TMemoryStream in(stream);
        try {
            ReadComponentFromStream(in, shape);
            ADD_FAILURE() << "no exception";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message, "Property Bogus does not exist");
        }
    }
}

TEST(ComponentStream, DamagedStreamsRaiseInvalidStreamFormat) {
    RegisterTables();
    TTestShape shape;
    shape.SetCaption(std::string(400, 'c'));
    const std::string good = Write(shape);
    std::string hugeLength = good;
    size_t at = hugeLength.find(Short("Caption")) + 8;  // the value's tag, then its length
    ASSERT_EQ(static_cast<uint8_t>(hugeLength[at]), 0x0C);
    hugeLength[at + 4] = '\x7F';
    std::string deep = "TPF0" + Short("TTestShape") + Short("") + Short("Bogus");
    for (int i = 0; i < 10000; ++i) deep += '\x01';  // lists within lists

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"wrong signature", "TPF1" + good.substr(4)},
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 5)},
        {"length past the end", hugeLength},
        {"unknown value tag", "TPF0" + Short("TTestShape") + Short("") + Short("Bogus") + Bytes({0x63, 0, 0})},
        {"nesting bomb", deep},
    };
    for (const Case& c : cases) {
        TTestShape target;
        TMemoryStream in(c.bytes);
        try {
            ReadComponentFromStream(in, target, [](TReader&, const std::string&, bool& handled) { handled = true; });
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message, "Invalid stream format") << c.what;
        }
    }
}

TEST(ComponentStream, ChildrenAreReadThroughTheCallbackOrSkipped) {
    RegisterTables();
    TTestShape root, child;
    root.SetName("Root");
    child.SetName("Child");
    child.SetCaption("inner");
    TMemoryStream ms;
    {
        TWriter w(ms);
        w.WriteSignature();
        w.WriteComponent(root, "TTestShape", "Root", {&child});
    }
    const std::string bytes = ms.DataString();

    TTestShape readRoot;
    TTestShape readChild;
    TMemoryStream in(bytes);
    TReader r(in);
    std::vector<std::string> asked;
    r.OnCreateChild = [&](TReader&, const std::string& cls, const std::string& name) -> TPersistent* {
        asked.push_back(cls + ":" + name);
        return &readChild;
    };
    r.ReadRootComponent(readRoot);
    EXPECT_EQ(asked, std::vector<std::string>{"TTestShape:Child"});
    EXPECT_EQ(readChild.Caption(), "inner");

    TTestShape alone;
    TMemoryStream again(bytes);
    ReadComponentFromStream(again, alone);  // no callback: the child is skipped whole
    EXPECT_EQ(again.Position(), again.Size());
    EXPECT_EQ(alone.Caption(), "");
}

TEST(ComponentStream, PropertyTablesInheritAndLookUpWithoutCase) {
    RegisterTables();
    TTestShape shape;
    std::vector<std::string> names;
    for (const TPropInfo* p : GetPropList(shape)) names.push_back(p->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Tag", "Width", "Caption", "Visible", "Shape", "Options", "Ratio"}));
    ASSERT_NE(GetPropInfo(shape, "caption"), nullptr);
    EXPECT_EQ(GetPropInfo(shape, "caption")->Kind, TPropKind::pkString);
    EXPECT_EQ(GetPropInfo(shape, "Nothing"), nullptr);
    TComponent plain;
    ASSERT_EQ(GetPropList(plain).size(), 1u);  // Tag
}
}  // namespace component_stream_test
