/*
 * Tests three containers. PtrList is a doubly linked list of void pointers whose At() caches the
 * last node reached. SegmentHeap serves fixed-size chunks from one pool: never-used chunks go out
 * first in address order, then freed chunks in the order they were freed. StaticHeap is a byte
 * buffer that serves requests one after another with no headers. Log output is checked through
 * LogCapture.
 */
#include "orvix/core/segheap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "orvix/core/ptrlist.h"
#include "render_helpers.h"

using Orvix::PtrList;
using Orvix::PtrListNode;
using Orvix::SegmentHeap;
using Orvix::StaticHeap;
using render_test::LogCapture;

namespace {

// Walks the list through the next links, reading each value as an int.
std::vector<int> Values(const PtrList& list) {
  std::vector<int> values;
  for (PtrListNode* node = list.Head(); node != nullptr; node = node->next)
    values.push_back(*static_cast<int*>(node->value));
  return values;
}

// Walks the same list through the prev links, so the test can check that both chains agree.
std::vector<int> ValuesBackwards(const PtrList& list) {
  std::vector<int> values;
  for (PtrListNode* node = list.Tail(); node != nullptr; node = node->prev)
    values.push_back(*static_cast<int*>(node->value));
  return values;
}

}  // namespace

// At() remembers the last node it reached; every change that moves indices
// must make it forget, or a walk by index would answer from a stale node.
TEST(PtrList, AtAnswersByPositionThroughEveryChangeInAnyOrder) {
  // Each element's value equals its index in the array, so a wrong pointer is easy to spot.
  int values[6] = {0, 1, 2, 3, 4, 5};
  PtrList list;
  for (int i = 1; i <= 4; ++i) list.Append(&values[i]);  // 1 2 3 4
  EXPECT_EQ(list.At(2), &values[3]);
  list.Prepend(&values[0]);  // 0 1 2 3 4
  // After the prepend, position 2 moves from values[3] to values[2]. A stale cache would still
  // answer values[3].
  EXPECT_EQ(list.At(2), &values[2]);
  EXPECT_EQ(list.At(3), &values[3]);
  list.RemoveValue(&values[1]);  // 0 2 3 4
  EXPECT_EQ(list.At(3), &values[4]);
  EXPECT_EQ(list.At(1), &values[2]);
  list.Append(&values[5]);  // 0 2 3 4 5: appending moves no index
  const int expected[] = {0, 2, 3, 4, 5};
  for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(list.At(i), &values[expected[i]]) << "forwards, " << i;
  // Walking down by index makes the cache step backwards one node at a time.
  for (unsigned i = 5; i-- > 0;) EXPECT_EQ(list.At(i), &values[expected[i]]) << "backwards, " << i;
  EXPECT_EQ(list.At(0), &values[0]);
  EXPECT_EQ(list.At(4), &values[5]);
  list.RemoveHead();  // 2 3 4 5
  EXPECT_EQ(list.At(0), &values[2]);
  list.Clear();
  EXPECT_EQ(list.At(0), nullptr);
}

TEST(PtrList, KeepsBothChainsAndTheCountThroughEveryChange) {
  int a = 1, b = 2, c = 3, d = 4;
  PtrList list;
  // On an empty list, RemoveHead returns null.
  EXPECT_EQ(list.RemoveHead(), nullptr);
  list.Append(&b);
  PtrListNode* nodeC = list.Append(&c);
  list.Prepend(&a);
  list.Append(&d);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ValuesBackwards(list), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(list.Count(), 4u);
  EXPECT_EQ(list.At(2), &c);
  // An index equal to the count is past the end and gives null.
  EXPECT_EQ(list.At(4), nullptr);

  list.Remove(nodeC);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(list.RemoveHead(), &a);
  EXPECT_TRUE(list.RemoveValue(&d));
  // A value no longer in the list is not found, and RemoveValue returns false.
  EXPECT_FALSE(list.RemoveValue(&d));
  EXPECT_EQ(Values(list), (std::vector<int>{2}));
  EXPECT_EQ(ValuesBackwards(list), (std::vector<int>{2}));
  EXPECT_EQ(list.Head(), list.Tail());

  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Head(), nullptr);
  EXPECT_EQ(list.Tail(), nullptr);
}

// Fresh chunks come out in ascending addresses. Once all are taken the heap returns null, and a
// freed chunk becomes available again.
TEST(SegmentHeap, TwoChunksComeInPoolOrderThenNullAndAFreedOneReturns) {
  SegmentHeap heap(16, 2, "pair");
  void* first = heap.GetChunk();
  void* second = heap.GetChunk();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_LT(first, second);
  EXPECT_EQ(heap.GetChunk(), nullptr);
  EXPECT_EQ(heap.GetNumAllocs(), 2u);
  heap.FreeChunk(first);
  EXPECT_EQ(heap.GetNumAllocs(), 1u);
  EXPECT_EQ(heap.GetChunk(), first);
  // Clear(false) releases the taken chunk before destruction, which keeps the heap from logging a
  // warning.
  heap.Clear(false);
}

TEST(SegmentHeap, FreedChunksAreReusedLastInTheOrderFreed) {
  SegmentHeap heap(8, 3, nullptr);
  // A null name reads back as an empty string.
  EXPECT_STREQ(heap.GetName(), "");
  void* chunks[3];
  for (void*& chunk : chunks) chunk = heap.GetChunk();
  heap.FreeChunk(chunks[1]);
  heap.FreeChunk(chunks[0]);
  // Chunks freed in the order 1 then 0 are given back in that same order.
  EXPECT_EQ(heap.GetChunk(), chunks[1]);
  EXPECT_EQ(heap.GetChunk(), chunks[0]);
  heap.Clear(false);

  // After a clear, never-used chunks again come first.
  SegmentHeap bigger(8, 4, "four");
  void* a = bigger.GetChunk();
  void* b = bigger.GetChunk();
  bigger.FreeChunk(a);
  // While never-used chunks remain, they are served before freed ones. So c is the third chunk,
  // above b, and not a again.
  void* c = bigger.GetChunk();
  EXPECT_NE(c, a);
  EXPECT_GT(c, b);
  bigger.Clear(false);
}

// operator[] counts only live chunks, in the order they were taken. Freeing a shifts b and c down
// to 0 and 1, and d becomes index 2.
TEST(SegmentHeap, IndexingFollowsTheOrderChunksWereTaken) {
  SegmentHeap heap(4, 4, "indexed");
  void* a = heap.GetChunk();
  void* b = heap.GetChunk();
  void* c = heap.GetChunk();
  heap.FreeChunk(a);
  void* d = heap.GetChunk();
  EXPECT_EQ(heap[0], b);
  EXPECT_EQ(heap[1], c);
  EXPECT_EQ(heap[2], d);
  // An index equal to the live count gives null.
  EXPECT_EQ(heap[3], nullptr);
  heap.Clear(false);
}

TEST(SegmentHeap, ClearWithZeroGivesZeroedChunksAndWithoutKeepsContents) {
  SegmentHeap heap(24, 2, "zeroing");
  char* chunk = static_cast<char*>(heap.GetChunk());
  std::memset(chunk, 0x5A, 24);
  heap.Clear(false);
  char* again = static_cast<char*>(heap.GetChunk());
  // Clear resets the pool, so the first chunk handed out is the same one as before.
  ASSERT_EQ(again, chunk);
  EXPECT_EQ(again[23], 0x5A);
  heap.Clear(true);
  again = static_cast<char*>(heap.GetChunk());
  // Clear(true) zeroes the chunks, so every byte reads 0.
  for (int i = 0; i < 24; ++i) ASSERT_EQ(again[i], 0) << i;
  EXPECT_EQ(heap.GetNumAllocs(), 1u);
  heap.Clear(false);
  EXPECT_EQ(heap.GetNumAllocs(), 0u);
}

TEST(SegmentHeap, ChunksAreAlignedForPointersAndSizedWithTheirHeaders) {
  SegmentHeap heap(13, 5, "odd");
  // Each chunk costs 24 bytes: 13 usable bytes plus its header, rounded to pointer alignment. Five
  // chunks come to 120 bytes.
  EXPECT_EQ(heap.GetHeapSizeBytes(), 5u * 24u);
  for (int i = 0; i < 5; ++i) {
    void* chunk = heap.GetChunk();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(chunk) % alignof(void*), 0u);
    std::memset(chunk, 0xFF, 13);  // filling a chunk leaves its neighbours' headers intact
  }
  // Each free shifts the remaining chunks down one index, so freeing heap[0] five times frees them
  // all.
  for (unsigned i = 0; i < 5; ++i) heap.FreeChunk(heap[0]);
  EXPECT_EQ(heap.GetNumAllocs(), 0u);
}

// The destructor warns only while some chunk is still taken. A heap whose chunks were all freed
// stays silent.
TEST(SegmentHeap, DestroyingWithAChunkTakenWarns) {
  LogCapture log;
  {
    SegmentHeap heap(8, 2, "dangling");
    heap.GetChunk();
  }
  EXPECT_TRUE(log.Contains("Warning: SegmentHeap destroyed with dangling allocations!"));

  LogCapture quiet;
  {
    SegmentHeap heap(8, 2, "tidy");
    heap.FreeChunk(heap.GetChunk());
  }
  EXPECT_FALSE(quiet.Contains("dangling"));
}

TEST(StaticHeap, SixteenBytesServeTenThenRefuseSevenThenServeSix) {
  LogCapture log;
  StaticHeap heap(16, "tiny");
  // Ten of the 16 bytes are taken, leaving 6.
  char* ten = static_cast<char*>(heap.Alloc(10));
  ASSERT_NE(ten, nullptr);
  // Seven bytes is more than the 6 left, so the request is refused. The log message names both
  // counts.
  EXPECT_EQ(heap.Alloc(7), nullptr);
  EXPECT_TRUE(log.Contains("NVHeap (tiny) allocation failed (tried to allocated 7 bytes -- 6 bytes free)"));
  char* six = static_cast<char*>(heap.Alloc(6));
  ASSERT_NE(six, nullptr);
  EXPECT_EQ(six, ten + 10);  // no alignment, no header
  EXPECT_EQ(heap.Alloc(1), nullptr);
  // A zero-byte request still succeeds on the full heap, returning the address just past the used
  // bytes.
  EXPECT_EQ(heap.Alloc(0), six + 6);
}

TEST(StaticHeap, ClearAndResize) {
  StaticHeap heap(8, "grows");
  char* block = static_cast<char*>(heap.Alloc(8));
  std::memset(block, 7, 8);
  // Clear(true) sets the used count to 0 and zeroes the bytes, so the next block reads 0.
  heap.Clear(true);
  EXPECT_EQ(heap.GetBytesUsed(), 0u);
  block = static_cast<char*>(heap.Alloc(4));
  EXPECT_EQ(block[0], 0);

  heap.Resize(32);
  EXPECT_EQ(heap.GetHeapSizeBytes(), 32u);
  EXPECT_EQ(heap.GetBytesUsed(), 4u);  // kept across the resize
  // Resize grows the pool to 32 bytes while keeping the 4 used. 28 more bytes fill it exactly.
  EXPECT_NE(heap.Alloc(28), nullptr);
  EXPECT_EQ(heap.Alloc(1), nullptr);

  // Shrinking below what is used cannot leave Alloc past the pool.
  heap.Resize(16);
  // The used count is cut down to the new 16-byte size.
  EXPECT_EQ(heap.GetBytesUsed(), 16u);
  EXPECT_EQ(heap.Alloc(1), nullptr);
  // A request near the 32-bit limit is refused as well.
  EXPECT_EQ(heap.Alloc(4000000000u), nullptr);
}
