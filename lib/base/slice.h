// Slice<T>: an immutable array of trivially copyable values. Copies share the
// storage (O(1)), and prefixes, suffixes and middles are O(1) views of it.
//
// Storage may carry spare capacity. Slice::concat writes the second operand
// into that spare room when the first operand ends exactly where the storage's
// written part ends: no existing slice can see those elements, so every value
// stays immutable while a run of joins onto one piece (loading a file line by
// line) costs one copy of the new text instead of a copy of the whole piece.
// For the same reason a new slice may be placed in the spare room of a
// neighbour's storage (Slice::place, Slice::append): many short slices then
// share one storage, with no capacity, allocation or count of their own.
//
// The reference count lives in a small control block taken from a pool, apart
// from the elements: moving the editing point across a large text copies and
// drops one slice per piece, and with the count beside the elements every one
// of those would be a cache miss in a different kilobyte of text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "checked.h"
#include "node-pool.h"

namespace quirn {

template <class T>
class Slice {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  // The element transform of a plain concatenation (copied with memcpy).
  struct Identity {
    T operator()(T x) const { return x; }
  };

  Slice() = default;
  Slice(const Slice& o) : control_(o.control_), off_(o.off_), len_(o.len_) { retain(); }
  Slice(Slice&& o) noexcept : control_(std::exchange(o.control_, nullptr)), off_(o.off_), len_(o.len_) {
    o.off_ = o.len_ = 0;
  }
  Slice& operator=(Slice o) noexcept {
    std::swap(control_, o.control_);
    std::swap(off_, o.off_);
    std::swap(len_, o.len_);
    return *this;
  }
  ~Slice() { release(); }

  // A fresh slice holding a copy of n elements, with room for `capacity`.
  static Slice copyOf(const T* data, std::int32_t n, std::int32_t capacity = 0) {
    Slice s = allocate(std::max(n, capacity), n);
    if (n > 0) std::memcpy(s.control_->elements, data, sizeof(T) * static_cast<std::size_t>(n));
    return s;
  }

  // A fresh slice of n elements written in place by fill(T* elements), for
  // readers that produce data straight into its storage (a file read).
  template <class Fill>
  static Slice build(std::int32_t n, Fill fill) {
    Slice s = allocate(n, n);
    if (s.control_) fill(s.control_->elements);
    return s;
  }

  std::int32_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  // Unchecked element pointer for loops bounded by size().
  const T* data() const { return control_ ? control_->elements + off_ : nullptr; }

  // Bounds-checked read: Subscript outside 0 .. size() - 1.
  T at(std::int32_t i) const {
    checked::index(i, len_);
    return control_->elements[off_ + i];
  }
  T operator[](std::int32_t i) const { return at(i); }

  // The first n elements (0 <= n <= size()).
  Slice prefix(std::int32_t n) const { return middle(0, n); }
  // The elements from position `from` on (0 <= from <= size()).
  Slice suffix(std::int32_t from) const { return middle(from, checked::sub(len_, from)); }
  // n elements from position `from`.
  Slice middle(std::int32_t from, std::int32_t n) const {
    if (from < 0 || n < 0 || from > len_ - n) checked::subscript();
    Slice s;
    if (n == 0) return s;
    s.control_ = control_;
    s.off_ = off_ + from;
    s.len_ = n;
    s.retain();
    return s;
  }

  // The number of elements the storage behind this slice can hold (0 for
  // none), so that a new storage for its neighbours can be sized from it.
  std::int32_t storageCapacity() const { return control_ ? control_->capacity : 0; }

  // n elements written in place by fill(T* elements): in the spare room of
  // `near`'s storage when it has that much, otherwise in a new storage with
  // room for at least `capacity` elements.
  template <class Fill>
  static Slice place(std::int32_t n, Fill fill, std::int32_t capacity, const Slice& near = {}) {
    Slice out;
    if (n <= 0) return out;
    if (!near.claimRoom(n, out)) out = allocate(std::max(n, capacity), n);
    fill(out.control_->elements + out.off_);
    return out;
  }

  // a followed by n elements that fill(T* dst) writes: in the spare room
  // behind a when nothing else has claimed it; otherwise a's elements are
  // copied first, into the spare room of `near`'s storage or a new storage
  // with room for at least `capacity` elements.
  template <class Fill>
  static Slice append(const Slice& a, std::int32_t n, Fill fill, std::int32_t capacity, const Slice& near = {}) {
    const std::int32_t total = checked::add(a.len_, n);
    if (n <= 0) return a;
    Slice out;
    if (a.control_ && a.tryExtend(n)) {
      out = a;
      out.len_ = total;
    } else {
      if (!near.claimRoom(total, out)) out = allocate(std::max(total, capacity), total);
      T* dst = out.control_->elements + out.off_;
      if (a.len_ > 0) std::memcpy(dst, a.data(), sizeof(T) * static_cast<std::size_t>(a.len_));
    }
    fill(out.control_->elements + out.off_ + a.len_);
    return out;
  }

  // a followed by b, each element of b transformed by f; a new storage gets
  // room for at least `reserve` elements.
  template <class F>
  static Slice concatMap(const Slice& a, const Slice& b, F f, std::int32_t reserve = 0) {
    return concatMapRaw(a, b.data(), b.len_, f, reserve);
  }

  // As concatMap, with the second operand given as n elements at `src`.
  template <class F>
  static Slice concatMapRaw(const Slice& a, const T* src, std::int32_t bn, F f, std::int32_t reserve = 0) {
    return append(
        a, bn,
        [&](T* dst) {
          if constexpr (std::is_same_v<F, Identity>) {
            std::memcpy(dst, src, sizeof(T) * static_cast<std::size_t>(bn));
          } else {
            for (std::int32_t i = 0; i < bn; ++i) dst[i] = f(src[i]);
          }
        },
        reserve);
  }

  static Slice concat(const Slice& a, const Slice& b, std::int32_t reserve = 0) {
    if (a.len_ == 0 && reserve == 0) return b;
    return concatMap(a, b, Identity{}, reserve);
  }

  friend bool operator==(const Slice& a, const Slice& b) {
    if (a.len_ != b.len_) return false;
    return a.len_ == 0 || std::memcmp(a.data(), b.data(), sizeof(T) * static_cast<std::size_t>(a.len_)) == 0;
  }

 private:
  // Values belong to one thread, so the counts are plain integers.
  struct Control {
    std::int32_t refs;
    std::int32_t used;  // elements written from the start
    std::int32_t capacity;
    T* elements;
  };
  using ControlPool = detail::NodePool<sizeof(Control), alignof(Control)>;

  // A new storage with room for `capacity` elements, of which the returned
  // slice claims the first n.
  static Slice allocate(std::int32_t capacity, std::int32_t n = 0) {
    Slice s;
    if (capacity == 0) return s;
    T* elements = static_cast<T*>(::operator new(sizeof(T) * static_cast<std::size_t>(capacity)));
    s.control_ = new (ControlPool::get()) Control{1, n, capacity, elements};
    s.len_ = n;
    return s;
  }

  // Claims n more elements of spare room right behind this slice.
  bool tryExtend(std::int32_t n) const {
    std::int32_t end = off_ + len_;
    if (control_->capacity - end < n || control_->used != end) return false;
    control_->used = end + n;
    return true;
  }

  // Claims n elements of the spare room of this slice's storage, wherever the
  // slice itself ends, as the slice `out`.
  bool claimRoom(std::int32_t n, Slice& out) const {
    if (!control_ || control_->capacity - control_->used < n) return false;
    out.release();
    out.control_ = control_;
    out.off_ = control_->used;
    out.len_ = n;
    control_->used += n;
    retain();
    return true;
  }

  // Out of line: with the freeing path inlined, GCC cannot tell that a shared
  // block's count stays positive and reports use-after-free where none is.
  [[gnu::noinline]] static void destroy(Control* control) {
    ::operator delete(control->elements);
    control->~Control();
    ControlPool::put(control);
  }

  void retain() const {
    if (control_) ++control_->refs;
  }
  void release() {
    if (control_ && --control_->refs == 0) destroy(control_);
    control_ = nullptr;
  }

  Control* control_ = nullptr;
  std::int32_t off_ = 0;
  std::int32_t len_ = 0;
};

// The text's byte string. Bytes are unsigned: a byte of 128 .. 255 is never a
// negative table index.
using Bytes = Slice<std::uint8_t>;

inline Bytes bytesOf(std::string_view s) {
  return Bytes::copyOf(reinterpret_cast<const std::uint8_t*>(s.data()), checked::length(s.size()));
}

inline std::string_view view(const Bytes& b) {
  return {reinterpret_cast<const char*>(b.data()), static_cast<std::size_t>(b.size())};
}

inline std::string toString(const Bytes& b) { return std::string(view(b)); }

}  // namespace quirn
