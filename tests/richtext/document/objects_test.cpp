// Embedded objects: the object stream, creation by name and extension, field texts.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "richtext/document/rt_data_objects.h"
#include "richtext/document/rt_object.h"

using namespace richtext;
using rttest::AddPar;
using rttest::CoreDoc;

namespace {
// An object that carries a few bytes of data, as a picture would.
class TTestDataObject : public TRtObject {
public:
    using TRtObject::TRtObject;
    std::string ClassName() const override { return "TTestDataObject"; }
    std::string GetDataFormat() override { return "BMP"; }
    void SaveData(fw::TStream& s) override { s.WriteString(Payload); }
    void LoadData(fw::TStream& s) override { Payload = s.ReadAll(); }
    std::string Payload;
};

struct NotAnObject : fw::TPersistent {};

// A field that refuses property errors: the reading stops there.
class TStrictField : public TRtObjectField {
public:
    using TRtObjectField::TRtObjectField;
    std::string ClassName() const override { return "TStrictField"; }
    void ReaderError(bool& handled) override {
        ++Errors;
        handled = false;
    }
    int Errors = 0;
};

std::string Short(const std::string& s) { return std::string(1, char(s.size())) + s; }
}  // namespace

class ObjectStream : public rttest::RtTest {
protected:
    void SetUp() override {
        RtTest::SetUp();
        RegisterClassOnce<TTestDataObject>("TTestDataObject");
        RegisterClassOnce<NotAnObject>("TNotAnObject");
    }
};

TEST_F(ObjectStream, GoldenBytesReadBackAndWriteIdentically) {
    using namespace std::string_literals;
    std::string golden =
        "\x11\x0E\x0F\x00"s + "TRtObjectField\0"s +
        "TPF0" + Short("TRtObjectField") + Short("PageNo1") +
        Short("WidthTW") + "\x03\x40\x0B"s +
        Short("ObjName") + "\x06" + Short("pg") +
        Short("ObjTag") + "\x02\xFB"s +
        Short("WriteRTFMode") + "\x07" + Short("wobBoth") +
        Short("FieldName") + "\x06" + Short("PAGE") +
        "\x00\x00"s + "???\x00"s;
    fw::TMemoryStream in(golden);
    TRtObjectField f;
    f.LoadFromStream(in);
    EXPECT_EQ(f.Name(), "PageNo1");
    EXPECT_EQ(f.WidthTW(), 2880);
    EXPECT_EQ(f.HeightTW(), 720);
    EXPECT_EQ(f.ObjName(), "pg");
    EXPECT_EQ(f.ObjTag(), -5);
    EXPECT_EQ(f.WriteRTFMode(), TRtObjectWriteRTFMode::wobBoth);
    EXPECT_EQ(f.FieldName, "PAGE");
    EXPECT_EQ(f.DataFormat, "???");
    EXPECT_TRUE(f.DataLoaded);
    fw::TMemoryStream out;
    f.SaveToStream(out);
    EXPECT_EQ(out.DataString(), golden);
}

// The in-test fuzzing loop over damaged object streams, labelled as such.
class ObjectStreamRobustness : public ObjectStream {};

TEST_F(ObjectStreamRobustness, DamagedStreamsNeverCrash) {
    // Stored texts may be damaged: cut short or with bytes changed anywhere in the header,
    // the property block or the data. Reading either fails with the library's exception or
    // gives an object; it never reads or writes out of bounds.
    using namespace std::string_literals;
    TTestDataObject src;
    src.Payload = "some pixels";
    src.SetName("Pic1");
    src.SetObjName("a name");
    src.SetHeightTW(1234);
    fw::TMemoryStream good;
    src.SaveToStream(good);
    const std::string base = good.DataString();
    CoreDoc d;
    uint32_t seed = 77;
    auto next = [&] { seed = seed * 1103515245u + 12345u; return seed >> 8; };
    int made = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string z = base;
        if (round % 3 == 0) {
            z.resize(next() % z.size());
        } else {
            for (int k = 1 + int(next() % 4); k > 0; --k) z[next() % z.size()] = char(next());
        }
        try {
            fw::TMemoryStream in(z);
            int32_t h = 0, w = 0, tag = 0;
            std::string name;
            std::unique_ptr<TRtObject> o(CreateRtObjectFromStream(&d, in, h, w, name, tag));
            if (o) {
                ++made;
                fw::TMemoryStream again;
                o->SaveToStream(again);  // whatever was read can be written again
            }
        } catch (const fw::Exception&) {
        }
    }
    EXPECT_GT(made, 0);
}

TEST_F(ObjectStream, DataFormatAndDataFollowTheProperties) {
    TTestDataObject a;
    a.Payload = "pixels";
    a.SetHeightTW(1000);
    fw::TMemoryStream s;
    a.SaveToStream(s);
    std::string bytes = s.DataString();
    EXPECT_EQ(bytes.substr(bytes.size() - 10), std::string("BMP\0pixels", 10));
    TTestDataObject b;
    b.LoadFromStream(s);
    EXPECT_EQ(b.Payload, "pixels");
    EXPECT_EQ(b.HeightTW(), 1000);
    EXPECT_EQ(b.DataFormat, "BMP");
    // an object of another class takes the data but not the properties
    TRtObject other;
    other.LoadFromStream(s);
    EXPECT_EQ(other.HeightTW(), 720);
}

TEST_F(ObjectStream, StreamNameDefersTheData) {
    TTestDataObject a;
    a.Payload = "never written";
    a.SetStreamName("pic.bmp");
    fw::TMemoryStream s;
    a.SaveToStream(s);
    std::string bytes = s.DataString();
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string(4, '\0'));
    TTestDataObject b;
    std::vector<int> states;
    b.OnLoadStream = [&](TRtObject*, const std::string& name, int state, bool& done) {
        EXPECT_EQ(name, "pic.bmp");
        states.push_back(state);
        done = false;
    };
    b.LoadFromStream(s);
    EXPECT_EQ(states, std::vector<int>{0});
    EXPECT_FALSE(b.DataLoaded);
    EXPECT_TRUE(b.Payload.empty());
}

TEST_F(ObjectStream, DamagedHeadersAndUnknownPropertiesAreSurvived) {
    TRtObject o;
    fw::TMemoryStream bad(std::string("\x12\x0E\x05\x00TRtO\0", 9));
    o.LoadFromStream(bad);  // wrong magic: nothing read
    EXPECT_EQ(o.WidthTW(), 1440);
    using namespace std::string_literals;
    std::string withUnknown = "\x11\x0E\x0A\x00"s + "TRtObject\0"s + "TPF0" + Short("TRtObject") + Short("") +
                              Short("Colour") + "\x02\x07"s + Short("HeightTW") + "\x03\xE8\x03"s + "\x00\x00"s +
                              "\x00\x00\x00\x00"s;
    fw::TMemoryStream s(withUnknown);
    o.LoadFromStream(s);
    EXPECT_EQ(o.HeightTW(), 1000);
    int32_t h = 0, w = 0, tag = 0;
    std::string name;
    CoreDoc d;
    std::unique_ptr<TRtObject> made(CreateRtObjectFromStream(&d, s, h, w, name, tag));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(h, 1000);
    EXPECT_EQ(made->Engine, &d);
    // a stream naming a class that is not an embedded object (registered or not) creates
    // no instance of it: it is kept as an unknown object with its stream
    for (std::string cls : {"TNotAnObject"s, "TNoSuchThing"s}) {
        std::string rest = "TPF0" + Short(cls) + Short("") + "\x00\x00"s;
        std::string foreign = "\x11\x0E"s + char(cls.size() + 1) + "\x00"s + cls + "\0"s + rest;
        fw::TMemoryStream fs(foreign);
        std::unique_ptr<TRtObject> kept(CreateRtObjectFromStream(&d, fs, h, w, name, tag));
        auto* u = dynamic_cast<TRtUnknownObject*>(kept.get());
        ASSERT_NE(u, nullptr) << cls;
        EXPECT_EQ(u->OriginalClass, cls);
        EXPECT_EQ(u->OriginalStream(), foreign);
    }
    EXPECT_THROW(CreateObjectByClassName("TNotAnObject"), fw::EClassNotFound);
    EXPECT_THROW(CreateObjectByClassName("TNoSuchThing"), fw::EClassNotFound);
}

TEST_F(ObjectStream, DescendantsCarryTheirAncestorsProperties) {
    // A numbering field has no table of its own: it streams the field's and the object's.
    TRtNumberingField a;
    a.SetName("Num1");
    a.FieldName = "LISTNUM";
    a.FieldMask = "1.";
    a.SetObjTag(300);
    a.SetTag(4);
    fw::TMemoryStream s;
    a.SaveToStream(s);
    using namespace std::string_literals;
    EXPECT_EQ(s.DataString(), "\x11\x0E\x12\x00"s + "TRtNumberingField\0"s + "TPF0" + Short("TRtNumberingField") +
                                  Short("Num1") + Short("Tag") + "\x02\x04"s + Short("ObjTag") + "\x03\x2C\x01"s +
                                  Short("FieldName") + "\x06" + Short("LISTNUM") + Short("FieldMask") + "\x06" +
                                  Short("1.") + "\x00\x00"s + "???\x00"s);
    TRtNumberingField b;
    b.LoadFromStream(s);
    EXPECT_EQ(b.Name(), "Num1");
    EXPECT_EQ(b.FieldName, "LISTNUM");
    EXPECT_EQ(b.FieldMask, "1.");
    EXPECT_EQ(b.ObjTag(), 300);
    EXPECT_EQ(b.Tag(), 4);
}

TEST_F(ObjectStream, PropertyErrorsGoThroughReaderError) {
    using namespace std::string_literals;
    // WidthTW carries a string, then an unknown property, then HeightTW.
    auto stream = [](const std::string& cls) {
        return "TPF0" + Short(cls) + Short("") + Short("WidthTW") + "\x06" + Short("wide") + Short("Colour") +
               "\x02\x07"s + Short("HeightTW") + "\x03\xE8\x03"s + "\x00\x00"s;
    };
    TRtObjectField lenient;  // the default handler skips both and reads on
    fw::TMemoryStream in(stream("TRtObjectField"));
    EXPECT_TRUE(lenient.ReadProperties(in));
    EXPECT_EQ(lenient.WidthTW(), 1440);
    EXPECT_EQ(lenient.HeightTW(), 1000);

    TStrictField strict;  // a refused error ends the reading; the object stays as it was
    fw::TMemoryStream in2(stream("TStrictField"));
    EXPECT_FALSE(strict.ReadProperties(in2));
    EXPECT_EQ(strict.Errors, 1);
    EXPECT_EQ(strict.WidthTW(), 1440);
    EXPECT_EQ(strict.HeightTW(), 720);
}

TEST_F(ObjectStream, CloneCopiesPropertiesAndData) {
    TTestDataObject a;
    a.Payload = "abc";
    a.SetObjName("logo");
    a.SetWidthTW(500);
    std::unique_ptr<TRtObject> c(a.Clone(nullptr));
    ASSERT_NE(c, nullptr);
    auto* t = dynamic_cast<TTestDataObject*>(c.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Payload, "abc");
    EXPECT_EQ(t->ObjName(), "logo");
    EXPECT_EQ(t->WidthTW(), 500);
}

TEST_F(ObjectStream, ExtensionRegistryComparesWholeExtensions) {
    RegisterObjectClassForExtension("TTestDataObject", ".BMPX");
    RegisterObjectClassForExtension("TTestDataObject", ".DAT");
    struct Case { const char* ext; const char* cls; };
    const Case cases[] = {{"datx", ""}, {"dat", "TTestDataObject"}, {".Dat", "TTestDataObject"},
                          {"BMP", "TRtPictureData"}, {"bmpx", "TTestDataObject"}, {"", ""}, {".", ""}};
    for (const auto& c : cases) EXPECT_EQ(FindObjectClassForExtension(c.ext), c.cls) << c.ext;
    CoreDoc d;
    std::unique_ptr<TRtObject> o(CreateObjectForFile(&d, "/nowhere/x.dat", true));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->StreamName(), "/nowhere/x.dat");
    EXPECT_EQ(o->WidthTW(), 1001);
    EXPECT_EQ(o->HeightTW(), 721);
    EXPECT_EQ(CreateObjectForFile(&d, "x.unknown", false), nullptr);
}

TEST_F(ObjectStream, OleHeaderRoundTrip) {
    TRtRTFOLEHeader h;
    h.Version = 0x0501;
    h.FormatId = 2;
    h.ClassName = "Paint.Picture";
    h.ClassNameLength = uint32_t(h.ClassName.size() + 1);
    h.DataSize = 77;
    fw::TMemoryStream s;
    WriteOLEHeader(h, s);
    std::string b = s.DataString();
    EXPECT_EQ(b.size(), 12u + 14u + 12u);
    size_t pos = 0;
    TRtRTFOLEHeader r;
    ASSERT_TRUE(ReadOLEHeader(r, b, pos));
    EXPECT_EQ(pos, b.size());
    EXPECT_EQ(r.ClassName, "Paint.Picture");
    EXPECT_EQ(r.DataSize, 77u);
    pos = 0;
    EXPECT_FALSE(ReadOLEHeader(r, b.substr(0, 20), pos));
}

class Fields : public rttest::RtTest {};

TEST_F(Fields, StandardPageFieldTexts) {
    CoreDoc d;
    TRtObjectField f;
    f.Engine = &d;
    struct Case { const char* name; int page; int pages; bool measuring; const char* text; };
    const Case cases[] = {
        {"PRIORPAGE", 1, 3, false, " "}, {"PRIORPAGE", 4, 5, false, "3"}, {"PRIORPAGE", 4, 12, true, "99"},
        {"NEXTPAGE", 3, 5, false, "4"},  {"page", 2, 5, false, "2"},      {"PAGE", 2, 12, true, "99"},
        {"NUMPAGES", 1, 7, false, "7"},  {"PARNUM", 1, 1, false, "1"},    {"Whatever", 1, 1, false, "<Whatever>"},
    };
    for (const auto& c : cases) {
        f.FieldName = c.name;
        d.CurrentPage = c.page;
        d.Printing = true;
        d.PrintPageCount = c.pages;
        EXPECT_EQ(f.GetFieldText(c.measuring), c.text) << c.name << " p" << c.page;
        EXPECT_FALSE(f.Measuring);
    }
    d.OnTextFieldGetText = [](TRtRTFText*, TRtObjectBase* o, std::string& text, bool& done) {
        if (static_cast<TRtObjectField*>(o)->FieldName == "Whatever") { text = "supplied"; done = true; }
    };
    EXPECT_EQ(f.GetFieldText(false), "supplied");
}

TEST_F(Fields, NumberingFieldOutlineStyleAndLegalNumbers) {
    CoreDoc d;
    TParagraph* a = AddPar(d, "Intro");
    TParagraph* b = AddPar(d, "Part");
    TParagraph* c = AddPar(d, "Sub");
    TParagraph* e = AddPar(d, "Sub2");
    a->NumberLevel = 1; a->Number = 1;
    b->NumberLevel = 1; b->Number = 2;
    c->NumberLevel = 2; c->Number = 1;
    e->NumberLevel = 2; e->Number = 2;
    TRtNumberingField nf;
    nf.Engine = &d;
    nf.Par = b;
    EXPECT_EQ(nf.GetFieldText(false), "II.");
    nf.Par = e;
    EXPECT_EQ(nf.GetFieldText(false), "B.");
    d.LegalNumbering = true;
    EXPECT_EQ(nf.GetFieldText(false), "2.2.");
    nf.Par = a;
    EXPECT_EQ(nf.GetFieldText(false), "1.");
    d.LegalNumbering = false;
    TRtNumberStyleRec bullet;
    bullet.Style = TRtNumberStyle::rt_a;
    bullet.SetAfter(")");
    bullet.Indent = 360;
    TParagraph* g = AddPar(d, "item");
    g->NumberStyle = uint8_t(d.NumberStyles.FindOrAddStyle(bullet));
    g->NumberLevel = 0;  // it took the outline level of the paragraph before it
    g->Number = 28;
    nf.Par = g;
    EXPECT_EQ(nf.GetFieldText(false), "ab)");
    EXPECT_EQ(nf.GetNaturalWidth(), 360);
    NumberingHook = [](TRtRTFText*, TParagraph*, std::string& t) { t = "[" + t + "]"; };
    EXPECT_EQ(nf.GetFieldText(false), "[ab])");
    NumberingHook = nullptr;
}

TEST_F(Fields, FieldArgumentHelpers) {
    EXPECT_EQ(UnquoteFieldArgument("\"  Last Name\" rest"), "Last Name");
    EXPECT_EQ(UnquoteFieldArgument("plain"), "plain");
    EXPECT_EQ(ParseFieldNumber("\"42x"), 42);
    EXPECT_EQ(ParseFieldNumber("x"), 0);
    EXPECT_EQ(ParseFieldNumber("99999999999"), 0);
}

TEST_F(Fields, ParagraphNumberFieldAndBounds) {
    CoreDoc d;
    AddPar(d, "a"); TParagraph* b = AddPar(d, "b");
    d.RenumberParagraphs();
    TRtObjectField f;
    f.Engine = &d;
    f.FieldName = "PARNUM";
    f.ParNumber = 1;
    (void)b;
    EXPECT_EQ(f.GetFieldText(false), "2");
    EXPECT_EQ(f.GetNaturalWidth(), -1);
    EXPECT_EQ(f.GetNaturalHeight(), -1);
    d.OnTextFieldGetBounds = [](TRtRTFText*, TRtObjectBase*, int& w, int& h, int& base) { w = 100; h = 50; base = 40; };
    EXPECT_EQ(f.GetNaturalWidth(), 100);
    EXPECT_EQ(f.GetNaturalHeight(), 50);
}

TEST_F(Fields, LegalNumbersSkipEmptyAndDeeperParagraphs) {
    CoreDoc d;
    TParagraph* a = AddPar(d, "A");   a->NumberLevel = 1;
    TParagraph* e = AddPar(d, "");    e->NumberLevel = 1;  // empty: not counted
    TParagraph* b = AddPar(d, "B");   b->NumberLevel = 1;
    TParagraph* s = AddPar(d, "s");   s->NumberLevel = 2;
    TParagraph* s3 = AddPar(d, "s3"); s3->NumberLevel = 3;
    TParagraph* s2 = AddPar(d, "t");  s2->NumberLevel = 2;
    d.LegalNumbering = true;
    TRtNumberingField nf;
    nf.Engine = &d;
    struct Case { TParagraph* par; const char* text; };
    for (const Case& c : {Case{a, "1."}, Case{e, "1."}, Case{b, "2."}, Case{s, "2.1."}, Case{s3, "2.1.1."},
                          Case{s2, "2.2."}}) {
        nf.Par = c.par;
        EXPECT_EQ(nf.GetFieldText(false), c.text) << c.text;
    }
}

TEST_F(ObjectStream, LatestRegistrationWinsAndFilesOnDemandKeepTheirName) {
    RegisterObjectClassForExtension("TRtObjectField", ".later");
    RegisterObjectClassForExtension("TRtObject", "later");
    EXPECT_EQ(FindObjectClassForExtension("LATER"), "TRtObject");
    CoreDoc d;
    TRtObject* o = CreateObjectForFile(&d, "/nonexistent/x.later", true);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->StreamName(), "/nonexistent/x.later");
    EXPECT_EQ(o->WidthTW(), 1001);
    EXPECT_EQ(o->HeightTW(), 721);
    EXPECT_EQ(o->Color(), int32_t(0x80000005));
    delete o;
    EXPECT_EQ(CreateObjectForFile(&d, "/x/y.none", false), nullptr);
    EXPECT_EQ(DefaultReaderWriter().HTMLReader, "TRtHTMLReader");
}

TEST_F(ObjectStream, ExtraCarriesTheRecordText) {
    CoreDoc d;
    TRtObject o;
    TTextObj* r = d.AddTextObject(nullptr);
    r->SetText("hello there");
    o.TextObj = r;
    fw::TMemoryStream s;
    o.SaveToStream(s);
    EXPECT_EQ(o.Extra(), "hello there");
    TRtObject q;
    TTextObj* r2 = d.AddTextObject(nullptr);
    q.TextObj = r2;
    q.LoadFromStream(s);
    EXPECT_EQ(r2->GetText(), "hello there");
}

TEST(RtOptionSets, OptionsSitOnTheirDeclaredBits) {
    // The editor's default edit options as every form stores them.
    EXPECT_EQ(richtext::rtDefaultEditOptions.Bits(), 23293u);
    EXPECT_EQ(richtext::TRtEditOptions{richtext::rtActivateUndo}.Bits(), 1u << 11);
    EXPECT_EQ(richtext::TRtEditOptions{richtext::rtObjectResizingWidth}.Bits(), 1u << 4);
    EXPECT_EQ(richtext::TRtViewOptions{richtext::rtHideObjectFrame}.Bits(), 1u << 6);
    EXPECT_EQ(richtext::TRtViewOptions{richtext::rtUseAbsoluteFontHeight}.Bits(), 1u << 11);
    EXPECT_EQ(richtext::TStoreOptions{richtext::soNoColorTableInRTF}.Bits(), 1u);
    EXPECT_EQ(richtext::TStoreOptions{richtext::soOnlyHTMLBody}.Bits(), 1u << 12);
    EXPECT_EQ(richtext::TLoadOptions{richtext::loIgnoreHeaderFooter}.Bits(), 1u << 2);
    EXPECT_EQ(richtext::TLoadOptions{richtext::soIgnoreWordwrapInformation}.Bits(), 1u << 7);
}
