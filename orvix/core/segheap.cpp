/*
 * Provides two fixed pools, each carved from one owned block. SegmentHeap cuts its block into
 * equal chunks, each a header plus user bytes, and moves chunk addresses between a free list and
 * an in-use list. The header stores the chunk's in-use node, so FreeChunk removes it without a
 * search. StaticHeap hands out consecutive bytes by advancing a used count until Clear resets it.
 */
#include "orvix/core/segheap.h"

#include <cstdio>
#include <cstring>

#include "orvix/core/logging.h"
#include "orvix/memtrack/memtrack.h"

namespace Orvix {

namespace {

constexpr unsigned kChunkAlignment = alignof(void*);

// Integer round-up. With 8-byte pointers, a 20-byte chunk plus an 8-byte header (28 bytes) gives a
// stride of 32.
unsigned RoundUpToAlignment(unsigned bytes) {
  return (bytes + kChunkAlignment - 1) / kChunkAlignment * kChunkAlignment;
}

void CopyHeapName(char (&target)[32], const char* name) {
  // snprintf truncates to 31 characters and always terminates the copy; a null name becomes empty.
  std::snprintf(target, sizeof target, "%s", name != nullptr ? name : "");
}

}  // namespace

// ----- SegmentHeap

SegmentHeap::SegmentHeap(unsigned chunkSize, unsigned chunkCount, const char* name)
    : m_chunkSize(chunkSize),
      m_chunkCount(chunkCount),
      m_chunkStride(RoundUpToAlignment(kHeaderBytes + chunkSize)),
      m_heapSizeBytes(chunkCount * m_chunkStride) {
  CopyHeapName(m_name, name);
  // m_heapSizeBytes is computed from m_chunkStride, which is declared before it and so is already
  // set. At least one byte is allocated so that an empty heap still has a pool.
  m_pool = OX_NEW unsigned char[m_heapSizeBytes > 0 ? m_heapSizeBytes : 1];
  // Builds the free list; until it exists, GetChunk would return null.
  Clear(true);
}

SegmentHeap::~SegmentHeap() {
  // This only logs; the pool is freed even while chunks are still given out.
  if (m_chunksInUse > 0) {
    CSingleton<COrvixLogger>::Instance().Log("Warning: SegmentHeap destroyed with dangling allocations!");
  }
  m_freeChunks.Clear();
  m_usedChunks.Clear();
  OX_DELETE[] m_pool;
}

void SegmentHeap::Clear(bool zero) {
  if (zero) std::memset(m_pool, 0, m_heapSizeBytes);
  m_freeChunks.Clear();
  // The free list is built in pool order, so fresh chunks are handed out lowest address first.
  for (unsigned i = 0; i < m_chunkCount; ++i) m_freeChunks.Append(ChunkAt(i));
  m_usedChunks.Clear();
  m_chunksInUse = 0;
}

void* SegmentHeap::GetChunk() {
  unsigned char* chunk = static_cast<unsigned char*>(m_freeChunks.RemoveHead());
  if (chunk == nullptr) return nullptr;
  PtrListNode* node = m_usedChunks.Append(chunk);
  // memcpy writes the node address into the header bytes, which the stride keeps pointer-aligned.
  std::memcpy(chunk, &node, sizeof node);
  ++m_chunksInUse;
  // The caller gets the bytes after the header, which hold the chunk size given at construction.
  return chunk + kHeaderBytes;
}

void SegmentHeap::FreeChunk(void* userBytes) {
  if (userBytes == nullptr) return;
  unsigned char* chunk = static_cast<unsigned char*>(userBytes) - kHeaderBytes;
  PtrListNode* node = nullptr;
  // The header just before the caller's bytes holds the chunk's in-use node, written by GetChunk.
  std::memcpy(&node, chunk, sizeof node);
  m_usedChunks.Remove(node);
  --m_chunksInUse;
  // The chunk is appended at the tail, so it is reused only after every chunk ahead of it in the
  // free list.
  m_freeChunks.Append(chunk);
}

void* SegmentHeap::operator[](unsigned i) const {
  // Goes through PtrList::At, so walking i = 0, 1, ... costs one step per call.
  unsigned char* chunk = static_cast<unsigned char*>(m_usedChunks.At(i));
  return chunk != nullptr ? chunk + kHeaderBytes : nullptr;
}

// ----- StaticHeap

StaticHeap::StaticHeap(unsigned size, const char* name) : m_heapSizeBytes(size) {
  CopyHeapName(m_name, name);
  m_pool = OX_NEW unsigned char[size > 0 ? size : 1];
  Clear(true);
}

StaticHeap::~StaticHeap() { OX_DELETE[] m_pool; }

void* StaticHeap::Alloc(unsigned n) {
  // The subtraction cannot wrap, because m_bytesUsed never exceeds m_heapSizeBytes; Resize clamps
  // the count to keep that true.
  const unsigned bytesFree = m_heapSizeBytes - m_bytesUsed;
  if (n > bytesFree) {
    CSingleton<COrvixLogger>::Instance().Log(
        "NVHeap (%s) allocation failed (tried to allocated %d bytes -- %d bytes free)", m_name,
        static_cast<int>(n), static_cast<int>(bytesFree));
    return nullptr;
  }
  void* block = m_pool + m_bytesUsed;
  // No padding is added: the next block starts exactly n bytes on.
  m_bytesUsed += n;
  return block;
}

// A resize smaller than what is already used would leave the count beyond
// the pool; the count is then held at the new size so Alloc stays in bounds.
void StaticHeap::Resize(unsigned size) {
  OX_DELETE[] m_pool;
  m_pool = OX_NEW unsigned char[size > 0 ? size : 1];
  std::memset(m_pool, 0, size);
  m_heapSizeBytes = size;
  if (m_bytesUsed > size) m_bytesUsed = size;
}

void StaticHeap::Clear(bool zero) {
  if (zero) std::memset(m_pool, 0, m_heapSizeBytes);
  m_bytesUsed = 0;
}

}  // namespace Orvix
