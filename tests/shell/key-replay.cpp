// key-replay: the expectation of quirn-glfw's soak test.
//
//   key-replay text SEED BYTES     a text of words and lines, on standard output
//   key-replay keys SEED COUNT PATH
//
// "keys" loads PATH as the program loads temp.txt, then chooses COUNT keys
// with a seeded generator and applies each, as it is chosen, through the
// updater's own step; the sequence ends with ESCAPE (out of a search or a
// pending command), "gg" and "yG". The choice looks at the state it meets
// (see leftOut). A failure stops the sequence at the key that raised it, as
// it ends the program, and leaves its entry in exceptions.log.
//
// Written to the working directory:
//   keys       the keys as X keysym names, one xdotool invocation per line,
//              each line as soon as it is complete (the test reads it through
//              a named pipe while the replay goes on); a line never presses a
//              key that types no character twice (the window library takes a
//              second press within the same server millisecond for a
//              duplicate and drops it)
//   echo       the program's expected standard output: every yank's echo line
//   yank-keys  for each yank, the number of the key that made it
//   clip       the last yank's text, as the clipboard holds it
//   tilde.log  the log entry that "~" typed after the keys must give
//   result     "alive", or "failed" after a logged failure
// A summary goes to standard error; standard output gets only what the
// failure log writes there.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fcore/app-type/app-type.h"
#include "fcore/app-update/app-update.h"
#include "lib/base/failure.h"
#include "shell/exception-logger.h"
#include "shell/glfw-loop.h"
#include "shell/line-reader.h"
#include "shell/make-mailbox.h"
#include "shell/updater.h"

namespace quirn {
namespace {

struct Random {
  std::mt19937 rng;
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); }
  bool chance(std::uint32_t percent) { return below(100) < percent; }
  template <class T, std::size_t N>
  const T& pick(const T (&items)[N]) { return items[below(N)]; }
};

// Lines of words with brackets, quotes, digits and blanks, indented at
// times, a few empty and a few longer than the window is wide.
std::string makeText(std::uint32_t seed, std::size_t bytes) {
  static const char* words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "return", "if",
                                "while", "value", "string", "buffer", "line", "gap", "editor", "count", "index",
                                "a", "x_1", "Node", "main", "thing", "ring", "sing", "error", "42", "7", "e"};
  static const char* opens[] = {"(", "[", "{", "<", "\""};
  static const char* closes[] = {")", "]", "}", ">", "\""};
  Random r{std::mt19937(seed)};
  std::string t;
  t.reserve(bytes + 512);
  while (t.size() < bytes) {
    const std::uint32_t kind = r.below(100);
    if (kind < 6) {
      t += '\n';
      continue;
    }
    const std::size_t length = kind < 94 ? 10 + r.below(80) : 170 + r.below(250);
    std::string line;
    if (r.chance(30)) line += r.chance(20) ? std::string("\t") : std::string(2 * (1 + r.below(4)), ' ');
    while (line.size() < length) {
      const std::uint32_t k = r.below(20);
      if (k < 2) {
        const std::uint32_t b = r.below(5);
        line += std::string(opens[b]) + r.pick(words) + " " + r.pick(words) + closes[b];
      } else if (k < 4) {
        line += r.pick({",", ".", ";", ":", "->", "==", "+", "*", "/", "!", "?", "#", "=", "&&"});
      } else {
        line += r.pick(words);
      }
      line += ' ';
    }
    line.back() = '\n';
    t += line;
  }
  return t;
}

struct Key {
  InputMsg msg;
  const char* keysym;
};

// The X keysym of each printable ASCII byte but "~" (which ends the program).
const char* printableKeysym(std::uint8_t c) {
  static const char* punct[] = {"space", "exclam", "quotedbl", "numbersign", "dollar", "percent",
                                "ampersand", "apostrophe", "parenleft", "parenright", "asterisk", "plus",
                                "comma", "minus", "period", "slash"};
  static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                  "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
  static const char* upper[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const char* afterDigits[] = {"colon", "semicolon", "less", "equal", "greater", "question", "at"};
  static const char* afterUpper[] = {"bracketleft", "backslash", "bracketright", "asciicircum", "underscore",
                                     "grave"};
  static const char* afterLower[] = {"braceleft", "bar", "braceright"};
  if (c >= ' ' && c <= '/') return punct[c - ' '];
  if (c >= '0' && c <= '9') return digits[c - '0'];
  if (c >= ':' && c <= '@') return afterDigits[c - ':'];
  if (c >= 'A' && c <= 'Z') return upper[c - 'A'];
  if (c >= '[' && c <= '`') return afterUpper[c - '['];
  if (c >= 'a' && c <= 'z') return letters[c - 'a'];
  if (c >= '{' && c <= '}') return afterLower[c - '{'];
  return nullptr;
}

Key chr(std::uint8_t c) { return {InputMsg::CHAR(c), printableKeysym(c)}; }
Key escape() { return {InputMsg::ESCAPE(), "Escape"}; }
Key enter() { return {InputMsg::ENTER(), "Return"}; }
Key backspace() { return {InputMsg::BACKSPACE(), "BackSpace"}; }

Key special(Random& r) {
  switch (r.below(7)) {
    case 0: return escape();
    case 1: return enter();
    case 2: return backspace();
    case 3: return {InputMsg::ARROW_LEFT(), "Left"};
    case 4: return {InputMsg::ARROW_RIGHT(), "Right"};
    case 5: return {InputMsg::ARROW_UP(), "Up"};
    default: return {InputMsg::ARROW_DOWN(), "Down"};
  }
}

// Any byte the US keyboard types, "~" left out.
std::uint8_t printable(Random& r) {
  std::uint8_t c = static_cast<std::uint8_t>(' ' + r.below(94));
  return c == '~' ? '}' : c;
}

void add(std::vector<Key>& out, std::string_view chars) {
  for (char c : chars) out.push_back(chr(static_cast<std::uint8_t>(c)));
}

// A count before a command, mostly none or one digit.
void count(Random& r, std::vector<Key>& out, std::uint32_t percent, std::uint32_t largest) {
  if (r.chance(percent)) add(out, std::to_string(1 + r.below(largest)));
}

// The target of an operator: a motion, a line, a text object or a found
// character. Only a yank reaches for the whole text's ends: a deletion to
// them would empty most of it.
void target(Random& r, std::vector<Key>& out, bool yank) {
  static const char* motions[] = {"d", "w", "W", "b", "B", "e", "E", "h", "l", "0", "^", "$", "%", "n", "N",
                                  "j", "k", "y", "x", "ge", "gE", "iw", "iW", "aw", "aW", "i(", "a)", "i[",
                                  "a]", "i{", "a}", "i<", "a>", "i\"", "q"};
  const std::uint32_t k = r.below(100);
  if (k < 2 && yank) return add(out, r.chance(50) ? "G" : "gg");
  if (k < 15) {
    add(out, r.pick({"f", "t", "F", "T"}));
    out.push_back(chr(r.chance(80) ? static_cast<std::uint8_t>(r.pick({'e', 'a', ' ', '(', ')', 'x', '.', 'o'}))
                                   : printable(r)));
    return;
  }
  add(out, r.pick(motions));
}

// Patterns that match often, rarely, or not at all, and some that do not
// compile.
void pattern(Random& r, std::vector<Key>& out) {
  static const char* patterns[] = {"e", "the", "in", "[a-z]+ing", "(fox|dog)", "x_1", "4", "qu.ck", "[0-9]+",
                                   "\\(", "a b", "Node", "zzz", "(", "r*e", "[A-Z][a-z]", "thing|ring", "."};
  std::string p = r.pick(patterns);
  if (p == "." && r.chance(90)) p = "o.e";  // every byte a match: kept rare
  add(out, p);
  if (r.chance(20)) {
    out.push_back(chr(printable(r)));
    out.push_back(backspace());
  }
  if (r.chance(10)) {
    out.push_back({InputMsg::ARROW_LEFT(), "Left"});
    out.push_back(chr(printable(r)));
  }
}

// The next few keys in normal mode.
void normalKeys(Random& r, std::vector<Key>& out) {
  static const char* moves[] = {"j", "j", "k", "k", "h", "l", "l", "w", "w", "b", "e", "W", "B", "E", "0",
                                "^", "$", "%", "n", "n", "N", "ge", "gE", "z", "G", "gg"};
  const std::uint32_t k = r.below(100);
  if (k < 34) {
    count(r, out, 35, r.chance(15) ? 99 : 9);
    if (r.chance(15)) {
      add(out, r.pick({"f", "t", "F", "T"}));
      out.push_back(chr(static_cast<std::uint8_t>(r.pick({'e', 'a', ' ', '(', 'x', '.'}))));
    } else {
      add(out, r.pick(moves));
    }
  } else if (k < 54) {
    count(r, out, 25, 3);
    const std::uint32_t op = r.below(100);
    add(out, op < 45 ? "d" : op < 80 ? "y" : "yd");
    target(r, out, op >= 45 && op < 80);
  } else if (k < 66) {
    const char* edit = r.pick({"x", "x", "x", "D", "J", ">", "<"});
    count(r, out, 25, edit[0] == 'x' ? 5 : 3);
    add(out, edit);
  } else if (k < 73) {
    add(out, r.chance(75) ? "/" : "?");
    pattern(r, out);
    out.push_back(r.chance(85) ? enter() : escape());
  } else if (k < 85) {
    out.push_back(special(r));
  } else {
    for (std::uint32_t n = 1 + r.below(3); n > 0; --n) out.push_back(chr(printable(r)));
  }
}

// The next key in search mode (a "/" typed at random leaves the program there).
Key searchKey(Random& r) {
  const std::uint32_t k = r.below(100);
  if (k < 45) return enter();
  if (k < 70) return escape();
  if (k < 85) return chr(printable(r));
  return backspace();
}

bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Keys that would end the run with a failure that random typing is expected
// to reach, a count of more than seven digits (it could overflow) and "y"
// before a side arrow (the unbuilt yank), are left out; so are deletions of
// more than 64 KB, a text object or a find that reaches far through the
// text, so that the text stays large to the end.
bool leftOut(const AppState& app, const Key& key) {
  if (!app.mode.isNormal()) return false;
  const Bytes& p = app.mode.pending;
  std::int32_t digits = 0;
  while (digits < p.size() && isDigit(p.at(digits))) ++digits;
  const bool chr = key.msg.kind == InputMsg::Kind::CHAR;
  if (chr && isDigit(key.msg.chr) && digits == p.size()) return digits >= 7;
  const bool side = key.msg.kind == InputMsg::Kind::ARROW_LEFT || key.msg.kind == InputMsg::Kind::ARROW_RIGHT;
  if (side && p.size() == digits + 1 && p.at(digits) == 'y') return true;
  // Only the deletion operator's targets reach that far.
  if (!chr || view(p).find('d') == std::string_view::npos) return false;
  try {
    return AppUpdate::update(app, key.msg).buffer.textLength < app.buffer.textLength - (1 << 16);
  } catch (const Failure&) {
    return false;  // applied for real, it is logged
  }
}

void writeFile(const std::string& name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Lays the keys out as xdotool invocations, each line written out as soon as
// it is complete, so that typing can follow the replay: a key that types no
// character starts a new line when it was pressed on the current one already.
class KeyLines {
 public:
  explicit KeyLines(std::FILE* out) : out_(out) {}
  void add(const Key& key) {
    const bool typesNoChar = key.msg.kind != InputMsg::Kind::CHAR;
    if (tokens_ >= 400 || (typesNoChar && lineHas(key.keysym))) newLine();
    if (typesNoChar) pressed_.push_back(key.keysym);
    if (tokens_ > 0) line_ += ' ';
    line_ += key.keysym;
    ++tokens_;
  }
  void finish() {
    newLine();
    std::fclose(out_);
  }
  std::int32_t lines() const { return lines_; }

 private:
  bool lineHas(std::string_view keysym) const {
    for (const char* k : pressed_)
      if (keysym == k) return true;
    return false;
  }
  void newLine() {
    if (tokens_ == 0) return;
    line_ += '\n';
    std::fwrite(line_.data(), 1, line_.size(), out_);
    std::fflush(out_);
    line_.clear();
    ++lines_;
    tokens_ = 0;
    pressed_.clear();
  }
  std::FILE* out_;
  std::string line_;
  std::int32_t tokens_ = 0;
  std::int32_t lines_ = 0;
  std::vector<const char*> pressed_;
};

struct Replay {
  AppState app;
  KeyLines lines;
  std::string echo;
  std::string yankKeys;
  Bytes lastYank;
  std::int32_t applied = 0;
  std::int32_t yanks = 0;

  // Applies one key as the updater does and takes its output as the loop
  // would. False once a failure was logged.
  bool apply(const Key& key) {
    lines.add(key);
    ++applied;
    try {
      app = Updater::updateOne(key.msg, app);
    } catch (const Failure& f) {
      std::fprintf(stderr, "key-replay: key %d failed: %s\n", applied, f.what());
      return false;
    }
    const OutputMailbox::Sequence output = OutputMailbox::getMessagesAndClear();
    for (const DrawMsg& m : *output) {
      if (m.kind != DrawMsg::Kind::YANK) continue;
      echo += GlfwLoop::echoLine(m.text);
      yankKeys += std::to_string(applied) + "\n";
      lastYank = m.text;
      ++yanks;
    }
    return true;
  }
};

int keys(std::uint32_t seed, std::int32_t total, const std::string& path, std::FILE* keysOut) {
  const auto started = std::chrono::steady_clock::now();
  Random r{std::mt19937(seed)};
  Replay replay{AppType::init(LineReader::load(path)), KeyLines(keysOut), {}, {}, {}, 0, 0};
  const std::int32_t loaded = replay.app.buffer.textLength;
  // A confirmed search of many matches first: every later edit rescans it.
  std::vector<Key> pending;
  add(pending, "/e");
  pending.push_back(enter());
  bool alive = true;
  std::int32_t chosen = 0;
  while (alive && chosen < total) {
    if (pending.empty()) {
      if (replay.app.mode.isNormal()) normalKeys(r, pending);
      else pending.push_back(searchKey(r));
    }
    Key key = pending.front();
    pending.erase(pending.begin());
    if (leftOut(replay.app, key)) continue;
    ++chosen;
    alive = replay.apply(key);
  }
  if (alive) {
    // Out of a search or a pending command, then the whole text yanked.
    std::vector<Key> end{escape()};
    add(end, "ggyG");
    for (const Key& key : end) alive = alive && replay.apply(key);
  }
  replay.lines.finish();
  writeFile("echo", replay.echo);
  writeFile("yank-keys", replay.yankKeys);
  writeFile("clip", view(replay.lastYank));
  if (alive) {
    writeFile("tilde.log", ExceptionLogger::entry(Failure(FailKind::Fail, "intentionally caused exception"),
                                                  ExceptionLogger::history()));
  }
  writeFile("result", alive ? "alive\n" : "failed\n");
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(stderr,
               "key-replay: %d keys in %d xdotool lines, %d yanks, text %d -> %d bytes, %s, %lld ms in process\n",
               replay.applied, replay.lines.lines(), replay.yanks, loaded, replay.app.buffer.textLength,
               alive ? "alive" : "failed", static_cast<long long>(ms));
  return 0;
}

}  // namespace
}  // namespace quirn

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "text" && argc == 4) {
    const std::string t = quirn::makeText(static_cast<std::uint32_t>(std::stoul(argv[2])), std::stoul(argv[3]));
    std::fwrite(t.data(), 1, t.size(), stdout);
    return 0;
  }
  if (command == "keys" && argc == 5) {
    // Opened first: a reader waiting on it (a named pipe) sees its end even
    // when the text cannot be loaded.
    std::FILE* keysOut = std::fopen("keys", "w");
    if (keysOut == nullptr) return 1;
    try {
      return quirn::keys(static_cast<std::uint32_t>(std::stoul(argv[2])), std::stoi(argv[3]), argv[4], keysOut);
    } catch (const quirn::Failure& f) {
      std::fprintf(stderr, "key-replay: %s\n", f.what());
      return 1;
    }
  }
  std::fprintf(stderr, "usage: key-replay text SEED BYTES | key-replay keys SEED COUNT PATH\n");
  return 2;
}
