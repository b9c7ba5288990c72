// Ordered sets (AVL trees with an explicit path stack) and the integer lists of the grid
// library. Insertion rebalances at the deepest unbalanced node on the path; removal walks the
// recorded path back upwards, so nodes carry no parent links.
#include "grid/base/set_lib.h"

#include <algorithm>

#include "framework/core/exception.h"

namespace grid {

// ---- elements and nodes ----

int32_t TgdSetElement::Release(bool) { return 0; }
int32_t TgdSetElement::Compare(TgdCustomSet*, const TgdSetElement*) const { return cmpEqual; }
int32_t TgdSetElement::CompareKey(TgdCustomSet*, TgdKey) const { return cmpEqual; }

void TgdSetNode::AssignFrom(const TgdSetNode& source) {
    Left = nullptr;
    Right = nullptr;
    Balance = source.Balance;
}
int32_t TgdSetNode::Release(bool) { return 0; }
int32_t TgdSetNode::Compare(TgdCustomSet*, const void*) const { return cmpEqual; }

namespace {

TgdSetNode*& Child(TgdSetNode* n, int8_t side) { return side < 0 ? n->Left : n->Right; }

class TgdIntegerSetNode : public TgdSetNode {
public:
    explicit TgdIntegerSetNode(int32_t v) : Value(v) {}
    int32_t Compare(TgdCustomSet*, const void* key) const override {
        int32_t k = *static_cast<const int32_t*>(key);
        return k == Value ? cmpEqual : (k < Value ? cmpBefore : cmpAfter);
    }
    void* Data() override { return &Value; }
    int32_t Value;
};

// The key of an object node is either an element (insertion) or a tagged-value key (search).
class TgdObjectSetNode : public TgdSetNode {
public:
    explicit TgdObjectSetNode(std::unique_ptr<TgdSetElement> e) : Element(std::move(e)) {}
    int32_t Release(bool clearing) override { return Element ? Element->Release(clearing) : 0; }
    int32_t Compare(TgdCustomSet* set, const void* key) const override {
        return Element->Compare(set, static_cast<const TgdSetElement*>(key));
    }
    int32_t CompareKey(TgdCustomSet* set, const void* key) const override {
        return Element->CompareKey(set, *static_cast<const TgdKey*>(key));
    }
    void* Data() override { return Element.get(); }
    std::unique_ptr<TgdSetElement> Element;
};

}  // namespace

// ---- path stack ----

void TgdNodeStack::Push(TgdSetNode* node, int8_t direction) {
    if (top_ >= Capacity()) items_.resize(items_.size() + 10);
    items_[static_cast<size_t>(top_++)] = {node, direction};
}
TgdNodeStack::Entry TgdNodeStack::Pop() {
    if (top_ == 0) return {};
    return items_[static_cast<size_t>(--top_)];
}
TgdNodeStack::Entry TgdNodeStack::Peek(int32_t i) const {
    if (i < 1 || i > top_) return {};
    return items_[static_cast<size_t>(i - 1)];
}
void TgdNodeStack::SetEntry(int32_t i, TgdSetNode* node, int8_t direction) {
    if (i >= 1 && i <= top_) items_[static_cast<size_t>(i - 1)] = {node, direction};
}

// ---- the tree ----

TgdCustomSet::~TgdCustomSet() {
    // Subclasses clear in their own destructors, while their node kinds still exist.
    ReleaseTree(root_);
}

void TgdCustomSet::ReleaseNode(TgdSetNode* node, bool clearing) {
    node->Release(clearing);
    delete node;
}

void TgdCustomSet::ReleaseTree(TgdSetNode* node) {
    if (!node) return;
    ReleaseTree(node->Left);
    ReleaseTree(node->Right);
    ReleaseNode(node, true);
}

void TgdCustomSet::Clear() {
    ReleaseTree(root_);
    root_ = nullptr;
    count_ = 0;
    stack_.Clear();
}

void TgdCustomSet::Assign(const TgdCustomSet& source) {
    if (&source == this) return;
    Clear();
    ++copyDepth_;
    try {
        root_ = CopyNode(source.root_);
    } catch (...) {
        --copyDepth_;
        throw;
    }
    --copyDepth_;
}

TgdSetNode* TgdCustomSet::CopyNode(TgdSetNode* source) {
    if (!source) return nullptr;
    TgdSetNode* node = CreateNode(source->Data()).release();
    ++count_;
    node->AssignFrom(*source);
    node->Left = CopyNode(source->Left);
    node->Right = CopyNode(source->Right);
    return node;
}

std::unique_ptr<TgdSetList> TgdCustomSet::ToList() const {
    auto list = std::make_unique<TgdSetList>(count_);
    int32_t i = 0;
    std::vector<TgdSetNode*> path;
    TgdSetNode* n = root_;
    while (n || !path.empty()) {
        while (n) {
            path.push_back(n);
            n = n->Left;
        }
        n = path.back();
        path.pop_back();
        list->Put(++i, n->Data());
        n = n->Right;
    }
    return list;
}

TgdSetNode* TgdCustomSet::FindNode(const void* key) const {
    TgdSetNode* n = root_;
    auto* self = const_cast<TgdCustomSet*>(this);
    while (n) {
        int32_t c = n->CompareKey(self, key);
        if (c == cmpEqual) return n;
        n = c == cmpBefore ? n->Left : n->Right;
    }
    return nullptr;
}

void TgdCustomSet::SetChild(TgdSetNode* parent, int8_t side, TgdSetNode* child) {
    if (parent)
        Child(parent, side) = child;
    else
        root_ = child;
}

// Rotates at s whose child r on side d is the taller one; returns the new subtree root.
TgdSetNode* TgdCustomSet::Rotate(TgdSetNode* s, TgdSetNode* r, int8_t d) {
    if (r->Balance != -d) {
        // single rotation
        Child(s, d) = Child(r, static_cast<int8_t>(-d));
        Child(r, static_cast<int8_t>(-d)) = s;
        if (r->Balance != 0) {
            s->Balance = 0;
            r->Balance = 0;
        } else {
            s->Balance = d;
            r->Balance = static_cast<int8_t>(-d);
        }
        return r;
    }
    TgdSetNode* p = Child(r, static_cast<int8_t>(-d));
    Child(r, static_cast<int8_t>(-d)) = Child(p, d);
    Child(p, d) = r;
    Child(s, d) = Child(p, static_cast<int8_t>(-d));
    Child(p, static_cast<int8_t>(-d)) = s;
    int8_t e = p->Balance;
    if (e == d) {
        s->Balance = static_cast<int8_t>(-d);
        r->Balance = 0;
    } else if (e == 0) {
        s->Balance = 0;
        r->Balance = 0;
    } else {
        s->Balance = 0;
        r->Balance = d;
    }
    p->Balance = 0;
    return p;
}

TgdSetNode* TgdCustomSet::Insert(const void* key, bool& inserted) {
    inserted = false;
    if (!root_) {
        root_ = CreateNode(key).release();
        ++count_;
        inserted = true;
        return root_;
    }
    TgdSetNode* t = nullptr;  // parent of s
    TgdSetNode* s = root_;    // deepest node on the path with a non-zero balance
    TgdSetNode* p = root_;
    TgdSetNode* q = nullptr;
    for (;;) {
        int32_t c = p->Compare(this, key);
        if (c == cmpEqual) return p;
        q = c == cmpBefore ? p->Left : p->Right;
        if (!q) {
            q = CreateNode(key).release();
            ++count_;
            inserted = true;
            (c == cmpBefore ? p->Left : p->Right) = q;
            break;
        }
        if (q->Balance != 0) {
            t = p;
            s = q;
        }
        p = q;
    }
    int8_t d = s->Compare(this, key) == cmpAfter ? 1 : -1;
    TgdSetNode* r = Child(s, d);
    for (TgdSetNode* w = r; w != q;) {
        if (w->Compare(this, key) == cmpAfter) {
            w->Balance = 1;
            w = w->Right;
        } else {
            w->Balance = -1;
            w = w->Left;
        }
    }
    if (s->Balance == 0) {
        s->Balance = d;
    } else if (s->Balance == -d) {
        s->Balance = 0;
    } else {
        TgdSetNode* top = Rotate(s, r, d);
        if (!t)
            root_ = top;
        else
            (t->Left == s ? t->Left : t->Right) = top;
    }
    return q;
}

TgdSetNode* TgdCustomSet::Unlink(const void* key) {
    stack_.Clear();
    TgdSetNode* found = root_;
    while (found) {
        int32_t c = found->CompareKey(this, key);
        if (c == cmpEqual) break;
        int8_t dir = c == cmpBefore ? -1 : 1;
        stack_.Push(found, dir);
        found = Child(found, dir);
    }
    if (!found) return nullptr;
    TgdNodeStack::Entry parent = stack_.Peek(stack_.Top());
    TgdSetNode* unlinked = found;
    int32_t level = 0;
    if (found->Left && found->Right) {
        level = stack_.Top() + 1;
        stack_.Push(found, 1);
        TgdSetNode* x = found->Right;
        while (x->Left) {
            stack_.Push(x, -1);
            x = x->Left;
        }
        unlinked = x;
    }
    TgdSetNode* only = unlinked->Left ? unlinked->Left : unlinked->Right;
    if (stack_.Top() == 0) {
        root_ = only;
    } else {
        TgdNodeStack::Entry top = stack_.Peek(stack_.Top());
        Child(top.Node, top.Direction) = only;
    }
    --count_;
    if (unlinked != found) {
        SetChild(parent.Node, parent.Direction, unlinked);
        unlinked->Left = found->Left;
        unlinked->Right = found->Right;
        unlinked->Balance = found->Balance;
        stack_.SetEntry(level, unlinked, stack_.Peek(level).Direction);
    }
    while (stack_.Top() > 0) {
        TgdNodeStack::Entry e = stack_.Pop();
        TgdSetNode* x = e.Node;
        int8_t d = e.Direction;
        if (x->Balance == 0) {
            x->Balance = static_cast<int8_t>(-d);
            break;
        }
        if (x->Balance == d) {
            x->Balance = 0;
            continue;
        }
        int8_t side = static_cast<int8_t>(-d);
        TgdSetNode* r = Child(x, side);
        bool done = r->Balance == 0;
        TgdSetNode* top = Rotate(x, r, side);
        if (stack_.Top() == 0) {
            root_ = top;
        } else {
            TgdNodeStack::Entry below = stack_.Peek(stack_.Top());
            Child(below.Node, below.Direction) = top;
        }
        if (done) break;
    }
    stack_.Clear();
    found->Left = found->Right = nullptr;
    return found;
}

// ---- integer set ----

std::unique_ptr<TgdSetNode> TgdIntegerSet::CreateNode(const void* key) {
    return std::make_unique<TgdIntegerSetNode>(*static_cast<const int32_t*>(key));
}

const int32_t* TgdIntegerSet::Add(int32_t value) {
    bool inserted;
    return static_cast<const int32_t*>(Insert(&value, inserted)->Data());
}

const int32_t* TgdIntegerSet::Find(int32_t value) const {
    TgdSetNode* n = FindNode(&value);
    return n ? static_cast<const int32_t*>(n->Data()) : nullptr;
}

void TgdIntegerSet::Remove(int32_t value) {
    if (TgdSetNode* n = Unlink(&value)) ReleaseNode(n, false);
}

std::vector<int32_t> TgdIntegerSet::Values() const {
    std::vector<int32_t> out;
    auto list = ToList();
    out.reserve(static_cast<size_t>(list->Count()));
    for (int32_t i = 1; i <= list->Count(); ++i) out.push_back(*static_cast<int32_t*>(list->Get(i)));
    return out;
}

// ---- object set ----

std::unique_ptr<TgdSetNode> TgdObjectSet::CreateNode(const void* key) {
    if (IsCopying()) return std::make_unique<TgdObjectSetNode>(CloneElement(*static_cast<const TgdSetElement*>(key)));
    return std::make_unique<TgdObjectSetNode>(std::move(*pending_));
}

std::unique_ptr<TgdSetElement> TgdObjectSet::CloneElement(const TgdSetElement&) {
    throw fw::EInvalidOperation("This set cannot copy its members");
}

int32_t TgdObjectSet::Add(std::unique_ptr<TgdSetElement> element) {
    if (!element) return 0;
    TgdSetElement* raw = element.get();
    TgdSetNode* n = Root();
    while (n) {
        int32_t c = n->Compare(this, raw);
        if (c == cmpEqual) break;
        n = c == cmpBefore ? n->Left : n->Right;
    }
    if (n) {
        auto* on = static_cast<TgdObjectSetNode*>(n);
        if (on->Element.get() == raw) {
            (void)element.release();  // already the member, owned by its node
            return 0;
        }
        int32_t result = on->Element->Release(false);
        on->Element = std::move(element);
        return result;
    }
    pending_ = &element;
    bool inserted;
    Insert(raw, inserted);
    pending_ = nullptr;
    return 0;
}

TgdSetElement* TgdObjectSet::Find(TgdKey values) const {
    TgdSetNode* n = FindNode(&values);
    return n ? static_cast<TgdSetElement*>(n->Data()) : nullptr;
}

int32_t TgdObjectSet::Remove(TgdKey values) {
    TgdSetNode* n = Unlink(&values);
    if (!n) return 0;
    int32_t result = n->Release(false);
    delete n;
    return result;
}

// ---- sorted integer list ----

void TgdSortIntList::Assign(const TgdSortIntList& source) {
    if (&source == this) return;
    if (source.count_ > 0) {
        Reserve(source.count_);
        std::copy(source.items_.begin() + 1, source.items_.begin() + 1 + source.count_, items_.begin() + 1);
        count_ = source.count_;
    } else {
        Clear();
    }
}

void TgdSortIntList::Clear() {
    items_.clear();
    items_.shrink_to_fit();
    count_ = 0;
    capacity_ = 0;
}

void TgdSortIntList::Reserve(int32_t n) {
    if (n > capacity_)
        SetCapacity(n + 100);
    else if (n < capacity_ - 100)
        SetCapacity(n);
}

void TgdSortIntList::SetCapacity(int32_t n) {
    if (n < 0) n = 0;
    items_.resize(static_cast<size_t>(n) + 1, 0);
    capacity_ = n;
    if (count_ > n) count_ = n;
}

bool TgdSortIntList::Insert(int32_t index, int32_t value) {
    if (index == 0) index = 1;
    if (index < 1 || index > count_ + 1) return false;
    Reserve(count_ + 1);
    std::copy_backward(items_.begin() + index, items_.begin() + count_ + 1, items_.begin() + count_ + 2);
    items_[static_cast<size_t>(index)] = value;
    ++count_;
    return true;
}

void TgdSortIntList::Delete(int32_t index) {
    if (index < 1 || index > count_) return;
    std::copy(items_.begin() + index + 1, items_.begin() + count_ + 1, items_.begin() + index);
    int32_t newCount = count_ - 1;
    Reserve(newCount);
    count_ = newCount;
}

int32_t TgdSortIntList::Find(int32_t value, bool& found) const {
    int32_t lo = 1, hi = count_;
    found = false;
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        int32_t v = items_[static_cast<size_t>(mid)];
        if (value < v) {
            hi = mid - 1;
        } else if (value == v) {
            found = true;
            return mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

void TgdSortIntList::Add(int32_t value) {
    bool found;
    int32_t pos = Find(value, found);
    if (!found) Insert(pos, value);
}

void TgdSortIntList::Remove(int32_t value) {
    bool found;
    int32_t pos = Find(value, found);
    if (found) Delete(pos);
}

// ---- integer list, set list ----

int32_t TgdIntegerList::IndexOf(int32_t value) const {
    auto it = std::find(items_.begin(), items_.end(), value);
    return it == items_.end() ? -1 : static_cast<int32_t>(it - items_.begin());
}

int32_t TgdIntegerList::Remove(int32_t value) {
    int32_t i = IndexOf(value);
    if (i >= 0) Delete(i);
    return i;
}

void TgdIntegerSetList::Clear() {
    for (auto& s : items_) s.reset();
}

void TgdIntegerSetList::Assign(const TgdIntegerSetList& source) {
    if (&source == this) return;
    Clear();
    int32_t n = std::min(Count(), source.Count());
    for (int32_t i = 0; i < n; ++i) {
        if (TgdIntegerSet* s = source.Items(i)) {
            auto copy = std::make_unique<TgdIntegerSet>();
            copy->Assign(*s);
            SetItems(i, std::move(copy));
        }
    }
}

}  // namespace grid
