// A free list of fixed-size cells for the persistent list's nodes. Moving the
// editing point across a large text makes and drops one node per piece and
// list, hundreds of thousands at a time; the general allocator spends most of
// that time searching its bins. Cells are kept for reuse and never handed
// back, so a pool is created once per thread and deliberately never destroyed
// (static buffers may drop their lists after other statics are gone).
//
// Sanitizer builds use the general allocator, so that use-after-free of a
// node is still caught.
#pragma once

#include <cstddef>
#include <new>

namespace quirn::detail {

#if defined(__SANITIZE_ADDRESS__)
#define QUIRN_NODE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIRN_NODE_POOL 0
#endif
#endif
#ifndef QUIRN_NODE_POOL
#define QUIRN_NODE_POOL 1
#endif

template <std::size_t Size, std::size_t Align>
class NodePool {
  union Cell {
    Cell* next;
    alignas(Align) unsigned char bytes[Size];
  };
  static constexpr std::size_t cellsPerChunk = 4096;

 public:
  static void* get() {
#if QUIRN_NODE_POOL
    NodePool& p = instance();
    if (!p.free_) p.refill();
    Cell* c = p.free_;
    p.free_ = c->next;
    return c;
#else
    return ::operator new(Size, std::align_val_t{Align});
#endif
  }

  static void put(void* cell) {
#if QUIRN_NODE_POOL
    NodePool& p = instance();
    Cell* c = static_cast<Cell*>(cell);
    c->next = p.free_;
    p.free_ = c;
#else
    ::operator delete(cell, std::align_val_t{Align});
#endif
  }

 private:
  static NodePool& instance() {
    // A plain thread-local pointer: no guard to test on every node.
    if (!pool_) pool_ = new NodePool;
    return *pool_;
  }
  static inline constinit thread_local NodePool* pool_ = nullptr;

  void refill() {
    Cell* chunk = static_cast<Cell*>(::operator new(sizeof(Cell) * cellsPerChunk, std::align_val_t{alignof(Cell)}));
    for (std::size_t i = 0; i < cellsPerChunk; ++i) {
      chunk[i].next = free_;
      free_ = &chunk[i];
    }
  }

  Cell* free_ = nullptr;
};

}  // namespace quirn::detail
