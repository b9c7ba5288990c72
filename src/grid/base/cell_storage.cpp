// The 2-D cell store: row slots that get their cell blocks only when written (the rows with
// blocks are kept by number, so a stream naming a far row costs what a near one does), cells
// cleared and moved as whole rows and columns, and the stream form (little-endian 32-bit
// numbers, rows with their used cells, a zero row number, then the pictures as BMP images).
#include "grid/base/cell_storage.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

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

// ---- rows with blocks ----

Tgd2DStorage::Slots::iterator Tgd2DStorage::LowerBound(Slots& slots, int32_t row) {
    return std::lower_bound(slots.begin(), slots.end(), row, [](const Slot& s, int32_t r) { return s.Number < r; });
}

Tgd2DStorage::Slot* Tgd2DStorage::FindSlot(int32_t row) const {
    for (Slots* slots : {&rows_, &pending_}) {
        auto it = LowerBound(*slots, row);
        if (it != slots->end() && it->Number == row) return &*it;
    }
    return nullptr;
}

Tgd2DStorage::Row& Tgd2DStorage::AddRow(int32_t row) {
    if (Slot* s = FindSlot(row)) return *s->Data;
    auto data = std::make_unique<Row>();
    Row& added = *data;
    if (rows_.empty() || row > rows_.back().Number) {
        rows_.push_back({row, std::move(data)});
        return added;
    }
    pending_.insert(LowerBound(pending_, row), Slot{row, std::move(data)});
    // The side array stays near the square root of the main one: shifting it per row and
    // merging it now and then cost about the same.
    size_t limit = 64;
    while (limit * limit < rows_.size()) limit *= 2;
    if (pending_.size() > limit) Settle();
    return added;
}

void Tgd2DStorage::EraseRow(int32_t row) {
    for (Slots* slots : {&rows_, &pending_}) {
        auto it = LowerBound(*slots, row);
        if (it != slots->end() && it->Number == row) {
            slots->erase(it);
            return;
        }
    }
}

void Tgd2DStorage::Settle() const {
    if (pending_.empty()) return;
    Slots merged;
    merged.reserve(rows_.size() + pending_.size());
    std::merge(std::make_move_iterator(rows_.begin()), std::make_move_iterator(rows_.end()),
               std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()), std::back_inserter(merged),
               [](const Slot& a, const Slot& b) { return a.Number < b.Number; });
    rows_ = std::move(merged);
    pending_.clear();
}

// ---- cells ----

Tgd2DStorage::Row* Tgd2DStorage::RowAt(int32_t row) const {
    if (row < 0 || row >= slots_) return nullptr;
    Slot* s = FindSlot(row);
    return s ? s->Data.get() : nullptr;
}

const Tgd2DStorage::Cell* Tgd2DStorage::CellAt(int32_t col, int32_t row) const {
    if (col < 1) return nullptr;
    const Row* r = RowAt(row);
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
    const Row* r = RowAt(row);
    return r ? static_cast<int32_t>(r->Cells.size()) : 0;
}

void Tgd2DStorage::ResizeRow(int32_t row, int32_t size) {
    if (size <= 0) {
        EraseRow(row);
        return;
    }
    Row& slot = AddRow(row);
    slot.Cells.resize(static_cast<size_t>(size));
    slot.Cells.shrink_to_fit();
    slot.Length = size;
}

void Tgd2DStorage::ClearCell(int32_t col, int32_t row) {
    if (col < 1) return;
    Row* r = RowAt(row);
    if (!r || col > static_cast<int32_t>(r->Cells.size())) return;
    r->Cells[static_cast<size_t>(col - 1)] = Cell();
}

void Tgd2DStorage::SetCell(int32_t col, int32_t row, uint8_t type, const TgdVariant& value) {
    if (col < 1 || row < 0) return;
    uint8_t old = GetCellType(col, row);
    if (value.IsEmpty() && old == cstEmpty) return;
    if (row >= slots_) {
        const int64_t slots = row < int64_t(rowsHint_) + 1 ? int64_t(rowsHint_) + 1 : int64_t(row) + 10;
        const auto capped = static_cast<int32_t>(std::min<int64_t>(slots, std::numeric_limits<int32_t>::max()));
        if (row >= capped) return;  // the last row number there is has no slot
        slots_ = capped;
    }
    Row* slot = RowAt(row);
    int32_t length = slot ? slot->Length : 0;
    if (length < col) {
        if (RowCapacity(row) < col) {
            ResizeRow(row, col < colsHint_ ? colsHint_ : (col > std::numeric_limits<int32_t>::max() - 10 ? col : col + 10));
            slot = RowAt(row);
        } else {
            slot->Length = col;
        }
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
    if (row < 0 || row >= slots_) return;
    if (Row* r = RowAt(row))
        for (Cell& c : r->Cells) c = Cell();
    if (newLength >= 0) ResizeRow(row, newLength);
}

void Tgd2DStorage::ClearColumn(int32_t col) {
    if (col < 1) return;
    for (Slots* slots : {&rows_, &pending_})
        for (Slot& s : *slots)
            if (s.Number >= 1 && col <= static_cast<int32_t>(s.Data->Cells.size())) s.Data->Cells[static_cast<size_t>(col - 1)] = Cell();
}

void Tgd2DStorage::ClearFrom(int32_t firstRow, bool shrink) {
    if (firstRow == 1) firstRow = 0;
    if (firstRow < 0) firstRow = 0;
    // Clearing a row with length 0 frees its blocks: every row from firstRow on goes.
    Settle();
    rows_.erase(LowerBound(rows_, firstRow), rows_.end());
    if (shrink) {
        int64_t keep = firstRow == 0 ? 0 : int64_t(firstRow) + 1;
        if (keep < slots_) slots_ = static_cast<int32_t>(keep);
    }
}

int32_t Tgd2DStorage::LastUsedRow() const {
    int32_t last = 0;
    if (!rows_.empty()) last = std::max(last, rows_.back().Number);
    if (!pending_.empty()) last = std::max(last, pending_.back().Number);
    return last;
}

int32_t Tgd2DStorage::UsedCols(int32_t row) const {
    const Row* r = RowAt(row);
    if (!r) return 0;
    for (int32_t c = r->Length; c >= 1; --c)
        if (r->Cells[static_cast<size_t>(c - 1)].Type != cstEmpty) return c;
    return 0;
}

void Tgd2DStorage::CopyRow(int32_t from, int32_t to) {
    if (slots_ == 0 || to < 0 || to >= slots_ || from == to) return;
    const Row* source = RowAt(from);
    if (!source) {
        ClearRow(to, 0);
        return;
    }
    // Rows live in their own blocks: writing the target row leaves the source where it is.
    const Row& src = *source;
    for (int32_t c = 1; c <= src.Length; ++c) {
        const Cell& cell = src.Cells[static_cast<size_t>(c - 1)];
        SetCell(c, to, cell.Type, GetCell(c, from));
        if (cell.Type > cstNull) SetCell(c, to, cell.Type, TgdVariant(0));
    }
    if (Row* dst = RowAt(to))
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
        slots_ = std::max(rowsHint_ + 1, last + 1);
    } else {
        Clear();
        return;
    }
    // Rows 1..last become the source's: rows it has no used cells in lose their blocks.
    Settle();
    rows_.erase(LowerBound(rows_, 1), rows_.end());
    source.Settle();
    for (const Slot& s : source.rows_) {
        const int32_t r = s.Number;
        if (r < 1) continue;
        int32_t n = source.UsedCols(r);
        if (n == 0) continue;
        ResizeRow(r, std::max(n, colsHint_));
        Row& target = *RowAt(r);
        for (int32_t c = n; c >= 1; --c)
            target.Cells[static_cast<size_t>(c - 1)] = s.Data->Cells[static_cast<size_t>(c - 1)];  // a picture is shared, not copied
    }
}

void Tgd2DStorage::DeleteRows(int32_t first, int32_t last) {
    if (last < first || first >= slots_ || first < 1) return;
    last = std::min(last, slots_ - 1);
    Settle();
    // The rows after the deleted ones move down, in order, onto numbers now free.
    const int32_t removed = last - first + 1;
    auto after = rows_.erase(LowerBound(rows_, first), LowerBound(rows_, last + 1));
    for (; after != rows_.end(); ++after) after->Number -= removed;
    slots_ -= removed;
}

void Tgd2DStorage::PermuteRows(const std::vector<int32_t>& order) {
    // Where each old row goes: the first place that names it (a row named twice goes to its
    // first place only).
    std::vector<int32_t> dest(static_cast<size_t>(std::max(slots_, 0)), -1);
    for (size_t i = 0; i < order.size(); ++i) {
        const int32_t old = order[i];
        if (old >= 0 && old < slots_ && dest[static_cast<size_t>(old)] < 0) dest[static_cast<size_t>(old)] = static_cast<int32_t>(i);
    }
    RenumberRows(dest, static_cast<int32_t>(order.size()));
}

void Tgd2DStorage::RenumberRows(const std::vector<int32_t>& newNumber, int32_t slots) {
    const auto count = static_cast<int32_t>(newNumber.size());
    Settle();
    // Rows that go nowhere are dropped; the others take their numbers where they stand, and the
    // array is sorted again only when the renumbering changed the rows' order.
    size_t kept = 0;
    bool ordered = true;
    for (Slot& s : rows_) {
        const int32_t to = s.Number >= 0 && s.Number < count ? newNumber[static_cast<size_t>(s.Number)] : -1;
        if (to < 0 || !s.Data) continue;
        if (kept > 0 && rows_[kept - 1].Number >= to) ordered = false;
        s.Number = to;
        if (&rows_[kept] != &s) rows_[kept] = std::move(s);
        ++kept;
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(kept), rows_.end());
    if (!ordered) {
        auto byNumber = [](const Slot& a, const Slot& b) { return a.Number < b.Number; };
        std::stable_sort(rows_.begin(), rows_.end(), byNumber);
        // Two rows given one number keep the first.
        rows_.erase(std::unique(rows_.begin(), rows_.end(), [](const Slot& a, const Slot& b) { return a.Number == b.Number; }),
                    rows_.end());
    }
    slots_ = slots;
}

void Tgd2DStorage::RemoveRows(const std::vector<int32_t>& gone, int32_t slots) {
    Settle();
    size_t kept = 0, below = 0;
    for (Slot& s : rows_) {
        if (s.Number < 0 || s.Number >= slots) continue;
        while (below < gone.size() && gone[below] < s.Number) ++below;
        if (below < gone.size() && gone[below] == s.Number) continue;
        s.Number -= static_cast<int32_t>(below);
        if (&rows_[kept] != &s) rows_[kept] = std::move(s);
        ++kept;
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(kept), rows_.end());
    slots_ = slots;
}

void Tgd2DStorage::DeleteColumns(int32_t first, int32_t last) {
    if (last < first || first < 1) return;
    Settle();
    for (Slot& s : rows_) {
        auto& slot = s.Data;
        if (slot->Length < first) continue;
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
            slot.reset();  // no cells left: the row loses its blocks below
        }
    }
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const Slot& s) { return !s.Data; }), rows_.end());
}

void Tgd2DStorage::Swap(Tgd2DStorage& other) noexcept {
    std::swap(colsHint_, other.colsHint_);
    std::swap(rowsHint_, other.rowsHint_);
    rows_.swap(other.rows_);
    pending_.swap(other.pending_);
    std::swap(slots_, other.slots_);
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
    // A picture without pixels (a cell set to an empty bitmap, or one naming a picture its
    // stream did not hold) has no bytes a reader would accept: it is written as an empty cell,
    // so the stream stays readable.
    auto noPixels = [](const Cell& cell) {
        return cell.Type == cstPicture && (!cell.Picture || cell.Picture->Empty());
    };
    Settle();
    for (const Slot& entry : rows_) {
        const int32_t r = entry.Number;
        if (r < 1) continue;  // the scratch row is never written
        // Trailing cells that carry nothing are left out, so that what is read back writes
        // the same stream again.
        int32_t n = UsedCols(r);
        while (n > 0 && (CellAt(n, r)->Type == cstEmpty || noPixels(*CellAt(n, r)))) --n;
        if (n == 0) continue;
        WriteInt(stream, r);
        WriteInt(stream, n);
        for (int32_t c = 1; c <= n; ++c) {
            const Cell& cell = *CellAt(c, r);
            if (noPixels(cell)) {
                stream.WriteByte(cstEmpty);
                continue;
            }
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

void Tgd2DStorage::LoadFromStream(fw::TStream& stream, const std::vector<int32_t>* columnMap, const TLoadBounds* bounds) {
    Tgd2DStorage loaded(colsHint_, rowsHint_);
    if (columnMap) {
        loaded.Assign(*this);
        for (int32_t target : *columnMap)
            if (target > 0) loaded.ClearColumn(target);
    }
    loaded.LoadInto(stream, columnMap, bounds);
    Swap(loaded);
}

void Tgd2DStorage::LoadInto(fw::TStream& stream, const std::vector<int32_t>* columnMap, const TLoadBounds* bounds) {
    std::vector<std::shared_ptr<fw::TBitmap>> pictures;
    try {
        int32_t row = ReadInt(stream);
        while (row != 0) {
            if (row < 0 || row > MaxStreamRow) Damaged("a row number is out of range");
            int32_t n = ReadBounded(stream, 1, "a cell count is larger than the data");
            for (int32_t k = 1; k <= n; ++k) {
                int32_t col = k;
                if (columnMap && k <= static_cast<int32_t>(columnMap->size()))
                    col = (*columnMap)[static_cast<size_t>(k - 1)];
                else if (columnMap && bounds)
                    col = 0;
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
                if (bounds && (col > bounds->Cols || row > bounds->Rows)) col = 0;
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
