/*
 * Keeps a doubly linked list of untyped pointers, with one node per value made and freed here and
 * the head, tail and count updated on every change. At starts from the nearest of head, tail and a
 * cached cursor. Prepend, Remove and Clear drop the cursor because they shift positions; Append
 * keeps it, since no earlier index changes.
 */
#include "orvix/core/ptrlist.h"

#include "orvix/memtrack/memtrack.h"

namespace Orvix {

PtrListNode* PtrList::Append(void* value) {
  // The new node's prev is the old tail; on an empty list the node becomes the head as well.
  PtrListNode* node = OX_NEW PtrListNode{value, nullptr, m_tail};
  if (m_tail != nullptr) {
    m_tail->next = node;
  } else {
    m_head = node;
  }
  m_tail = node;
  ++m_count;
  return node;
}

PtrListNode* PtrList::Prepend(void* value) {
  PtrListNode* node = OX_NEW PtrListNode{value, m_head, nullptr};
  if (m_head != nullptr) {
    m_head->prev = node;
  } else {
    m_tail = node;
  }
  m_head = node;
  ++m_count;
  // Every existing index grows by one, so the cached cursor index would be off by one.
  ForgetCursor();
  return node;
}

void* PtrList::RemoveHead() {
  if (m_head == nullptr) return nullptr;
  void* value = m_head->value;
  // The value is read before Remove frees the node.
  Remove(m_head);
  return value;
}

void PtrList::Remove(PtrListNode* node) {
  if (node == nullptr) return;
  if (node->prev != nullptr) {
    node->prev->next = node->next;
  } else {
    m_head = node->next;
  }
  if (node->next != nullptr) {
    node->next->prev = node->prev;
  } else {
    m_tail = node->prev;
  }
  --m_count;
  ForgetCursor();
  OX_DELETE node;
}

bool PtrList::RemoveValue(const void* value) {
  // Matches by pointer identity and stops at the first hit.
  for (PtrListNode* node = m_head; node != nullptr; node = node->next) {
    if (node->value == value) {
      Remove(node);
      return true;
    }
  }
  return false;
}

void PtrList::Clear() {
  PtrListNode* node = m_head;
  while (node != nullptr) {
    PtrListNode* next = node->next;
    OX_DELETE node;
    node = next;
  }
  m_head = nullptr;
  m_tail = nullptr;
  m_count = 0;
  ForgetCursor();
}

void* PtrList::At(unsigned index) const {
  // An index of count or more, which includes any index on an empty list, returns null before any
  // node is touched.
  if (index >= m_count) return nullptr;
  // Start from whichever known node is nearest: the head, the cursor or the
  // tail.
  PtrListNode* node = m_head;
  unsigned at = 0;
  unsigned distance = index;
  if (m_cursor != nullptr) {
    const unsigned fromCursor = index > m_cursorIndex ? index - m_cursorIndex : m_cursorIndex - index;
    if (fromCursor < distance) {
      node = m_cursor;
      at = m_cursorIndex;
      distance = fromCursor;
    }
  }
  // This is the distance from the tail. For example, with count 10, no cursor and index 8, the
  // head distance is 8 and the tail distance is 1, so the walk starts at the tail (index 9) and
  // steps back once.
  if (m_count - 1 - index < distance) {
    node = m_tail;
    at = m_count - 1;
  }
  for (; at < index; ++at) node = node->next;
  for (; at > index; --at) node = node->prev;
  // Caching the reached node lets At(i+1) start one step away.
  m_cursor = node;
  m_cursorIndex = index;
  return node->value;
}

}  // namespace Orvix
