#pragma once
// The sparse two-dimensional store of cell values that a grid keeps while it stores its own
// data, with its byte stream, and the picture numbering set used while writing that stream.
// Rows and columns are 1-based; row 0 is a scratch row that holds one row while rows move.
// Only rows that hold cell blocks take memory: a far row number costs no more than a near one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/streams.h"
#include "grid/base/grid_variant.h"
#include "grid/base/set_lib.h"

namespace grid {

// Cell type bytes of the store.
enum : uint8_t {
    cstEmpty = 0,
    cstText = 1,
    cstInteger = 2,        // also the state of a check-box cell
    cstPicture = 3,
    cstPictureName = 4,    // a picture of an image list named by text
    cstNull = 5,
};

// A member of a picture set: one bitmap, ordered by its address.
class TgdBitmapElement : public TgdSetElement {
public:
    explicit TgdBitmapElement(std::shared_ptr<fw::TBitmap> bitmap) : Bitmap(std::move(bitmap)) {}
    int32_t Compare(TgdCustomSet* set, const TgdSetElement* other) const override;
    int32_t CompareKey(TgdCustomSet* set, TgdKey values) const override;

    std::shared_ptr<fw::TBitmap> Bitmap;
    int32_t RefCount = 0;
    int32_t StreamIndex = 0;  // number of the picture in a stream being written
};

class TgdBitmapSet : public TgdObjectSet {
public:
    TgdBitmapElement* FindBitmap(const fw::TBitmap* bitmap) const;
    // The member for the bitmap, added (RefCount 0) when absent.
    TgdBitmapElement* FindOrAddBitmap(const std::shared_ptr<fw::TBitmap>& bitmap);
};

class Tgd2DStorage {
public:
    // Row numbers a stream may name; beyond it a stream is taken as damaged.
    static constexpr int32_t MaxStreamRow = 1 << 24;

    explicit Tgd2DStorage(int32_t colsHint = 0, int32_t rowsHint = 0) : colsHint_(colsHint), rowsHint_(rowsHint) {}
    Tgd2DStorage(const Tgd2DStorage&) = delete;
    Tgd2DStorage& operator=(const Tgd2DStorage&) = delete;
    virtual ~Tgd2DStorage() = default;

    virtual void Assign(const Tgd2DStorage& source);
    virtual void SaveRowToBuffer(int32_t row) { CopyRow(row, 0); }
    virtual void ClearBuffer() { ClearRow(0, 0); }
    virtual void DeleteColumns(int32_t first, int32_t last);
    virtual void DeleteRows(int32_t first, int32_t last);
    // Row i takes the data of old row order[i] (rows past the end of order are empty).
    void PermuteRows(const std::vector<int32_t>& order);
    // Old row r takes number newNumber[r]; a row numbered below 0 or past the end of newNumber
    // is dropped. The numbers given must differ. The store then has slots row slots.
    void RenumberRows(const std::vector<int32_t>& newNumber, int32_t slots);
    // The same as renumbering with the gone rows (ascending, distinct) dropped, every row at or
    // past slots dropped, and the others closing up in order, without a table as long as the
    // grid: old row r takes r less the number of gone rows below it.
    void RemoveRows(const std::vector<int32_t>& gone, int32_t slots);
    virtual TgdVariant GetCell(int32_t col, int32_t row) const;
    // The cells a grid reading into the store can hold: columns 1..Cols and rows 1..Rows; with
    // a column map a stored column the map does not reach is unmapped and dropped too.
    struct TLoadBounds {
        int32_t Cols;
        int32_t Rows;
    };
    // Reads the stream form into a copy and takes it over only when the whole stream read
    // well; a damaged stream raises EReadError and leaves the store as it was. With a column
    // map, stored column k goes to map entry k (0 skips it; past the map's end column k, unless
    // bounds are given) and only mapped columns change. With bounds, cells outside them are read
    // past and dropped.
    virtual void LoadFromStream(fw::TStream& stream, const std::vector<int32_t>* columnMap = nullptr,
                                const TLoadBounds* bounds = nullptr);
    virtual void RestoreRowFromBuffer(int32_t row);
    virtual void SaveToStream(fw::TStream& stream) const;
    virtual uint8_t GetCellType(int32_t col, int32_t row) const;
    // Stores a value of the type; an empty value clears the cell. A picture cell takes only a
    // picture value (anything else clears it).
    virtual void SetCell(int32_t col, int32_t row, uint8_t type, const TgdVariant& value);

    void ClearCell(int32_t col, int32_t row);
    void ClearRow(int32_t row, int32_t newLength);
    void ClearColumn(int32_t col);
    void ClearFrom(int32_t firstRow, bool shrink);
    void Clear() { ClearFrom(0, true); }
    int32_t LastUsedRow() const;
    int32_t UsedCols(int32_t row) const;
    void CopyRow(int32_t from, int32_t to);
    int32_t RowSlots() const { return slots_; }
    // Number of cells a row has room for (0 without blocks).
    int32_t RowCapacity(int32_t row) const;
    void Swap(Tgd2DStorage& other) noexcept;
    // The expected size: rows get at least colsHint cells on their first growth.
    void SetSizeHints(int32_t colsHint, int32_t rowsHint) {
        colsHint_ = colsHint;
        rowsHint_ = rowsHint;
    }

private:
    struct Cell {
        uint8_t Type = cstEmpty;
        int32_t Int = 0;
        std::string Text;
        std::shared_ptr<fw::TBitmap> Picture;
    };
    struct Row {
        std::vector<Cell> Cells;  // capacity
        int32_t Length = 0;       // addressable cells
    };
    const Cell* CellAt(int32_t col, int32_t row) const;
    Row* RowAt(int32_t row) const;
    void ResizeRow(int32_t row, int32_t size);
    void LoadInto(fw::TStream& stream, const std::vector<int32_t>* columnMap, const TLoadBounds* bounds);

    // A row with cell blocks and its number.
    struct Slot {
        int32_t Number;
        std::unique_ptr<Row> Data;
    };
    using Slots = std::vector<Slot>;
    static Slots::iterator LowerBound(Slots& slots, int32_t row);
    Slot* FindSlot(int32_t row) const;
    Row& AddRow(int32_t row);
    void EraseRow(int32_t row);
    // Merges the rows added out of order into the main array; every walk over the rows starts
    // with it.
    void Settle() const;

    int32_t colsHint_;
    int32_t rowsHint_;
    // The rows with cell blocks, ascending by row number (each below slots_); a row absent here
    // has no blocks. They lie in one contiguous array, so that walking or renumbering every row
    // (deleting rows of a long grid) is a pass over memory in order. A row added past the last
    // one is appended; one added before it goes to a small sorted side array that is merged in
    // when it grows, so filling a long grid from the bottom up costs no quadratic shifting.
    // Row slots are a number only, so growing them allocates nothing.
    mutable Slots rows_;
    mutable Slots pending_;
    int32_t slots_ = 0;
};

}  // namespace grid
