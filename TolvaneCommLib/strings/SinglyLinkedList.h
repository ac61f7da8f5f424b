#ifndef TOLVANE_SINGLYLINKEDLIST_H
#define TOLVANE_SINGLYLINKEDLIST_H

#include <new>

#include "strings/MemStats.h"

namespace Tolvane {

// A list of values in insertion order; its nodes are counted as list nodes.
template <class T> class SinglyLinkedList {
public:
    struct Node {
        T element;
        Node* next;
    };

    SinglyLinkedList() = default;
    SinglyLinkedList(const SinglyLinkedList&) = delete;
    SinglyLinkedList& operator=(const SinglyLinkedList&) = delete;
    virtual ~SinglyLinkedList() { Clear(); }

    // Adds the value at the end.
    void Append(const T& value)
    {
        void* memory = smalloc(sizeof(Node), kAllocListNode);
        Node* node = nullptr;
        try {
            node = new (memory) Node{value, nullptr};
        } catch (...) {
            sfree(memory, kAllocListNode);
            throw;
        }
        (m_tail != nullptr ? m_tail->next : m_head) = node;
        m_tail = node;
        ++m_count;
    }

    // Releases every element and node.
    void Clear()
    {
        while (m_head != nullptr) {
            Node* next = m_head->next;
            m_head->~Node();
            sfree(m_head, kAllocListNode);
            m_head = next;
        }
        m_tail = nullptr;
        m_count = 0;
    }

    Node* GetHead() const { return m_head; }
    int GetCount() const { return m_count; }

private:
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};

} // namespace Tolvane

#endif
