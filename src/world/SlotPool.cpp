/*
 * Hands out fixed-size slots from blocks kept sorted by address, and falls back to the global heap
 * for requests that do not fit. Allocation takes the lowest free bit of the first block with room,
 * adding a block when all are full; release finds the block again by binary search on the address.
 * The counts of free and live slots decide when a block is returned. One mutex guards all of this
 * state, and the private helpers expect it to be held already where they touch the blocks.
 */
#include "world/SlotPool.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
#define VELQUOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELQUOR_ASAN 1
#endif
#endif

#if defined(VELQUOR_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::align_val_t blockAlignment{SlotPool::alignment};
constexpr std::size_t bitsPerWord = 64;

#if defined(VELQUOR_ASAN)
// A poisoned line after each slot catches a write past an object's end, and
// a freed slot stays poisoned until its block goes back to the heap (which
// holds it back for a while too), so a use after free is caught.
constexpr std::size_t gap = SlotPool::alignment;
constexpr bool reusesSlots = false;
void poison(void *p, std::size_t n) {
  ASAN_POISON_MEMORY_REGION(p, n);
}
void unpoison(void *p, std::size_t n) {
  ASAN_UNPOISON_MEMORY_REGION(p, n);
}
#else
constexpr std::size_t gap = 0;
constexpr bool reusesSlots = true;
void poison(void *, std::size_t) {}
void unpoison(void *, std::size_t) {}
#endif

// For a search of the blocks by address: whether p lies before block b.
constexpr auto startsAfter = [](const std::byte *p, const auto &b) {
  // std::less orders pointers from separate allocations, which the built-in comparison does not
  // promise.
  return std::less<const std::byte *>()(p, b.memory.get());
};

std::size_t roundedUp(std::size_t size) {
  // Rounds up to whole lines: 64 stays 64, 65 becomes 128.
  return (size + SlotPool::alignment - 1) / SlotPool::alignment * SlotPool::alignment;
}

} // namespace

SlotPool::SlotPool(std::size_t slotSize, std::size_t slotsPerBlock)
    : slotSize_(roundedUp(slotSize > 0 ? slotSize : 1)), stride_(slotSize_ + gap),
      slotsPerBlock_(slotsPerBlock > 0 ? slotsPerBlock : 1) {}

SlotPool::~SlotPool() {
  // The heap must get its memory back unpoisoned, or its next user would be reported.
  for (Block &block : blocks_) unpoison(block.memory.get(), stride_ * slotsPerBlock_);
}

void SlotPool::FreeMemory::operator()(std::byte *p) const noexcept {
  ::operator delete(p, blockAlignment);
}

bool SlotPool::fits(std::size_t size, std::align_val_t align) const {
  // Both allocate and release decide by this test, so a release with another size or alignment
  // could go to the wrong heap.
  return size <= slotSize_ && static_cast<std::size_t>(align) <= alignment;
}

std::size_t SlotPool::blocks() const {
  const std::lock_guard lock(mutex_);
  return blocks_.size();
}

std::size_t SlotPool::blockOf(const std::byte *p) const {
  // The last block starting at or before p.
  const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), p, startsAfter);
  assert(after != blocks_.begin());
  return static_cast<std::size_t>(after - blocks_.begin()) - 1;
}

void *SlotPool::allocate(std::size_t size, std::align_val_t align) {
  if (!fits(size, align)) return ::operator new(size, align);
  const std::lock_guard lock(mutex_);
  while (firstFree_ < blocks_.size() && blocks_[firstFree_].freeSlots == 0) ++firstFree_;
  if (firstFree_ == blocks_.size()) {
    // Every block is full: a new one, filed by its address.
    const std::size_t bytes = stride_ * slotsPerBlock_;
    Block block;
    block.memory.reset(static_cast<std::byte *>(::operator new(bytes, blockAlignment)));
    block.free.assign((slotsPerBlock_ + bitsPerWord - 1) / bitsPerWord, ~std::uint64_t{0});
    // Clears the bits past the last slot: 100 slots take two words, and the top 28 bits of the
    // second are cleared so that they are never handed out.
    if (const std::size_t extra = block.free.size() * bitsPerWord - slotsPerBlock_; extra > 0)
      block.free.back() >>= extra;
    block.freeSlots = slotsPerBlock_;
    poison(block.memory.get(), bytes);
    const std::byte *start = block.memory.get();
    const auto at = std::upper_bound(blocks_.begin(), blocks_.end(), start, startsAfter);
    const auto inserted = blocks_.insert(at, std::move(block));
    // All other blocks are full here, so the new one is the first with room wherever its address
    // puts it.
    firstFree_ = static_cast<std::size_t>(inserted - blocks_.begin());
    ++emptyBlocks_;
  }
  Block &block = blocks_[firstFree_];
  // A block counts as empty only while it has no live slot, so its first object takes it off the
  // count.
  if (block.liveSlots++ == 0) --emptyBlocks_;
  std::size_t word = 0;
  while (block.free[word] == 0) ++word;
  const auto bit = static_cast<std::size_t>(std::countr_zero(block.free[word]));
  block.free[word] &= ~(std::uint64_t{1} << bit);
  --block.freeSlots;
  // Word 1, bit 3 is slot 67, at 67 strides from the start.
  std::byte *slot = block.memory.get() + (word * bitsPerWord + bit) * stride_;
  unpoison(slot, slotSize_);
  return slot;
}

void SlotPool::freeBlock(std::size_t index) noexcept {
  unpoison(blocks_[index].memory.get(), stride_ * slotsPerBlock_);
  blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(index));
  // Blocks after the erased one move down by one index.
  if (firstFree_ > index) --firstFree_;
}

void SlotPool::release(void *p, std::size_t size, std::align_val_t align) noexcept {
  if (!p) return;
  if (!fits(size, align)) {
    ::operator delete(p, align);
    return;
  }
  const std::lock_guard lock(mutex_);
  auto *slot = static_cast<std::byte *>(p);
  const std::size_t index = blockOf(slot);
  Block &block = blocks_[index];
  const auto n = static_cast<std::size_t>(slot - block.memory.get()) / stride_;
  // The bit must still be clear; a set bit means the slot is already free.
  assert(n < slotsPerBlock_ && (block.free[n / bitsPerWord] & (std::uint64_t{1} << n % bitsPerWord)) == 0);
  poison(slot, slotSize_);
  // Without reuse freeSlots only falls, so a fully handed-out block goes once its last object
  // does.
  if (reusesSlots) {
    block.free[n / bitsPerWord] |= std::uint64_t{1} << n % bitsPerWord;
    ++block.freeSlots;
    firstFree_ = std::min(firstFree_, index);
  }
  if (--block.liveSlots > 0) return;
  // One empty block with room waits for the next objects; others go.
  if (emptyBlocks_ > 0 || block.freeSlots == 0)
    freeBlock(index);
  else
    ++emptyBlocks_;
}
