// The owning singly linked list.
#include "spell/linked_list.h"

namespace spell {

void TLinkedList::Append(TLinkedListNode* node) {
    if (!node) return;
    node->next = nullptr;
    if (tail_) tail_->next = node;
    else head_ = node;
    tail_ = node;
    ++count_;
}

void TLinkedList::Prepend(TLinkedListNode* node) {
    if (!node) return;
    node->next = head_;
    head_ = node;
    if (!tail_) tail_ = node;
    ++count_;
}

void TLinkedList::InsertBefore(TLinkedListNode* node, TLinkedListNode* before) {
    if (!node) return;
    TLinkedListNode* prev = FindPrevious(before);
    if (!before || !prev) {
        Prepend(node);
        return;
    }
    node->next = before;
    prev->next = node;
    ++count_;
}

TLinkedListNode* TLinkedList::FindPrevious(TLinkedListNode* node) const {
    if (!node) return nullptr;
    for (TLinkedListNode* p = head_; p; p = p->next)
        if (p->next == node) return p;
    return nullptr;
}

void TLinkedList::Remove(TLinkedListNode* node) {
    if (!node || !head_) return;
    if (node == head_) {
        head_ = node->next;
        if (tail_ == node) tail_ = nullptr;
    } else {
        TLinkedListNode* prev = FindPrevious(node);
        if (!prev) return;
        prev->next = node->next;
        if (tail_ == node) tail_ = prev;
    }
    node->next = nullptr;
    --count_;
}

void TLinkedList::Delete(TLinkedListNode* node) {
    if (!node) return;
    Remove(node);
    delete node;
}

void TLinkedList::Clear() {
    while (head_) Delete(head_);
}

}  // namespace spell
