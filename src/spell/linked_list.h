#pragma once
// A singly linked list that owns its nodes: the open dictionary files form one, and the
// scored suggestions of a look-up another.
#include <cstdint>

namespace spell {

class TLinkedListNode {
public:
    virtual ~TLinkedListNode() = default;
    TLinkedListNode* next = nullptr;
};

class TLinkedList {
public:
    TLinkedList() = default;
    virtual ~TLinkedList() { Clear(); }
    TLinkedList(const TLinkedList&) = delete;
    TLinkedList& operator=(const TLinkedList&) = delete;

    TLinkedListNode* Head() const { return head_; }
    TLinkedListNode* Tail() const { return tail_; }
    int32_t Count() const { return count_; }

    // Each operation takes ownership of a new node and ignores a missing one.
    void Append(TLinkedListNode* node);
    void Prepend(TLinkedListNode* node);
    // In front of before; in front of the head (or of no node) it prepends.
    void InsertBefore(TLinkedListNode* node, TLinkedListNode* before);
    // The node whose next node is node; none for the head, for none or for a stranger.
    TLinkedListNode* FindPrevious(TLinkedListNode* node) const;
    // Unlinks without freeing (the caller owns the node again).
    void Remove(TLinkedListNode* node);
    void Delete(TLinkedListNode* node);
    void Clear();
    static TLinkedListNode* NextNode(TLinkedListNode* node) { return node ? node->next : nullptr; }

private:
    TLinkedListNode* head_ = nullptr;
    TLinkedListNode* tail_ = nullptr;
    int32_t count_ = 0;
};

}  // namespace spell
