// The settings of columns, rows and cells that travel as nested objects and extra values of the
// stream: own fonts, own combo lists, picture options, spin settings, date-time definitions by
// name, the alignment of older streams, and the image list ids.
#include <gtest/gtest.h>

#include "framework/core/component_stream.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/grid_streaming.h"
#include "grid/datagrid/property_collections.h"
#include "grid/datetime/date_time_component.h"
#include "grid_on_form.h"

namespace grid_streaming_settings_test {

using namespace grid;

namespace {

// A form with a grid and a date-time definition the grid's lines and cells name.
struct Sheet {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    TgdDateTimeDef* dates = new TgdDateTimeDef(&f.form);
    Sheet() {
        dates->SetName("Dates");
        g.SetCols(4);
        g.SetRows(5);
    }
};

bool Contains(const fw::TMemoryStream& m, const std::string& text) {
    return m.DataString().find(text) != std::string::npos;
}

// One of everything that lives beside the plain settings.
void Fill(Sheet& s) {
    TgdGrid& g = s.g;
    TgdCol* c2 = g.GetCol(2);
    fw::TFont bold;
    bold.Assign(*g.Font());
    bold.SetStyle(fw::TFontStyles{fw::TFontStyle::fsBold});
    bold.SetHeight(-19);
    c2->SetFont(&bold);
    fw::TFont italic;
    italic.Assign(g.HeadingFont());
    italic.SetStyle(fw::TFontStyles{fw::TFontStyle::fsItalic});
    c2->SetHeadingFont(&italic);
    c2->ChangeSettings([](TgdSettings& st) {
        st.PictureOptions[poStretch] = TgdDrawOption::dopOff;
        st.PictureOptions[poKeepAspect] = TgdDrawOption::dopOn;
        st.SpinIncrement = 0.25;
        st.SpinOptions = TgdSpinOptions{TgdSpinOption::spoKeyEdit};
    });
    c2->SetDateTimeDef(s.dates);
    c2->SetHeadingVertAlignment(TgdVertAlignment::vtaBottom);
    c2->SetHeadingWordWrap(TgdWordWrap::wwOn);
    // Column 3 picks from its own list of three subjects.
    TgdCol* c3 = g.GetCol(3);
    c3->SetButtonType(TgdButtonType::btCombo);
    TgdCombo* combo = g.ColCombo(3);
    combo->SetDropDownStyle(TgdDropDownStyle::ddDropDownList);
    combo->SetDropDownRows(7);
    combo->SetValueColSorted(true);
    TgdComboGrid* list = combo->ListGrid();
    list->SetStoreData(true);
    list->SetRows(3);
    const char* subjects[] = {"Art", "Biology", "Chemistry"};
    for (int r = 1; r <= 3; ++r) list->SetCellValue(1, r, TgdVariant(subjects[r - 1]));
    // Row 4: its own font, a spin step of 0 and the definition.
    fw::TFont small;
    small.Assign(*g.Font());
    small.SetHeight(-9);
    g.SetRowFont(4, &small);
    g.EnsureRowObject(4).Settings().SpinIncrement = 0;
    g.SetRowDateTimeDef(4, s.dates);
    // Cell (1, 2): a picture option, a font and the definition; cell (4, 5) its own combo.
    g.ChangeCell(1, 2, [](TgdSettings& st) { st.PictureOptions[poCenter] = TgdDrawOption::dopOff; });
    fw::TFont red;
    red.Assign(*g.Font());
    red.SetColor(fw::clRed);
    g.SetCellFont(1, 2, &red);
    g.SetCellDateTimeDef(1, 2, s.dates);
    g.SetCellButtonType(4, 5, TgdButtonType::btCombo);
    g.CellCombo(4, 5)->SetValueCol(2);
    g.ImageListIds().SetCommaText("Pictures,\"Class photos\"");
}

void ExpectFilled(Sheet& s) {
    TgdGrid& g = s.g;
    TgdCol* c2 = g.GetCol(2);
    ASSERT_FALSE(c2->ParentFont());
    EXPECT_TRUE(c2->Font()->Style().Contains(fw::TFontStyle::fsBold));
    EXPECT_EQ(c2->Font()->Height(), -19);
    ASSERT_FALSE(c2->HeadingParentFont());
    EXPECT_TRUE(c2->HeadingFont()->Style().Contains(fw::TFontStyle::fsItalic));
    EXPECT_EQ(c2->Settings().PictureOptions[poStretch], TgdDrawOption::dopOff);
    EXPECT_EQ(c2->Settings().PictureOptions[poShrink], TgdDrawOption::dopDefault);
    EXPECT_EQ(c2->Settings().PictureOptions[poKeepAspect], TgdDrawOption::dopOn);
    EXPECT_DOUBLE_EQ(c2->Settings().SpinIncrement, 0.25);
    EXPECT_EQ(c2->Settings().SpinOptions, TgdSpinOptions{TgdSpinOption::spoKeyEdit});
    EXPECT_EQ(c2->DateTimeDef(), s.dates);
    EXPECT_EQ(c2->HeadingVertAlignment(), TgdVertAlignment::vtaBottom);
    EXPECT_EQ(c2->HeadingWordWrap(), TgdWordWrap::wwOn);
    EXPECT_TRUE(g.ColParentCombo(1));
    ASSERT_FALSE(g.ColParentCombo(3));
    TgdCombo* combo = g.ColCombo(3);
    EXPECT_EQ(combo->DropDownStyle(), TgdDropDownStyle::ddDropDownList);
    EXPECT_EQ(combo->DropDownRows(), 7);
    EXPECT_TRUE(combo->ValueColSorted());
    TgdComboGrid* list = combo->ListGrid();
    ASSERT_EQ(list->Rows(), 3);
    EXPECT_EQ(list->Name(), "");
    EXPECT_EQ(fw::VarToStr(list->GetCellValue(1, 2).Value()), "Biology");
    ASSERT_FALSE(g.RowParentFont(4));
    EXPECT_EQ(g.RowObject(4)->Font()->Height(), -9);
    EXPECT_DOUBLE_EQ(g.RowObject(4)->Settings().SpinIncrement, 0.0);
    EXPECT_EQ(g.RowDateTimeDef(4), s.dates);
    EXPECT_EQ(g.CellProps().SettingsOf(1, 2).PictureOptions[poCenter], TgdDrawOption::dopOff);
    ASSERT_FALSE(g.CellParentFont(1, 2));
    EXPECT_EQ(g.CellFont(1, 2)->Color(), fw::clRed);
    EXPECT_EQ(g.CellDateTimeDef(1, 2), s.dates);
    ASSERT_FALSE(g.CellParentCombo(4, 5));
    EXPECT_EQ(g.CellCombo(4, 5)->ValueCol(), 2);
    EXPECT_EQ(g.ImageListIds().CommaText(), "Pictures,\"Class photos\"");
}

// Nothing of the above: what a fresh grid of the same size holds.
void ExpectPlain(Sheet& s) {
    TgdGrid& g = s.g;
    EXPECT_TRUE(g.GetCol(2)->ParentFont());
    EXPECT_EQ(g.GetCol(2)->Settings().PictureOptions[poStretch], TgdDrawOption::dopDefault);
    EXPECT_DOUBLE_EQ(g.GetCol(2)->Settings().SpinIncrement, 1.0);
    EXPECT_EQ(g.GetCol(2)->DateTimeDef(), nullptr);
    EXPECT_EQ(g.GetCol(2)->HeadingVertAlignment(), TgdVertAlignment::vtaDefault);
    EXPECT_EQ(g.GetCol(2)->HeadingWordWrap(), TgdWordWrap::wwDefault);
    EXPECT_TRUE(g.ColParentCombo(3));
    EXPECT_TRUE(g.CellParentFont(1, 2));
    EXPECT_EQ(g.CellDateTimeDef(1, 2), nullptr);
}

}  // namespace

TEST(GridStreamingSettings, FontsCombosPicturesSpinAndDefinitionsComeBackFromAForm) {
    Sheet a, b;
    Fill(a);
    fw::TMemoryStream m;
    fw::WriteComponentToStream(m, a.g);
    m.SetPosition(0);
    ExpectPlain(b);
    fw::ReadComponentFromStream(m, b.g);
    ExpectFilled(b);
}

TEST(GridStreamingSettings, SaveAndLoadCarryThemAndAPartialMaskOnlyItsKinds) {
    Sheet a;
    Fill(a);
    {
        Sheet b;
        fw::TMemoryStream m;
        a.g.SaveToStreamAll(m, true);
        m.SetPosition(0);
        b.g.LoadFromStream(m, true);
        ExpectFilled(b);
    }
    struct Case {
        TgdPropertyKinds mask;
        std::vector<const char*> present, absent;
    };
    const std::vector<Case> cases = {
        {1u << pkPictureOptions, {"StretchPicture", "KeepAspectRatio", "CenterPicture"}, {"SpinIncrement", "Font.", "Combo", "DateTimeDef"}},
        {1u << pkSpinIncrement, {"SpinIncrement"}, {"SpinOptions", "StretchPicture", "Font."}},
        {1u << pkFont, {"Font.Style", "HeadingFont.Style"}, {"SpinIncrement", "Combo", "DateTimeDef"}},
        // The list is one whole: its own settings and fonts come with it.
        {1u << pkCombo, {"Col.Combo", "Chemistry", "Cell.Combo"}, {"StretchPicture", "SpinIncrement", "DateTimeDef"}},
        {1u << pkDateTimeDef, {"DateTimeDef", "Dates"}, {"Combo", "SpinOptions"}},
    };
    for (const Case& c : cases) {
        fw::TMemoryStream m;
        a.g.SaveToStream(m, TgdPropKinds{TgdPropKind::pkCols, TgdPropKind::pkRows, TgdPropKind::pkCells}, false, c.mask);
        for (const char* name : c.present) EXPECT_TRUE(Contains(m, name)) << c.mask << " " << name;
        for (const char* name : c.absent) EXPECT_FALSE(Contains(m, name)) << c.mask << " " << name;
    }
    // Loading the spin-only save changes the spin step and nothing beside it.
    Sheet b;
    b.g.GetCol(2)->ChangeSettings([](TgdSettings& st) { st.PictureOptions[poShrink] = TgdDrawOption::dopOn; });
    fw::TMemoryStream m;
    a.g.SaveToStream(m, TgdPropKinds{TgdPropKind::pkCols}, false, 1u << pkSpinIncrement);
    m.SetPosition(0);
    b.g.LoadFromStream(m, true);
    EXPECT_DOUBLE_EQ(b.g.GetCol(2)->Settings().SpinIncrement, 0.25);
    EXPECT_EQ(b.g.GetCol(2)->Settings().PictureOptions[poShrink], TgdDrawOption::dopOn);
    EXPECT_TRUE(b.g.GetCol(2)->ParentFont());
}

TEST(GridStreamingSettings, ADefinitionNotOnTheFormLeavesTheLinkEmpty) {
    Sheet a;
    a.g.GetCol(1)->SetDateTimeDef(a.dates);
    fw::TMemoryStream m;
    fw::WriteComponentToStream(m, a.g);
    gridtest::GridOnForm other;  // no component named "Dates" here
    other.grid->SetCols(4);
    m.SetPosition(0);
    fw::ReadComponentFromStream(m, *other.grid);
    EXPECT_EQ(other.grid->GetCol(1)->DateTimeDef(), nullptr);
}

TEST(GridStreamingSettings, TheAlignmentOfOlderStreamsIsReadForColumnsRowsAndCells) {
    // A collection item of each kind carrying "Alignment" and "Align" in the older form.
    struct Case {
        const char* alignment;
        bool align;
        TgdHorzAlignment expected;
    };
    const Case cases[] = {{"taRightJustify", true, TgdHorzAlignment::htaRight},
                          {"TACENTER", true, TgdHorzAlignment::htaCenter},
                          {"taLeftJustify", true, TgdHorzAlignment::htaLeft},
                          {"taRightJustify", false, TgdHorzAlignment::htaDefault},
                          {"taSomething", true, TgdHorzAlignment::htaLeft}};
    for (const Case& c : cases) {
        Sheet s;
        fw::TMemoryStream m;
        fw::TWriter w(m);
        auto item = [&](std::initializer_list<std::pair<const char*, int>> numbers, const char* object) {
            w.WriteListBegin();
            for (auto& [name, value] : numbers) {
                w.WritePropName(name);
                w.WriteInteger(value);
            }
            w.WritePropName(std::string(object) + ".Alignment");
            w.WriteIdent(c.alignment);
            w.WritePropName(std::string(object) + ".Align");
            w.WriteBoolean(c.align);
            w.WriteListEnd();
        };
        w.WriteSignature();
        w.WriteStr("TgdGrid");
        w.WriteStr("Grid1");
        w.WritePropName("ColProperties");
        w.WriteValue(fw::TValueType::vaCollection);
        item({{"DataCol", 2}}, "Col");
        w.WriteListEnd();
        w.WritePropName("RowProperties");
        w.WriteValue(fw::TValueType::vaCollection);
        item({{"DataRow", 3}, {"DisplayRow", 3}}, "Row");
        w.WriteListEnd();
        w.WritePropName("CellProperties");
        w.WriteValue(fw::TValueType::vaCollection);
        item({{"DataCol", 1}, {"DataRow", 4}}, "Cell");
        w.WriteListEnd();
        w.WriteListEnd();
        w.WriteListEnd();
        m.SetPosition(0);
        fw::ReadComponentFromStream(m, s.g);
        EXPECT_EQ(s.g.GetCol(2)->HorzAlignment(), c.expected) << c.alignment << c.align;
        ASSERT_NE(s.g.RowObject(3), nullptr);
        EXPECT_EQ(s.g.RowObject(3)->Settings().HorzAlignment, c.expected) << c.alignment << c.align;
        EXPECT_EQ(s.g.CellProps().SettingsOf(1, 4).HorzAlignment, c.expected) << c.alignment << c.align;
    }
}

TEST(GridStreamingSettings, AColumnsOlderHeadingAlignmentIsReadAndNeverWritten) {
    struct Case {
        const char* alignment;
        bool align;
        TgdHorzAlignment expected;
    };
    const Case cases[] = {{"taRightJustify", true, TgdHorzAlignment::htaRight},
                          {"tacenter", true, TgdHorzAlignment::htaCenter},
                          {"taLeftJustify", true, TgdHorzAlignment::htaLeft},
                          {"taCenter", false, TgdHorzAlignment::htaDefault}};
    for (const Case& c : cases) {
        Sheet s;
        fw::TMemoryStream m;
        fw::TWriter w(m);
        w.WriteSignature();
        w.WriteStr("TgdGrid");
        w.WriteStr("Grid1");
        w.WritePropName("ColProperties");
        w.WriteValue(fw::TValueType::vaCollection);
        w.WriteListBegin();
        w.WritePropName("DataCol");
        w.WriteInteger(2);
        w.WritePropName("Col.HeadingAlignment");
        w.WriteIdent(c.alignment);
        w.WritePropName("Col.HeadingAlign");
        w.WriteBoolean(c.align);
        w.WriteListEnd();
        w.WriteListEnd();
        w.WriteListEnd();
        w.WriteListEnd();
        m.SetPosition(0);
        fw::ReadComponentFromStream(m, s.g);
        EXPECT_EQ(s.g.GetCol(2)->HeadingHorzAlignment(), c.expected) << c.alignment << c.align;
        EXPECT_EQ(s.g.GetCol(1)->HeadingHorzAlignment(), TgdHorzAlignment::htaDefault);
        EXPECT_EQ(s.g.HeadingAlignmentOf(2), c.expected == TgdHorzAlignment::htaDefault ? TgdHorzAlignment::htaLeft : c.expected);
        // Written again, only the new property carries it.
        fw::TMemoryStream out;
        fw::WriteComponentToStream(out, s.g);
        EXPECT_FALSE(Contains(out, "HeadingAlign"));
        EXPECT_EQ(Contains(out, "HeadingHorzAlignment"), c.expected != TgdHorzAlignment::htaDefault) << c.alignment;
    }
}

TEST(GridStreamingSettings, AnOlderHeadingAlignmentEqualToTheKeptOneChangesNothing) {
    Sheet s;
    s.g.SetHeadingHorzAlignment(TgdHorzAlignment::htaLeft);  // kept beside it: left
    s.g.SetLegacyHeadingAlignment(0);
    EXPECT_EQ(s.g.HeadingHorzAlignment(), TgdHorzAlignment::htaLeft);
    s.g.SetLegacyHeadingAlignment(2);
    EXPECT_EQ(s.g.HeadingHorzAlignment(), TgdHorzAlignment::htaCenter);
    s.g.SetLegacyHeadingAlignment(0);
    EXPECT_EQ(s.g.HeadingHorzAlignment(), TgdHorzAlignment::htaDefault);
}

TEST(GridStreamingSettings, AListInsideAListIsSkippedOnReading) {
    Sheet a, b;
    a.g.GetCol(3)->SetButtonType(TgdButtonType::btCombo);
    TgdComboGrid* outer = a.g.ColCombo(3)->ListGrid();
    outer->SetRows(2);
    // Made up through the cell settings (a list's cells take no buttons through their
    // setter): the list's cell carries a list of its own.
    outer->ChangeCell(1, 1, [](TgdSettings& st) { st.ButtonType = TgdButtonType::btCombo; });
    TgdComboGrid* inner = outer->CellCombo(1, 1)->ListGrid();
    inner->SetStoreData(true);
    inner->SetRows(1);
    inner->SetCellValue(1, 1, TgdVariant(std::string("Deep")));
    fw::TMemoryStream m;
    fw::WriteComponentToStream(m, a.g);
    ASSERT_TRUE(Contains(m, "Deep")) << "the writer keeps what it was given";
    m.SetPosition(0);
    fw::ReadComponentFromStream(m, b.g);
    ASSERT_FALSE(b.g.ColParentCombo(3));
    TgdComboGrid* read = b.g.ColCombo(3)->ListGrid();
    EXPECT_EQ(read->Rows(), 2);
    EXPECT_TRUE(read->CellParentCombo(1, 1) || read->CellCombo(1, 1)->ListGrid()->Rows() == 0);
}
}  // namespace grid_streaming_settings_test
