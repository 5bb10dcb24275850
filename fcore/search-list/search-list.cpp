// The scan reads the text straight from the buffer's pieces and runs the
// automaton in a tight loop per piece. The buffer it returns is still the one
// that moving the editing point to every byte read would give: moving it
// forward step by step ends where one move to the last of those indices ends,
// and moves inside the current piece change nothing, so the buffer is moved
// only where an attempt starts or ends outside the current piece.
#include "fcore/search-list/search-list.h"

#include <cstring>
#include <vector>

#include "lib/base/checked.h"

namespace quirn::SearchList {

namespace {

struct Piece {
  std::int32_t start;
  std::int32_t size;
  const std::uint8_t* data;
};

class Scan {
 public:
  Scan(const LineGap& buffer, std::int32_t end, const SearchDfa& dfa, bool track)
      : moved_(buffer), end_(end), rows_(SearchDfa::rows(dfa)), accepting_(dfa.table->accepting), track_(track) {
    // Every index the scan may read lies to the right of the editing point.
    std::int32_t at = buffer.idx;
    for (const Bytes& p : buffer.rightStrings) {
      if (at >= end_) break;
      if (p.size() > 0) pieces_.push_back({at, p.size(), p.data()});
      at = checked::add(at, p.size());
    }
    window();
    const SearchDfa::Row& first = rows_.front();
    std::int32_t starters = 0;
    for (int c = 0; c < 256; ++c) {
      startable_[c] = first[static_cast<std::size_t>(c)] != -1;
      if (startable_[c]) {
        ++starters;
        onlyStarter_ = c;
      }
    }
    if (starters != 1) onlyStarter_ = -1;
    anyStarts_ = starters == 256;
  }

  // The scan loop; `start` is where the first attempt begins.
  std::vector<MatchRange> run(std::int32_t start) {
    std::vector<MatchRange> found;
    std::int32_t s = start;
    for (;;) {
      s = skipToStarter(s);
      if (s >= end_) break;
      std::int32_t lastFinal = -1;
      std::int32_t f = attempt(s, lastFinal);
      touch(f);
      if (lastFinal == -1) {
        if (f == end_) break;  // the text ended inside the attempt
        s = checked::inc(s);
      } else {
        found.push_back({s, lastFinal});
        s = checked::inc(lastFinal);
      }
      touch(s);
    }
    touch(end_);
    return found;
  }

  const LineGap& buffer() const { return moved_; }

 private:
  // The piece holding index i (the scan only asks for i below end_).
  std::size_t locate(std::int32_t i) {
    while (piece_ > 0 && pieces_[piece_].start > i) --piece_;
    while (pieces_[piece_].start + pieces_[piece_].size <= i) ++piece_;
    return piece_;
  }

  // The first index from s on where an attempt can read its first byte; an
  // attempt at any index before it fails on that byte alone.
  std::int32_t skipToStarter(std::int32_t s) {
    if (anyStarts_ || s >= end_) return s;
    for (std::size_t k = locate(s);;) {
      const Piece& p = pieces_[k];
      std::int32_t from = s - p.start;
      std::int32_t to = std::min(end_ - p.start, p.size);
      const std::uint8_t* d = p.data;
      if (onlyStarter_ >= 0) {
        const void* hit = std::memchr(d + from, onlyStarter_, static_cast<std::size_t>(to - from));
        if (hit) return p.start + static_cast<std::int32_t>(static_cast<const std::uint8_t*>(hit) - d);
      } else {
        for (std::int32_t i = from; i < to; ++i) {
          if (startable_[d[i]]) return p.start + i;
        }
      }
      s = p.start + to;
      if (s >= end_ || ++k == pieces_.size()) return end_;
      piece_ = k;
    }
  }

  // One attempt from s: the index where it stopped (the byte without a
  // transition, or end_) and its last accepting index.
  std::int32_t attempt(std::int32_t s, std::int32_t& lastFinal) {
    const SearchDfa::Row* rows = rows_.data();
    const std::uint8_t* accepting = accepting_.data();
    std::int32_t state = 0;
    std::int32_t pos = s;
    std::size_t k = locate(s);
    for (;;) {
      const Piece& p = pieces_[k];
      const std::uint8_t* q = p.data + (pos - p.start);
      const std::uint8_t* stop = p.data + (std::min(end_, p.start + p.size) - p.start);
      for (; q < stop; ++q) {
        std::int32_t next = rows[state][*q];
        if (next < 0) return p.start + static_cast<std::int32_t>(q - p.data);
        state = next;
        if (accepting[next]) lastFinal = p.start + static_cast<std::int32_t>(q - p.data);
      }
      pos = p.start + static_cast<std::int32_t>(stop - p.data);
      if (pos >= end_) return end_;
      ++k;
    }
  }

  // Brings the buffer to where the step-by-step scan has it at index i.
  void touch(std::int32_t i) {
    if (!track_ || (i >= low_ && i <= high_)) return;
    moved_ = LineGap::goToIdx(moved_, i);
    window();
  }
  // The indices that leave the editing point where it is.
  void window() {
    low_ = moved_.idx;
    high_ = moved_.rightStrings.isEmpty() ? low_ : checked::add(low_, moved_.rightStrings.head().size());
  }

  LineGap moved_;
  std::int32_t end_;
  const std::vector<SearchDfa::Row>& rows_;
  const std::vector<std::uint8_t>& accepting_;
  bool track_;
  std::vector<Piece> pieces_;
  std::size_t piece_ = 0;
  std::int32_t low_ = 0, high_ = 0;
  bool startable_[256];
  int onlyStarter_ = -1;
  bool anyStarts_ = false;
};

}  // namespace

Built build(const LineGap& buffer, const SearchDfa& dfa) {
  if (SearchDfa::isEmpty(dfa)) return {PersistentVector::empty(), buffer};
  LineGap b = LineGap::goToStart(buffer);
  Scan scan(b, b.textLength, dfa, true);
  std::vector<MatchRange> found = scan.run(0);
  return {PersistentVector::ofRanges(found), scan.buffer()};
}

MatchList buildRange(const LineGap& buffer, std::int32_t finishIdx, const SearchDfa& dfa) {
  if (SearchDfa::isEmpty(dfa)) return PersistentVector::empty();
  std::int32_t end = finishIdx < buffer.textLength ? std::max(checked::inc(finishIdx), buffer.idx) : buffer.textLength;
  Scan scan(buffer, end, dfa, false);
  return PersistentVector::ofRanges(scan.run(buffer.idx));
}

}  // namespace quirn::SearchList
