#pragma once
// Owning links of the document's chains (paragraphs, line chunks, paragraph objects).
// Each node is owned by the link before it (the chain's head link for the first node); the
// back links are plain pointers. A link reads as the raw pointer of the node it holds, so
// code walks a chain with plain pointers (`for (p = first; p; p = p->Next)`), while every
// change of ownership goes through std::unique_ptr and the primitives below.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace richtext {

// Counts every change of what a chain link holds on this thread (a node linked, taken or
// freed), so that a cache of positions in a chain (the number of a paragraph) can tell that
// no chain changed since it was filled.
inline uint64_t& ChainLinkChanges() noexcept {
    thread_local uint64_t changes = 0;
    return changes;
}
// The same for the links of one kind of node only (a paragraph's place in its chain does not
// change when a paragraph gains or loses a line chunk).
template <class T>
inline uint64_t& ChainLinkChangesOf() noexcept {
    thread_local uint64_t changes = 0;
    return changes;
}

template <class T>
class TChainLink {
public:
    TChainLink() noexcept = default;
    TChainLink(std::unique_ptr<T> node) noexcept : node_(std::move(node)) { Changed(); }
    ~TChainLink() { if (node_) Changed(); }
    TChainLink(const TChainLink&) = delete;
    TChainLink& operator=(const TChainLink&) = delete;
    TChainLink(TChainLink&& other) noexcept : node_(std::move(other.node_)) { Changed(); }
    TChainLink& operator=(TChainLink&& other) noexcept {
        node_ = std::move(other.node_);
        Changed();
        return *this;
    }
    // Takes the node; the node held before is freed (with the chain it owns).
    TChainLink& operator=(std::unique_ptr<T> node) noexcept {
        node_ = std::move(node);
        Changed();
        return *this;
    }

    operator T*() const noexcept { return node_.get(); }
    T* operator->() const noexcept { return node_.get(); }
    T& operator*() const noexcept { return *node_; }
    T* get() const noexcept { return node_.get(); }
    // Gives the node (and what it owns) to the caller; the link is empty afterwards.
    std::unique_ptr<T> Take() noexcept {
        Changed();
        return std::move(node_);
    }

private:
    static void Changed() noexcept {
        ++ChainLinkChanges();
        ++ChainLinkChangesOf<T>();
    }
    std::unique_ptr<T> node_;
};

// Frees the nodes a link holds one after the other, so a long chain never frees itself
// recursively through its links.
template <class T>
void DrainChain(TChainLink<T>& link) noexcept {
    std::unique_ptr<T> n = link.Take();
    while (n) {
        std::unique_ptr<T> next = n->Next.Take();
        n.reset();
        n = std::move(next);
    }
}

// The last node of a chain (nil for an empty chain).
template <class T>
T* ChainLast(T* n) noexcept {
    while (n && n->Next) n = n->Next;
    return n;
}

// ---- doubly linked chains (Next owns, Prev observes) ----

// The link that owns node: its predecessor's Next, or head for the first node.
template <class T>
TChainLink<T>& OwnerLink(T* node, TChainLink<T>& head) noexcept {
    return node->Prev ? node->Prev->Next : head;
}

// Links a detached chain (one node or more) after at; answers the chain's first node.
template <class T>
T* LinkChainAfter(T* at, std::unique_ptr<T> chain) noexcept {
    if (!chain) return nullptr;
    T* first = chain.get();
    T* last = ChainLast(first);
    last->Next = at->Next.Take();
    if (last->Next) last->Next->Prev = last;
    first->Prev = at;
    at->Next = std::move(chain);
    return first;
}

// Links a detached chain in front of the chain held by head; answers its first node.
template <class T>
T* LinkChainFirst(TChainLink<T>& head, std::unique_ptr<T> chain) noexcept {
    if (!chain) return nullptr;
    T* first = chain.get();
    T* last = ChainLast(first);
    first->Prev = nullptr;
    last->Next = head.Take();
    if (last->Next) last->Next->Prev = last;
    head = std::move(chain);
    return first;
}

// Takes the node held by link out of its chain; its successor moves up into link.
template <class T>
std::unique_ptr<T> UnlinkNode(TChainLink<T>& link) noexcept {
    std::unique_ptr<T> n = link.Take();
    if (!n) return n;
    link = n->Next.Take();
    if (link) link->Prev = n->Prev;
    n->Prev = nullptr;
    return n;
}

// Cuts the chain at link: answers the node link held with all its successors, detached.
template <class T>
std::unique_ptr<T> CutChain(TChainLink<T>& link) noexcept {
    std::unique_ptr<T> n = link.Take();
    if (n) n->Prev = nullptr;
    return n;
}

// A view of the head of whichever chain is current (the document's body or a header or
// footer text): it reads as the first node and never owns. The owning link it looks at is
// changed by Retarget only.
template <class T>
class TChainHeadView {
public:
    explicit TChainHeadView(TChainLink<T>* link) noexcept : link_(link) {}
    TChainHeadView(const TChainHeadView&) = delete;
    TChainHeadView& operator=(const TChainHeadView&) = delete;

    operator T*() const noexcept { return link_ ? link_->get() : nullptr; }
    T* operator->() const noexcept { return link_->get(); }
    T* get() const noexcept { return link_ ? link_->get() : nullptr; }
    // The owning link of the current chain's first node.
    TChainLink<T>& Link() const noexcept { return *link_; }
    void Retarget(TChainLink<T>* link) noexcept { link_ = link; }

private:
    TChainLink<T>* link_;
};

}  // namespace richtext
