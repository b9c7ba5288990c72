#include "richtext/document/rt_lists.h"

#include <algorithm>
#include <cstring>

namespace richtext {

TRtList::Item* TRtList::FindItem(int32_t number) {
    for (auto& it : items_)
        if (it.Number == number) return &it;
    return nullptr;
}

const TRtList::Item* TRtList::FindItem(int32_t number) const {
    for (auto& it : items_)
        if (it.Number == number) return &it;
    return nullptr;
}

bool TRtList::SetItem(const char* name, const void* data, int32_t number) {
    Item* it = FindItem(number);
    if (!it) return false;
    if (data && itemSize_ > 0) std::memcpy(it->Data.data(), data, static_cast<size_t>(itemSize_));
    if (name) it->Name = name;
    return true;
}

void TRtList::DeleteItem(int32_t number, void* argument) {
    for (auto i = items_.begin(); i != items_.end(); ++i)
        if (i->Number == number) {
            if (OnFreeData && !i->Data.empty()) OnFreeData(i->Data.data(), argument);
            items_.erase(i);
            return;
        }
}

void TRtList::Clear() {
    if (OnFreeData)
        for (auto& it : items_)
            if (!it.Data.empty()) OnFreeData(it.Data.data(), nullptr);
    items_.clear();
    lastNumber_ = 0;
}

int32_t TRtList::NextNumber() {
    int32_t m = 0;
    for (auto& it : items_) m = std::max(m, it.Number);
    return m + 1;
}

int32_t TRtList::AddNamed(const std::string& name, const std::string& text, const void* data) {
    if (FixedNumber) return lastNumber_;
    int32_t n = NextNumber();
    lastNumber_ = n;
    InsertItem(n, name, data, text);
    return n;
}

void TRtList::InsertItem(int32_t number, const std::string& name, const void* data, const std::string& text) {
    Item it;
    it.Number = number;
    it.Name = name;
    it.Text = text;
    it.Data.assign(static_cast<size_t>(itemSize_), 0);
    if (data && itemSize_ > 0) std::memcpy(it.Data.data(), data, static_cast<size_t>(itemSize_));
    items_.insert(items_.begin(), std::move(it));
}

int32_t TRtList::FindOrAddData(const std::string& name, const void* data) {
    for (auto& it : items_)
        if (itemSize_ > 0 && data && std::memcmp(it.Data.data(), data, static_cast<size_t>(itemSize_)) == 0)
            return it.Number;
    return AddNamed(name, std::string(), data);
}

bool TRtList::GetItem(std::string& name, void* data, int32_t number) const {
    const Item* it = FindItem(number);
    if (!it) return false;
    if (data && itemSize_ > 0) std::memcpy(data, it->Data.data(), static_cast<size_t>(itemSize_));
    name = it->Name;
    return true;
}

void TRtList::SetItemName(int32_t number, const std::string& name) {
    if (Item* it = FindItem(number)) it->Name = name;
}

void TRtList::SetItemText(int32_t number, const std::string& text) {
    if (Item* it = FindItem(number)) it->Text = text;
}

bool TRtList::FindByName(std::string& name, void* data, int32_t& number) const {
    for (auto& it : items_)
        if (fw::SameText(it.Name, name)) {
            if (data && itemSize_ > 0) std::memcpy(data, it.Data.data(), static_cast<size_t>(itemSize_));
            name = it.Name;
            number = it.Number;
            return true;
        }
    return false;
}

void TRtList::Assign(const TRtList& source) {
    Clear();
    itemSize_ = source.itemSize_;
    items_ = source.items_;
    lastNumber_ = source.lastNumber_;
}

int32_t TRtList::NumberOfName(const std::string& name) const {
    for (auto& it : items_)
        if (fw::SameText(it.Name, name)) return it.Number;
    return 0;
}

std::string TRtList::NameOfNumber(int32_t number) const {
    const Item* it = FindItem(number);
    if (!it || it->Hidden) return {};
    return it->Name;
}

const TRtStyleRec* TRtStyleList::FindStyle(int32_t key, int kind) const {
    if (kind < 0 || kind > 2) return nullptr;
    for (auto& it : items_) {
        auto* rec = reinterpret_cast<const TRtStyleRec*>(it.Data.data());
        if (rec->StyleNumbers[kind] == key) return rec;
    }
    return nullptr;
}

int32_t TRtNumberStyleList::FindOrAddStyle(const TRtNumberStyleRec& rec) {
    for (auto& it : items_)
        if (std::memcmp(it.Data.data(), &rec, sizeof rec) == 0) return it.Number;
    return AddNamed(std::string(), std::string(), &rec);
}

const TRtNumberStyleRec* TRtNumberStyleList::FindByNumber(int32_t number) const {
    const Item* it = FindItem(number);
    return it ? reinterpret_cast<const TRtNumberStyleRec*>(it->Data.data()) : nullptr;
}

}  // namespace richtext
