#include "world/SlotPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <random>
#include <set>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SLOT_POOL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLOT_POOL_TEST_ASAN 1
#endif
#endif

namespace {

constexpr std::align_val_t line{SlotPool::alignment};

std::uintptr_t address(const void *p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

TEST(SlotPool, SlotsMadeInTurnLieOneStrideApartOnLines) {
  struct Case {
    std::size_t asked, slot;
  };
  for (const Case c : {Case{1, 64}, Case{64, 64}, Case{65, 128}, Case{192, 192}, Case{300, 320}}) {
    SCOPED_TRACE(c.asked);
    SlotPool pool(c.asked, 8);
    EXPECT_EQ(pool.slotSize(), c.slot);
    std::vector<void *> slots;
    for (int i = 0; i < 8; ++i) slots.push_back(pool.allocate(c.asked, line));
    for (std::size_t i = 0; i < slots.size(); ++i) {
      EXPECT_EQ(address(slots[i]) % SlotPool::alignment, 0u);
      std::memset(slots[i], 0xab, c.slot); // the whole slot is ours
      if (i > 0) {
        EXPECT_EQ(address(slots[i]) - address(slots[i - 1]), pool.stride());
      }
    }
    EXPECT_EQ(pool.blocks(), 1u);
    for (void *p : slots) pool.release(p, c.asked, line);
  }
}

// Blocks of a few slots, filled, freed and filled again in a random order:
// every live object has a slot of its own, aligned, inside a block, and the
// pool holds no more blocks than its live objects need plus one.
TEST(SlotPool, ObjectsMadeAndFreedInAnyOrderNeverShareASlot) {
  for (const std::size_t perBlock : {1u, 3u, 64u, 65u, 130u}) {
    SCOPED_TRACE(perBlock);
    SlotPool pool(100, perBlock);
    std::mt19937 random(7);
    std::vector<void *> live;
    for (int round = 0; round < 60; ++round) {
      const auto made = random() % 200;
      for (std::uint32_t i = 0; i < made; ++i) {
        auto *p = static_cast<unsigned char *>(pool.allocate(100, line));
        ASSERT_EQ(address(p) % SlotPool::alignment, 0u);
        std::memset(p, static_cast<int>(live.size() & 0xff), 100);
        live.push_back(p);
      }
      std::shuffle(live.begin(), live.end(), random);
      const auto freed = random() % (live.size() + 1);
      for (std::size_t i = 0; i < freed; ++i) {
        pool.release(live.back(), 100, line);
        live.pop_back();
      }
      std::set<std::uintptr_t> at;
      for (void *p : live) at.insert(address(p));
      ASSERT_EQ(at.size(), live.size());
      for (auto i = at.begin(); i != at.end() && std::next(i) != at.end(); ++i)
        ASSERT_GE(*std::next(i) - *i, pool.stride());
      // Each live object holds at most its block; one empty block is kept.
      ASSERT_LE(pool.blocks(), live.size() + 1);
    }
    for (void *p : live) pool.release(p, 100, line);
    EXPECT_LE(pool.blocks(), 1u);
  }
}

#if !defined(SLOT_POOL_TEST_ASAN)
// A level read after another has gone lies in order too: a new object takes
// the free slot lowest in memory, whatever order the old ones went in.
TEST(SlotPool, ANewObjectTakesTheLowestFreeSlot) {
  SlotPool pool(64, 4);
  std::vector<void *> first;
  for (int i = 0; i < 12; ++i) first.push_back(pool.allocate(64, line));
  // Freed out of order, a live object left in every block.
  std::vector<void *> freed;
  for (const std::size_t i : {6u, 1u, 4u, 0u, 9u, 2u}) {
    pool.release(first[i], 64, line);
    freed.push_back(first[i]);
  }
  std::sort(freed.begin(), freed.end(), [](void *a, void *b) { return address(a) < address(b); });
  std::vector<void *> second;
  for (std::size_t i = 0; i < freed.size(); ++i) second.push_back(pool.allocate(64, line));
  EXPECT_EQ(second, freed);
  EXPECT_EQ(pool.blocks(), 3u);
  for (void *p : first) pool.release(p, 64, line);
}

TEST(SlotPool, EmptyBlocksGoBackToTheHeapButOne) {
  SlotPool pool(64, 2);
  std::vector<void *> slots;
  for (int i = 0; i < 6; ++i) slots.push_back(pool.allocate(64, line));
  EXPECT_EQ(pool.blocks(), 3u);
  for (void *p : slots) pool.release(p, 64, line);
  EXPECT_EQ(pool.blocks(), 1u);
  // The block kept is used before a new one is made.
  void *a = pool.allocate(64, line);
  void *b = pool.allocate(64, line);
  EXPECT_EQ(pool.blocks(), 1u);
  EXPECT_EQ(address(b) - address(a), pool.stride());
  pool.release(a, 64, line);
  pool.release(b, 64, line);
}
#endif

TEST(SlotPool, WhatDoesNotFitASlotComesFromTheHeapAndLeavesTheOrderAlone) {
  SlotPool pool(64);
  void *first = pool.allocate(64, line);
  void *big = pool.allocate(65, line);
  constexpr std::align_val_t page{4096};
  void *aligned = pool.allocate(64, page);
  EXPECT_EQ(address(big) % SlotPool::alignment, 0u);
  EXPECT_EQ(address(aligned) % 4096, 0u);
  std::memset(big, 0, 65);
  void *second = pool.allocate(64, line);
  EXPECT_EQ(address(second) - address(first), pool.stride());
  pool.release(big, 65, line);
  pool.release(aligned, 64, page);
  // Neither went onto the list of free slots.
  void *third = pool.allocate(64, line);
  EXPECT_EQ(address(third) - address(second), pool.stride());
  for (void *p : {first, second, third}) pool.release(p, 64, line);
  EXPECT_EQ(pool.blocks(), 1u);
}

TEST(SlotPool, ThreadsMakingAndFreeingAtOnceGetSlotsOfTheirOwn) {
  SlotPool pool(64, 16);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&pool, t] {
      std::vector<unsigned char *> mine;
      for (int round = 0; round < 200; ++round) {
        for (int i = 0; i < 20; ++i) {
          mine.push_back(static_cast<unsigned char *>(pool.allocate(64, line)));
          std::memset(mine.back(), t, 64);
        }
        for (unsigned char *p : mine) {
          for (int i = 0; i < 64; ++i)
            if (p[i] != t) ADD_FAILURE() << "a slot was handed out twice";
          pool.release(p, 64, line);
        }
        mine.clear();
      }
    });
  }
  for (std::thread &thread : threads) thread.join();
  EXPECT_LE(pool.blocks(), 1u);
}

#if defined(SLOT_POOL_TEST_ASAN)
// The pool keeps the sanitizer's eyes on its objects: a freed slot and the
// line after each slot are out of bounds.
TEST(SlotPoolDeathTest, TheSanitizerSeesAFreedSlotAndAWritePastASlot) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        SlotPool pool(64);
        auto *p = static_cast<volatile char *>(pool.allocate(64, line));
        pool.release(const_cast<char *>(p), 64, line);
        p[10] = 1;
      },
      "use-after-poison");
  EXPECT_DEATH(
      {
        SlotPool pool(64);
        auto *p = static_cast<volatile char *>(pool.allocate(64, line));
        p[64] = 1;
      },
      "use-after-poison");
}

TEST(SlotPool, UnderTheSanitizerAFreedSlotIsNotHandedOutAgain) {
  SlotPool pool(64, 4);
  void *a = pool.allocate(64, line);
  void *b = pool.allocate(64, line);
  pool.release(a, 64, line);
  void *c = pool.allocate(64, line);
  EXPECT_NE(c, a);
  EXPECT_EQ(address(c) - address(b), pool.stride());
  pool.release(b, 64, line);
  pool.release(c, 64, line);
}
#endif

} // namespace
