// The scan reads the text straight from the buffer's pieces and runs the
// automaton in a tight loop per piece. Its results are exactly those of the
// plain loop that moves the editing point to every index it reads, reads one
// byte, and restarts a failed attempt one byte after its start:
//
// - Attempts that would fail on their first byte are skipped (memchr or
//   vector compares for up to four starting bytes, else a table). When every
//   attempt that survives its first m bytes read them from known byte sets,
//   and no state within them accepts, up to three of the rarest small sets
//   among them are searched for together, each at its offset, with vector
//   compares: an attempt whose byte at one of them is not in its set dies
//   before it. Where the bytes that surviving attempts read at those offsets
//   make a few tuples, fewer than the sets' combinations, the tuples are
//   searched for instead (by nibble look-ups, with AVX2), so that no
//   combination that no attempt survives is a hit.
// - Every attempt dies on a byte without any transition; one that meets no
//   byte leading into an accepting state before such a byte fails, and where
//   no such byte is left no attempt can match. The next place a match can
//   end is found by vector compares: where the rarest small sets of a
//   match's last bytes stand together (small automata), or else the next
//   of at most four bytes that lead into an accepting state; the killing
//   byte is looked for back from it.
// - A probe hit is walked through the automaton for a few bytes: one that
//   dies there is skipped, one that accepts is tried at once.
// - The pieces lie apart in memory: the next few are fetched ahead.
// - Over a run of one byte every attempt reads the same states: when they die
//   inside the run without accepting, only the starts near its end are tried.
// - An attempt that meets, at some index, the state an earlier attempt had
//   there goes on exactly like that one; the states of the latest attempts
//   are kept so that a restart stops as soon as it joins them.
// - A long attempt in a state that stays put on all but a few bytes jumps
//   to the next of those bytes.
// - The buffer: moving the editing point forward step by step ends where one
//   move to the last index ends, and moves inside the current piece change
//   nothing, so the buffer is moved only where an attempt starts or ends
//   outside the current piece; skipped attempts never read outside it. A
//   restart that reads to the same far byte as the one before, from the same
//   piece, repeats moves that have stopped changing anything: it is not moved.
//   Where no two neighbouring pieces can be joined no move changes the
//   pieces, and the last one, to the end, decides where the editing point
//   ends: the scan reads the pieces as they lie, and the buffer is cut there
//   once.
// - Each skip keeps what it found for the next start, which lies further on,
//   so no byte is looked through again by a skip: the scan's own work is
//   linear in the text, beside the bytes its attempts read.
#include "fcore/search-list/search-list.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "fcore/search-list/byte-scan.h"
#include "lib/base/checked.h"

namespace quirn::SearchList {

namespace {

struct Piece {
  std::int32_t start;
  std::int32_t size;
  const std::uint8_t* data;
};

// At most how many states of the latest attempts are kept.
constexpr std::int32_t maxTrail = 1 << 16;
// How many pieces ahead the scan asks for, and the most bytes of each: a
// whole piece as edits leave it; a run of pieces that lie together in
// memory is read from its start on, which the processor streams by itself.
constexpr std::size_t fetchPieces = 3;
constexpr std::int32_t maxFetch = LineGap::stringLimit;
// How many bytes the scan for a byte that can complete a match reads one by
// one before it turns to vector compares.
constexpr std::int32_t nearBytes = 16;
// The largest automaton whose matches' last bytes are looked at, and how many
// of them.
constexpr std::size_t maxEndStates = 32;
constexpr std::int32_t maxEndSets = 8;
// The longest prefix of byte sets looked at for the probe.
constexpr std::int32_t maxPrefix = 16;

// A text none of whose neighbouring pieces can be joined: every move of the
// editing point carries pieces across unchanged, so the buffer after any
// moves is the same pieces cut at another place. The step-by-step scan's
// last move is the one to the end of the text, and no move before it leaves
// the editing point past where that one stops: that is where the scan leaves
// it, whatever it read before.
struct Unjoinable {
  // The scan's records of the text, in text order: made while the cells are
  // read for the test, so that the scan reads no cell again. Neighbouring
  // pieces whose bytes lie one after the other in memory (a loaded file's
  // pieces share their storage) make one record, so the vector searches run
  // on across their edges; empty pieces make none.
  std::vector<Piece> pieces;
  // The buffer with the editing point where the step-by-step scan leaves
  // it. Its cells are made while the test reads the pieces' cells and
  // counts anyway: made after the scan, every one of them would be a cache
  // miss again.
  LineGap cut;

  // Whether b's pieces are such a text; `out` describes them when they are.
  static bool of(const LineGap& b, Unjoinable& out) {
    // Each pair of neighbours that cannot join holds more than the size
    // limit or the line limit together, and each piece is in at most two
    // pairs: room for that many records at once, since each doubling would
    // copy them and touch fresh memory again.
    out.pieces.reserve(static_cast<std::size_t>(b.textLength / (LineGap::stringLimit / 2) +
                                                b.lineLength / (LineGap::lineBreakLimit / 2)) +
                       1);
    // Each pair is tested as a move would test it, the earlier piece first.
    const Bytes* later = nullptr;
    const LineBreaks* laterLines = nullptr;
    auto v = b.leftLines.begin();
    // LineGap::goToIdx from the start to the end passes the pieces that end
    // before the text does. From the editing point back, those that end
    // where the text does are the empty ones up to the first with text, and
    // that one; only when the editing point is at the end.
    std::size_t stopped = 0;
    bool sawText = b.idx < b.textLength;
    for (const Bytes& p : b.leftStrings) {
      const LineBreaks& pv = *v++;
      if (later && LineGap::isInLimit(p, *later, pv, *laterLines)) return false;
      if (p.size() > 0) {
        // Nearest first: this piece comes before the last record.
        if (out.pieces.empty() || !follows(p.data(), p.size(), out.pieces.back().data)) {
          out.pieces.push_back({0, p.size(), p.data()});  // its start is set below
        } else {
          out.pieces.back().data = p.data();
          out.pieces.back().size += p.size();
        }
      }
      if (!sawText) ++stopped;
      sawText = sawText || p.size() > 0;
      later = &p;
      laterLines = &pv;
    }
    std::reverse(out.pieces.begin(), out.pieces.end());
    std::int32_t at = 0;
    for (Piece& p : out.pieces) {
      p.start = at;
      at += p.size;
    }
    // The pieces on the right that end before the text does are passed:
    // they go over to the left one by one, the nearest first, and the right
    // side keeps the cells from the one that ends the text's bytes on.
    LineGap& c = out.cut;
    c = b;
    const Bytes* earlier = b.leftStrings.isEmpty() ? nullptr : &b.leftStrings.head();
    const LineBreaks* earlierLines = b.leftLines.isEmpty() ? nullptr : &b.leftLines.head();
    v = b.rightLines.begin();
    for (auto s = b.rightStrings.begin(); s != b.rightStrings.end(); ++s) {
      const Bytes& p = *s;
      const LineBreaks& pv = *v;
      if (earlier && LineGap::isInLimit(*earlier, p, *earlierLines, pv)) return false;
      if (p.size() > 0) {
        if (out.pieces.empty() || !follows(out.pieces.back().data, out.pieces.back().size, p.data())) {
          out.pieces.push_back({at, p.size(), p.data()});
        } else {
          out.pieces.back().size += p.size();
        }
      }
      const std::int32_t startsAt = at;
      at = checked::add(at, p.size());
      if (at < b.textLength) {
        c.leftStrings = List<Bytes>::cons(p, std::move(c.leftStrings));
        c.leftLines = List<LineBreaks>::cons(pv, std::move(c.leftLines));
        c.idx = at;
        c.line = checked::add(c.line, pv.size());
      } else if (startsAt < b.textLength) {
        c.rightStrings = s.rest();
        c.rightLines = v.rest();
      }
      ++v;
      earlier = &p;
      earlierLines = &pv;
    }
    // With the editing point at the end, the move goes back over the
    // pieces that end there.
    for (; stopped > 0; --stopped) carryRight(c);
    return true;
  }

 private:
  // Whether the bytes at `next` come right after the `size` bytes at `data`.
  static bool follows(const std::uint8_t* data, std::int32_t size, const std::uint8_t* next) {
    return data + size == next;
  }

  // Moves the nearest piece on the left of b over to the right unchanged.
  static void carryRight(LineGap& b) {
    const std::int32_t size = b.leftStrings.head().size(), lines = b.leftLines.head().size();
    b.idx = checked::sub(b.idx, size);
    b.line = checked::sub(b.line, lines);
    b.rightStrings = List<Bytes>::cons(b.leftStrings.head(), std::move(b.rightStrings));
    b.rightLines = List<LineBreaks>::cons(b.leftLines.head(), std::move(b.rightLines));
    b.leftStrings = b.leftStrings.tail();
    b.leftLines = b.leftLines.tail();
  }
};

class Scan {
 public:
  // Reads [from, end): `from` lies at or right of the editing point. Given
  // the records of all the text's pieces (Unjoinable), it reads them instead
  // of the buffer's list, from the start.
  Scan(const LineGap& buffer, std::int32_t from, std::int32_t end, const SearchDfa& dfa, bool track,
       std::vector<Piece> recorded = {})
      : moved_(buffer),
        end_(end),
        rows_(SearchDfa::rows(dfa)),
        accepting_(dfa.table->accepting),
        track_(track),
        pieces_(std::move(recorded)),
        rest_(pieces_.empty() ? buffer.rightStrings : List<Bytes>()),
        nextPiece_(rest_.begin()),
        from_(from),
        nextStart_(pieces_.empty() ? buffer.idx : pieces_.back().start + pieces_.back().size) {
    window();
    planSkips();
    // Room for the states of one attempt across the scanned text.
    std::int32_t span = checked::sub(end_, from);
    while (trailSize_ < maxTrail && trailSize_ < span) trailSize_ *= 2;
    trail_.assign(static_cast<std::size_t>(trailSize_), -1);
  }

  // The scan loop; `start` is where the first attempt begins. With a
  // `sync`, every attempt start from its first `pause` on is offered to it,
  // and the scan stops at the first one it takes (syncedAt()).
  template <class Sync = std::nullptr_t>
  MatchList run(std::int32_t start, Sync* sync = nullptr) {
    PersistentVector::Builder found;
    std::int32_t s = start;
    if constexpr (!std::is_same_v<Sync, std::nullptr_t>) pause_ = sync->pause;
    for (;;) {
      if constexpr (!std::is_same_v<Sync, std::nullptr_t>) {
        if (s >= pause_ && s < end_) {
          if (sync->takes(s, *this)) {
            syncedAt_ = s;
            break;
          }
          pause_ = sync->pause;
        }
      }
      s = nextCandidate(s);
      if (s >= end_) break;
      if (s >= pause_) continue;  // an attempt start to offer first
      std::int32_t lastFinal = -1;
      bool reachedEnd = false;
      std::int32_t f = attempt(s, lastFinal, reachedEnd);
      if (lastFinal == -1) {
        if (reachedEnd) break;  // the text ended inside the attempt
        s = checked::inc(s);
      } else {
        found.add(s, lastFinal);
        s = checked::inc(lastFinal);
        trailLow_ = std::max(trailLow_, s);
      }
      roundTrip(f, s);
      s = failLikeTrail(s);
    }
    touch(end_);
    return found.take();
  }

  const LineGap& buffer() const { return moved_; }
  // Where a sync took over; -1 when the scan ran to its end.
  std::int32_t syncedAt() const { return syncedAt_; }

  // Whether [i, end) holds at least n LFs.
  bool hasLineFeeds(std::int32_t i, std::int32_t n) {
    while (i < end_) {
      const Piece& p = piece(locate(i));
      const std::uint8_t* d = p.data;
      std::int32_t off = i - p.start, to = std::min(end_, p.start + p.size) - p.start;
      while (off < to) {
        const void* hit = std::memchr(d + off, '\n', static_cast<std::size_t>(to - off));
        if (!hit) break;
        if (--n <= 0) return true;
        off = static_cast<std::int32_t>(static_cast<const std::uint8_t*>(hit) - d) + 1;
      }
      i = p.start + to;
    }
    return n <= 0;
  }

 private:
  // The piece holding index i (i below end_).
  std::size_t locate(std::int32_t i) {
    while (piece_ > 0 && pieces_[piece_].start > i) --piece_;
    // piece() may take the next piece into pieces_: read it through the
    // reference it returns, not by index beside the call.
    for (;; ++piece_) {
      const Piece& p = piece(piece_);
      if (p.start + p.size > i) break;
    }
    if (piece_ >= fetched_) fetchAhead(piece_);
    return piece_;
  }

  // The pieces lie apart in memory: the next few are asked for while this
  // one is read, so that the scan does not wait for them.
  void fetchAhead(std::size_t k) {
    fetched_ = k + 1;
    const std::size_t until = k + fetchPieces;
    while (pieces_.size() <= until) {
      if (nextPiece_ == rest_.end() || nextStart_ >= end_) break;
      piece(pieces_.size());
    }
    for (std::size_t j = std::max(prefetched_, k + 1); j < std::min(pieces_.size(), until + 1); ++j) {
      const Piece& p = pieces_[j];
      const std::int32_t size = std::min(p.size, maxFetch);
      for (std::int32_t at = 0; at < size; at += 64) __builtin_prefetch(p.data + at);
      prefetched_ = j + 1;
    }
    // And the list's cell of the piece after them.
    if (nextPiece_ != rest_.end()) __builtin_prefetch(&*nextPiece_);
  }

  // Piece k of the scanned text. The pieces are taken from the buffer's
  // list as the scan reaches them, so a scan that stops early never walks
  // the rest of the text.
  const Piece& piece(std::size_t k) {
    while (pieces_.size() <= k) {
      const Bytes& p = *nextPiece_;
      ++nextPiece_;
      std::int32_t at = nextStart_;
      nextStart_ = checked::add(at, p.size());
      if (p.size() > 0 && nextStart_ > from_) pieces_.push_back({at, p.size(), p.data()});
    }
    return pieces_[k];
  }

  void planSkips() {
    std::fill(std::begin(runLength_), std::end(runLength_), unknownRun);
    const SearchDfa::Row& first = rows_.front();
    std::int32_t starters = 0;
    for (int c = 0; c < 256; ++c) {
      startable_[c] = first[static_cast<std::size_t>(c)] != -1;
      if (startable_[c]) ++starters;
    }
    anyStarts_ = starters == 256;
    starters_.count = starters;
    if (starters <= 4) {
      std::int32_t n = 0;
      for (int c = 0; c < 256; ++c) {
        if (startable_[c]) starters_.bytes[n++] = static_cast<std::uint8_t>(c);
      }
    }

    // The byte sets of the first bytes of every attempt that survives them,
    // as long as no state reached on the way accepts.
    std::vector<std::int32_t> states{0}, next;
    std::vector<std::uint8_t> seen(rows_.size(), 0);
    while (static_cast<std::int32_t>(prefix_.size()) < maxPrefix) {
      std::bitset<256> bytes;
      next.clear();
      bool accepts = false;
      for (std::int32_t q : states) {
        const SearchDfa::Row& row = rows_[static_cast<std::size_t>(q)];
        for (int c = 0; c < 256; ++c) {
          std::int32_t t = row[static_cast<std::size_t>(c)];
          if (t == -1) continue;
          bytes.set(static_cast<std::size_t>(c));
          if (!seen[static_cast<std::size_t>(t)]) {
            seen[static_cast<std::size_t>(t)] = 1;
            next.push_back(t);
            accepts = accepts || accepting_[static_cast<std::size_t>(t)];
          }
        }
      }
      prefix_.push_back(bytes);
      for (std::int32_t t : next) seen[static_cast<std::size_t>(t)] = 0;
      if (next.empty() || accepts || next.size() > 64) break;
      states.swap(next);
    }
    // The probe: the prefix sets of at most four bytes that are likely to
    // be the rarest in text, up to three of them, searched for together
    // with vector compares. The first byte alone is left to the starters.
    std::vector<std::int32_t> chosen = rarest(prefix_);
    if (chosen.size() > 1 || (chosen.size() == 1 && chosen[0] > 0)) {
      for (std::int32_t j : chosen) addToProbe(probe_, prefix_[static_cast<std::size_t>(j)], j);
      planTuples();
    }

    // States that go to themselves on all but a few bytes: a long attempt
    // in one of them skips to the next of those bytes.
    loops_.assign(rows_.size(), {});
    for (std::size_t q = 0; q < rows_.size(); ++q) {
      Few exits;
      for (int c = 0; c < 256 && exits.count <= 4; ++c) {
        if (rows_[q][static_cast<std::size_t>(c)] != static_cast<std::int32_t>(q)) {
          if (exits.count < 4) exits.bytes[exits.count] = static_cast<std::uint8_t>(c);
          ++exits.count;
        }
      }
      if (exits.count <= 4) loops_[q] = exits;
      loops_[q].isLoop = exits.count <= 4;
    }

    // Bytes on which no state has a transition end every attempt; bytes
    // that lead into an accepting state are the only ones a match can end on.
    std::bitset<256> anyTransition, intoAccepting;
    for (const SearchDfa::Row& row : rows_) {
      for (int c = 0; c < 256; ++c) {
        std::int32_t t = row[static_cast<std::size_t>(c)];
        if (t == -1) continue;
        anyTransition.set(static_cast<std::size_t>(c));
        if (accepting_[static_cast<std::size_t>(t)]) intoAccepting.set(static_cast<std::size_t>(c));
      }
    }
    for (int c = 0; c < 256; ++c) {
      byteKind_[c] = !anyTransition.test(static_cast<std::size_t>(c)) ? endsAll
                     : intoAccepting.test(static_cast<std::size_t>(c)) ? canEnd
                                                                         : plain;
    }
    if (intoAccepting.count() <= 4) {
      for (int c = 0; c < 256; ++c) {
        if (intoAccepting.test(static_cast<std::size_t>(c))) canEndBytes_.bytes[canEndBytes_.count++] = static_cast<std::uint8_t>(c);
      }
    } else {
      canEndBytes_.count = -1;
    }
    planEnds();
  }

  // The bytes that surviving attempts read at the probe's offsets, taken
  // together: when they are few tuples, fewer than the sets' combinations,
  // the probe looks for the tuples, and the places where the sets' bytes
  // stand in other combinations (all attempts there die) are not hits.
  // Found by walking the automaton's paths to the probe's reach, one walk per
  // state and bytes at the offsets so far; too many walks keep the sets.
  // Only on the AVX2 path and wider: without a byte shuffle, comparing the
  // tuples one by one costs about what the sets' false hits save.
  void planTuples() {
    if (path_ < VectorPath::Path::Avx2) return;
    constexpr std::size_t maxWalks = 64;
    struct Walk {
      std::int32_t state;
      std::uint8_t bytes[ByteScan::TupleProbe::maxOffsets];
      bool operator==(const Walk& o) const {
        return state == o.state && std::equal(std::begin(bytes), std::end(bytes), std::begin(o.bytes));
      }
    };
    std::vector<Walk> at{{0, {}}}, next;
    // Which walk (numbered across the steps) last reached each state on a
    // byte not recorded: the others that do go the same way.
    std::vector<std::int32_t> reachedBy(rows_.size(), -1);
    std::int32_t walk = 0;
    for (std::int32_t j = 0; j <= probe_.reach; ++j) {
      std::int32_t slot = -1;
      for (std::int32_t k = 0; k < probe_.count; ++k) slot = probe_.offsets[k] == j ? k : slot;
      next.clear();
      for (std::size_t w = 0; w < at.size(); ++w, ++walk) {
        const SearchDfa::Row& row = rows_[static_cast<std::size_t>(at[w].state)];
        for (int c = 0; c < 256; ++c) {
          const std::int32_t t = row[static_cast<std::size_t>(c)];
          if (t < 0) continue;
          if (slot < 0) {
            if (reachedBy[static_cast<std::size_t>(t)] == walk) continue;
            reachedBy[static_cast<std::size_t>(t)] = walk;
          }
          Walk n = at[w];
          n.state = t;
          if (slot >= 0) n.bytes[slot] = static_cast<std::uint8_t>(c);
          if (std::find(next.begin(), next.end(), n) != next.end()) continue;
          if (next.size() == maxWalks) return;
          next.push_back(n);
        }
      }
      at.swap(next);
    }
    std::vector<Walk> tuples;
    for (Walk w : at) {
      w.state = 0;
      if (std::find(tuples.begin(), tuples.end(), w) == tuples.end()) tuples.push_back(w);
    }
    std::size_t combinations = 1;
    for (std::int32_t k = 0; k < probe_.count; ++k) combinations *= static_cast<std::size_t>(probe_.sets[k].count);
    if (tuples.size() > static_cast<std::size_t>(ByteScan::TupleProbe::maxTuples) || tuples.size() >= combinations) return;
    tuples_ = ByteScan::TupleProbe::at(probe_.offsets, probe_.count);
    for (const Walk& w : tuples) tuples_.add(w.bytes);
  }

  // The rarest of the sets of at most four bytes, up to three: their indices.
  static std::vector<std::int32_t> rarest(const std::vector<std::bitset<256>>& sets) {
    struct Candidate {
      std::int32_t cost, index;
    };
    std::vector<Candidate> small;
    for (std::size_t j = 0; j < sets.size(); ++j) {
      const std::bitset<256>& set = sets[j];
      if (set.count() > 4 || set.none()) continue;
      std::int32_t cost = 0;
      for (int c = 0; c < 256; ++c) {
        if (set.test(static_cast<std::size_t>(c))) cost += commonness(static_cast<std::uint8_t>(c));
      }
      small.push_back({cost, static_cast<std::int32_t>(j)});
    }
    std::stable_sort(small.begin(), small.end(), [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
    std::vector<std::int32_t> out;
    for (std::size_t j = 0; j < small.size() && j < static_cast<std::size_t>(ByteScan::Probe::maxSets); ++j) {
      out.push_back(small[j].index);
    }
    return out;
  }

  static void addToProbe(ByteScan::Probe& probe, const std::bitset<256>& set, std::int32_t offset) {
    ByteScan::Few& few = probe.sets[probe.count];
    for (int b = 0; b < 256; ++b) {
      if (set.test(static_cast<std::size_t>(b))) few.bytes[few.count++] = static_cast<std::uint8_t>(b);
    }
    probe.offsets[probe.count++] = offset;
    probe.reach = std::max(probe.reach, offset);
  }

  // The last bytes of every match: ends_[j] holds the byte j before its end,
  // for every j below its shortest length. The next place where the rarest
  // of them stand together is the next place a match can end. Only for
  // small automata: each set costs a pass over all rows.
  void planEnds() {
    const std::size_t n = rows_.size();
    if (n > maxEndStates) return;
    // The shortest match, by the steps from the start to an accepting state.
    std::vector<std::int32_t> at{0}, next;
    std::vector<std::uint8_t> seen(n, 0);
    seen[0] = 1;
    std::int32_t shortest = -1;
    for (std::int32_t steps = 1; shortest < 0 && !at.empty() && steps <= maxPrefix; ++steps) {
      next.clear();
      for (std::int32_t q : at) {
        for (int c = 0; c < 256; ++c) {
          std::int32_t t = rows_[static_cast<std::size_t>(q)][static_cast<std::size_t>(c)];
          if (t < 0) continue;
          if (accepting_[static_cast<std::size_t>(t)]) shortest = steps;
          if (!seen[static_cast<std::size_t>(t)]) {
            seen[static_cast<std::size_t>(t)] = 1;
            next.push_back(t);
          }
        }
      }
      at.swap(next);
    }
    if (shortest < 2) return;
    // into[q]: q reaches an accepting state in exactly j steps.
    std::vector<std::uint8_t> into(accepting_.begin(), accepting_.end()), before(n);
    std::vector<std::bitset<256>> sets;
    for (std::int32_t j = 0; j < shortest && j < maxEndSets; ++j) {
      std::bitset<256> bytes;
      std::fill(before.begin(), before.end(), 0);
      for (std::size_t q = 0; q < n; ++q) {
        for (int c = 0; c < 256; ++c) {
          std::int32_t t = rows_[q][static_cast<std::size_t>(c)];
          if (t < 0 || !into[static_cast<std::size_t>(t)]) continue;
          bytes.set(static_cast<std::size_t>(c));
          before[q] = 1;
        }
      }
      sets.push_back(bytes);
      into.swap(before);
    }
    std::vector<std::int32_t> chosen = rarest(sets);
    if (chosen.empty() || (chosen.size() == 1 && chosen[0] == 0)) return;  // the canEnd bytes do as well
    const std::int32_t last = *std::max_element(chosen.begin(), chosen.end());
    for (std::int32_t j : chosen) addToProbe(ends_, sets[static_cast<std::size_t>(j)], last - j);
    endsLast_ = last;
  }

  // How often a byte is likely to occur in text, roughly: the rarer bytes
  // make the better probes.
  static std::int32_t commonness(std::uint8_t c) {
    static constexpr char order[] = "etaoinshrdlcumwfgypbvkjxqz";
    if (c == ' ') return 200;
    if (c == '\n') return 30;
    for (std::int32_t i = 0; order[i]; ++i) {
      if (c == order[i]) return 130 - 5 * i;
      if (c == order[i] - 32) return 13 - i / 2;
    }
    if (c >= '0' && c <= '9') return 20;
    if (c > ' ' && c < 127) return 10;
    return 1;
  }

  // The first index from s on where an attempt could get anywhere; every
  // attempt before it dies inside the bytes it was checked on, all of them
  // inside the current piece. end_ when no attempt from s on can match.
  std::int32_t nextCandidate(std::int32_t s) {
    if (anyStarts_) return s;
    // A pause ends the skip: its start is offered to the sync first.
    const std::int32_t stop = std::min(end_, pause_);
    while (s < stop) {
      // Skipped attempts must not read outside the buffer's current piece.
      if (track_ && s > high_) touch(s);
      const std::size_t k = locate(s);
      const Piece& p = pieces_[k];
      std::int32_t limit = std::min(stop, p.start + p.size);
      if (track_) limit = std::min(limit, checked::inc(high_));
      const std::uint8_t* d = p.data;
      std::int32_t off = s - p.start, to = limit - p.start;
      if (probe_.count > 0 && off + probe_.reach < to) {
        // An attempt at off gets past its first probe_.reach + 1 bytes only
        // if the probe's sets hold its bytes at their offsets, and only if
        // they are one of the tuples, where those are known.
        std::int32_t cand = tuples_.count > 0 ? ByteScan::findTuple(d, off, to, tuples_, path_)
                                              : ByteScan::findFit(d, off, to, probe_, path_);
        if (cand + probe_.reach >= to) {
          s = p.start + cand;
        } else {
          // Its first bytes, those the prefix sets describe: an attempt
          // that dies further on is left to the skips below, which pass
          // runs of them at once.
          const std::int32_t far = std::min(to, cand + static_cast<std::int32_t>(prefix_.size()));
          std::int32_t q = 0;
          for (std::int32_t j = cand; j < far; ++j) {
            q = rows_[static_cast<std::size_t>(q)][d[j]];
            if (q < 0 || accepting_[static_cast<std::size_t>(q)]) break;
          }
          if (q < 0) {
            s = p.start + cand + 1;  // it dies without accepting
            continue;
          }
          // It accepts: none of the skips below would pass it.
          if (accepting_[static_cast<std::size_t>(q)]) return p.start + cand;
          std::int32_t past = pastDoomed(k, cand, to);
          if (past < 0) return p.start + cand;
          s = p.start + past;
          continue;
        }
      }
      // The last starts of the piece: by their first byte.
      off = s - p.start;
      std::int32_t hit = findAny(d, off, to, starters_);
      if (hit < to) {
        std::int32_t past = pastDoomed(k, hit, to);
        if (past < 0) return p.start + hit;
        s = p.start + past;
        continue;
      }
      s = p.start + to;
    }
    return s < end_ ? stop : end_;
  }

  // Restarts whose first byte leads to the state the trail holds there go on
  // like the attempt that left it and die at the same byte without
  // accepting: they fail, and the next one starts one byte later.
  std::int32_t failLikeTrail(std::int32_t s) {
    const SearchDfa::Row& first = rows_.front();
    const std::uint8_t* accepting = accepting_.data();
    const std::int32_t* trail = trail_.data();
    const std::int32_t mask = trailSize_ - 1;
    while (s < trailHigh_ && s >= trailLow_) {
      const Piece& p = pieces_[locate(s)];
      std::int32_t stop = std::min(trailHigh_, p.start + p.size);
      for (; s < stop; ++s) {
        std::int32_t t = first[p.data[s - p.start]];
        if (t < 0 || accepting[t] || trail[s & mask] != t) return s;
        // Each of them reads up to the trail's death and comes back.
        if (track_ && trailDeath_ > high_) roundTrip(trailDeath_, s + 1);
      }
    }
    return s;
  }

  // Past the attempts from offset `from` of piece k that are sure to fail,
  // inside [from, to); -1 when the one at `from` may not.
  std::int32_t pastDoomed(std::size_t k, std::int32_t from, std::int32_t to) {
    std::int32_t past = pastDeadSegments(k, from, to);
    return past < 0 ? pastFailingRun(k, from, to) : past;
  }

  // Every attempt that starts at or before a byte ending all attempts, and
  // meets no byte that can complete a match before it, fails there; no
  // attempt can match where no byte is left that can complete one. For
  // offsets [from, to) of piece k: the offset after the last byte ending all
  // attempts that lies before the first byte that can complete a match; `to`
  // when no such byte lies in the rest of the scanned text; -1 otherwise.
  //
  // The candidates only move forward, so what one call finds is kept and the
  // next call goes on from there: every byte is classified once.
  std::int32_t pastDeadSegments(std::size_t k, std::int32_t from, std::int32_t to) {
    Frontier& f = frontier_;
    bool inside = f.piece == k && from >= f.from && from <= f.canEnd;
    std::int32_t i;
    if (inside && f.canEnd < f.to && f.canEnd < to) {
      i = to;  // known: the byte at f.canEnd can complete a match
    } else if (inside && f.canEnd == f.to && to >= f.to) {
      i = f.to;  // known up to f.to: go on from there
    } else {
      f = {k, from, from, from, -1};
      i = from;
    }
    if (i < to && f.canEnd == f.to) {
      const std::uint8_t* d = pieces_[k].data;
      std::int32_t killer = f.killer;
      // The byte loop; where at most four bytes can complete a match, only
      // over the first few bytes, which it reads for less than a vector
      // search costs to start.
      const std::int32_t near = ends_.count > 0 ? i : canEndBytes_.count >= 0 ? std::min(to, i + nearBytes) : to;
      for (; i < near; ++i) {
        std::uint8_t kind = byteKind_[d[i]];
        if (kind == canEnd) break;
        if (kind == endsAll) killer = i;
      }
      if (i == near && i < to) {
        // Find the next place a match can complete by vector compares, then
        // the last byte ending all attempts back from it. A match from
        // f.from on ends endsLast_ bytes or more after it, its last bytes
        // inside the piece.
        std::int32_t e;
        if (ends_.count > 0) {
          const std::int32_t w = ByteScan::findFit(d, std::max(f.from, i - endsLast_), to, ends_, path_);
          e = std::min(to, w + endsLast_);
        } else {
          e = ByteScan::findAny(d, i, to, canEndBytes_, path_);
        }
        for (std::int32_t j = e; j > i;) {
          if (byteKind_[d[--j]] == endsAll) {
            killer = j;
            break;
          }
        }
        i = e;
      }
      f.killer = killer;
      f.canEnd = i;
      f.to = to;
    }
    if (f.killer >= from) return f.killer + 1;
    if (f.canEnd == to && pieces_[k].start + to == end_) return to;
    return -1;
  }

  // Over a run of one byte every attempt reads the same states. When they
  // die inside the run without accepting, so does every attempt that starts
  // far enough from its end. For offsets [from, to) of piece k: the first
  // start in the run whose attempt may get past it; -1 when that is `from`.
  std::int32_t pastFailingRun(std::size_t k, std::int32_t from, std::int32_t to) {
    const std::uint8_t* d = pieces_[k].data;
    if (from + 2 >= to || d[from + 1] != d[from]) return -1;
    std::int32_t len = failingRunLength(d[from]);
    if (len < 0 || from + len >= to) return -1;
    // The run's end, carried forward like the dead segments.
    Run& r = run_;
    if (!(r.piece == k && from >= r.from && from < r.end)) r = {k, from, from, from};
    if (r.end == r.to && r.to < to) {
      std::int32_t e = r.end;
      while (e < to && d[e] == d[from]) ++e;
      r.end = e;
      r.to = to;
    }
    std::int32_t next = std::min(r.end, to) - len;
    return next > from ? next : -1;
  }

  // How many bytes b an attempt reads before it dies on the next b, none of
  // them accepting; -1 when it accepts on the way or never dies.
  std::int32_t failingRunLength(std::uint8_t b) {
    std::int32_t& known = runLength_[b];
    if (known != unknownRun) return known;
    std::int32_t q = 0;
    // Alive after more steps than there are states: it goes round a cycle.
    for (std::int32_t n = 0; n <= static_cast<std::int32_t>(rows_.size()); ++n) {
      std::int32_t t = rows_[static_cast<std::size_t>(q)][b];
      if (t < 0) return known = n;
      if (accepting_[static_cast<std::size_t>(t)]) break;
      q = t;
    }
    return known = -1;
  }

  // Up to four bytes to look for; more than four: use the starter table.
  struct Few : ByteScan::Few {
    bool isLoop = false;  // for loops_: the state goes to itself on all others
  };

  // The first index in [from, to) of d whose byte is in `few` (any starter
  // when `few` is the starters and holds more than four bytes); `to` when
  // there is none.
  std::int32_t findAny(const std::uint8_t* d, std::int32_t from, std::int32_t to, const Few& few) const {
    if (from >= to || few.count == 0) return to;
    if (few.count <= 4) return ByteScan::findAny(d, from, to, few, path_);
    std::int32_t i = from;
    for (; i < to; ++i) {
      if (startable_[d[i]]) return i;
    }
    return to;
  }

  // One attempt from s: the index where it stopped (the byte without a
  // transition, or end_ with reachedEnd set) and its last accepting index.
  std::int32_t attempt(std::int32_t s, std::int32_t& lastFinal, bool& reachedEnd) {
    const SearchDfa::Row* rows = rows_.data();
    const std::uint8_t* accepting = accepting_.data();
    std::int32_t* trail = trail_.data();
    std::int32_t state = 0;
    std::int32_t pos = s;
    // Indices where an earlier attempt's state is known and leads, without
    // accepting again, to the byte at trailDeath_ that has no transition.
    const std::int64_t recordUntil = std::int64_t{s} + trailSize_;
    const std::int64_t joinUntil = s >= trailLow_ ? std::min<std::int64_t>(trailHigh_, recordUntil) : s;
    const std::int32_t mask = trailSize_ - 1;
    std::size_t k = locate(s);
    for (;;) {
      const Piece& p = piece(k);
      std::int32_t pieceEnd = std::min(end_, p.start + p.size);
      while (pos < pieceEnd) {
        const std::uint8_t* q = p.data + (pos - p.start);
        if (pos < joinUntil) {
          std::int32_t stop = static_cast<std::int32_t>(std::min<std::int64_t>(pieceEnd, joinUntil));
          for (; pos < stop; ++pos, ++q) {
            std::int32_t next = rows[state][*q];
            if (next < 0) return diedAt(s, pos);
            state = next;
            if (accepting[next]) lastFinal = pos;
            std::int32_t& kept = trail[pos & mask];
            if (kept == next) {
              // From here on exactly like the attempt that left this state.
              trailLow_ = s;
              return trailDeath_;
            }
            kept = next;
          }
        } else if (pos < recordUntil) {
          std::int32_t stop = static_cast<std::int32_t>(std::min<std::int64_t>(pieceEnd, recordUntil));
          for (; pos < stop; ++pos, ++q) {
            std::int32_t next = rows[state][*q];
            if (next < 0) return diedAt(s, pos);
            state = next;
            if (accepting[next]) lastFinal = pos;
            trail[pos & mask] = next;
          }
        } else {
          // Beyond the kept states: a state that stays put on all but a
          // few bytes jumps to the next of them.
          const Few* loop = &loops_[static_cast<std::size_t>(state)];
          while (pos < pieceEnd) {
            if (loop->isLoop) {
              std::int32_t from = pos - p.start;
              std::int32_t e = findAny(p.data, from, pieceEnd - p.start, *loop);
              if (e > from && accepting[state]) lastFinal = p.start + e - 1;
              pos = p.start + e;
              q = p.data + e;
              if (pos == pieceEnd) break;
            }
            std::int32_t next = rows[state][*q];
            if (next < 0) return diedAt(s, pos);
            if (accepting[next]) lastFinal = pos;
            if (next != state) loop = &loops_[static_cast<std::size_t>(next)];
            state = next;
            ++pos;
            ++q;
          }
        }
      }
      if (pos >= end_) {
        reachedEnd = true;
        trailHigh_ = trailLow_ = 0;  // no death to lead to
        return end_;
      }
      ++k;
      if (k >= fetched_) fetchAhead(k);
    }
  }

  // The states this attempt left, from s up to its death, are the new trail.
  std::int32_t diedAt(std::int32_t s, std::int32_t pos) {
    trailLow_ = s;
    trailHigh_ = static_cast<std::int32_t>(std::min<std::int64_t>(pos, std::int64_t{s} + trailSize_));
    trailDeath_ = pos;
    return pos;
  }

  // Brings the buffer to where the step-by-step scan has it at index i.
  void touch(std::int32_t i) {
    if (!track_ || (i >= low_ && i <= high_)) return;
    moved_ = LineGap::goToIdx(moved_, i);
    window();
    trip_ = {};
  }

  // The step-by-step scan reads on to `far` and comes back to `back`. The
  // moves only join pieces; once a trip from the current piece has joined
  // none and come back to it, the same trip changes nothing, so restarts in
  // this piece that read to the same byte need no moves at all.
  void roundTrip(std::int32_t far, std::int32_t back) {
    if (!track_) return;
    if (far <= high_) {
      touch(back);
      return;
    }
    if (trip_.far == far && trip_.low == low_ && trip_.high == high_ && back >= low_ && back < high_) return;
    const std::int32_t low = low_, high = high_, pieces = piecesThrough(far);
    touch(far);
    touch(back);
    if (low_ == low && high_ == high && piecesThrough(far) == pieces) trip_ = {far, low, high};
  }

  // How many pieces from the editing point on start at or before i.
  std::int32_t piecesThrough(std::int32_t i) const {
    std::int32_t n = 0, at = moved_.idx;
    for (const Bytes& p : moved_.rightStrings) {
      if (at > i) break;
      ++n;
      at = checked::add(at, p.size());
    }
    return n;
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
  // Taken as the scan reaches them: no reference to a piece is held across
  // a call that may take more (piece(), locate()).
  std::vector<Piece> pieces_;
  std::size_t piece_ = 0;
  std::size_t fetched_ = 0;     // fetchAhead runs again on entering this piece
  std::size_t prefetched_ = 0;  // the pieces before it have been asked for
  List<Bytes> rest_;  // the pieces from the editing point on; none when all are recorded
  List<Bytes>::const_iterator nextPiece_;
  std::int32_t from_, nextStart_;
  std::int32_t pause_ = std::numeric_limits<std::int32_t>::max();
  std::int32_t syncedAt_ = -1;
  std::int32_t low_ = 0, high_ = 0;

  bool startable_[256];
  bool anyStarts_ = false;
  Few starters_;  // the bytes that start a transition from state 0
  // prefix_[j]: the bytes an attempt that survives j bytes can read next;
  // no state reached within them accepts.
  std::vector<std::bitset<256>> prefix_;
  ByteScan::Probe probe_;  // no sets: none
  // The tuples of bytes at the probe's offsets, searched for in its place;
  // no offsets: the sets are.
  ByteScan::TupleProbe tuples_;
  VectorPath::Path path_ = VectorPath::fastest();
  std::vector<Few> loops_;
  // endsAll: no state has a transition on it; canEnd: it leads into an
  // accepting state.
  enum : std::uint8_t { plain, endsAll, canEnd };
  std::uint8_t byteKind_[256];
  ByteScan::Few canEndBytes_;  // the canEnd bytes; count -1: more than four
  // The last bytes of a match (offsets back from ends_.reach, its last
  // byte); no sets: not known.
  ByteScan::Probe ends_;
  std::int32_t endsLast_ = 0;  // how far before a match's end ends_ starts

  // What pastDeadSegments found in piece `piece`, offsets [from, to): the
  // first byte that can complete a match (`to`: none) and the last byte
  // before it that ends all attempts (-1: none).
  struct Frontier {
    std::size_t piece = static_cast<std::size_t>(-1);
    std::int32_t from = 0, to = 0, canEnd = 0, killer = -1;
  };
  Frontier frontier_;
  // The run of one byte pastFailingRun last measured: offsets [from, end) of
  // piece `piece`, looked at up to `to`.
  struct Run {
    std::size_t piece = static_cast<std::size_t>(-1);
    std::int32_t from = 0, end = 0, to = 0;
  };
  Run run_;
  static constexpr std::int32_t unknownRun = -2;
  std::int32_t runLength_[256];
  // The last round trip that changed nothing: its far end and its piece.
  struct Trip {
    std::int32_t far = -1, low = 0, high = 0;
  };
  Trip trip_;

  std::int32_t trailSize_ = 16;  // a power of two
  std::vector<std::int32_t> trail_;
  std::int32_t trailLow_ = 0, trailHigh_ = 0, trailDeath_ = 0;
};

// The end of a window [from, finishIdx]: one past its last index, inside the
// text, never before its start.
std::int32_t windowEnd(const LineGap& buffer, std::int32_t from, std::int32_t finishIdx) {
  return finishIdx < buffer.textLength ? std::max(checked::inc(finishIdx), from) : buffer.textLength;
}

// The index of the n-th LF before c (n >= 1); -1 when there are fewer.
std::int32_t lineFeedBefore(const LineGap& buffer, std::int32_t c, std::int32_t n) {
  const LineGap b = LineGap::goToIdx(buffer, c);
  struct Part {
    std::int32_t start;
    std::int32_t size;
    const std::uint8_t* data;
  };
  // The pieces between the editing point and c, then those before it.
  std::vector<Part> right;
  std::int32_t at = b.idx;
  for (const Bytes& p : b.rightStrings) {
    if (at >= c) break;
    right.push_back({at, std::min(p.size(), c - at), p.data()});
    at = checked::add(at, p.size());
  }
  auto inside = [&](const Part& p) {
    for (std::int32_t to = std::min(p.size, c - p.start); to > 0;) {
      const void* hit = memrchr(p.data, '\n', static_cast<std::size_t>(to));
      if (!hit) break;
      to = static_cast<std::int32_t>(static_cast<const std::uint8_t*>(hit) - p.data);
      if (--n == 0) return p.start + to;
    }
    return -1;
  };
  for (auto p = right.rbegin(); p != right.rend(); ++p) {
    if (std::int32_t found = inside(*p); found >= 0) return found;
  }
  at = b.idx;
  for (const Bytes& p : b.leftStrings) {
    at = checked::sub(at, p.size());
    if (std::int32_t found = inside({at, p.size(), p.data()}); found >= 0) return found;
  }
  return -1;
}

// Offered every attempt start p of the new scan from the end of the change
// on: it takes p when the old scan made an attempt at p - delta, from where
// both scans read the same bytes and go on alike.
struct OldScan {
  const MatchList& old;
  const SearchDfa::Table& table;
  std::int32_t delta;
  std::int32_t newEnd;
  std::int32_t pause;  // the first start worth offering

  bool takes(std::int32_t p, Scan& scan) {
    // The old scan attempted everywhere before its stop, which an attempt
    // that ran to the end without a match makes; one that started at
    // p - delta would read as much as one from p: far enough from the end
    // it dies before it.
    const bool beforeStop = table.maxSteps >= 0 ? std::int64_t{p} + table.maxSteps < newEnd
                                                : scan.hasLineFeeds(p, checked::inc(table.maxLineFeeds));
    if (!beforeStop) {
      pause = std::numeric_limits<std::int32_t>::max();
      return false;
    }
    const std::int32_t q = checked::sub(p, delta);
    // Inside an old match no attempt started: the next chance is behind it.
    const MatchRange m = PersistentVector::helpNextMatch(old, q);
    if (m.start >= 0 && m.start < q) {
      pause = checked::add(checked::inc(m.finish), delta);
      return false;
    }
    return true;
  }
};

}  // namespace

Built build(const LineGap& buffer, const SearchDfa& dfa) {
  if (SearchDfa::isEmpty(dfa)) return {PersistentVector::empty(), buffer};
  // Over unjoinable pieces the buffer need not follow the scan.
  Unjoinable plain;
  if (Unjoinable::of(buffer, plain)) {
    Scan scan(buffer, 0, buffer.textLength, dfa, false, std::move(plain.pieces));
    MatchList found = scan.run(0);
    return {std::move(found), std::move(plain.cut)};
  }
  LineGap b = LineGap::goToStart(buffer);
  Scan scan(b, 0, b.textLength, dfa, true);
  MatchList found = scan.run(0);
  return {std::move(found), scan.buffer()};
}

MatchList buildRange(const LineGap& buffer, std::int32_t finishIdx, const SearchDfa& dfa) {
  if (SearchDfa::isEmpty(dfa)) return PersistentVector::empty();
  Scan scan(buffer, buffer.idx, windowEnd(buffer, buffer.idx, finishIdx), dfa, false);
  return scan.run(buffer.idx);
}

MatchList buildRange(const LineGap& buffer, std::int32_t startIdx, std::int32_t finishIdx, const SearchDfa& dfa) {
  if (startIdx < 0 || startIdx > buffer.textLength) checked::subscript();
  if (SearchDfa::isEmpty(dfa)) return PersistentVector::empty();
  // The scan reads from the piece that holds startIdx; no attempt starts
  // before it, so the pieces around it change nothing.
  LineGap from = LineGap::goToIdx(buffer, startIdx);
  Scan scan(from, startIdx, windowEnd(from, startIdx, finishIdx), dfa, false);
  return scan.run(startIdx);
}

Edit Edit::then(const Edit& first, const Edit& second, std::int32_t lengthBefore) {
  auto none = [](const Edit& e) { return e.oldLength == 0 && e.newLength == 0; };
  if (none(first)) return second;
  if (none(second)) return first;
  // The text before the earlier start and after the earlier end is untouched.
  const std::int32_t between = checked::add(checked::sub(lengthBefore, first.oldLength), first.newLength);
  const std::int32_t after = checked::add(checked::sub(between, second.oldLength), second.newLength);
  const std::int32_t prefix = std::min(first.start, second.start);
  const std::int32_t suffix = std::min(checked::sub(lengthBefore, checked::add(first.start, first.oldLength)),
                                       checked::sub(between, checked::add(second.start, second.oldLength)));
  return {prefix, lengthBefore - prefix - suffix, after - prefix - suffix};
}

Built rebuild(const MatchList& old, const LineGap& buffer, const SearchDfa& dfa, const Edit& edit) {
  const std::int32_t c = edit.start, oldLength = edit.oldLength, newLength = edit.newLength;
  if (c < 0 || oldLength < 0 || newLength < 0 || checked::add(c, newLength) > buffer.textLength) checked::subscript();
  if (SearchDfa::isEmpty(dfa)) return {PersistentVector::empty(), buffer};
  const SearchDfa::Table& table = *dfa.table;
  // Attempts that start before `bound` cannot read as far as c: they, and
  // the matches they made, are the same in both texts.
  std::int32_t bound;
  if (table.maxSteps >= 0) {
    bound = std::max(c - table.maxSteps, 0);
  } else if (table.maxLineFeeds >= 0) {
    bound = checked::inc(lineFeedBefore(buffer, c, checked::inc(table.maxLineFeeds)));
  } else {
    return build(buffer, dfa);
  }
  // A match across the bound came from an attempt before it.
  const MatchRange across = PersistentVector::helpNextMatch(old, bound);
  const std::int32_t restart = across.start >= 0 && across.start < bound ? checked::inc(across.finish) : bound;
  const std::int32_t delta = checked::sub(newLength, oldLength);

  LineGap b = LineGap::goToIdx(buffer, restart);
  Scan scan(b, restart, b.textLength, dfa, false);
  OldScan sync{old, table, delta, b.textLength, checked::add(c, newLength)};
  MatchList fresh = scan.run(restart, &sync);
  MatchList list = PersistentVector::concat(PersistentVector::before(old, restart), fresh);
  if (scan.syncedAt() >= 0) {
    list = PersistentVector::concat(list, PersistentVector::from(old, checked::sub(scan.syncedAt(), delta), delta));
  }
  return {std::move(list), std::move(b)};
}

}  // namespace quirn::SearchList
