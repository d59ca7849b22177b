// Memory for many objects of about one size: slots aligned to a cache line,
// cut from large blocks. A new object takes the free slot lowest in memory,
// so objects made one after another (a level's characters as it is read)
// lie one after another in memory, also after a level before it has gone,
// and a pass over thousands of them in that order reads memory in order,
// which the processor fetches ahead. A block goes back to the heap when its
// last object goes, except one kept for the next objects. Sizes above the
// slot and larger alignments go to the global heap. Under AddressSanitizer a
// slot is not used again, and a freed slot and a line after each slot are
// poisoned. Thread-safe. A class hands its objects to a pool through its own
// operator new and delete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

class SlotPool {
public:
  static constexpr std::size_t alignment = 64;

  // slotSize is rounded up to the alignment.
  explicit SlotPool(std::size_t slotSize, std::size_t slotsPerBlock = 512);
  SlotPool(const SlotPool &) = delete;
  SlotPool &operator=(const SlotPool &) = delete;
  ~SlotPool();

  void *allocate(std::size_t size, std::align_val_t align);
  // size and align as given to allocate.
  void release(void *p, std::size_t size, std::align_val_t align) noexcept;

  std::size_t slotSize() const { return slotSize_; }
  // From one slot to the next.
  std::size_t stride() const { return stride_; }
  // The blocks held.
  std::size_t blocks() const;

private:
  bool fits(std::size_t size, std::align_val_t align) const;

  struct FreeMemory {
    void operator()(std::byte *p) const noexcept;
  };
  struct Block {
    std::unique_ptr<std::byte, FreeMemory> memory;
    // One bit a slot, set while it is free.
    std::vector<std::uint64_t> free;
    std::size_t freeSlots = 0;
    // Slots handed out and not released.
    std::size_t liveSlots = 0;
  };
  // The block holding p, by index in blocks_.
  std::size_t blockOf(const std::byte *p) const;
  void freeBlock(std::size_t index) noexcept;

  mutable std::mutex mutex_;
  const std::size_t slotSize_;
  const std::size_t stride_;
  const std::size_t slotsPerBlock_;
  // By address.
  std::vector<Block> blocks_;
  // No block before this one has a free slot.
  std::size_t firstFree_ = 0;
  std::size_t emptyBlocks_ = 0;
};
