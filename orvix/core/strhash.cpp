/*
 * Maps names to pointers with 17 buckets, each a singly linked chain with a head and a tail so
 * that inserts append. Each lookup hashes the name, picks the bucket as the hash modulo 17, and
 * compares the stored hash before the full string. The table owns its entries and their name
 * copies, never the values.
 */
#include "orvix/core/strhash.h"

#include <cstring>

#include "orvix/memtrack/memtrack.h"

namespace Orvix {

StringHashTable::StringHashTable(unsigned keyLength) : m_keyLength(keyLength) {}

int32_t StringHashTable::Hash(const char* name) {
  int32_t sum = 0;
  // Bytes are read as signed, so characters above 127 lower the sum. For example, "ab" sums to 97
  // + 98 = 195, giving bucket 195 % 17 = 8; "ba" has the same hash, and strcmp tells the two
  // apart.
  for (const char* c = name; *c != '\0'; ++c) sum += static_cast<int8_t>(*c);
  return sum;
}

StringHashTable::Entry* StringHashTable::Find(const char* name, int32_t hash) const {
  // The cast turns a negative sum into a large unsigned number, so the bucket still falls between
  // 0 and 16.
  const Bucket& bucket = m_buckets[static_cast<uint32_t>(hash) % kBucketCount];
  for (Entry* entry = bucket.head; entry != nullptr; entry = entry->next) {
    // The cheap integer comparison rejects most non-matching entries before strcmp runs.
    if (entry->hash == hash && std::strcmp(entry->name, name) == 0) return entry;
  }
  return nullptr;
}

bool StringHashTable::Insert(const char* name, void* value) {
  if (name == nullptr || std::strlen(name) >= m_keyLength) return false;
  const int32_t hash = Hash(name);
  if (Find(name, hash) != nullptr) return false;

  // The name buffer is m_keyLength bytes whatever the name's length.
  Entry* entry = OX_NEW Entry{hash, OX_NEW char[m_keyLength], value, nullptr};
  // The name is shorter than m_keyLength, so strncpy pads the rest with zeros and the copy is
  // terminated.
  std::strncpy(entry->name, name, m_keyLength);
  Bucket& bucket = m_buckets[static_cast<uint32_t>(hash) % kBucketCount];
  if (bucket.tail != nullptr) {
    bucket.tail->next = entry;
  } else {
    bucket.head = entry;
  }
  // Appending at the tail keeps each bucket in insertion order, which ForEach relies on.
  bucket.tail = entry;
  ++bucket.count;
  ++m_count;
  return true;
}

void* StringHashTable::Lookup(const char* name) const {
  if (name == nullptr) return nullptr;
  const Entry* entry = Find(name, Hash(name));
  return entry != nullptr ? entry->value : nullptr;
}

bool StringHashTable::Contains(const char* name) const {
  return name != nullptr && Find(name, Hash(name)) != nullptr;
}

unsigned StringHashTable::RemoveValue(const void* value) {
  unsigned removed = 0;
  for (Bucket& bucket : m_buckets) {
    Entry* previous = nullptr;
    Entry* entry = bucket.head;
    while (entry != nullptr) {
      Entry* next = entry->next;
      if (entry->value == value) {
        if (previous != nullptr) {
          previous->next = next;
        } else {
          bucket.head = next;
        }
        // Removing the last entry moves the tail back to the entry before it, or to null when the
        // bucket empties.
        if (bucket.tail == entry) bucket.tail = previous;
        --bucket.count;
        --m_count;
        ++removed;
        OX_DELETE[] entry->name;
        OX_DELETE entry;
      } else {
        // previous advances only past entries that stay, so a run of consecutive matches is
        // unlinked correctly.
        previous = entry;
      }
      entry = next;
    }
  }
  return removed;
}

void StringHashTable::Clear() {
  for (Bucket& bucket : m_buckets) {
    Entry* entry = bucket.head;
    while (entry != nullptr) {
      Entry* next = entry->next;
      OX_DELETE[] entry->name;
      OX_DELETE entry;
      entry = next;
    }
    // Resets head, tail and count together, so later inserts start from an empty chain.
    bucket = Bucket{};
  }
  m_count = 0;
}

void StringHashTable::ForEach(Visitor visit, void* context) const {
  for (const Bucket& bucket : m_buckets) {
    for (const Entry* entry = bucket.head; entry != nullptr; entry = entry->next) {
      visit(entry->name, entry->value, context);
    }
  }
}

}  // namespace Orvix
