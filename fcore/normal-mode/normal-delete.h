// MakeNormalDelete: the deletions of normal mode and the frame they end in.
// It is generic over the messages a deletion sends besides its DRAW:
// NormalDelete sends none, NormalYankDelete the YANK of the text it removes,
// read before the deletion. Both instances compute the same text and cursor.
//
// Every deletion ends the same way: the match list of the confirmed search
// is rebuilt over the new text, and the common finish builds the frame and
// puts its DRAW in front of the instance's messages.
#pragma once

#include <cstdint>

#include "fcore/app-type/app-type.h"
#include "fcore/move/make-dfa-move.h"
#include "fcore/search-list/search-list.h"

namespace quirn {

// The messages of NormalDelete: none.
struct NoDeleteMsgs {
  static List<DrawMsg> initMsgs(const LineGap& buffer, std::int32_t start, std::int32_t length);
};

// The messages of NormalYankDelete: one YANK of the `length` characters from
// `start`, an empty YANK for an empty range.
struct YankDeleteMsgs {
  static List<DrawMsg> initMsgs(const LineGap& buffer, std::int32_t start, std::int32_t length);
};

template <class InitMsgs>
struct MakeNormalDelete {
  // The messages for deleting [start, start + length), from the buffer as it
  // is before the deletion.
  static List<DrawMsg> initMsgs(const LineGap& buffer, std::int32_t start, std::int32_t length) {
    return InitMsgs::initMsgs(buffer, start, length);
  }

  // The common end: the match list brought up to `buffer`, whose text is
  // the state's with `edit` made, the frame built for the settled cursor,
  // its DRAW in front of `msgs`, the pending command cleared. An edit that
  // does not account for the new text's length (an emptied text given its
  // lone LF) has the list rebuilt whole.
  static AppState finishAfterDeletingBuffer(const AppState& app, const LineGap& buffer,
                                            const SearchList::Edit& edit, std::int32_t cursorIdx,
                                            List<DrawMsg> msgs);

  // Deletes `length` characters from `start` (none for a length below 1) and
  // finishes with the cursor at `start` under the end-of-deletion rules.
  static AppState deleteAndFinish(const AppState& app, std::int32_t start, std::int32_t length,
                                  const LineGap& buffer);

  // "x": at most `count` characters from the cursor, never the LF that ends
  // its line; the cursor stays, or moves back onto the line's new last
  // character. Nothing happens on an LF.
  static AppState removeChr(const AppState& app, std::int32_t count);

  // "D": from the cursor through the last character of its line. Nothing
  // happens on an LF.
  static AppState deleteToEndOfLine(const AppState& app);

  // "dh": at most `count` characters before the cursor, never across its
  // line's start; the cursor goes to the start of the range.
  static AppState deleteCharsLeft(const AppState& app, std::int32_t count);

  // The motion deletions. Each runs its motion from the cursor and deletes
  // the range between the two; a motion or search that finds nothing drops
  // the command.
  static AppState deleteWord(const AppState& app, std::int32_t count);  // dw
  static AppState deleteWORD(const AppState& app, std::int32_t count);  // dW
  // de dE db dB: Motion is one of the DeleteMotion structs below. Forward,
  // the range ends before the target, or takes the text's last character
  // (and the LF before a lone one) when the motion ran off the end;
  // backward, it runs from the target up to the cursor.
  template <class Motion>
  static AppState deleteByDfa(const AppState& app, std::int32_t count);
  static AppState deleteToEndOfPrevWord(const AppState& app, std::int32_t count);  // dge
  static AppState deleteToEndOfPrevWORD(const AppState& app, std::int32_t count);  // dgE
  // "d0": from the line's start up to the cursor, kept two characters short
  // of the text's end.
  static AppState deleteToLineStart(const AppState& app);
  static AppState helpDelete(const AppState& app, std::int32_t low, std::int32_t high, std::int32_t count);
  static AppState deleteToFirstNonSpaceChr(const AppState& app);  // d^
  static AppState deleteToNextChr(const AppState& app, std::int32_t count, std::uint8_t chr);    // df
  static AppState deleteTillNextChr(const AppState& app, std::int32_t count, std::uint8_t chr);  // dt
  static AppState deleteToPrevChr(const AppState& app, std::int32_t count, std::uint8_t chr);    // dF
  static AppState deleteTillPrevChr(const AppState& app, std::int32_t count, std::uint8_t chr);  // dT
  static AppState deleteToNextMatch(const AppState& app, std::int32_t count);  // dn
  static AppState deleteToPrevMatch(const AppState& app, std::int32_t count);  // dN
  static AppState helpDeleteToMatch(const AppState& app, std::int32_t low, std::int32_t high, const LineGap& buffer);
  // "dG": the cursor's line and everything after it.
  static AppState deleteToEnd(const AppState& app);
  // "dgg": everything through the cursor's line; the view goes back to the
  // text's start.
  static AppState deleteToStart(const AppState& app);
  // "d%": from the cursor through the partner of the first bracket at or
  // after it.
  static AppState deletePair(const AppState& app);

  // The line deletions take whole lines, each with its line break (a CR LF
  // pair as one).
  static AppState deleteLine(const AppState& app, std::int32_t count);      // dd
  static AppState deleteLineDown(const AppState& app, std::int32_t count);  // dj
  static AppState deleteLineUp(const AppState& app, std::int32_t count);    // dk
  static AppState moveCursorAfterDeletingLines(const AppState& app, LineGap buffer, const SearchList::Edit& edit,
                                               std::int32_t start, List<DrawMsg> msgs);
  static AppState finishDeleteLineUp(const AppState& app, const LineGap& buffer, std::int32_t start,
                                     std::int32_t end);

  // "J": `count` joins from the cursor. A join replaces the next LF by one
  // space and puts the cursor on it, or, with the cursor on an LF, removes
  // that LF alone; an LF among the text's last two characters is never
  // joined. Nothing happens when the first join finds none.
  static AppState removeLineBreaks(const AppState& app, std::int32_t count);
  static AppState helpRemoveLineBreaks(const AppState& app, LineGap buffer, SearchList::Edit edit,
                                       std::int32_t cursorIdx, std::int32_t count);

  // ---------------------------------------------------------------- text objects
  // No count changes these.

  // "iw" / "iW": the run that holds the cursor (word, blank or punctuation;
  // for WORD, blank or non-blank). Nothing happens on an LF.
  static AppState deleteInsideWord(const AppState& app);
  static AppState deleteInsideWORD(const AppState& app);
  // "aw" / "aW": the run with the blanks after it; from a blank, the blanks,
  // the next run and the blanks after that; on an LF, the LF alone.
  static AppState deleteAroundWord(const AppState& app);
  static AppState deleteAroundWORD(const AppState& app);

  // The pair of `open` and `close` that the cursor is on, or that encloses
  // it, or else the first one that opens after it, lines not counting.
  // Nothing happens when there is none or its partner is missing.
  //
  // Inside: what lies between the brackets, the cursor left on the open one;
  // nothing happens on an empty pair.
  static AppState deleteInsidePair(const AppState& app, std::uint8_t open, std::uint8_t close);
  static AppState finishDeletingInsidePair(const AppState& app, const LineGap& buffer, std::int32_t lo,
                                           std::int32_t hi);
  // Around: the pair with its brackets, ended by the usual end-of-deletion
  // rules with the cursor at the former open bracket.
  static AppState deleteAroundPair(const AppState& app, std::uint8_t open, std::uint8_t close);
  static AppState finishDeleteAroundPair(const AppState& app, const LineGap& buffer, std::int32_t lo,
                                         std::int32_t hi);
};

// The word motions of deleteByDfa: run(buffer at the cursor, cursor, count).
namespace DeleteMotion {
struct WordEnd;    // de
struct WORDEnd;    // dE
using WordStart = DfaMotion::WordStart;  // db: the b and B moves' own motions
using WORDStart = DfaMotion::WORDStart;  // dB
}  // namespace DeleteMotion

using NormalDelete = MakeNormalDelete<NoDeleteMsgs>;
using NormalYankDelete = MakeNormalDelete<YankDeleteMsgs>;

extern template struct MakeNormalDelete<NoDeleteMsgs>;
extern template struct MakeNormalDelete<YankDeleteMsgs>;

}  // namespace quirn
