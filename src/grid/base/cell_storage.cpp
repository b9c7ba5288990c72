// The 2-D cell store: row slots that get their cell blocks only when written, cells cleared
// and moved as whole rows and columns, and the stream form (little-endian 32-bit numbers,
// rows with their used cells, a zero row number, then the pictures as BMP images).
#include "grid/base/cell_storage.h"

#include <algorithm>
#include <cstring>

#include "framework/core/exception.h"
#include "framework/core/pascal.h"

namespace grid {

// ---- picture set ----

namespace {

int32_t CompareAddresses(const void* key, const void* member) {
    auto k = reinterpret_cast<uintptr_t>(key), m = reinterpret_cast<uintptr_t>(member);
    if (k == m) return cmpEqual;
    return k < m ? cmpBefore : cmpAfter;
}

}  // namespace

int32_t TgdBitmapElement::Compare(TgdCustomSet*, const TgdSetElement* other) const {
    return CompareAddresses(static_cast<const TgdBitmapElement*>(other)->Bitmap.get(), Bitmap.get());
}

int32_t TgdBitmapElement::CompareKey(TgdCustomSet*, TgdKey values) const {
    return CompareAddresses(values.empty() ? nullptr : values[0].Obj, Bitmap.get());
}

TgdBitmapElement* TgdBitmapSet::FindBitmap(const fw::TBitmap* bitmap) const {
    TgdKeyValue key[] = {TgdKeyValue::Object(bitmap)};
    return static_cast<TgdBitmapElement*>(Find(key));
}

TgdBitmapElement* TgdBitmapSet::FindOrAddBitmap(const std::shared_ptr<fw::TBitmap>& bitmap) {
    if (TgdBitmapElement* e = FindBitmap(bitmap.get())) return e;
    auto element = std::make_unique<TgdBitmapElement>(bitmap);
    TgdBitmapElement* raw = element.get();
    Add(std::move(element));
    return raw;
}

// ---- cells ----

const Tgd2DStorage::Cell* Tgd2DStorage::CellAt(int32_t col, int32_t row) const {
    if (row < 0 || row >= RowSlots() || col < 1) return nullptr;
    const Row* r = rows_[static_cast<size_t>(row)].get();
    if (!r || col > r->Length) return nullptr;
    return &r->Cells[static_cast<size_t>(col - 1)];
}

uint8_t Tgd2DStorage::GetCellType(int32_t col, int32_t row) const {
    const Cell* c = CellAt(col, row);
    if (!c) return cstEmpty;
    return c->Type;
}

TgdVariant Tgd2DStorage::GetCell(int32_t col, int32_t row) const {
    const Cell* c = CellAt(col, row);
    if (!c) return {};
    switch (c->Type) {
        case cstText:
        case cstPictureName:
            return TgdVariant(c->Text);
        case cstInteger:
            return TgdVariant(c->Int);
        case cstPicture:
            return TgdVariant(c->Picture);
        case cstNull:
            return TgdVariant::Null();
        default:
            return {};
    }
}

int32_t Tgd2DStorage::RowCapacity(int32_t row) const {
    if (row < 0 || row >= RowSlots() || !rows_[static_cast<size_t>(row)]) return 0;
    return static_cast<int32_t>(rows_[static_cast<size_t>(row)]->Cells.size());
}

void Tgd2DStorage::ResizeRow(int32_t row, int32_t size) {
    auto& slot = rows_[static_cast<size_t>(row)];
    if (size <= 0) {
        slot.reset();
        return;
    }
    if (!slot) slot = std::make_unique<Row>();
    slot->Cells.resize(static_cast<size_t>(size));
    slot->Cells.shrink_to_fit();
    slot->Length = size;
}

void Tgd2DStorage::ClearCell(int32_t col, int32_t row) {
    if (row < 0 || row >= RowSlots() || col < 1) return;
    Row* r = rows_[static_cast<size_t>(row)].get();
    if (!r || col > static_cast<int32_t>(r->Cells.size())) return;
    r->Cells[static_cast<size_t>(col - 1)] = Cell();
}

void Tgd2DStorage::SetCell(int32_t col, int32_t row, uint8_t type, const TgdVariant& value) {
    if (col < 1 || row < 0) return;
    uint8_t old = GetCellType(col, row);
    if (value.IsEmpty() && old == cstEmpty) return;
    if (row >= RowSlots()) {
        int32_t slots = row < rowsHint_ + 1 ? rowsHint_ + 1 : row + 10;
        rows_.resize(static_cast<size_t>(slots));
    }
    auto& slot = rows_[static_cast<size_t>(row)];
    int32_t length = slot ? slot->Length : 0;
    if (length < col) {
        if (RowCapacity(row) < col)
            ResizeRow(row, col < colsHint_ ? colsHint_ : col + 10);
        else
            slot->Length = col;
    }
    Cell& cell = slot->Cells[static_cast<size_t>(col - 1)];
    if (value.IsEmpty()) {
        cell = Cell();
        return;
    }
    switch (type) {
        case cstInteger: {
            int32_t v = value.IsPicture() ? 0 : value.Value().AsInteger();
            cell = Cell();
            cell.Int = v;
            break;
        }
        case cstPicture:
            if (!value.IsPicture()) {
                cell = Cell();
                return;
            }
            if (cell.Type != cstPicture) cell = Cell();
            cell.Picture = value.Picture();
            break;
        case cstText:
        case cstPictureName: {
            std::string text = value.IsPicture() ? std::string() : fw::VarToStr(value.Value());
            cell = Cell();
            cell.Text = std::move(text);
            break;
        }
        default:
            // Empty, null and the other type bytes carry no value.
            cell = Cell();
            break;
    }
    cell.Type = type;
}

void Tgd2DStorage::ClearRow(int32_t row, int32_t newLength) {
    if (row < 0 || row >= RowSlots()) return;
    auto& slot = rows_[static_cast<size_t>(row)];
    if (slot)
        for (Cell& c : slot->Cells) c = Cell();
    if (newLength >= 0) ResizeRow(row, newLength);
}

void Tgd2DStorage::ClearColumn(int32_t col) {
    for (int32_t r = 1; r < RowSlots(); ++r) ClearCell(col, r);
}

void Tgd2DStorage::ClearFrom(int32_t firstRow, bool shrink) {
    if (firstRow == 1) firstRow = 0;
    if (firstRow < 0) firstRow = 0;
    for (int32_t r = firstRow; r < RowSlots(); ++r) ClearRow(r, 0);
    if (shrink) {
        size_t keep = firstRow == 0 ? 0 : static_cast<size_t>(firstRow) + 1;
        if (keep < rows_.size()) rows_.resize(keep);
    }
}

int32_t Tgd2DStorage::LastUsedRow() const {
    for (int32_t r = RowSlots() - 1; r > 0; --r)
        if (rows_[static_cast<size_t>(r)]) return r;
    return 0;
}

int32_t Tgd2DStorage::UsedCols(int32_t row) const {
    if (row < 0 || row >= RowSlots() || !rows_[static_cast<size_t>(row)]) return 0;
    const Row& r = *rows_[static_cast<size_t>(row)];
    for (int32_t c = r.Length; c >= 1; --c)
        if (r.Cells[static_cast<size_t>(c - 1)].Type != cstEmpty) return c;
    return 0;
}

void Tgd2DStorage::CopyRow(int32_t from, int32_t to) {
    if (RowSlots() == 0 || to < 0 || to >= RowSlots() || from == to) return;
    if (from < 0 || from >= RowSlots() || !rows_[static_cast<size_t>(from)]) {
        ClearRow(to, 0);
        return;
    }
    const Row& src = *rows_[static_cast<size_t>(from)];
    for (int32_t c = 1; c <= src.Length; ++c) {
        const Cell& cell = src.Cells[static_cast<size_t>(c - 1)];
        SetCell(c, to, cell.Type, GetCell(c, from));
        if (cell.Type > cstNull) SetCell(c, to, cell.Type, TgdVariant(0));
    }
    if (Row* dst = rows_[static_cast<size_t>(to)].get())
        for (size_t c = static_cast<size_t>(src.Length); c < dst->Cells.size(); ++c) dst->Cells[c] = Cell();
}

void Tgd2DStorage::RestoreRowFromBuffer(int32_t row) {
    CopyRow(0, row);
    ClearBuffer();
}

void Tgd2DStorage::Assign(const Tgd2DStorage& source) {
    if (&source == this) return;
    int32_t last = source.LastUsedRow();
    if (last > 0) {
        ClearFrom(last + 1, false);
        rows_.resize(static_cast<size_t>(std::max(rowsHint_ + 1, last + 1)));
    } else {
        Clear();
        return;
    }
    for (int32_t r = 1; r <= last; ++r) {
        int32_t n = source.UsedCols(r);
        ClearRow(r, n > 0 ? std::max(n, colsHint_) : 0);
        for (int32_t c = n; c >= 1; --c) {
            const Cell* cell = source.CellAt(c, r);
            Cell& dst = rows_[static_cast<size_t>(r)]->Cells[static_cast<size_t>(c - 1)];
            dst = *cell;  // a picture is shared, not copied
        }
    }
}

void Tgd2DStorage::DeleteRows(int32_t first, int32_t last) {
    if (last < first || first >= RowSlots() || first < 1) return;
    last = std::min(last, RowSlots() - 1);
    rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
}

void Tgd2DStorage::PermuteRows(const std::vector<int32_t>& order) {
    decltype(rows_) rows(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        int32_t from = order[i];
        if (from >= 0 && from < RowSlots()) rows[i] = std::move(rows_[static_cast<size_t>(from)]);
    }
    rows_ = std::move(rows);
}

void Tgd2DStorage::DeleteColumns(int32_t first, int32_t last) {
    if (last < first || first < 1) return;
    for (auto& slot : rows_) {
        if (!slot || slot->Length < first) continue;
        int32_t end = std::min(slot->Length, last);
        int32_t removed = end - first + 1;
        auto& cells = slot->Cells;
        cells.erase(cells.begin() + (first - 1), cells.begin() + end);
        slot->Length -= removed;
        int32_t spare = static_cast<int32_t>(cells.size()) + removed - slot->Length;
        if (slot->Length > 0 && spare < 8) {
            cells.resize(cells.size() + static_cast<size_t>(removed));  // zeroed tail, capacity kept
        } else if (slot->Length > 0) {
            cells.resize(static_cast<size_t>(slot->Length));
            cells.shrink_to_fit();
        } else {
            slot.reset();
        }
    }
}

void Tgd2DStorage::Swap(Tgd2DStorage& other) noexcept {
    std::swap(colsHint_, other.colsHint_);
    std::swap(rowsHint_, other.rowsHint_);
    rows_.swap(other.rows_);
}

// ---- stream form ----

namespace {

void WriteInt(fw::TStream& s, int32_t v) {
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(static_cast<uint32_t>(v) >> 24)};
    s.WriteBuffer(b, 4);
}

[[noreturn]] void Damaged(const std::string& what) { throw fw::EReadError("Cell data is damaged: " + what); }

int32_t ReadInt(fw::TStream& s) {
    uint8_t b[4];
    if (s.Read(b, 4) != 4) Damaged("it ends early");
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

int64_t BytesLeft(fw::TStream& s) { return s.Size() - s.Position(); }

// A count read from the stream that must fit in what is left of it (each item takes at least
// unit bytes).
int32_t ReadBounded(fw::TStream& s, int64_t unit, const char* what) {
    int32_t n = ReadInt(s);
    if (n < 0 || static_cast<int64_t>(n) * unit > BytesLeft(s)) Damaged(what);
    return n;
}

constexpr int64_t kSmallestBmp = 14 + 12;

}  // namespace

void Tgd2DStorage::SaveToStream(fw::TStream& stream) const {
    TgdBitmapSet numbering;
    std::vector<const fw::TBitmap*> pictures;
    int32_t last = LastUsedRow();
    for (int32_t r = 1; r <= last; ++r) {
        int32_t n = UsedCols(r);
        if (n == 0) continue;
        WriteInt(stream, r);
        WriteInt(stream, n);
        for (int32_t c = 1; c <= n; ++c) {
            const Cell& cell = *CellAt(c, r);
            stream.WriteByte(cell.Type);
            switch (cell.Type) {
                case cstText:
                case cstPictureName:
                    WriteInt(stream, static_cast<int32_t>(cell.Text.size()));
                    stream.WriteString(cell.Text);
                    break;
                case cstInteger:
                    WriteInt(stream, cell.Int);
                    break;
                case cstPicture: {
                    TgdBitmapElement* e = numbering.FindOrAddBitmap(cell.Picture);
                    if (e->StreamIndex == 0) {
                        pictures.push_back(cell.Picture.get());
                        e->StreamIndex = static_cast<int32_t>(pictures.size());
                    }
                    WriteInt(stream, e->StreamIndex);
                    break;
                }
                default:
                    break;
            }
        }
    }
    WriteInt(stream, 0);
    WriteInt(stream, static_cast<int32_t>(pictures.size()));
    for (const fw::TBitmap* p : pictures) p->SaveToStream(stream);
}

void Tgd2DStorage::LoadFromStream(fw::TStream& stream, const std::vector<int32_t>* columnMap) {
    Tgd2DStorage loaded(colsHint_, rowsHint_);
    if (columnMap) {
        loaded.Assign(*this);
        for (int32_t target : *columnMap)
            if (target > 0) loaded.ClearColumn(target);
    }
    loaded.LoadInto(stream, columnMap);
    Swap(loaded);
}

void Tgd2DStorage::LoadInto(fw::TStream& stream, const std::vector<int32_t>* columnMap) {
    std::vector<std::shared_ptr<fw::TBitmap>> pictures;
    try {
        int32_t row = ReadInt(stream);
        while (row != 0) {
            if (row < 0 || row > MaxStreamRow) Damaged("a row number is out of range");
            int32_t n = ReadBounded(stream, 1, "a cell count is larger than the data");
            for (int32_t k = 1; k <= n; ++k) {
                int32_t col = k;
                if (columnMap && k <= static_cast<int32_t>(columnMap->size())) col = (*columnMap)[static_cast<size_t>(k - 1)];
                uint8_t type = stream.ReadByte();
                TgdVariant value;
                switch (type) {
                    case cstText:
                    case cstPictureName: {
                        int32_t len = ReadBounded(stream, 1, "a text is longer than the data");
                        std::string text(static_cast<size_t>(len), '\0');
                        stream.ReadBuffer(text.data(), len);
                        value = TgdVariant(std::move(text));
                        break;
                    }
                    case cstInteger:
                        value = TgdVariant(ReadInt(stream));
                        break;
                    case cstPicture: {
                        int32_t i = ReadInt(stream);
                        if (i < 1 || i > BytesLeft(stream) / kSmallestBmp) Damaged("a picture number is out of range");
                        if (static_cast<int32_t>(pictures.size()) < i) pictures.resize(static_cast<size_t>(i));
                        auto& p = pictures[static_cast<size_t>(i - 1)];
                        if (!p) p = std::make_shared<fw::TBitmap>();
                        value = TgdVariant(p);
                        break;
                    }
                    case cstNull:
                        value = TgdVariant::Null();
                        break;
                    default:
                        break;
                }
                if (col > 0 && row > 0) {
                    if (type > cstNull || (type == cstEmpty))
                        SetCell(col, row, type, type == cstEmpty ? TgdVariant() : TgdVariant(0));
                    else
                        SetCell(col, row, type, value);
                }
            }
            row = ReadInt(stream);
        }
        int32_t count = ReadBounded(stream, kSmallestBmp, "the picture count is larger than the data");
        for (int32_t i = 1; i <= count; ++i) {
            if (i <= static_cast<int32_t>(pictures.size()) && pictures[static_cast<size_t>(i - 1)]) {
                pictures[static_cast<size_t>(i - 1)]->LoadFromStream(stream);
            } else {
                fw::TBitmap dropped;
                dropped.LoadFromStream(stream);
            }
        }
    } catch (const fw::EReadError&) {
        throw;
    } catch (const fw::Exception& e) {
        Damaged(e.Message);
    }
}

}  // namespace grid
