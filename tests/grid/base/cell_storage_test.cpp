// The 2-D cell store: values and their types, row and column deletion, the byte stream with
// shared pictures, column maps, and damaged streams that must leave the store untouched.
#include "grid/base/cell_storage.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace cell_storage_test {

using namespace grid;

namespace {

std::string Hex(const std::string& bytes) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

std::string Saved(const Tgd2DStorage& s) {
    fw::TMemoryStream m;
    s.SaveToStream(m);
    return m.DataString();
}

std::string Hex2Bytes(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::shared_ptr<fw::TBitmap> Picture(int w, int h) {
    auto b = std::make_shared<fw::TBitmap>(w, h);
    return b;
}

}  // namespace

TEST(CellStorage, UnwrittenCellsAreUnassigned) {
    Tgd2DStorage s;
    EXPECT_TRUE(s.GetCell(3, 4).IsEmpty());
    EXPECT_EQ(s.GetCellType(3, 4), cstEmpty);
    s.SetCell(3, 4, cstText, TgdVariant());
    EXPECT_EQ(s.RowSlots(), 0);  // an empty value into an empty cell allocates nothing
    s.SetCell(3, 4, cstText, TgdVariant("x"));
    s.SetCell(3, 4, cstText, TgdVariant());
    EXPECT_EQ(s.GetCellType(3, 4), cstEmpty);
}

TEST(CellStorage, ValuesComeBackByType) {
    Tgd2DStorage s;
    auto pic = Picture(2, 2);
    s.SetCell(1, 1, cstText, TgdVariant("abc"));
    s.SetCell(2, 1, cstInteger, TgdVariant(7));
    s.SetCell(3, 1, cstPicture, TgdVariant(pic));
    s.SetCell(4, 1, cstNull, TgdVariant::Null());
    s.SetCell(5, 1, cstPictureName, TgdVariant("smile"));
    s.SetCell(6, 1, cstPicture, TgdVariant(12345));  // a plain integer never becomes a picture
    EXPECT_EQ(fw::VarToStr(s.GetCell(1, 1).Value()), "abc");
    EXPECT_EQ(s.GetCell(2, 1).Value().AsInteger(), 7);
    EXPECT_EQ(s.GetCell(3, 1).Picture(), pic);
    EXPECT_TRUE(s.GetCell(4, 1).IsNull());
    EXPECT_EQ(s.GetCellType(5, 1), cstPictureName);
    EXPECT_EQ(s.GetCellType(6, 1), cstEmpty);
    EXPECT_EQ(pic.use_count(), 2);
    s.SetCell(3, 1, cstPicture, TgdVariant(pic));  // the same picture again: one reference
    EXPECT_EQ(pic.use_count(), 2);
    s.SetCell(3, 1, cstInteger, TgdVariant(1));  // an integer over a picture releases it
    EXPECT_EQ(pic.use_count(), 1);
    s.SetCell(1, 1, cstInteger, TgdVariant(3));
    EXPECT_EQ(s.GetCellType(1, 1), cstInteger);
    EXPECT_EQ(s.UsedCols(1), 5);
}

TEST(CellStorage, TheStreamOfOneTextCellInRowSeven) {
    Tgd2DStorage s;
    s.SetCell(1, 7, cstText, TgdVariant("ab"));
    EXPECT_EQ(Hex(Saved(s)), "07000000" "01000000" "01" "02000000" "6162" "00000000" "00000000");
    EXPECT_EQ(Hex(Saved(Tgd2DStorage())), "0000000000000000");
}

TEST(CellStorage, OnePictureInTwoCellsIsWrittenOnceAndSharedOnReading) {
    Tgd2DStorage s;
    auto pic = Picture(3, 2);
    pic->Canvas().SetPixel(1, 1, 0x0000FF);
    s.SetCell(1, 1, cstPicture, TgdVariant(pic));
    s.SetCell(2, 2, cstPicture, TgdVariant(pic));
    s.SetCell(3, 2, cstText, TgdVariant("after"));
    std::string bytes = Saved(s);
    // row 1: 1 cell, type 3, index 1; row 2: 2 cells, type 3 index 1, text; end; count 1
    EXPECT_EQ(Hex(bytes.substr(0, 13)), "01000000" "01000000" "03" "01000000");
    EXPECT_EQ(Hex(bytes.substr(13, 14)), "02000000" "03000000" "00" "03" "01000000");
    EXPECT_EQ(Hex(bytes.substr(27, 18)), "01" "05000000" "6166746572" "00000000" "01000000");
    Tgd2DStorage back;
    fw::TMemoryStream m(bytes);
    back.LoadFromStream(m);
    ASSERT_TRUE(back.GetCell(1, 1).IsPicture());
    EXPECT_EQ(back.GetCell(1, 1).Picture(), back.GetCell(2, 2).Picture());
    EXPECT_EQ(back.GetCell(1, 1).Picture()->Width(), 3);
    EXPECT_EQ(back.GetCell(1, 1).Picture()->PixelColor(1, 1), 0x0000FF);
    EXPECT_EQ(fw::VarToStr(back.GetCell(3, 2).Value()), "after");
    EXPECT_EQ(Saved(back), bytes);
}

// Pictures without pixels, from a cell set to an empty bitmap or from a stream whose cells
// name a picture it does not hold, are written as empty cells: what the store writes it can
// always read back, with every other cell.
TEST(CellStorage, PicturesWithoutPixelsKeepTheStreamReadable) {
    Tgd2DStorage set;
    set.SetCell(1, 1, cstPicture, TgdVariant(std::make_shared<fw::TBitmap>()));
    set.SetCell(2, 1, cstText, TgdVariant("kept"));
    set.SetCell(1, 2, cstPicture, TgdVariant(Picture(2, 1)));

    // Row 2: a picture cell naming picture 1, a text; a picture count of 0, then bytes enough
    // for a picture that are never read.
    Tgd2DStorage loaded;
    fw::TMemoryStream lacking(Hex2Bytes("0200000002000000030100000001020000006f6b0000000000000000") + std::string(26, 'x'));
    loaded.LoadFromStream(lacking);

    for (Tgd2DStorage* s : {&set, &loaded}) {
        const std::string written = Saved(*s);
        Tgd2DStorage back;
        fw::TMemoryStream in(written);
        ASSERT_NO_THROW(back.LoadFromStream(in)) << Hex(written);
        EXPECT_EQ(back.GetCellType(1, s == &set ? 1 : 2), cstEmpty);
        EXPECT_EQ(Saved(back), written);
    }
    // A row that holds nothing else is not written at all.
    Tgd2DStorage alone;
    alone.SetCell(3, 4, cstPicture, TgdVariant(std::make_shared<fw::TBitmap>()));
    EXPECT_EQ(Hex(Saved(alone)), "0000000000000000");
    Tgd2DStorage back;
    fw::TMemoryStream in(Saved(set));
    back.LoadFromStream(in);
    EXPECT_EQ(fw::VarToStr(back.GetCell(2, 1).Value()), "kept");
    ASSERT_EQ(back.GetCellType(1, 2), cstPicture);
    EXPECT_EQ(back.GetCell(1, 2).Picture()->Width(), 2);
    EXPECT_EQ(fw::VarToStr(loaded.GetCell(2, 2).Value()), "ok");
}

TEST(CellStorage, AColumnMapRedirectsAndSkipsColumns) {
    Tgd2DStorage src;
    src.SetCell(1, 1, cstText, TgdVariant("a"));
    src.SetCell(2, 1, cstText, TgdVariant("b"));
    src.SetCell(3, 1, cstText, TgdVariant("c"));
    std::string bytes = Saved(src);
    Tgd2DStorage dst;
    dst.SetCell(4, 1, cstText, TgdVariant("old4"));
    dst.SetCell(5, 1, cstText, TgdVariant("kept"));
    std::vector<int32_t> map = {4, 0, 1};
    fw::TMemoryStream m(bytes);
    dst.LoadFromStream(m, &map);
    EXPECT_EQ(fw::VarToStr(dst.GetCell(4, 1).Value()), "a");
    EXPECT_EQ(fw::VarToStr(dst.GetCell(1, 1).Value()), "c");
    EXPECT_EQ(dst.GetCellType(2, 1), cstEmpty);
    EXPECT_EQ(fw::VarToStr(dst.GetCell(5, 1).Value()), "kept");
}

TEST(CellStorage, DeletingRowsAndColumnsMovesTheRest) {
    Tgd2DStorage s;
    for (int r = 1; r <= 10; ++r) s.SetCell(1, r, cstInteger, TgdVariant(r));
    s.DeleteRows(3, 5);
    std::vector<int> left;
    for (int r = 1; r <= s.LastUsedRow(); ++r) left.push_back(s.GetCell(1, r).Value().AsInteger());
    EXPECT_EQ(left, (std::vector<int>{1, 2, 6, 7, 8, 9, 10}));
    s.DeleteRows(5, 3);      // last before first: nothing
    s.DeleteRows(500, 600);  // past the slots: nothing
    EXPECT_EQ(s.LastUsedRow(), 7);
    s.DeleteRows(6, 100);  // the end is clamped to the last slot
    EXPECT_EQ(s.LastUsedRow(), 5);
    EXPECT_EQ(s.GetCell(1, 5).Value().AsInteger(), 8);
    Tgd2DStorage c;
    for (int col = 1; col <= 6; ++col) c.SetCell(col, 1, cstInteger, TgdVariant(col));
    c.DeleteColumns(2, 4);
    EXPECT_EQ(c.GetCell(1, 1).Value().AsInteger(), 1);
    EXPECT_EQ(c.GetCell(2, 1).Value().AsInteger(), 5);
    EXPECT_EQ(c.GetCell(3, 1).Value().AsInteger(), 6);
    EXPECT_EQ(c.UsedCols(1), 3);
}

TEST(CellStorage, TheScratchRowMovesARow) {
    Tgd2DStorage s;
    s.SetCell(2, 3, cstText, TgdVariant("moving"));
    s.SetCell(1, 5, cstText, TgdVariant("target"));
    s.SaveRowToBuffer(3);
    s.RestoreRowFromBuffer(5);
    EXPECT_EQ(fw::VarToStr(s.GetCell(2, 5).Value()), "moving");
    EXPECT_EQ(s.GetCellType(1, 5), cstEmpty);
    EXPECT_EQ(s.UsedCols(0), 0);
    Tgd2DStorage copy;
    copy.Assign(s);
    EXPECT_EQ(Saved(copy), Saved(s));
}

TEST(CellStorage, DamagedStreamsRaiseAndLeaveTheStoreAsItWas) {
    Tgd2DStorage src;
    src.SetCell(1, 2, cstText, TgdVariant("hello"));
    src.SetCell(2, 2, cstPicture, TgdVariant(Picture(2, 2)));
    src.SetCell(3, 4, cstInteger, TgdVariant(9));
    std::string good = Saved(src);

    Tgd2DStorage target;
    target.SetCell(1, 1, cstText, TgdVariant("keep me"));
    std::string before = Saved(target);
    // Cut short at every length: the store is either untouched or (when only the padding of
    // the last picture row is missing) complete.
    int raised = 0;
    for (size_t cut = 0; cut < good.size(); ++cut) {
        fw::TMemoryStream m(good.substr(0, cut));
        try {
            target.LoadFromStream(m);
            ASSERT_EQ(Saved(target), good) << "cut at " << cut;
            target.Clear();
            target.SetCell(1, 1, cstText, TgdVariant("keep me"));
        } catch (const fw::EReadError&) {
            ++raised;
            ASSERT_EQ(Saved(target), before) << "cut at " << cut;
        }
    }
    EXPECT_GE(raised, static_cast<int>(good.size()) - 4);
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        bad[i] = static_cast<char>(bad[i] ^ 0xFF);
        fw::TMemoryStream m(bad);
        try {
            target.LoadFromStream(m);
            target.Clear();  // a flip that still reads (a text byte) is fine; start again
            target.SetCell(1, 1, cstText, TgdVariant("keep me"));
        } catch (const fw::EReadError&) {
            EXPECT_EQ(Saved(target), before) << "flip at " << i;
        }
    }
    // Huge counts are refused before anything is allocated.
    fw::TMemoryStream huge(std::string("\x01\0\0\0\xff\xff\xff\x7f", 8));
    EXPECT_THROW(target.LoadFromStream(huge), fw::EReadError);
    fw::TMemoryStream farRow(std::string("\xff\xff\xff\x7f\x01\0\0\0\x02\x01\0\0\0\0\0\0\0\0\0\0\0", 21));
    EXPECT_THROW(target.LoadFromStream(farRow), fw::EReadError);
    EXPECT_EQ(Saved(target), before);
}

namespace {

// The integers of column 1, row by row, over rows 1..last; 0 for a row without one.
std::vector<int> ColumnOne(const Tgd2DStorage& s, int last) {
    std::vector<int> out;
    for (int r = 1; r <= last; ++r) out.push_back(s.GetCellType(1, r) == cstInteger ? s.GetCell(1, r).Value().AsInteger() : 0);
    return out;
}

std::string Le32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16), static_cast<char>(u >> 24)};
}

}  // namespace

TEST(CellStorage, RowsWithGapsMoveAsWholeRows) {
    // Rows 2, 5 and 7 hold their numbers; the rows between have no blocks.
    struct Case {
        const char* what;
        void (*change)(Tgd2DStorage&);
        std::vector<int> expected;  // column 1 of rows 1..8 afterwards
        int slots;
    };
    const Case cases[] = {
        {"delete a gap", [](Tgd2DStorage& s) { s.DeleteRows(3, 4); }, {0, 2, 5, 0, 7, 0, 0, 0}, 10},
        {"delete across rows", [](Tgd2DStorage& s) { s.DeleteRows(2, 5); }, {0, 0, 7, 0, 0, 0, 0, 0}, 8},
        {"delete past the slots", [](Tgd2DStorage& s) { s.DeleteRows(7, 900); }, {0, 2, 0, 0, 5, 0, 0, 0}, 7},
        {"delete nothing", [](Tgd2DStorage& s) { s.DeleteRows(5, 4); }, {0, 2, 0, 0, 5, 0, 7, 0}, 12},
        // row i takes old row order[i]; a row named twice goes to its first place only
        {"permute", [](Tgd2DStorage& s) { s.PermuteRows({0, 7, 5, 7, 2, 3, 99}); }, {7, 5, 0, 2, 0, 0, 0, 0}, 7},
        {"permute in reverse", [](Tgd2DStorage& s) { s.PermuteRows({0, 7, 6, 5, 4, 3, 2, 1}); }, {7, 0, 5, 0, 0, 2, 0, 0}, 8},
        // old row r takes number newNumber[r]; below 0 or past the end drops it
        {"renumber closing up", [](Tgd2DStorage& s) { s.RenumberRows({0, 1, 2, -1, 3, -1, 4, 5}, 8); },
         {0, 2, 0, 0, 7, 0, 0, 0}, 8},
        {"renumber out of order", [](Tgd2DStorage& s) { s.RenumberRows({0, 3, 6, 4, 5, 1, 2, 7}, 8); },
         {5, 0, 0, 0, 0, 2, 7, 0}, 8},
        {"renumber past the end", [](Tgd2DStorage& s) { s.RenumberRows({0, 1, 2, 3, 4, 5}, 6); },
         {0, 2, 0, 0, 5, 0, 0, 0}, 6},
        {"permute the gone to the end", [](Tgd2DStorage& s) { s.PermuteRows({0, 1, 3, 4, 6, 7, 8, 2, 5}); },
         {0, 0, 0, 0, 7, 0, 2, 5}, 9},
        // the gone rows drop, the others close up; rows at or past the slots drop too
        {"remove rows", [](Tgd2DStorage& s) { s.RemoveRows({3, 5}, 12); }, {0, 2, 0, 0, 7, 0, 0, 0}, 12},
        {"remove rows and cut", [](Tgd2DStorage& s) { s.RemoveRows({1, 2}, 7); }, {0, 0, 5, 0, 0, 0, 0, 0}, 7},
        {"remove rows without blocks", [](Tgd2DStorage& s) { s.RemoveRows({1, 6, 8}, 12); }, {2, 0, 0, 5, 7, 0, 0, 0}, 12},
        {"clear from row 5", [](Tgd2DStorage& s) { s.ClearFrom(5, true); }, {0, 2, 0, 0, 0, 0, 0, 0}, 6},
        {"clear column 1", [](Tgd2DStorage& s) { s.ClearColumn(1); }, {0, 0, 0, 0, 0, 0, 0, 0}, 12},
        {"scratch row copy", [](Tgd2DStorage& s) { s.SaveRowToBuffer(5); s.RestoreRowFromBuffer(1); s.CopyRow(3, 7); },
         {5, 2, 0, 0, 5, 0, 0, 0}, 12},
    };
    for (const Case& c : cases) {
        Tgd2DStorage s;
        for (int r : {2, 5, 7}) s.SetCell(1, r, cstInteger, TgdVariant(r));
        ASSERT_EQ(s.RowSlots(), 12) << c.what;  // row + 10 on the first growth
        c.change(s);
        EXPECT_EQ(ColumnOne(s, 8), c.expected) << c.what;
        EXPECT_EQ(s.RowSlots(), c.slots) << c.what;
        int last = 0;
        for (int r = 1; r <= 8; ++r)
            if (c.expected[size_t(r - 1)] != 0) last = r;
        // Cleared columns leave their blocks: only the rows that lost theirs stop counting.
        if (std::string(c.what) != "clear column 1") {
            EXPECT_EQ(s.LastUsedRow(), last) << c.what;
        }
        Tgd2DStorage copy;
        copy.Assign(s);
        EXPECT_EQ(Saved(copy), Saved(s)) << c.what;
    }
}

TEST(CellStorage, RowsWrittenInAnyOrderReadAndStreamAsInOrder) {
    // Rows written from the bottom up, from the middle out and in order hold the same cells
    // and write the same stream, also while rows are added and removed between the writes.
    constexpr int kRows = 3000;
    auto fill = [](Tgd2DStorage& s, const std::vector<int>& order) {
        for (int r : order) {
            if (r % 11 == 0) continue;  // rows without blocks between the others
            s.SetCell(1 + r % 3, r, cstInteger, TgdVariant(r));
            if (r % 7 == 0) s.SetCell(4, r, cstText, TgdVariant("row " + std::to_string(r)));
        }
    };
    std::vector<int> up, down, middleOut;
    for (int r = 1; r <= kRows; ++r) up.push_back(r);
    for (int r = kRows; r >= 1; --r) down.push_back(r);
    for (int k = 0; k < kRows; ++k) middleOut.push_back(kRows / 2 + 1 + (k % 2 ? -(k + 1) / 2 : k / 2));
    Tgd2DStorage inOrder(0, kRows), reversed(0, kRows), outwards(0, kRows);
    fill(inOrder, up);
    fill(reversed, down);
    fill(outwards, middleOut);
    for (int r = 1; r <= kRows; r += 101) {
        const int32_t value = r % 11 == 0 ? 0 : r;
        EXPECT_EQ(reversed.GetCell(1 + r % 3, r).Value().AsInteger(), value) << r;
        EXPECT_EQ(outwards.GetCell(1 + r % 3, r).Value().AsInteger(), value) << r;
        EXPECT_EQ(reversed.UsedCols(r), r % 11 == 0 ? 0 : r % 7 == 0 ? 4 : 1 + r % 3) << r;
    }
    EXPECT_EQ(reversed.LastUsedRow(), kRows);
    const std::string stream = Saved(inOrder);
    EXPECT_EQ(Saved(reversed), stream);
    EXPECT_EQ(Saved(outwards), stream);
    // Removing scattered rows is renumbering them away with the closing-up table.
    std::vector<int32_t> gone;
    for (int r = 5; r <= kRows; r += 13) gone.push_back(r);
    std::vector<int32_t> table(kRows + 1, -1);
    for (int32_t r = 0, next = 0; r <= kRows; ++r)
        if (!std::binary_search(gone.begin(), gone.end(), r)) table[static_cast<size_t>(r)] = next++;
    // A row added below the last one just before the removal takes part in it.
    for (Tgd2DStorage* s : {&inOrder, &reversed}) s->SetCell(9, 22, cstInteger, TgdVariant(9));
    inOrder.RenumberRows(table, kRows + 1);
    reversed.RemoveRows(gone, kRows + 1);
    EXPECT_EQ(Saved(reversed), Saved(inOrder));
    EXPECT_EQ(reversed.RowSlots(), inOrder.RowSlots());
    EXPECT_EQ(reversed.GetCell(9, 20).Value().AsInteger(), 9);  // rows 5 and 18 went below it
    EXPECT_EQ(reversed.GetCell(1 + 6 % 3, 5).Value().AsInteger(), 6);  // row 6 closed up onto row 5
}

TEST(CellStorage, AStreamNamingTheFarthestRowLoadsAndWritesBack) {
    // Two rows: the farthest a stream may name and row 3, then no pictures.
    const int32_t far = Tgd2DStorage::MaxStreamRow;
    const std::string stream = Le32(3) + Le32(1) + '\x02' + Le32(33) + Le32(far) + Le32(2) + '\x00' + '\x01' +
                               Le32(2) + "hi" + Le32(0) + Le32(0);
    Tgd2DStorage s;
    fw::TMemoryStream in(stream);
    s.LoadFromStream(in);
    EXPECT_EQ(s.LastUsedRow(), far);
    EXPECT_EQ(s.RowSlots(), far + 10);
    EXPECT_EQ(fw::VarToStr(s.GetCell(2, far).Value()), "hi");
    EXPECT_EQ(s.GetCell(1, 3).Value().AsInteger(), 33);
    EXPECT_EQ(Saved(s), stream);
    // Deleting rows below it moves it down with everything else.
    s.DeleteRows(1, 2);
    EXPECT_EQ(s.GetCell(1, 1).Value().AsInteger(), 33);
    EXPECT_EQ(fw::VarToStr(s.GetCell(2, far - 2).Value()), "hi");
    EXPECT_EQ(s.LastUsedRow(), far - 2);
    // Through a column map into a store that holds cells: only the mapped column changes.
    Tgd2DStorage mapped;
    mapped.SetCell(1, far, cstText, TgdVariant("kept"));
    const std::vector<int32_t> map = {0, 3};
    fw::TMemoryStream again(stream);
    mapped.LoadFromStream(again, &map);
    EXPECT_EQ(fw::VarToStr(mapped.GetCell(1, far).Value()), "kept");
    EXPECT_EQ(fw::VarToStr(mapped.GetCell(3, far).Value()), "hi");
    EXPECT_EQ(mapped.GetCellType(1, 3), cstEmpty);  // stored column 1 is skipped
    // The last row number there is has no slot: writing it changes nothing.
    Tgd2DStorage edge;
    edge.SetCell(1, std::numeric_limits<int32_t>::max(), cstInteger, TgdVariant(1));
    EXPECT_EQ(edge.LastUsedRow(), 0);
    EXPECT_EQ(edge.RowSlots(), 0);
    edge.SetCell(1, std::numeric_limits<int32_t>::max() - 1, cstInteger, TgdVariant(1));
    EXPECT_EQ(edge.LastUsedRow(), std::numeric_limits<int32_t>::max() - 1);
}
}  // namespace cell_storage_test
