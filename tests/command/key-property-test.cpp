// Random key sequences through the core's one entry, on random texts. Every
// state must keep the state's invariants (the cursor inside the text, the
// match lists equal to fresh scans, a DRAW equal to the frame of the state it
// comes with, the buffer's recorded breaks those of its text), and the same
// keys on the same text cut into other pieces must give the same states and
// bit-identical frames.
//
// QUIRN_KEY_SEEDS=n runs n seeds instead of the default few, and
// QUIRN_KEY_STEPS=n types n keys per seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fcore/app-type/app-type.h"
#include "fcore/app-update/app-update.h"
#include "fcore/normal-mode/normal-search-mode.h"
#include "fcore/search-list/search-list.h"
#include "fcore/text-builder/normal-mode-text-builder.h"
#include "fcore/text-builder/search-bar.h"
#include "lib/base/failure.h"
#include "support/app-driver.h"
#include "support/buffers.h"

namespace quirn {
namespace {

using test::shown;

// The seeds to run: QUIRN_KEY_SEED=s runs seed s alone (to reproduce a
// failure), QUIRN_KEY_SEEDS=n the first n.
std::pair<int, int> seedRange() {
  if (const char* one = std::getenv("QUIRN_KEY_SEED")) return {std::atoi(one), std::atoi(one) + 1};
  const char* env = std::getenv("QUIRN_KEY_SEEDS");
  return {0, env ? std::atoi(env) : 24};
}

// QUIRN_KEY_STEPS=n types n keys per seed instead of a few hundred.
std::uint32_t keysPerSeed() {
  const char* env = std::getenv("QUIRN_KEY_STEPS");
  return env ? static_cast<std::uint32_t>(std::atol(env)) : 0;
}

// A text for a failure message: short ones whole, long ones cut.
std::string brief(const std::string& t) {
  if (t.size() <= 160) return shown(t);
  return shown(t.substr(0, 160)) + "... (" + std::to_string(t.size()) + " bytes)";
}

std::uint32_t below(std::mt19937& rng, std::uint32_t n) { return rng() % n; }

// Lines of words, blanks, brackets and any byte, ended by LF, CR LF or a
// lone CR; some longer than a piece, the last one sometimes without an end.
std::string randomText(std::mt19937& rng) {
  static const std::string common = "ab  x_1 foo(bar) {baz} [q] , . ; ( ) { } [ ] \t A Z  ";
  std::string t;
  const std::uint32_t lines = below(rng, 25);
  for (std::uint32_t l = 0; l < lines; ++l) {
    const std::uint32_t kind = below(rng, 20);
    const std::uint32_t length = kind < 12 ? below(rng, 20) : kind < 17 ? 20 + below(rng, 90) : 1025 + below(rng, 1500);
    for (std::uint32_t k = 0; k < length; ++k)
      t += below(rng, 8) == 0 ? static_cast<char>(below(rng, 256)) : common[below(rng, common.size())];
    static const char* ends[] = {"\n", "\n", "\n", "\n", "\r\n", "\r\n", "\r", "\r\r\n"};
    if (l + 1 < lines || below(rng, 3) != 0) t += ends[below(rng, 8)];
  }
  return t;
}

std::string showKey(const InputMsg& m) {
  switch (m.kind) {
    case InputMsg::Kind::CHAR: {
      std::string s = shown(std::string(1, static_cast<char>(m.chr)));
      return s.substr(1, s.size() - 2);
    }
    case InputMsg::Kind::RESIZE: return "<" + std::to_string(m.width) + "x" + std::to_string(m.height) + ">";
    case InputMsg::Kind::ESCAPE: return "<esc>";
    case InputMsg::Kind::ENTER: return "<enter>";
    case InputMsg::Kind::BACKSPACE: return "<bs>";
    case InputMsg::Kind::ARROW_LEFT: return "<left>";
    case InputMsg::Kind::ARROW_RIGHT: return "<right>";
    case InputMsg::Kind::ARROW_UP: return "<up>";
    case InputMsg::Kind::ARROW_DOWN: return "<down>";
  }
  return "?";
}

std::string showKeys(const std::vector<InputMsg>& keys) {
  std::string out;
  for (const InputMsg& m : keys) out += showKey(m);
  return out;
}

InputMsg chr(std::uint8_t c) { return InputMsg::CHAR(c); }

InputMsg randomResize(std::mt19937& rng) {
  // Small sizes (down to none at all) as well as ordinary windows.
  static const std::int32_t sizes[] = {0, 1, 13, 26, 40, 60, 100, 500, 1039, 1040, 1300, 1920};
  auto pick = [&rng] { return below(rng, 3) == 0 ? static_cast<std::int32_t>(below(rng, 2200)) : sizes[below(rng, 12)]; };
  return InputMsg::RESIZE(pick(), pick());
}

InputMsg randomSpecial(std::mt19937& rng) {
  switch (below(rng, 7)) {
    case 0: return InputMsg::BACKSPACE();
    case 1: return InputMsg::ARROW_LEFT();
    case 2: return InputMsg::ARROW_RIGHT();
    case 3: return InputMsg::ARROW_UP();
    case 4: return InputMsg::ARROW_DOWN();
    case 5: return InputMsg::ESCAPE();
    default: return InputMsg::ENTER();
  }
}

// A byte of the text, or any byte.
std::uint8_t someByte(std::mt19937& rng, const std::string& t) {
  if (!t.empty() && below(rng, 3) != 0) return static_cast<std::uint8_t>(t[below(rng, t.size())]);
  return static_cast<std::uint8_t>(below(rng, 256));
}

// The next few keys in normal mode: a command, with a count and a prefix's
// continuation, or a lone key of any kind.
void normalKeys(std::mt19937& rng, const std::string& t, std::vector<InputMsg>& out) {
  static const std::string commands = "hlwWbBeE$jk^%GnN><xDJz0";
  static const std::string prefixes = "gftFTcdy";
  const std::uint32_t r = below(rng, 100);
  if (r < 4) return out.push_back(randomResize(rng));
  if (r < 10) return out.push_back(randomSpecial(rng));
  if (r < 14) return out.push_back(chr(static_cast<std::uint8_t>(below(rng, 256))));
  if (r < 20) {
    out.push_back(chr(below(rng, 2) == 0 ? '/' : '?'));
    return;
  }
  if (r < 22) {
    // A count at the top of the range; one more digit would overflow.
    for (char c : std::string("2147483647")) out.push_back(chr(static_cast<std::uint8_t>(c)));
  } else if (r < 50) {
    const std::uint32_t digits = 1 + below(rng, below(rng, 4) == 0 ? 4 : 2);
    out.push_back(chr(static_cast<std::uint8_t>('1' + below(rng, 9))));
    for (std::uint32_t k = 1; k < digits; ++k) out.push_back(chr(static_cast<std::uint8_t>('0' + below(rng, 10))));
  }
  if (below(rng, 3) == 0) {
    const char p = prefixes[below(rng, prefixes.size())];
    out.push_back(chr(static_cast<std::uint8_t>(p)));
    std::uint8_t next = someByte(rng, t);
    if (p == 'g' && below(rng, 4) != 0) next = static_cast<std::uint8_t>("geE"[below(rng, 3)]);
    if ((p == 'd' || p == 'y') && below(rng, 2) == 0) next = static_cast<std::uint8_t>("dywbe$0lhjkGiaf"[below(rng, 15)]);
    if (p == 'c' && below(rng, 2) == 0) next = static_cast<std::uint8_t>(p);
    out.push_back(below(rng, 12) == 0 ? randomSpecial(rng) : chr(next));
    return;
  }
  out.push_back(chr(static_cast<std::uint8_t>(commands[below(rng, commands.size())])));
}

// The next key in search mode: mostly pattern bytes, at times an edit, a
// resize, or the end of the search.
InputMsg searchKey(std::mt19937& rng, const std::string& t) {
  static const std::string meta = ".*|()[]\\^$+?-";
  const std::uint32_t r = below(rng, 100);
  if (r < 3) return randomResize(rng);
  if (r < 8) return InputMsg::ENTER();
  if (r < 11) return InputMsg::ESCAPE();
  if (r < 25) return randomSpecial(rng);
  if (r < 35) return chr(static_cast<std::uint8_t>(meta[below(rng, meta.size())]));
  return chr(someByte(rng, t));
}

// The count typed before the next key, if the pending command starts with one.
std::optional<std::int64_t> pendingCount(const AppState& app) {
  if (!app.mode.isNormal()) return std::nullopt;
  const Bytes& p = app.mode.pending;
  std::int64_t value = 0;
  std::int32_t i = 0;
  for (; i < p.size() && p.at(i) >= '0' && p.at(i) <= '9'; ++i) value = std::min<std::int64_t>(value * 10 + (p.at(i) - '0'), 1LL << 40);
  if (i == 0) return std::nullopt;
  return value;
}

// "y", after a count or none, followed by a side arrow: the yank over an
// arrow is not built and ends the program with its fixed message.
bool isArrowYank(const AppState& app, const InputMsg& key) {
  if (!app.mode.isNormal()) return false;
  if (key.kind != InputMsg::Kind::ARROW_LEFT && key.kind != InputMsg::Kind::ARROW_RIGHT) return false;
  const std::string p = test::pending(app);
  const std::size_t digits = p.find_first_not_of("0123456789");
  return digits != std::string::npos && p.substr(digits) == "y";
}

// Bit for bit: a window of no width gives NaN coordinates, equal to nothing.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

std::vector<MatchRange> ranges(const MatchList& list) { return PersistentVector::toVector(list); }

SearchDfa compile(std::int32_t caseSensitive, const Bytes& pattern) {
  return caseSensitive == 0 ? CaseInsensitiveDfa::fromString(pattern) : CaseSensitiveDfa::fromString(pattern);
}

// The frame a state must show, built from its own fields: the text's in
// normal mode; in search mode the text's above the search line, which stands
// 30 pixels above the window's bottom and takes 50 pixels from the text.
std::vector<float> frameOf(const AppState& app) {
  const float widthF = static_cast<float>(app.windowWidth), heightF = static_cast<float>(app.windowHeight);
  LineGap atStart = LineGap::goToLine(app.buffer, app.startLine);
  if (app.mode.isNormal())
    return NormalModeTextBuilder::startFrame(atStart, app.startLine, app.cursorIdx, app.visualScrollColumn,
                                             app.searchList, widthF, heightF, app.windowWidth, app.windowHeight, {});
  const SearchRecord& r = app.mode.search;
  VertexList bar = SearchBar::build(r.caseSensitive, r.searchScrollColumn, r.searchCursorIdx, widthF, heightF,
                                    app.windowWidth, app.windowHeight - 30, r.searchString);
  return NormalModeTextBuilder::startFrame(atStart, app.startLine, app.cursorIdx, app.visualScrollColumn,
                                           r.tempSearchList, widthF, heightF, app.windowWidth, app.windowHeight - 50,
                                           bar);
}

// Whether what the frame shows differs between two states.
bool viewChanged(const AppState& a, const AppState& b) {
  if (a.windowWidth != b.windowWidth || a.windowHeight != b.windowHeight ||
      a.visualScrollColumn != b.visualScrollColumn || a.startLine != b.startLine || a.cursorIdx != b.cursorIdx ||
      a.mode.isNormal() != b.mode.isNormal() || ranges(a.searchList) != ranges(b.searchList) ||
      test::text(a) != test::text(b))
    return true;
  if (a.mode.isNormal()) return false;
  const SearchRecord &r = a.mode.search, &s = b.mode.search;
  return r.caseSensitive != s.caseSensitive || r.searchCursorIdx != s.searchCursorIdx ||
         r.searchScrollColumn != s.searchScrollColumn || toString(r.searchString) != toString(s.searchString) ||
         ranges(r.tempSearchList) != ranges(s.tempSearchList);
}

// "" or what is wrong with `app`, reached from `before` by one key.
std::string invariantError(const AppState& app, const AppState& before) {
  std::string error;
  const std::int32_t length = app.buffer.textLength;
  if (app.cursorIdx < 0 || app.cursorIdx > std::max(length - 1, 0))
    error += "cursor " + std::to_string(app.cursorIdx) + " outside a text of " + std::to_string(length) + "; ";
  if (std::string e = test::invariantError(app.buffer); !e.empty()) error += "buffer: " + e + "; ";
  if (ranges(app.searchList) != ranges(SearchList::build(app.buffer, app.dfa).list))
    error += "searchList is not a fresh scan of the text; ";
  if (!app.mode.isNormal()) {
    const SearchRecord& r = app.mode.search;
    const std::int32_t start = std::max(app.cursorIdx - NormalSearchMode::typingWindow, 0);
    MatchList fresh = SearchList::buildRange(app.buffer, start, app.cursorIdx + NormalSearchMode::typingWindow,
                                             compile(r.caseSensitive, r.searchString));
    if (ranges(r.tempSearchList) != ranges(fresh)) error += "tempSearchList is not a fresh scan of the window; ";
    if (r.searchCursorIdx < 0 || r.searchCursorIdx > r.searchString.size()) error += "search cursor outside the line; ";
  }
  int draws = 0, yanks = 0;
  for (const DrawMsg& m : app.msgs) {
    if (m.kind == DrawMsg::Kind::YANK) {
      ++yanks;
      continue;
    }
    ++draws;
    if (m.vertices == nullptr || !sameBits(*m.vertices, frameOf(app))) error += "a DRAW is not the frame of the state; ";
  }
  if (draws > 1 || yanks > 1) error += "more messages than one update sends; ";
  if (draws == 0 && viewChanged(app, before)) error += "the view changed without a DRAW; ";
  return error;
}

// "" or how two runs of the same keys on differently cut texts differ.
std::string difference(const AppState& a, const AppState& b) {
  std::string d;
  auto field = [&d](const char* name, std::int64_t x, std::int64_t y) {
    if (x != y) d += std::string(name) + " " + std::to_string(x) + " vs " + std::to_string(y) + "; ";
  };
  field("windowWidth", a.windowWidth, b.windowWidth);
  field("windowHeight", a.windowHeight, b.windowHeight);
  field("visualScrollColumn", a.visualScrollColumn, b.visualScrollColumn);
  field("startLine", a.startLine, b.startLine);
  field("cursorIdx", a.cursorIdx, b.cursorIdx);
  field("normal mode", a.mode.isNormal(), b.mode.isNormal());
  if (test::pending(a) != test::pending(b)) d += "pending " + shown(test::pending(a)) + " vs " + shown(test::pending(b)) + "; ";
  if (test::text(a) != test::text(b)) d += "text; ";
  if (ranges(a.searchList) != ranges(b.searchList)) d += "searchList; ";
  if (!a.mode.isNormal() && !b.mode.isNormal()) {
    const SearchRecord &r = a.mode.search, &s = b.mode.search;
    field("caseSensitive", r.caseSensitive, s.caseSensitive);
    field("searchCursorIdx", r.searchCursorIdx, s.searchCursorIdx);
    field("searchScrollColumn", r.searchScrollColumn, s.searchScrollColumn);
    if (toString(r.searchString) != toString(s.searchString)) d += "searchString; ";
    if (ranges(r.tempSearchList) != ranges(s.tempSearchList)) d += "tempSearchList; ";
  }
  std::vector<const DrawMsg*> ma, mb;
  for (const DrawMsg& m : a.msgs) ma.push_back(&m);
  for (const DrawMsg& m : b.msgs) mb.push_back(&m);
  if (ma.size() != mb.size()) return d + "message count; ";
  for (std::size_t i = 0; i < ma.size(); ++i) {
    if (ma[i]->kind != mb[i]->kind) d += "message kind; ";
    else if (ma[i]->kind == DrawMsg::Kind::YANK ? toString(ma[i]->text) != toString(mb[i]->text)
                                                  : !sameBits(*ma[i]->vertices, *mb[i]->vertices))
      d += "message " + std::to_string(i) + " differs; ";
  }
  return d;
}

// One run of the keys: the state, or the failure that ended it.
struct KeyRun {
  std::string name;
  AppState app;
  std::string shape;  // the layout it started from
  std::optional<FailKind> failed;
  std::string message;
  AppState before;  // the state the last key was applied to
};

TEST(KeySequences, KeepTheInvariantsInEveryLayout) {
  const auto [firstSeed, endSeed] = seedRange();
  for (int seed = firstSeed; seed < endSeed; ++seed) {
    std::mt19937 rng(static_cast<std::uint32_t>(7000 + seed));
    const std::string t = randomText(rng);
    // As the shells load a file, as one piece, and two other cuts.
    std::vector<LineGap> cuts = test::layouts(t, static_cast<std::int32_t>(below(rng, t.size() + 1)), rng());
    std::vector<KeyRun> runs;
    runs.push_back({"loaded", test::load(t), "", std::nullopt, "", {}});
    runs.push_back({"one piece", AppType::init(cuts[0]), "", std::nullopt, "", {}});
    for (int k = 0; k < 2; ++k) {
      const std::size_t pick = 1 + below(rng, cuts.size() - 1);
      runs.push_back({"layout " + std::to_string(pick), AppType::init(cuts[pick]), test::layout(cuts[pick]), std::nullopt, "", {}});
    }

    std::vector<InputMsg> keys;
    const std::uint32_t drawn = 60 + below(rng, 120);
    const std::uint32_t steps = keysPerSeed() ? keysPerSeed() : drawn;
    bool failed = false;
    while (keys.size() < steps && !failed) {
      std::vector<InputMsg> next;
      if (runs[0].app.mode.isNormal()) normalKeys(rng, t, next);
      else next.push_back(searchKey(rng, t));
      for (const InputMsg& key : next) {
        keys.push_back(key);
        // A count may overflow when scanned (past 2147483647) or when added
        // to an index or a line number of the text.
        const std::optional<std::int64_t> count = pendingCount(runs[0].app);
        const bool mayOverflow = count && *count + runs[0].app.buffer.textLength + 1 > INT32_MAX;
        const bool arrowYank = isArrowYank(runs[0].app, key);
        const std::string where = "seed " + std::to_string(seed) + " (QUIRN_KEY_SEED=" + std::to_string(seed) +
                                  " reproduces) text " + brief(t) + " keys " + showKeys(keys);
        for (KeyRun& run : runs) {
          run.before = run.app;
          const AppState& before = run.before;
          try {
            run.app = AppUpdate::update(before, key);
          } catch (const Failure& f) {
            run.failed = f.kind();
            run.message = f.message();
          }
          if (run.failed) continue;
          if (std::string e = invariantError(run.app, before); !e.empty()) {
            ADD_FAILURE() << run.name << ": " << e << where;
            failed = true;
          }
        }
        bool expectedFailure = false;
        if (runs[0].failed) {
          // Only such a count, or a yank over an arrow, may end the program.
          const std::string arrowMessage =
              key.kind == InputMsg::Kind::ARROW_LEFT ? "left-arrow-yank unimplemnted" : "right-arrow-yank unimplemnted";
          expectedFailure = (*runs[0].failed == FailKind::Overflow && mayOverflow) ||
                            (arrowYank && *runs[0].failed == FailKind::Fail && runs[0].message == arrowMessage);
          EXPECT_TRUE(expectedFailure) << "failure " << static_cast<int>(*runs[0].failed) << " " << runs[0].message
                                       << " at " << where;
        }
        for (std::size_t k = 1; k < runs.size(); ++k) {
          if (runs[k].failed != runs[0].failed) {
            ADD_FAILURE() << runs[k].name << " fails differently: " << where;
            failed = true;
          } else if (!runs[0].failed) {
            if (std::string d = difference(runs[0].app, runs[k].app); !d.empty()) {
              ADD_FAILURE() << runs[k].name << " differs from the loaded text: " << d << where << " layout "
                            << brief(runs[k].shape);
              failed = true;
            }
          }
        }
        if (failed || (runs[0].failed && !expectedFailure)) {
          failed = true;
          break;
        }
        // The program would end here; a long run goes on from the state before
        // the key, as if started again on it.
        if (runs[0].failed) {
          for (KeyRun& run : runs) {
            run.app = run.before;
            run.failed.reset();
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace quirn
