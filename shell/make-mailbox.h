// MakeMailbox: the queue between the native callbacks, the updater and the
// event loop. Each instance owns one mailbox for the whole run. The mailbox
// refers to an immutable sequence that is replaced, never changed, so a
// sequence once handed out stays as it was whatever is appended later.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "fcore/app-type/app-type.h"
#include "lib/base/checked.h"

namespace quirn {

template <class Msg>
class MakeMailbox {
 public:
  using Sequence = std::shared_ptr<const std::vector<Msg>>;

  // The one empty sequence of this instance, made once.
  static const Sequence& emptySequence() {
    static const Sequence empty = std::make_shared<const std::vector<Msg>>();
    return empty;
  }

  // Adds one message at the end. Copies the queued messages (a pass holds a
  // few) so that no handed-out sequence ever changes.
  static void append(const Msg& message) {
    std::lock_guard<std::mutex> hold(mutex());
    const Sequence& old = current();
    std::int32_t n = checked::length(old->size());
    auto next = std::make_shared<std::vector<Msg>>();
    next->reserve(static_cast<std::size_t>(checked::inc(n)));
    next->insert(next->end(), old->begin(), old->end());
    next->push_back(message);
    current() = std::move(next);
  }

  // Every queued message, oldest first; the mailbox is left empty.
  static Sequence getMessagesAndClear() {
    std::lock_guard<std::mutex> hold(mutex());
    Sequence taken = std::move(current());
    current() = emptySequence();
    return taken;
  }

 private:
  static Sequence& current() {
    static Sequence sequence = emptySequence();
    return sequence;
  }
  // One thread uses the mailboxes; the lock guards against a callback
  // running inside an operation.
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
};

using InputMailbox = MakeMailbox<InputMsg>;
using OutputMailbox = MakeMailbox<DrawMsg>;

}  // namespace quirn
