// LineGap: the immutable text buffer. The text is held as short pieces in two
// lists on both sides of an editing point, each piece beside the positions of
// its line breaks. Every operation returns a new buffer and shares every
// untouched piece and list tail with its argument.
//
// The piece layout is part of the interface: the motions, the renderer and
// several commands walk the pieces directly, outwards from the editing point.
#pragma once

#include <cstdint>
#include <string_view>

#include "lib/base/line-breaks.h"
#include "lib/base/plist.h"
#include "lib/base/slice.h"

namespace quirn {

struct LineGap {
  // Neighbouring pieces are joined only while together they stay within both.
  static constexpr std::int32_t stringLimit = 1024;
  static constexpr std::int32_t lineBreakLimit = 32;

  std::int32_t textLength = 0;  // characters in the whole text
  std::int32_t lineLength = 0;  // line breaks in the whole text
  std::int32_t line = 0;        // line breaks before the editing point
  std::int32_t idx = 0;         // index of the editing point
  List<Bytes> rightStrings;     // pieces from the editing point on, nearest first
  List<LineBreaks> rightLines;
  List<Bytes> leftStrings;      // pieces before the editing point, nearest first
  List<LineBreaks> leftLines;

  // Construction and line breaks.
  static LineGap empty() { return {}; }
  static LineGap fromString(const Bytes& text);
  static LineBreaks countLineBreaks(const Bytes& text);
  static bool isInLimit(const Bytes& a, const Bytes& b, const LineBreaks& av, const LineBreaks& bv);
  static bool isThreeInLimit(const Bytes& a, const Bytes& b, const Bytes& c, const LineBreaks& av,
                             const LineBreaks& bv);

  // Moving the editing point.
  static LineGap moveLeft(const LineGap& buffer);
  static LineGap moveRight(const LineGap& buffer);
  static LineGap goToStart(const LineGap& buffer);
  static LineGap goToEnd(const LineGap& buffer);
  // The same for a buffer the caller gives up (a file just loaded): list
  // cells that no other value shares are freed as the editing point passes
  // them, so the pieces' cells are never held on both sides at once.
  static LineGap goToStart(LineGap&& buffer);
  static LineGap goToEnd(LineGap&& buffer);
  static LineGap goToIdx(const LineGap& buffer, std::int32_t index);
  static LineGap goToLine(const LineGap& buffer, std::int32_t lineNumber);

  // Line numbers.
  static std::int32_t idxToLineNumber(const LineGap& buffer, std::int32_t index);
  static std::int32_t lineNumberToIdx(const LineGap& buffer, std::int32_t lineNumber);
  static std::int32_t binSearch(const LineBreaks& v, std::int32_t x);
  static std::int32_t forwardBinSearch(const LineBreaks& v, std::int32_t x);
  static std::int32_t forwardLinearSearch(const LineBreaks& v, std::int32_t x, std::int32_t start);
  static std::int32_t reverseLinearSearch(const LineBreaks& v, std::int32_t x, std::int32_t start);

  // Access.
  static std::uint8_t sub(const LineGap& buffer, std::int32_t index);
  static Bytes substring(const LineGap& buffer, std::int32_t start, std::int32_t length);

  // Editing.
  static LineGap insert(const LineGap& buffer, std::int32_t index, const Bytes& text);
  static LineGap append(const LineGap& buffer, const Bytes& text);
  // The buffer with each line of `text` (through each LF, then the rest)
  // appended in turn by append, each as a fresh copy: what a file's loader
  // gives, with one search for line ends and no value per line.
  static LineGap appendLines(LineGap&& buffer, std::string_view text);
  static LineGap delete_(const LineGap& buffer, std::int32_t start, std::int32_t length);
};

}  // namespace quirn
