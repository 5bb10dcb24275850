// The search pattern compiler: a pattern string is parsed into a tree of
// numbered leaf positions and turned into a deterministic automaton over
// bytes by the followpos construction. An invalid pattern, or one past the
// compiler's limits (maxStates states, maxPatternLength bytes, maxWork steps
// or maxMemory bytes), gives the empty automaton, which matches nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "lib/base/slice.h"

namespace quirn {

// A compiled pattern: one row of 256 next states per state, state 0 the start,
// -1 for no transition. A state accepts when its entry for byte 0 (the end
// marker) is not -1. Copies share the rows.
struct SearchDfa {
  using Row = std::array<std::int32_t, 256>;
  struct Table {
    std::vector<Row> rows;
    std::vector<std::uint8_t> accepting;  // per state: row[0] != -1
    // How far an attempt can read, from the automaton's shape: the most
    // transitions it can take (-1: a cycle makes it unbounded), and the most
    // of them on LF (-1: some cycle takes an LF).
    std::int32_t maxSteps = -1;
    std::int32_t maxLineFeeds = -1;
  };
  std::shared_ptr<const Table> table;  // null: the empty automaton

  static SearchDfa empty() { return {}; }
  static SearchDfa ofRows(std::vector<Row> rows);
  static std::int32_t size(const SearchDfa& dfa);
  static bool isEmpty(const SearchDfa& dfa) { return size(dfa) == 0; }
  // The rows; the empty vector for the empty automaton.
  static const std::vector<Row>& rows(const SearchDfa& dfa);
};

// The syntax tree of a pattern, its nodes held in one vector and linked by
// index, so that neither building nor dropping a deep tree recurses.
struct PatternTree {
  enum class Kind : std::uint8_t {
    LITERAL,
    WILDCARD,
    CHAR_CLASS,
    NEGATED_CLASS,
    CONCAT,
    ALTERNATION,
    ZERO_OR_ONE,
    ZERO_OR_MORE,
    ONE_OR_MORE,
  };
  // Small fields first: a node takes 48 bytes, and a long pattern has two
  // nodes per byte.
  struct Node {
    Kind kind;
    std::uint8_t chr = 0;                  // LITERAL
    std::int32_t position = 0;             // leaves: 1, 2, ... from left to right
    std::int32_t leftLastPosition = 0;     // CONCAT, ALTERNATION
    std::int32_t left = -1;                // CONCAT, ALTERNATION
    std::int32_t right = -1;               // CONCAT, ALTERNATION
    std::int32_t child = -1;               // ZERO_OR_ONE, ZERO_OR_MORE, ONE_OR_MORE
    std::vector<std::uint8_t> chars = {};  // CHAR_CLASS, NEGATED_CLASS: members
  };
  std::vector<Node> nodes;
  std::int32_t root = -1;

  static bool isLeaf(Kind kind) { return kind <= Kind::NEGATED_CLASS; }
  static const Node& node(const PatternTree& tree, std::int32_t index);
};

namespace ParseDfa {

struct Parsed {
  std::int32_t leafCount;  // the final leaf counter
  PatternTree tree;
};

// The tree of a whole pattern with leaves numbered from counter + 1; nothing
// for an empty or invalid pattern.
std::optional<Parsed> parse(std::string_view pattern, std::int32_t counter = 0);

// The eighteen bytes that may follow a backslash.
bool isValidEscapeSequence(std::uint8_t byte);

}  // namespace ParseDfa

// The two character comparisons the compiler is instantiated with.
struct FoldAsciiCase {
  static bool charIsEqual(std::uint8_t a, std::uint8_t b) {
    auto fold = [](std::uint8_t c) { return static_cast<std::uint8_t>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    return fold(a) == fold(b);
  }
};
struct ExactByte {
  static bool charIsEqual(std::uint8_t a, std::uint8_t b) { return a == b; }
};

template <class Compare>
struct MakeDfaGen {
  // The pattern is recompiled on every key typed, so what one compile may
  // cost is fixed, and a pattern past any of these limits counts as invalid
  // (running out of memory too). An automaton has at most maxStates states,
  // each a 1 KB row.
  static constexpr std::int32_t maxStates = 10000;
  // Longer patterns are refused unparsed: parsing and the steps linear in
  // the pattern cost under a microsecond and a few hundred bytes per byte.
  static constexpr std::int32_t maxPatternLength = 1 << 16;
  // Steps of the construction whose number can grow faster than the pattern
  // (follow pairs, unions of follow sets, sorting, splitting bytes into
  // classes), each a few nanoseconds.
  static constexpr std::int64_t maxWork = std::int64_t{1} << 24;
  // Bytes held by the construction: the tables per position, the follow
  // sets, the states and the rows.
  static constexpr std::int64_t maxMemory = std::int64_t{32} << 20;

  static bool charIsEqual(std::uint8_t a, std::uint8_t b) { return Compare::charIsEqual(a, b); }

  static SearchDfa fromString(std::string_view pattern);
  static SearchDfa fromString(const Bytes& pattern) { return fromString(view(pattern)); }

  // The automaton of an already augmented tree (its root a CONCAT whose
  // right operand is the end marker), within the work and memory limits.
  static SearchDfa fromTree(const PatternTree& augmented);

  // Entry `byte` of row `state`; Subscript outside the table.
  static std::int32_t nextState(const SearchDfa& dfa, std::int32_t state, std::int32_t byte);
  static bool isFinal(const SearchDfa& dfa, std::int32_t state);

  // The followpos sets of one node, computed bottom-up without recursion.
  static bool isNullable(const PatternTree& tree, std::int32_t node);
  static std::vector<std::int32_t> firstpos(const PatternTree& tree, std::int32_t node);
  static std::vector<std::int32_t> lastpos(const PatternTree& tree, std::int32_t node);
};

using CaseInsensitiveDfa = MakeDfaGen<FoldAsciiCase>;
using CaseSensitiveDfa = MakeDfaGen<ExactByte>;

extern template struct MakeDfaGen<FoldAsciiCase>;
extern template struct MakeDfaGen<ExactByte>;

// The augmented tree of a parsed pattern: CONCAT {n, tree, end marker n + 1}.
PatternTree augment(ParseDfa::Parsed parsed);

}  // namespace quirn
