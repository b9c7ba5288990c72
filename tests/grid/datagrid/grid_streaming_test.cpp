// The grid in streams: a form's grid written and read back whole, partial saves through the
// grid stream component (parts and property kinds), loads that match columns by field name,
// the forms of older streams, and saves to files and the registry stand-in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/component_stream.h"
#include "framework/core/registry.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/grid_streaming.h"
#include "grid_on_form.h"
#include "support/temp_folder.h"

namespace grid_streaming_test {

using namespace grid;

namespace {

bool Contains(const fw::TMemoryStream& m, const std::string& text) {
    return m.DataString().find(text) != std::string::npos;
}

// A grid with a little of everything: counts, a mode, column, row and cell settings and a
// stored value.
void Fill(TgdGrid& g) {
    g.SetCols(5);
    g.SetRows(6);
    g.SetGridMode(TgdGridMode::gmBrowse);
    g.SetLineColor(fw::clRed);
    g.Font()->SetHeight(-17);  // the heading font follows the grid's until it has its own
    g.HeadingFont().SetStyle(fw::TFontStyles{fw::TFontStyle::fsBold});
    g.GetCol(2)->SetHeading("Name");
    g.GetCol(2)->SetFieldName("NAME");
    g.GetCol(3)->SetWidth(100);
    g.GetCol(4)->SetColor(fw::clYellow);
    g.GetCol(4)->SetReadOnly(true);
    g.SetRowColor(2, fw::clLime);
    g.SetRowDisplayRow(5, 1);
    g.SetCellColor(3, 4, fw::clAqua);
    g.SetCellReadOnly(2, 2, TgdReadOnly::roOn);
    g.SetStoreData(true);
    g.Store()->SetCell(2, 3, cstText, TgdVariant(std::string("Ada")));
}

void ExpectFilled(TgdGrid& g) {
    EXPECT_EQ(g.Cols(), 5);
    EXPECT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.GridMode(), TgdGridMode::gmBrowse);
    EXPECT_EQ(g.LineColor(), fw::clRed);
    EXPECT_TRUE(g.HeadingFont().Style().Contains(fw::TFontStyle::fsBold));
    EXPECT_EQ(g.Font()->Height(), -17);
    EXPECT_EQ(g.GetCol(2)->Heading(), "Name");
    EXPECT_EQ(g.GetCol(2)->FieldName(), "NAME");
    EXPECT_EQ(g.GetCol(3)->Width(), 100);
    EXPECT_EQ(g.GetColWidth(g.DataToDisplayCol(3)), 100);
    EXPECT_EQ(g.GetCol(4)->Color(), fw::clYellow);
    EXPECT_TRUE(g.GetCol(4)->ReadOnly());
    EXPECT_EQ(g.RowColor(2), fw::clLime);
    EXPECT_EQ(g.DataToDisplayRow(5), 1);
    EXPECT_EQ(g.CellColor(3, 4), fw::clAqua);
    EXPECT_EQ(g.CellReadOnly(2, 2), TgdReadOnly::roOn);
    ASSERT_TRUE(g.StoreData());
    EXPECT_EQ(g.Store()->GetCell(2, 3).Value().AsString(), "Ada");
}

}  // namespace

TEST(GridStreaming, AFormsGridIsWrittenAndReadBackWhole) {
    gridtest::GridOnForm a, b;
    Fill(*a.grid);
    fw::TMemoryStream m;
    fw::WriteComponentToStream(m, *a.grid);
    m.SetPosition(0);
    fw::ReadComponentFromStream(m, *b.grid);
    ExpectFilled(*b.grid);
    EXPECT_EQ(b.grid->CellColor(1, 1), fw::clNone);
    // The heading font's attributes read one by one are no font given to the heading: it
    // still follows its parent.
    EXPECT_TRUE(b.grid->HeadingParentFont());
}

TEST(GridStreaming, ADefaultGridWritesOnlyWhatHasNoDefault) {
    gridtest::GridOnForm a;
    fw::TMemoryStream m;
    fw::WriteComponentToStream(m, *a.grid);
    for (const char* name : {"CheckBoxStyle", "Version", "HeadingFont.Name", "HeadingFont.Height"})
        EXPECT_TRUE(Contains(m, name)) << name;
    for (const char* name : {"\x09" "Font.Name", "Cols", "Rows", "GridMode", "ColProperties", "RowProperties", "CellProperties", "Data"})
        EXPECT_FALSE(Contains(m, name)) << name;
    // A grid without rows writes its count.
    a.grid->SetRows(0);
    fw::TMemoryStream none;
    fw::WriteComponentToStream(none, *a.grid);
    EXPECT_TRUE(Contains(none, "Rows"));
}

// Beside its published settings a form's grid carries its image list names when it has some,
// its column collection and its stored cells (an empty store: the end mark and no pictures),
// and neither while its streaming is suspended.
TEST(GridStreaming, TheDefinedPropertiesAFormStreamCarries) {
    struct Case {
        const char* what;
        std::function<void(TgdGrid&)> prepare;
        std::vector<std::string> present, absent;
    };
    const std::string emptyData = std::string("\x04" "Data\x0A\x08\x00\x00\x00", 10) + std::string(8, '\0');
    const Case cases[] = {
        {"an empty store", [](TgdGrid& g) { g.SetStoreData(true); }, {emptyData}, {"ImageListIds"}},
        {"image lists named",
         [](TgdGrid& g) {
             g.ImageListIds().Add("Faces");
             g.ImageListIds().Add("Marks");
         },
         {"ImageListIds", "Faces,Marks"}, {"\x04" "Data"}},
        {"suspended",
         [](TgdGrid& g) {
             g.SetStoreData(true);
             g.GetCol(3)->SetWidth(99);
             g.SuspendStreaming(false);  // never below nothing
             g.SuspendStreaming(true);
         },
         {}, {"ColProperties", "\x04" "Data"}},
        {"resumed",
         [](TgdGrid& g) {
             g.SetStoreData(true);
             g.GetCol(3)->SetWidth(99);
             g.SuspendStreaming(true);
             g.SuspendStreaming(false);
         },
         {"ColProperties", emptyData}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gridtest::GridOnForm f, back;
        c.prepare(*f.grid);
        fw::TMemoryStream m;
        fw::WriteComponentToStream(m, *f.grid);
        for (const std::string& t : c.present) EXPECT_TRUE(Contains(m, t)) << t;
        for (const std::string& t : c.absent) EXPECT_FALSE(Contains(m, t)) << t;
        m.SetPosition(0);
        fw::ReadComponentFromStream(m, *back.grid);
        EXPECT_EQ(back.grid->ImageListIds().CommaText(), f.grid->ImageListIds().CommaText());
    }
}

TEST(GridStreaming, SavingOnlyColumnWidthsThenLoadingChangesTheWidthsOnly) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    g.SetCols(4);
    g.GetCol(3)->SetWidth(100);
    g.GetCol(1)->SetColor(fw::clRed);
    g.GetCol(2)->SetHeading("Name");
    fw::TMemoryStream m;
    g.SaveToStream(m, TgdPropKinds{TgdPropKind::pkCols}, false, 1u << pkColWidth);
    for (const char* name : {"Cols", "DefaultColWidth", "ColProperties", "Width"}) EXPECT_TRUE(Contains(m, name)) << name;
    for (const char* name : {"Color", "Heading", "RowProperties", "\x04Grid"}) EXPECT_FALSE(Contains(m, name)) << name;

    g.GetCol(3)->SetWidth(40);
    g.GetCol(1)->SetColor(fw::clBlue);
    g.GetCol(2)->SetHeading("Other");
    g.GetCol(4)->SetReadOnly(true);
    m.SetPosition(0);
    g.LoadFromStream(m, true);
    EXPECT_EQ(g.GetCol(3)->Width(), 100);
    EXPECT_EQ(g.GetColWidth(g.DataToDisplayCol(3)), 100);
    EXPECT_EQ(g.GetCol(1)->Color(), fw::clBlue);
    EXPECT_EQ(g.GetCol(2)->Heading(), "Other");
    EXPECT_TRUE(g.GetCol(4)->ReadOnly());
    EXPECT_EQ(g.Cols(), 4);
}

TEST(GridStreaming, AFullSaveLoadsIntoAnotherGridAndResetsWhatTheStreamBrings) {
    gridtest::GridOnForm a, b;
    Fill(*a.grid);
    fw::TMemoryStream m;
    a.grid->SaveToStreamAll(m, true);
    // The other grid's own settings of the saved parts go.
    b.grid->SetCols(5);
    b.grid->SetRows(6);
    b.grid->GetCol(1)->SetColor(fw::clMaroon);
    b.grid->SetCellColor(1, 1, fw::clGreen);
    m.SetPosition(0);
    b.grid->LoadFromStream(m, true);
    ExpectFilled(*b.grid);
    EXPECT_EQ(b.grid->GetCol(1)->Color(), fw::clNone);
    EXPECT_EQ(b.grid->CellColor(1, 1), fw::clNone);
}

TEST(GridStreaming, WhatTheComponentWritesFollowsThePartsAndTheDataFlag) {
    gridtest::GridOnForm f;
    TgdGrid& g = *f.grid;
    struct Case {
        TgdPropKinds kinds;
        bool saveData, storeData;
        std::vector<const char*> present, absent;
    };
    const std::vector<Case> cases = {
        {TgdPropKinds{TgdPropKind::pkGrid, TgdPropKind::pkRows}, false, false, {"\x04Grid", "RowProperties"}, {"\x04Rows", "DefaultRowHeight"}},
        {TgdPropKinds{TgdPropKind::pkRows}, false, false, {"\x04Rows", "DefaultRowHeight"}, {"\x04Grid", "ColProperties"}},
        {TgdPropKinds{TgdPropKind::pkCells}, true, false, {"CellProperties"}, {"\x04" "Data"}},
        {TgdPropKinds{TgdPropKind::pkCells}, true, true, {"CellProperties", "\x04" "Data"}, {}},
        {TgdPropKinds{TgdPropKind::pkCells}, false, true, {"CellProperties"}, {"\x04" "Data"}},
    };
    for (const Case& c : cases) {
        g.SetStoreData(c.storeData);
        fw::TMemoryStream m;
        g.SaveToStream(m, c.kinds, c.saveData, AllPropertyKinds);
        for (const char* name : c.present) EXPECT_TRUE(Contains(m, name)) << name;
        for (const char* name : c.absent) EXPECT_FALSE(Contains(m, name)) << name;
    }
}

TEST(GridStreaming, LoadingByFieldNameKeepsTheColumnsAndMapsTheData) {
    gridtest::GridOnForm a, b;
    TgdGrid& src = *a.grid;
    src.SetCols(3);
    src.SetRows(2);
    const char* names[] = {"First", "Last", "Total"};
    for (int c = 1; c <= 3; ++c) src.GetCol(c)->SetFieldName(names[c - 1]);
    src.GetCol(3)->SetColor(fw::clYellow);
    src.SetStoreData(true);
    src.Store()->SetCell(3, 1, cstText, TgdVariant(std::string("93")));
    src.Store()->SetCell(2, 1, cstText, TgdVariant(std::string("Lovelace")));
    fw::TMemoryStream m;
    src.SaveToStream(m, TgdPropKinds{TgdPropKind::pkGrid, TgdPropKind::pkCols}, true, AllPropertyKinds);

    TgdGrid& dst = *b.grid;
    dst.SetCols(2);
    dst.SetRows(2);
    dst.GetCol(1)->SetFieldName("TOTAL");
    dst.GetCol(2)->SetFieldName("First");
    m.SetPosition(0);
    dst.LoadFromStream(m, false);
    EXPECT_EQ(dst.Cols(), 2);
    EXPECT_EQ(dst.GetCol(1)->Color(), fw::clYellow);
    EXPECT_EQ(dst.GetCol(2)->Color(), fw::clNone);
    ASSERT_TRUE(dst.StoreData());
    EXPECT_EQ(dst.Store()->GetCell(1, 1).Value().AsString(), "93");
    EXPECT_TRUE(dst.Store()->GetCell(2, 1).IsEmpty());  // streamed column 1 had no value
    EXPECT_TRUE(dst.FieldState());
}

// Stored cells the loading grid cannot show are dropped on reading: cells of streamed columns
// that no column took by field name, and cells beyond the grid's columns or rows.
TEST(GridStreaming, StoredCellsNoColumnTakesAreDropped) {
    struct Case {
        const char* name;
        bool keepFieldState;
        std::vector<std::string> targetNames;  // the loading grid's field names, one per column
        std::vector<const char*> row1;         // row 1 of the loading grid, grown to 3 columns
    };
    const Case cases[] = {
        // Streamed column 2 has no settings, so no item says where it goes: it goes nowhere.
        {"unmapped column", false, {"Other", "NAME"}, {"", "Ada", ""}},
        {"no column matches", false, {"Other", "Else"}, {"", "", ""}},
        // Matched by number, as far as the grid reaches.
        {"by number", true, {"A", "B"}, {"Ada", "x", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gridtest::GridOnForm a, b;
        TgdGrid& src = *a.grid;
        src.SetCols(2);
        src.SetRows(2);
        src.GetCol(1)->SetFieldName("Name");
        src.SetStoreData(true);
        src.Store()->SetCell(1, 1, cstText, TgdVariant(std::string("Ada")));
        src.Store()->SetCell(2, 1, cstText, TgdVariant(std::string("x")));
        // Cells beyond the grid's counts, as a store may hold them.
        src.Store()->SetCell(3, 1, cstText, TgdVariant(std::string("y")));
        src.Store()->SetCell(1, 3, cstText, TgdVariant(std::string("far")));
        fw::TMemoryStream m;
        src.SaveToStream(m, TgdPropKinds{TgdPropKind::pkGrid, TgdPropKind::pkCols}, true, AllPropertyKinds);

        TgdGrid& dst = *b.grid;
        dst.SetCols(static_cast<int32_t>(c.targetNames.size()));
        dst.SetRows(2);
        for (size_t i = 0; i < c.targetNames.size(); ++i)
            dst.GetCol(static_cast<int32_t>(i + 1))->SetFieldName(c.targetNames[i]);
        m.SetPosition(0);
        dst.LoadFromStream(m, c.keepFieldState);
        ASSERT_TRUE(dst.StoreData());
        ASSERT_EQ(dst.Cols(), 2);
        ASSERT_EQ(dst.Rows(), 2);
        // Dropped, not hidden: growing the grid does not bring them back.
        dst.SetCols(3);
        dst.SetRows(3);
        for (int32_t col = 1; col <= 3; ++col) {
            EXPECT_EQ(fw::VarToStr(dst.Store()->GetCell(col, 1).Value()), c.row1[static_cast<size_t>(col - 1)])
                << "column " << col;
            EXPECT_TRUE(dst.Store()->GetCell(col, 3).IsEmpty()) << "column " << col;
        }
    }
}

TEST(GridStreaming, LoadingByFieldNameResetsOnlyTheColumnsTheStreamMatches) {
    // A full save resets a matched column whole; a partial one only the kinds it carries.
    struct Case {
        TgdPropertyKinds mask;
        fw::TColor matchedColour;
        TgdPropKinds kinds = TgdPropKinds{TgdPropKind::pkCols};
    } cases[] = {{AllPropertyKinds, fw::clNone},
                 {1u << pkColWidth, fw::clBlue},
                 // The saved grid has fewer columns than this one: none of its own goes.
                 {AllPropertyKinds, fw::clNone, TgdPropKinds{TgdPropKind::pkGrid, TgdPropKind::pkCols}}};
    for (const Case& c : cases) {
        gridtest::GridOnForm a, b;
        a.grid->SetCols(1);
        a.grid->GetCol(1)->SetFieldName("Total");
        a.grid->GetCol(1)->SetWidth(99);
        fw::TMemoryStream m;
        a.grid->SaveToStream(m, c.kinds, false, c.mask);
        TgdGrid& d = *b.grid;
        d.SetCols(2);
        d.GetCol(1)->SetFieldName("Name");
        d.GetCol(1)->SetColor(fw::clRed);
        d.GetCol(1)->SetWidth(77);
        d.GetCol(2)->SetFieldName("TOTAL");
        d.GetCol(2)->SetColor(fw::clBlue);
        m.SetPosition(0);
        d.LoadFromStream(m, false);
        EXPECT_EQ(d.Cols(), 2);
        EXPECT_EQ(d.GetCol(1)->Color(), fw::clRed);  // no column of the stream: untouched
        EXPECT_EQ(d.GetCol(1)->Width(), 77);
        EXPECT_EQ(d.GetCol(1)->FieldName(), "Name");
        EXPECT_EQ(d.GetCol(2)->Width(), 99);
        EXPECT_EQ(d.GetCol(2)->Color(), c.matchedColour);
    }
}

TEST(GridStreaming, OlderStreamFormsAreRead) {
    struct Case {
        const char* name;
        const char* ident;
        TgdGridMode mode;
        TgdHorzAlignment heading;
    };
    const Case cases[] = {
        {"EditMode", "emBrowse", TgdGridMode::gmBrowse, TgdHorzAlignment::htaDefault},
        {"EditMode", "EMNONE", TgdGridMode::gmListBox, TgdHorzAlignment::htaDefault},
        {"EditMode", "emWhatever", TgdGridMode::gmEdit, TgdHorzAlignment::htaDefault},
        {"HeadingAlignment", "taLeftJustify", TgdGridMode::gmEdit, TgdHorzAlignment::htaDefault},
        {"HeadingAlignment", "tacenter", TgdGridMode::gmEdit, TgdHorzAlignment::htaCenter},
        {"HeadingAlignment", "taRightJustify", TgdGridMode::gmEdit, TgdHorzAlignment::htaRight},
    };
    for (const Case& c : cases) {
        gridtest::GridOnForm f;
        f.grid->SetGridMode(TgdGridMode::gmEditInsert);
        f.grid->SetGridMode(TgdGridMode::gmEdit);
        fw::TMemoryStream m;
        fw::TWriter w(m);
        w.WriteSignature();
        w.WriteStr("TgdGrid");
        w.WriteStr("Grid1");
        w.WritePropName(c.name);
        w.WriteIdent(c.ident);
        w.WritePropName("Version");
        w.WriteString("1.0");
        w.WriteListEnd();
        w.WriteListEnd();
        m.SetPosition(0);
        fw::ReadComponentFromStream(m, *f.grid);
        EXPECT_EQ(f.grid->GridMode(), c.mode) << c.ident;
        EXPECT_EQ(f.grid->HeadingHorzAlignment(), c.heading) << c.ident;
        EXPECT_EQ(f.grid->Version(), "2.0");
    }
}

TEST(GridStreaming, APropertiesSetOfAnOlderStreamLoadsEveryKind) {
    gridtest::GridOnForm a, b;
    a.grid->SetCols(3);
    a.grid->GetCol(2)->SetColor(fw::clRed);
    a.grid->GetCol(2)->SetWidth(77);
    fw::TMemoryStream m;
    a.grid->SaveToStream(m, TgdPropKinds{TgdPropKind::pkCols}, false, 1u << pkColor);
    // Rewrite "Properties" (a 4-byte string) as the set an older writer kept there.
    std::string bytes = m.DataString();
    const std::string name = std::string("\x0AProperties");
    size_t at = bytes.find(name);
    ASSERT_NE(at, std::string::npos);
    size_t value = at + name.size();
    ASSERT_EQ(bytes[value], static_cast<char>(fw::TValueType::vaString));
    std::string set = std::string(1, static_cast<char>(fw::TValueType::vaSet)) + "\x07pkColor" + std::string(1, '\0');
    bytes.replace(value, 6, set);
    fw::TMemoryStream old(bytes);
    b.grid->SetCols(3);
    b.grid->GetCol(1)->SetColor(fw::clBlue);
    b.grid->LoadFromStream(old, true);
    EXPECT_EQ(b.grid->GetCol(2)->Color(), fw::clRed);
    EXPECT_EQ(b.grid->GetCol(1)->Color(), fw::clNone);  // every kind was reset
}

TEST(GridStreaming, FilesAndTheRegistryCarryTheGrid) {
    testsupport::TempProgramFolder home;
    gridtest::GridOnForm a;
    Fill(*a.grid);
    const std::string file = home.File("grid.gds");
    a.grid->SaveToFile(file, AllPropKinds, true, AllPropertyKinds);
    a.grid->SaveToRegistryAll("\\\\HKEY_CURRENT_USER\\Software\\Tallibar\\Grids", "Scores", true, "");
    a.grid->SaveToRegistryAll("Software\\Tallibar\\Grids", "ScoresFile", true, file);
    {
        gridtest::GridOnForm b;
        b.grid->LoadFromFile(file, true);
        ExpectFilled(*b.grid);
    }
    for (const char* value : {"Scores", "ScoresFile"}) {
        gridtest::GridOnForm b;
        EXPECT_TRUE(b.grid->LoadFromRegistry("\\\\HKEY_CURRENT_USER\\Software\\Tallibar\\Grids", value, true));
        ExpectFilled(*b.grid);
    }
    gridtest::GridOnForm c;
    EXPECT_FALSE(c.grid->LoadFromRegistry("Software\\Tallibar\\Nothing", "Scores", true));
    EXPECT_FALSE(c.grid->LoadFromRegistry("Software\\Tallibar\\Grids", "Missing", true));
    EXPECT_EQ(c.grid->Cols(), 4);
    EXPECT_THROW(c.grid->SaveToRegistryAll("\\\\HKEY_NOWHERE\\Software", "x", false, ""), fw::ERegistryException);
    EXPECT_THROW(c.grid->SaveToRegistryAll("Software\\..\\..\\out", "x", false, ""), fw::ERegistryException);
}

TEST(GridStreaming, ADamagedStreamRaisesAndLeavesTheMarksDown) {
    gridtest::GridOnForm a, b;
    Fill(*a.grid);
    fw::TMemoryStream m;
    a.grid->SaveToStreamAll(m, true);
    std::string bytes = m.DataString();
    for (size_t cut : {size_t(3), bytes.size() / 2, bytes.size() - 1}) {
        fw::TMemoryStream part(bytes.substr(0, cut));
        EXPECT_THROW(b.grid->LoadFromStream(part, false), fw::Exception) << cut;
        EXPECT_FALSE(b.grid->IsReadingGrid());
        EXPECT_FALSE(b.grid->IsPaintLocked());
        EXPECT_TRUE(b.grid->FieldState());
    }
}

TEST(GridCopying, AssignCopiesTheWholeGridAndRefusesOtherObjects) {
    gridtest::GridOnForm a, b;
    Fill(*a.grid);
    a.grid->SelectRowRange(3, 4, false, true);
    b.grid->Assign(*a.grid);
    ExpectFilled(*b.grid);
    EXPECT_EQ(b.grid->GridStatus(), 2);
    EXPECT_TRUE(b.grid->RowSelection().IsSelected(3));
    // The copies are the grid's own: changing the source leaves them.
    a.grid->GetCol(4)->SetColor(fw::clRed);
    a.grid->Store()->SetCell(2, 3, cstText, TgdVariant(std::string("Grace")));
    EXPECT_EQ(b.grid->GetCol(4)->Color(), fw::clYellow);
    EXPECT_EQ(b.grid->Store()->GetCell(2, 3).Value().AsString(), "Ada");

    fw::TComponent other(nullptr);
    try {
        b.grid->Assign(other);
        FAIL() << "no error";
    } catch (const fw::Exception& e) {
        EXPECT_EQ(e.Message, "Grid1: Cannot assign TComponent to TgdGrid");
    }
}

TEST(GridCopying, AssignGridCopiesOnlyTheChosenParts) {
    gridtest::GridOnForm a, b;
    Fill(*a.grid);
    a.grid->SetDefaultRowHeight(19);
    b.grid->SetCols(5);
    b.grid->GetCol(1)->SetHeading("Mine");
    b.grid->AssignGrid(*a.grid, TgdPropKinds{TgdPropKind::pkRows}, false);
    EXPECT_EQ(b.grid->Rows(), 6);
    EXPECT_EQ(b.grid->DefaultRowHeight(), 19);
    EXPECT_EQ(b.grid->RowColor(2), fw::clLime);
    EXPECT_EQ(b.grid->DataToDisplayRow(5), 1);
    EXPECT_EQ(b.grid->GetCol(1)->Heading(), "Mine");  // columns were not chosen
    EXPECT_EQ(b.grid->GetCol(2)->Heading(), "");
    EXPECT_EQ(b.grid->CellColor(3, 4), fw::clNone);
    EXPECT_FALSE(b.grid->StoreData());
    EXPECT_EQ(b.grid->GridMode(), TgdGridMode::gmEdit);
}

// A grid takes another's stored values, growing its store to the source's columns; from
// itself it takes nothing.
TEST(GridCopying, AssignDataTakesTheSourcesValues) {
    gridtest::GridOnForm a, b;
    a.grid->SetCols(6);
    a.grid->SetRows(6);
    a.grid->SetStoreData(true);
    a.grid->SetCellValue(6, 6, TgdVariant(std::string("far")));
    b.grid->SetStoreData(true);
    b.grid->SetCellValue(1, 1, TgdVariant(std::string("mine")));
    b.grid->AssignData(*b.grid);
    EXPECT_EQ(b.grid->Store()->GetCell(1, 1).Value().AsString(), "mine");
    b.grid->AssignData(*a.grid);
    EXPECT_TRUE(b.grid->Store()->GetCell(1, 1).IsEmpty());
    EXPECT_EQ(b.grid->Store()->GetCell(6, 6).Value().AsString(), "far");
    EXPECT_EQ(b.grid->Store()->UsedCols(6), 6);
}

TEST(GridCopying, SettingsCopiedWithoutTheDataDropStoredValuesTheyCannotShow) {
    gridtest::GridOnForm a, b;
    b.grid->SetStoreData(true);
    b.grid->SetCellValue(2, 1, TgdVariant(std::string("Apple")));
    b.grid->SetCellValue(2, 2, TgdVariant(std::string("1")));
    b.grid->SetCellValue(3, 1, TgdVariant(std::string("Pear")));
    b.grid->SetCellValue(4, 1, TgdVariant(std::string("Plum")));
    a.grid->GetCol(2)->SetControlType(TgdControlType::ctCheck);
    a.grid->GetCol(3)->SetControlType(TgdControlType::ctPicture);
    b.grid->AssignGrid(*a.grid, TgdPropKinds{TgdPropKind::pkCols}, false);
    ASSERT_EQ(b.grid->GetCol(2)->ControlType(), TgdControlType::ctCheck);
    EXPECT_EQ(fw::VarToStr(b.grid->Store()->GetCell(2, 1).Value()), "Apple") << "a check box shows any text (grayed)";
    EXPECT_EQ(fw::VarToStr(b.grid->Store()->GetCell(2, 2).Value()), "1");
    EXPECT_EQ(b.grid->Store()->GetCellType(3, 1), 0) << "a text a picture cell cannot show goes";
    EXPECT_EQ(fw::VarToStr(b.grid->Store()->GetCell(4, 1).Value()), "Plum");
}

TEST(GridCopying, ResettingPartsKeepsTheOthersAndTheData) {
    gridtest::GridOnForm a;
    Fill(*a.grid);
    a.grid->ResetProperties(TgdPropKinds{TgdPropKind::pkCols, TgdPropKind::pkCells});
    EXPECT_EQ(a.grid->GetCol(2)->Heading(), "");
    EXPECT_EQ(a.grid->GetCol(3)->Width(), 64);
    EXPECT_FALSE(a.grid->GetCol(4)->ReadOnly());
    EXPECT_EQ(a.grid->CellColor(3, 4), fw::clNone);
    EXPECT_EQ(a.grid->Cols(), 5);
    EXPECT_EQ(a.grid->RowColor(2), fw::clLime);
    EXPECT_EQ(a.grid->GridMode(), TgdGridMode::gmBrowse);
    ASSERT_TRUE(a.grid->StoreData());
    EXPECT_EQ(a.grid->Store()->GetCell(2, 3).Value().AsString(), "Ada");
}
// A copied grid's cells hold fonts and combo settings of their own, not the source's objects,
// so they outlive the source; the cells' own fonts and combos the copy does not bring go.
TEST(GridCopying, CopiedCellFontsAndCombosAreTheCopysOwn) {
    gridtest::GridOnForm b;
    TgdGrid& g = *b.grid;
    fw::TFont big;
    big.SetSize(18);
    g.SetCellButtonType(1, 1, TgdButtonType::btCombo);
    g.CellCombo(1, 1)->SetDropDownRows(7);
    g.SetCellFont(1, 2, &big);
    ASSERT_NE(g.CellFont(1, 2), nullptr);  // handed out: the cell's own font object
    {
        gridtest::GridOnForm a;
        TgdGrid& source = *a.grid;
        big.SetSize(20);
        source.SetCellFont(2, 2, &big);
        source.SetCellButtonType(3, 3, TgdButtonType::btCombo);
        source.CellCombo(3, 3)->SetDropDownRows(9);
        g.Assign(source);
        const fw::TFont* copied = EffectiveFont(g.LevelsOf(2, 2), g.GridLevel());
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, EffectiveFont(source.LevelsOf(2, 2), source.GridLevel()));
        EXPECT_EQ(copied->Size(), 20);
        EXPECT_FALSE(g.CellParentCombo(3, 3));
        EXPECT_NE(g.CellCombo(3, 3), source.CellCombo(3, 3));
        EXPECT_EQ(g.CellCombo(3, 3)->DropDownRows(), 9);
    }
    ASSERT_NE(g.CellFont(2, 2), nullptr);
    EXPECT_EQ(g.CellFont(2, 2)->Size(), 20);
    EXPECT_EQ(g.LineComboOf(3, 3), g.CellCombo(3, 3));
    // What the target's cells had of their own went with the copy.
    EXPECT_TRUE(g.CellParentCombo(1, 1));
    g.SetCellParentCombo(1, 1, false);
    EXPECT_FALSE(g.CellParentCombo(1, 1));
    EXPECT_EQ(g.CellCombo(1, 1)->DropDownRows(), 4);
    EXPECT_TRUE(g.CellParentFont(1, 2));
    g.SetCellParentFont(1, 2, false);
    EXPECT_FALSE(g.CellParentFont(1, 2));
    EXPECT_EQ(g.CellFont(1, 2)->Size(), g.Font()->Size());
}

// Resetting kinds of cell settings lets go of what those kinds held: a reset font leaves the
// cell on its parent's font, reset combo settings (own settings, or the parent's taken back)
// are freed, so setting them again starts afresh; kinds not reset keep theirs.
TEST(GridCopying, ResettingCellSettingsLetsGoOfTheirFontsAndCombos) {
    struct Case {
        const char* what;
        TgdPropertyKinds kinds;
        bool fontGoes, parentComboBack, comboGoes;
    };
    const Case cases[] = {
        {"all", AllPropertyKinds, true, true, true},
        {"font", 1u << pkFont, true, false, false},
        {"parent combo", 1u << pkParentCombo, false, true, true},
        {"own combo", 1u << pkCombo, false, false, true},
        {"colour", 1u << pkColor, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gridtest::GridOnForm f;
        TgdGrid& g = *f.grid;
        fw::TFont big;
        big.SetSize(18);
        g.SetCellFont(2, 2, &big);
        ASSERT_NE(g.CellFont(2, 2), nullptr);
        g.SetCellFont(3, 2, &big);  // a font the cell never handed out
        g.SetCellButtonType(3, 3, TgdButtonType::btCombo);
        g.CellCombo(3, 3)->SetDropDownRows(9);
        g.ResetCellProperties(c.kinds);
        for (int32_t col : {2, 3}) {
            EXPECT_EQ(g.CellParentFont(col, 2), c.fontGoes) << col;
            g.SetCellParentFont(col, 2, false);
            EXPECT_FALSE(g.CellParentFont(col, 2)) << col;
            ASSERT_NE(g.CellFont(col, 2), nullptr) << col;
            EXPECT_EQ(g.CellFont(col, 2)->Size(), c.fontGoes ? g.Font()->Size() : 18) << col;
        }
        EXPECT_EQ(g.CellParentCombo(3, 3), c.parentComboBack);
        g.SetCellParentCombo(3, 3, false);
        EXPECT_FALSE(g.CellParentCombo(3, 3));
        EXPECT_EQ(g.CellCombo(3, 3)->DropDownRows(), c.comboGoes ? 4 : 9);
    }
}
}  // namespace grid_streaming_test
