#include "framework/core/string_list.h"

#include <algorithm>
#include <numeric>

#include "framework/core/pascal.h"

namespace fw {

namespace {

bool IsBlankOrControl(char c) { return static_cast<uint8_t>(c) <= ' '; }

// Quotes s with quote, doubling the quotes inside.
std::string Quoted(const std::string& s, char quote) {
    std::string r(1, quote);
    for (char c : s) {
        r += c;
        if (c == quote) r += quote;
    }
    r += quote;
    return r;
}

// Reads a quoted text starting at text[pos] == quote; pos ends after the closing quote (or at
// the end when there is none). Doubled quotes stand for one.
std::string ExtractQuoted(const std::string& text, size_t& pos, char quote) {
    std::string r;
    ++pos;
    while (pos < text.size()) {
        if (text[pos] == quote) {
            if (pos + 1 < text.size() && text[pos + 1] == quote) {
                r += quote;
                pos += 2;
                continue;
            }
            ++pos;
            return r;
        }
        r += text[pos++];
    }
    return r;
}

}  // namespace

// ---------------------------------------------------------------- TStrings

void TStrings::Error(const std::string& message, int index) const {
    throw EStringListError(StringReplace(message, "%d", IntToStr(index), {}));
}

void TStrings::Put(int index, const std::string& s) {
    void* obj = GetObject(index);
    Delete(index);
    InsertObject(index, s, obj);
}

void* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, void*) {}

void TStrings::InsertObject(int index, const std::string& s, void* object) {
    Insert(index, s);
    PutObject(index, object);
}

int TStrings::Add(const std::string& s) {
    int result = Count();
    Insert(result, s);
    return result;
}

int TStrings::AddObject(const std::string& s, void* object) {
    int result = Add(s);
    PutObject(result, object);
    return result;
}

int TStrings::IndexOf(const std::string& s) const {
    for (int i = 0, n = Count(); i < n; ++i)
        if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
}

int TStrings::IndexOfObject(const void* object) const {
    for (int i = 0, n = Count(); i < n; ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

void TStrings::Exchange(int index1, int index2) {
    BeginUpdate();
    try {
        std::string s = Get(index1);
        void* o = GetObject(index1);
        Put(index1, Get(index2));
        PutObject(index1, GetObject(index2));
        Put(index2, s);
        PutObject(index2, o);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    BeginUpdate();
    try {
        std::string s = Get(curIndex);
        void* o = GetObject(curIndex);
        Delete(curIndex);
        InsertObject(newIndex, s, o);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::Assign(const TPersistent& source) {
    if (auto* src = dynamic_cast<const TStrings*>(&source)) {
        if (src == this) return;
        BeginUpdate();
        try {
            Clear();
            delimiter_ = src->delimiter_;
            quoteChar_ = src->quoteChar_;
            AddStrings(*src);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    TPersistent::Assign(source);
}

void TStrings::AddStrings(const TStrings& strings) {
    // Copy first: strings may be this list.
    std::vector<std::pair<std::string, void*>> lines;
    for (int i = 0, n = strings.Count(); i < n; ++i) lines.emplace_back(strings.Get(i), strings.GetObject(i));
    BeginUpdate();
    try {
        for (auto& [s, o] : lines) AddObject(s, o);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

bool TStrings::Equals(const TStrings& other) const {
    int n = Count();
    if (n != other.Count()) return false;
    for (int i = 0; i < n; ++i)
        if (Get(i) != other.Get(i)) return false;
    return true;
}

std::string TStrings::Text() const {
    std::string r;
    for (int i = 0, n = Count(); i < n; ++i) {
        r += Get(i);
        r += "\r\n";
    }
    return r;
}

void TStrings::SetText(const std::string& text) {
    BeginUpdate();
    try {
        Clear();
        size_t p = 0;
        const size_t n = text.size();
        while (p < n) {
            size_t start = p;
            while (p < n && text[p] != '\r' && text[p] != '\n') ++p;
            Add(text.substr(start, p - start));
            if (p < n && text[p] == '\r') ++p;
            if (p < n && text[p] == '\n') ++p;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

std::string TStrings::JoinDelimited(char delimiter, char quote) const {
    const int n = Count();
    if (n == 1 && Get(0).empty()) return std::string(2, quote);
    std::string r;
    for (int i = 0; i < n; ++i) {
        std::string s = Get(i);
        bool needsQuotes = std::any_of(s.begin(), s.end(), [&](char c) {
            return IsBlankOrControl(c) || c == quote || c == delimiter;
        });
        if (i > 0) r += delimiter;
        r += needsQuotes ? Quoted(s, quote) : s;
    }
    return r;
}

void TStrings::SplitDelimited(const std::string& text, char delimiter, char quote) {
    auto isSkip = [](char c) { return c != '\0' && IsBlankOrControl(c); };
    BeginUpdate();
    try {
        Clear();
        size_t p = 0;
        const size_t n = text.size();
        while (p < n && isSkip(text[p])) ++p;
        while (p < n && text[p] != '\0') {  // the text ends at a NUL, as a C string would
            std::string s;
            if (text[p] == quote) {
                s = ExtractQuoted(text, p, quote);
            } else {
                size_t start = p;
                while (p < n && !IsBlankOrControl(text[p]) && text[p] != delimiter) ++p;
                s = text.substr(start, p - start);
            }
            Add(s);
            while (p < n && isSkip(text[p])) ++p;
            if (p < n && text[p] == delimiter) {
                if (p + 1 == n) Add("");
                do {
                    ++p;
                } while (p < n && isSkip(text[p]));
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

std::string TStrings::DelimitedText() const { return JoinDelimited(delimiter_, quoteChar_); }

void TStrings::SetDelimitedText(const std::string& text) { SplitDelimited(text, delimiter_, quoteChar_); }

// Always with the comma and the double quote, whatever Delimiter and QuoteChar hold.
std::string TStrings::CommaText() const { return JoinDelimited(',', '"'); }

void TStrings::SetCommaText(const std::string& text) { SplitDelimited(text, ',', '"'); }

std::string TStrings::Names(int index) const {
    std::string s = Get(index);
    size_t p = s.find('=');
    return p == std::string::npos ? std::string() : s.substr(0, p);
}

int TStrings::IndexOfName(const std::string& name) const {
    for (int i = 0, n = Count(); i < n; ++i) {
        std::string s = Get(i);
        size_t p = s.find('=');
        if (p != std::string::npos && CompareStrings(s.substr(0, p), name) == 0) return i;
    }
    return -1;
}

std::string TStrings::Values(const std::string& name) const {
    int i = IndexOfName(name);
    if (i < 0) return {};
    return ValueFromIndex(i);
}

void TStrings::SetValues(const std::string& name, const std::string& value) {
    int i = IndexOfName(name);
    if (!value.empty()) {
        if (i < 0) i = Add("");
        Put(i, name + "=" + value);
    } else if (i >= 0) {
        Delete(i);
    }
}

std::string TStrings::ValueFromIndex(int index) const {
    std::string s = Get(index);
    size_t p = s.find('=');
    return p == std::string::npos ? std::string() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(int index, const std::string& value) {
    if (!value.empty()) {
        if (index < 0) index = Add("");
        Put(index, Names(index) + "=" + value);
    } else if (index >= 0) {
        Delete(index);
    }
}

void TStrings::LoadFromFile(const std::string& fileName) {
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes)) throw EFOpenError("Cannot open file \"" + fileName + "\"");
    SetText(bytes);
}

void TStrings::SaveToFile(const std::string& fileName) const {
    if (!WriteFileAtomic(fileName, Text())) throw EFCreateError("Cannot create file \"" + fileName + "\"");
}

void TStrings::LoadFromStream(TStream& stream) { SetText(stream.ReadAll()); }

void TStrings::SaveToStream(TStream& stream) const { stream.WriteString(Text()); }

void TStrings::BeginUpdate() {
    if (updateCount_ == 0) SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate() {
    if (updateCount_ <= 0) return;
    --updateCount_;
    if (updateCount_ == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

int TStrings::CompareStrings(const std::string& s1, const std::string& s2) const { return AnsiCompareText(s1, s2); }

// ---------------------------------------------------------------- TStringList

namespace {
constexpr const char* kIndexError = "List index out of bounds (%d)";
constexpr const char* kSortedError = "Operation not allowed on sorted list";
constexpr const char* kDuplicateError = "String list does not allow duplicates";
}  // namespace

TStringList::~TStringList() {
    OnChange = nullptr;
    OnChanging = nullptr;
}

void TStringList::CheckIndex(int index, bool allowEnd) const {
    int n = Count();
    if (index < 0 || index > n || (index == n && !allowEnd)) Error(kIndexError, index);
}

void TStringList::Changed() {
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::SetUpdateState(bool updating) {
    if (updating)
        Changing();
    else
        Changed();
}

std::string TStringList::Get(int index) const {
    CheckIndex(index, false);
    return items_[static_cast<size_t>(index)].s;
}

void TStringList::Put(int index, const std::string& s) {
    if (sorted_) Error(kSortedError, 0);
    CheckIndex(index, false);
    Changing();
    items_[static_cast<size_t>(index)].s = s;
    Changed();
}

void* TStringList::GetObject(int index) const {
    CheckIndex(index, false);
    return items_[static_cast<size_t>(index)].obj;
}

void TStringList::PutObject(int index, void* object) {
    CheckIndex(index, false);
    Changing();
    items_[static_cast<size_t>(index)].obj = object;
    Changed();
}

void TStringList::InsertItem(int index, const std::string& s, void* object) {
    Changing();
    items_.insert(items_.begin() + index, Item{s, object});
    Changed();
}

void TStringList::Insert(int index, const std::string& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const std::string& s, void* object) {
    if (sorted_) Error(kSortedError, 0);
    CheckIndex(index, true);
    InsertItem(index, s, object);
}

void TStringList::Delete(int index) {
    CheckIndex(index, false);
    Changing();
    items_.erase(items_.begin() + index);
    Changed();
}

void TStringList::Clear() {
    if (items_.empty()) return;
    Changing();
    items_.clear();
    Changed();
}

int TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const std::string& s, void* object) {
    int index;
    if (!sorted_) {
        index = Count();
    } else if (Find(s, index)) {
        switch (duplicates_) {
            case TDuplicates::dupIgnore: return index;
            case TDuplicates::dupError: Error(kDuplicateError, 0);
            case TDuplicates::dupAccept: break;
        }
    }
    InsertItem(index, s, object);
    return index;
}

bool TStringList::Find(const std::string& s, int& index) const {
    bool result = false;
    int l = 0, h = Count() - 1;
    while (l <= h) {
        int i = (l + h) >> 1;
        int c = CompareStrings(items_[static_cast<size_t>(i)].s, s);
        if (c < 0) {
            l = i + 1;
        } else {
            h = i - 1;
            if (c == 0) {
                result = true;
                if (duplicates_ != TDuplicates::dupAccept) l = i;
            }
        }
    }
    index = l;
    return result;
}

int TStringList::IndexOf(const std::string& s) const {
    if (!sorted_) {
        for (size_t i = 0; i < items_.size(); ++i)
            if (CompareStrings(items_[i].s, s) == 0) return static_cast<int>(i);
        return -1;
    }
    int index;
    return Find(s, index) ? index : -1;
}

void TStringList::Exchange(int index1, int index2) {
    CheckIndex(index1, false);
    CheckIndex(index2, false);
    Changing();
    std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
    Changed();
}

void TStringList::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    CheckIndex(curIndex, false);
    CheckIndex(newIndex, false);
    Changing();
    Item it = std::move(items_[static_cast<size_t>(curIndex)]);
    items_.erase(items_.begin() + curIndex);
    items_.insert(items_.begin() + newIndex, std::move(it));
    Changed();
}

void TStringList::Assign(const TPersistent& source) {
    if (auto* src = dynamic_cast<const TStringList*>(&source)) {
        if (src == this) return;
        BeginUpdate();
        try {
            // Lines and settings together, so a sorted source stays as it is.
            Clear();
            sorted_ = false;
            duplicates_ = src->duplicates_;
            caseSensitive_ = src->caseSensitive_;
            SetDelimiter(src->Delimiter());
            SetQuoteChar(src->QuoteChar());
            items_ = src->items_;
            sorted_ = src->sorted_;
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    TStrings::Assign(source);
}

void TStringList::SetSorted(bool value) {
    if (sorted_ == value) return;
    if (value) SortItems(nullptr);
    sorted_ = value;
}

void TStringList::SetCaseSensitive(bool value) {
    if (caseSensitive_ == value) return;
    caseSensitive_ = value;
    // Find needs the order of the new comparison.
    if (sorted_) SortItems(nullptr);
}

int TStringList::CompareStrings(const std::string& s1, const std::string& s2) const {
    return caseSensitive_ ? AnsiCompareStr(s1, s2) : AnsiCompareText(s1, s2);
}

void TStringList::Sort() { CustomSort(nullptr); }

void TStringList::CustomSort(const TStringListSortCompare& compare) {
    // A sorted list is kept in order by Add.
    if (sorted_) return;
    SortItems(compare);
}

void TStringList::SortItems(const TStringListSortCompare& compare) {
    if (items_.size() < 2) return;
    Changing();
    // The comparison sees the lines by index, so sort a permutation of the current order.
    std::vector<int> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    if (compare) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    } else {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return CompareStrings(items_[static_cast<size_t>(a)].s, items_[static_cast<size_t>(b)].s) < 0;
        });
    }
    std::vector<Item> sortedItems;
    sortedItems.reserve(items_.size());
    for (int i : order) sortedItems.push_back(std::move(items_[static_cast<size_t>(i)]));
    items_ = std::move(sortedItems);
    Changed();
}

std::vector<std::string> TStringList::ToVector() const {
    std::vector<std::string> r;
    r.reserve(items_.size());
    for (auto& it : items_) r.push_back(it.s);
    return r;
}

}  // namespace fw
