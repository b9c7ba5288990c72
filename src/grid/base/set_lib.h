#pragma once
// The grid library's containers: ordered sets kept as height-balanced (AVL) trees with an
// explicit path stack (an integer flavour and an object flavour whose members order
// themselves), a 1-based sorted list of distinct integers, a plain integer list and a list of
// integer sets. The sparse cell, column and row settings, the selection sets, the display
// order lists and the picture numbering of the cell store are built on them.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace grid {

class TgdCustomSet;

// Comparison results of the sets: the key orders before the member (go left), equals it, or
// orders after it (go right).
enum : int32_t { cmpBefore = 0, cmpEqual = 1, cmpAfter = 2 };

// One tagged value of a search key: an integer or an object address.
struct TgdKeyValue {
    enum class Kind : uint8_t { Integer, Object } kind = Kind::Integer;
    int64_t Int = 0;
    const void* Obj = nullptr;
    static TgdKeyValue Integer(int64_t v) { return {Kind::Integer, v, nullptr}; }
    static TgdKeyValue Object(const void* p) { return {Kind::Object, 0, p}; }
};
using TgdKey = std::span<const TgdKeyValue>;

// The base of object-set members. The set owns its members: Release is the member's last word
// before the set deletes it (its result is handed back by Add and Remove).
class TgdSetElement {
public:
    virtual ~TgdSetElement() = default;
    virtual int32_t Release(bool clearing);
    virtual int32_t Compare(TgdCustomSet* set, const TgdSetElement* other) const;
    virtual int32_t CompareKey(TgdCustomSet* set, TgdKey values) const;
    virtual std::string GetText() const { return {}; }
};

class TgdSetNode {
public:
    virtual ~TgdSetNode() = default;
    virtual void AssignFrom(const TgdSetNode& source);
    // Called by the set just before it deletes the node.
    virtual int32_t Release(bool clearing);
    virtual int32_t Compare(TgdCustomSet* set, const void* key) const;
    virtual int32_t CompareKey(TgdCustomSet* set, const void* key) const { return Compare(set, key); }
    // The member: the address of the integer, or the element.
    virtual void* Data() { return nullptr; }

    TgdSetNode* Left = nullptr;
    TgdSetNode* Right = nullptr;
    int8_t Balance = 0;  // -1 left taller, 0 even, +1 right taller
};

// The search path of a removal; entries are addressed 1..Top.
class TgdNodeStack {
public:
    struct Entry {
        TgdSetNode* Node = nullptr;
        int8_t Direction = 0;  // -1 went left, +1 went right
    };
    void Push(TgdSetNode* node, int8_t direction);
    Entry Pop();
    Entry Peek(int32_t i) const;
    void SetEntry(int32_t i, TgdSetNode* node, int8_t direction);
    void Clear() { top_ = 0; }
    int32_t Top() const { return top_; }
    int32_t Capacity() const { return static_cast<int32_t>(items_.size()); }

private:
    std::vector<Entry> items_;
    int32_t top_ = 0;
};

// The in-order read-out of a set; entries 1..Count, reading outside gives none.
class TgdSetList {
public:
    explicit TgdSetList(int32_t count) : items_(static_cast<size_t>(count), nullptr) {}
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    void* Get(int32_t i) const { return i >= 1 && i <= Count() ? items_[static_cast<size_t>(i - 1)] : nullptr; }
    void Put(int32_t i, void* p) {
        if (i >= 1 && i <= Count()) items_[static_cast<size_t>(i - 1)] = p;
    }

private:
    std::vector<void*> items_;
};

class TgdCustomSet {
public:
    TgdCustomSet() = default;
    TgdCustomSet(const TgdCustomSet&) = delete;
    TgdCustomSet& operator=(const TgdCustomSet&) = delete;
    virtual ~TgdCustomSet();

    int32_t Count() const { return count_; }
    TgdSetNode* Root() const { return root_; }
    bool IsCopying() const { return copyDepth_ != 0; }

    // Makes this set a copy of source with the same shape and balances; what the set held
    // before is released first.
    virtual void Assign(const TgdCustomSet& source);
    // Releases every node, children before their parent, left subtree first.
    virtual void Clear();
    std::unique_ptr<TgdSetList> ToList() const;

protected:
    virtual std::unique_ptr<TgdSetNode> CreateNode(const void* key) = 0;
    TgdSetNode* CopyNode(TgdSetNode* source);
    // Inserts the key; an equal member's node is returned unchanged.
    TgdSetNode* Insert(const void* key, bool& inserted);
    // Unlinks the node found by CompareKey and returns it (the caller releases it), or none.
    TgdSetNode* Unlink(const void* key);
    TgdSetNode* FindNode(const void* key) const;
    void ReleaseNode(TgdSetNode* node, bool clearing);

private:
    void SetChild(TgdSetNode* parent, int8_t side, TgdSetNode* child);
    TgdSetNode* Rotate(TgdSetNode* s, TgdSetNode* r, int8_t d);
    void ReleaseTree(TgdSetNode* node);

    int32_t count_ = 0;
    TgdSetNode* root_ = nullptr;
    TgdNodeStack stack_;
    int32_t copyDepth_ = 0;
};

class TgdIntegerSet : public TgdCustomSet {
public:
    ~TgdIntegerSet() override { Clear(); }
    // The stored value (inserted when absent).
    const int32_t* Add(int32_t value);
    const int32_t* Find(int32_t value) const;
    void Remove(int32_t value);
    bool Contains(int32_t value) const { return Find(value) != nullptr; }
    std::vector<int32_t> Values() const;

protected:
    std::unique_ptr<TgdSetNode> CreateNode(const void* key) override;
};

class TgdObjectSet : public TgdCustomSet {
public:
    ~TgdObjectSet() override { Clear(); }
    // Takes ownership. An equal member that is another object is released (flag false) and the
    // new element takes its place in the same node; the result is that member's Release result.
    int32_t Add(std::unique_ptr<TgdSetElement> element);
    TgdSetElement* Find(TgdKey values) const;
    int32_t Remove(TgdKey values);

protected:
    std::unique_ptr<TgdSetNode> CreateNode(const void* key) override;
    // Makes a member for a copy of the set (Assign); sets whose members can be copied
    // override it, the base refuses.
    virtual std::unique_ptr<TgdSetElement> CloneElement(const TgdSetElement& source);

private:
    std::unique_ptr<TgdSetElement>* pending_ = nullptr;  // the element Insert takes over
};

// A 1-based list of integers, kept distinct and ascending when filled through Add.
class TgdSortIntList {
public:
    virtual ~TgdSortIntList() = default;
    virtual void Assign(const TgdSortIntList& source);
    virtual void Reserve(int32_t n);
    int32_t Get(int32_t index) const {
        return index >= 1 && index <= count_ ? items_[static_cast<size_t>(index)] : 0;
    }
    void Put(int32_t index, int32_t value) {
        if (index >= 1 && index <= count_) items_[static_cast<size_t>(index)] = value;
    }
    // Index 0 counts as 1; an index past Count + 1 is refused (false).
    virtual bool Insert(int32_t index, int32_t value);
    virtual void Delete(int32_t index);
    virtual void SetCapacity(int32_t n);
    virtual void Add(int32_t value);
    // Binary search: the position of the value, or where it would be inserted.
    virtual int32_t Find(int32_t value, bool& found) const;
    virtual void Remove(int32_t value);
    void Clear();

    int32_t Count() const { return count_; }
    int32_t Capacity() const { return capacity_; }

protected:
    std::vector<int32_t> items_;  // entry 0 unused
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};

// A plain list of integers (0-based, as the framework's lists).
class TgdIntegerList {
public:
    virtual ~TgdIntegerList() = default;
    int32_t Add(int32_t value) {
        items_.push_back(value);
        return Count() - 1;
    }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    int32_t Items(int32_t i) const { return items_.at(static_cast<size_t>(i)); }
    void SetItems(int32_t i, int32_t v) { items_.at(static_cast<size_t>(i)) = v; }
    void Insert(int32_t i, int32_t v) { items_.insert(items_.begin() + i, v); }
    void Delete(int32_t i) { items_.erase(items_.begin() + i); }
    void SetCount(int32_t n) { items_.resize(static_cast<size_t>(n), 0); }
    // Removes the first occurrence; its index or -1.
    int32_t Remove(int32_t value);
    int32_t IndexOf(int32_t value) const;
    void Clear() { items_.clear(); }
    const std::vector<int32_t>& Vector() const { return items_; }

protected:
    std::vector<int32_t> items_;
};

// A list of integer sets (or none per entry); it owns the sets.
class TgdIntegerSetList {
public:
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    void SetCount(int32_t n) { items_.resize(static_cast<size_t>(n)); }
    TgdIntegerSet* Items(int32_t i) const { return items_.at(static_cast<size_t>(i)).get(); }
    void SetItems(int32_t i, std::unique_ptr<TgdIntegerSet> s) { items_.at(static_cast<size_t>(i)) = std::move(s); }
    int32_t Add(std::unique_ptr<TgdIntegerSet> s) {
        items_.push_back(std::move(s));
        return Count() - 1;
    }
    // Frees every set; the number of entries stays.
    void Clear();
    // Copies the sets of source at the indexes both lists have.
    virtual void Assign(const TgdIntegerSetList& source);
    virtual ~TgdIntegerSetList() = default;

private:
    std::vector<std::unique_ptr<TgdIntegerSet>> items_;
};

}  // namespace grid
