// List<T>: a persistent singly linked list. cons shares the tail, so every
// operation that changes the front of a list leaves the old list valid and
// shares everything behind the change. Dropping a list frees its unshared
// cells in a loop, never by recursion: a list of millions of pieces must not
// exhaust the stack when the last buffer holding it goes away.
//
// Like all core values, a list belongs to one thread: reference counts are
// plain integers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "checked.h"
#include "node-pool.h"

namespace quirn {

template <class T>
class List {
  struct Node;

 public:
  List() = default;
  List(const List& o) : node_(o.node_) { retain(node_); }
  List(List&& o) noexcept : node_(std::exchange(o.node_, nullptr)) {}
  List& operator=(List o) noexcept {
    std::swap(node_, o.node_);
    return *this;
  }
  ~List() { release(node_); }

  List(std::initializer_list<T> items) {
    for (auto it = items.end(); it != items.begin();) *this = cons(*--it, std::move(*this));
  }
  static List fromVector(const std::vector<T>& items) {
    List out;
    for (auto it = items.rbegin(); it != items.rend(); ++it) out = cons(*it, std::move(out));
    return out;
  }

  static List cons(T head, List tail) {
    List out;
    out.node_ = new (detail::NodePool<sizeof(Node), alignof(Node)>::get()) Node{1, std::move(head), std::move(tail)};
    return out;
  }

  bool isEmpty() const { return node_ == nullptr; }
  explicit operator bool() const { return node_ != nullptr; }

  // Head and tail of a non-empty list; Subscript on the empty list.
  const T& head() const {
    if (!node_) checked::subscript();
    return node_->head;
  }
  const List& tail() const {
    if (!node_) checked::subscript();
    return node_->tail;
  }

  std::int32_t length() const {
    std::int32_t n = 0;
    for (const Node* p = node_; p; p = p->tail.node_) n = checked::inc(n);
    return n;
  }

  List reverse() const {
    List out;
    for (const T& x : *this) out = cons(x, std::move(out));
    return out;
  }

  std::vector<T> toVector() const {
    std::vector<T> out;
    for (const T& x : *this) out.push_back(x);
    return out;
  }

  // True when both lists are the very same cells (structural sharing).
  bool sameCells(const List& o) const { return node_ == o.node_; }

  // The head of a non-empty list whose first cell no other list shares, for
  // the owner to replace in place (no value can see the change); null when
  // the cell is shared or the list is empty.
  T* uniqueHead() { return node_ && node_->refs == 1 ? &node_->head : nullptr; }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    const_iterator() = default;
    explicit const_iterator(const Node* n) : n_(n) {}
    reference operator*() const { return n_->head; }
    pointer operator->() const { return &n_->head; }
    const_iterator& operator++() {
      n_ = n_->tail.node_;
      return *this;
    }
    const_iterator operator++(int) {
      auto old = *this;
      ++*this;
      return old;
    }
    // The list that starts at this cell.
    List rest() const {
      List out;
      out.node_ = const_cast<Node*>(n_);
      retain(out.node_);
      return out;
    }
    friend bool operator==(const_iterator a, const_iterator b) { return a.n_ == b.n_; }
    friend bool operator!=(const_iterator a, const_iterator b) { return a.n_ != b.n_; }

   private:
    const Node* n_ = nullptr;
  };
  const_iterator begin() const { return const_iterator(node_); }
  const_iterator end() const { return const_iterator(); }

 private:
  struct Node {
    std::int32_t refs;
    T head;
    List tail;
  };

  static void retain(Node* n) {
    if (n) ++n->refs;
  }
  // Out of line for the same reason as Slice::destroy.
  [[gnu::noinline]] static void destroy(Node* n) {
    n->~Node();
    detail::NodePool<sizeof(Node), alignof(Node)>::put(n);
  }
  static void release(Node* n) {
    while (n && --n->refs == 0) {
      Node* next = std::exchange(n->tail.node_, nullptr);
      destroy(n);
      n = next;
    }
  }

  Node* node_ = nullptr;
};

template <class T>
bool operator==(const List<T>& a, const List<T>& b) {
  auto i = a.begin(), j = b.begin();
  for (; i != a.end() && j != b.end(); ++i, ++j)
    if (!(*i == *j)) return false;
  return i == a.end() && j == b.end();
}

}  // namespace quirn
