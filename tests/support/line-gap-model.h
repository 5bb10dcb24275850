// A plain string model of the text buffer, for checking operation sequences
// step by step (the random model test and the buffer's fuzz target). The
// line breaks depend only on the text: every LF, and every CR that no LF
// follows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/line-gap/line-gap.h"
#include "support/buffers.h"

namespace quirn::test {

struct Model {
  std::string text;

  void put(std::size_t at, const std::string& s) { text.insert(at, s); }
  void erase(std::int64_t start, std::int64_t length) {
    std::int64_t from = std::max<std::int64_t>(start, 0);
    std::int64_t to = std::min<std::int64_t>(start + length, static_cast<std::int64_t>(text.size()));
    if (to <= from) return;
    text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  }
  std::int32_t size() const { return static_cast<std::int32_t>(text.size()); }
  std::vector<std::int32_t> breaks() const {
    std::vector<std::int32_t> out;
    for (std::size_t k = 0; k < text.size(); ++k)
      if (text[k] == '\n' || (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n')))
        out.push_back(static_cast<std::int32_t>(k));
    return out;
  }
  std::int32_t lines() const { return static_cast<std::int32_t>(breaks().size()); }
};

// One buffer operation with its arguments (which ones are read depends on
// the kind).
struct Step {
  enum Kind { Append, Insert, Delete, GoToIdx, GoToLine, GoToStart, GoToEnd, MoveLeft, MoveRight, kinds };
  Kind kind = Append;
  std::int32_t at = 0;      // Insert, Delete, GoToIdx, GoToLine
  std::int32_t length = 0;  // Delete
  std::string text;         // Append, Insert

  std::string describe() const {
    static const char* names[] = {"append",    "insert",    "delete",   "goToIdx",  "goToLine",
                                  "goToStart", "goToEnd",   "moveLeft", "moveRight"};
    std::string out = names[kind];
    if (kind == Insert || kind == Delete || kind == GoToIdx || kind == GoToLine) out += " " + std::to_string(at);
    if (kind == Delete) out += "," + std::to_string(length);
    if (kind == Append || kind == Insert) out += " (" + std::to_string(text.size()) + " bytes)";
    return out;
  }
};

// The step applied to the buffer, and to the model the way the buffer must
// change the text.
inline LineGap apply(const LineGap& b, Model& m, const Step& s) {
  const std::int32_t n = m.size();
  switch (s.kind) {
    case Step::Append:
      m.put(m.text.size(), s.text);
      return LineGap::append(b, B(s.text));
    case Step::Insert:
      m.put(static_cast<std::size_t>(std::clamp(s.at, 0, n)), s.text);
      return LineGap::insert(b, s.at, B(s.text));
    case Step::Delete:
      if (s.length > 0) m.erase(s.at, s.length);
      return LineGap::delete_(b, s.at, s.length);
    case Step::GoToIdx: return LineGap::goToIdx(b, s.at);
    case Step::GoToLine: return LineGap::goToLine(b, s.at);
    case Step::GoToStart: return LineGap::goToStart(b);
    case Step::GoToEnd: return LineGap::goToEnd(b);
    case Step::MoveLeft: return LineGap::moveLeft(b);
    case Step::MoveRight: return LineGap::moveRight(b);
    case Step::kinds: break;
  }
  return b;
}

// What to read from a buffer when it is compared with the model: character
// indices (for `sub`, `substring` and `idxToLineNumber`, any value, also
// outside the text), substring lengths to read from each, and line numbers.
struct Probes {
  std::vector<std::int32_t> indices;
  std::vector<std::int32_t> lengths;
  std::vector<std::int32_t> lines;
};

// The first disagreement between the buffer and the model, "" when there is
// none: the record's invariants, the counts, the whole text, and the readers
// at the probes.
inline std::string mismatch(const LineGap& b, const Model& m, const Probes& probes) {
  const std::int32_t n = m.size();
  const std::vector<std::int32_t> breakAt = m.breaks();  // positions of the breaks, in order
  std::vector<std::int32_t> breaksBefore(static_cast<std::size_t>(n) + 1, 0);  // [i]: breaks at indices below i
  for (std::int32_t p : breakAt) ++breaksBefore[static_cast<std::size_t>(p) + 1];
  for (std::size_t k = 1; k < breaksBefore.size(); ++k) breaksBefore[k] += breaksBefore[k - 1];
  const auto nBreaks = static_cast<std::int32_t>(breakAt.size());
  // invariantError also holds the recorded breaks to countLineBreaks of the
  // whole text; here they meet the model's own definition.
  if (auto e = invariantError(b); !e.empty()) return e;
  if (recordedBreaks(b) != breakAt) return "recorded breaks differ from the model's";
  if (b.textLength != n) return "textLength " + std::to_string(b.textLength) + ", model " + std::to_string(n);
  if (b.lineLength != nBreaks)
    return "lineLength " + std::to_string(b.lineLength) + ", model " + std::to_string(nBreaks);
  if (text(b) != m.text) return "text differs";
  for (std::int32_t i : probes.indices) {
    const std::string at = " at " + std::to_string(i);
    if (i >= 0 && i < n && LineGap::sub(b, i) != static_cast<std::uint8_t>(m.text[static_cast<std::size_t>(i)]))
      return "sub" + at;
    for (std::int32_t len : probes.lengths) {
      std::int64_t from = std::clamp<std::int64_t>(i, 0, n), to = std::clamp<std::int64_t>(std::int64_t{i} + len, 0, n);
      std::string expect =
          to > from ? m.text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)) : "";
      if (S(LineGap::substring(b, i, len)) != expect) return "substring" + at + "," + std::to_string(len);
    }
    if (LineGap::idxToLineNumber(b, i) != breaksBefore[static_cast<std::size_t>(std::clamp(i, 0, n))])
      return "idxToLineNumber" + at;
  }
  for (std::int32_t l : probes.lines) {
    std::int32_t expect = l <= 0 ? 0 : l > nBreaks ? n : breakAt[static_cast<std::size_t>(l - 1)];
    if (LineGap::lineNumberToIdx(LineGap::goToLine(b, l), l) != expect) return "lineNumberToIdx " + std::to_string(l);
  }
  return "";
}

}  // namespace quirn::test
