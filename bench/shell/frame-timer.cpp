// frame-timer: a program's frames (quirn-glfw's or quirn-rgfw's) timed in a
// real X server ($DISPLAY), with keys sent through XTest and the window read
// back with XGetImage. bench/shell/frame-bench.sh starts the server and runs
// it for `make bench`, once per program.
//
//   frame-timer text BYTES PATH                 writes a generated text
//   frame-timer latency PROGRAM DIR KEYS NAME   key press to changed frame
//   frame-timer startup PROGRAM DIR RUNS NAME   start to the first frame with text
//
// PROGRAM runs in DIR (its temp.txt there). Each measure prints one line: its
// name, the median and the 99th percentile in milliseconds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/texts.h"

namespace quirn::bench {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Thrown to main, so that the program started is ended on the way.
[[noreturn]] void die(const std::string& message) { throw std::runtime_error(message); }

struct Rect {
  int x, y, w, h;
};

// The program in its directory, its output in files there; ended when the
// value goes.
class Program {
 public:
  Program(const std::string& path, const std::string& dir) {
    pid_ = fork();
    if (pid_ < 0) die("fork failed");
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      int out = open("stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0) _exit(127);
      dup2(out, 1);
      dup2(err, 2);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool running() const { return waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_;
};

// The connection to the server, which must offer XTest.
class Session {
 public:
  Session() : d_(XOpenDisplay(nullptr)) {
    if (d_ == nullptr) die("cannot open the display");
    int event, error, major, minor;
    if (!XTestQueryExtension(d_, &event, &error, &major, &minor)) die("the server has no XTest");
    // A window that goes away between two calls is not fatal here.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() { XCloseDisplay(d_); }

  // The viewable top-level window named "quirn", waited for up to `seconds`.
  Window awaitWindow(const Program& program, double seconds) {
    const auto start = Clock::now();
    while (msSince(start) < seconds * 1000) {
      if (!program.running()) die("the program ended before its window appeared");
      if (std::optional<Window> w = findWindow()) return *w;
      usleep(200);
    }
    die("no window named quirn");
  }

  void focus(Window w) {
    XSetInputFocus(d_, w, RevertToPointerRoot, CurrentTime);
    XTestFakeMotionEvent(d_, -1, 960, 540, 0);
    XSync(d_, False);
  }

  // Press, then release a millisecond after the server has taken the press.
  // quirn-glfw applies the key in the pass the press wakes (its frame still
  // shows the state before), and the release starts the pass that shows it;
  // quirn-rgfw shows it in the pass whose poll reads the press.
  void tap(KeySym keysym) {
    const KeyCode code = XKeysymToKeycode(d_, keysym);
    XTestFakeKeyEvent(d_, code, True, 0);
    XSync(d_, False);
    usleep(1000);
    XTestFakeKeyEvent(d_, code, False, 0);
    XFlush(d_);
  }

  // An event that changes nothing in the editor, to start one more pass.
  void nudge() {
    side_ = 1 - side_;
    XTestFakeMotionEvent(d_, -1, 960 + side_, 540, 0);
    XFlush(d_);
  }

  // The pixels of `r`, 32 bits each, padding masked off; none when the
  // window cannot be read.
  std::vector<std::uint32_t> grab(Window w, Rect r) {
    XImage* image = XGetImage(d_, w, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), AllPlanes,
                              ZPixmap);
    std::vector<std::uint32_t> pixels;
    if (image == nullptr) return pixels;
    pixels.reserve(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h));
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
  }

 private:
  std::optional<Window> findWindow() {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &n)) return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < n && !found; ++i) {
      char* name = nullptr;
      XWindowAttributes a;
      if (XFetchName(d_, children[i], &name) && name != nullptr && std::strcmp(name, "quirn") == 0 &&
          XGetWindowAttributes(d_, children[i], &a) && a.map_state == IsViewable)
        found = children[i];
      if (name != nullptr) XFree(name);
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  Display* d_;
  int side_ = 0;
};

constexpr Rect wholeWindow{0, 0, 1920, 1080};
// The first line, where the cursor stands at the start.
constexpr Rect firstLine{0, 0, 1920, 40};
// The background: glClearColor 0.89 in 8 bits.
constexpr std::uint32_t grey = 0xE3E3E3;

// A frame with text: the background and something drawn on it (a window the
// program has not drawn yet shows neither, an empty frame only the grey).
bool showsText(const std::vector<std::uint32_t>& pixels) {
  const bool background = std::find(pixels.begin(), pixels.end(), grey) != pixels.end();
  return background && std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != grey; });
}

// Waits until `r` differs from `before`. Should the press and the release
// have reached the program together, the pass that applied them drew the
// frame before them and nothing wakes it again: after 200 ms without a change
// the program is nudged. The time is taken from `start`.
double awaitChange(Session& s, Window w, Rect r, const std::vector<std::uint32_t>& before, Clock::time_point start,
                   int& nudges) {
  auto lastEvent = Clock::now();
  while (msSince(start) < 10000) {
    if (s.grab(w, r) != before) return msSince(start);
    if (msSince(lastEvent) >= 200) {
      s.nudge();
      ++nudges;
      lastEvent = Clock::now();
    }
  }
  die("the frame did not change within 10 s");
}

// Taps a key that moves nothing ("0" at the line start) until the first
// frame with text is on the screen; the time from `start`.
double awaitFirstFrame(Session& s, Window w, Clock::time_point start) {
  while (msSince(start) < 60000) {
    s.tap(XK_0);
    const auto tapped = Clock::now();
    while (msSince(tapped) < 3)
      if (showsText(s.grab(w, firstLine))) return msSince(start);
  }
  die("no frame with text within 60 s");
}

// The smallest rectangle holding every pixel in which the two frames differ,
// two pixels wider on each side.
Rect changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, Rect r, Rect so) {
  int x0 = r.w, y0 = r.h, x1 = -1, y1 = -1;
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(r.w) + static_cast<std::size_t>(x);
      if (a[i] == b[i]) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  if (x1 < 0) return so;
  if (so.w > 0) {
    x0 = std::min(x0, so.x), y0 = std::min(y0, so.y);
    x1 = std::max(x1, so.x + so.w - 1), y1 = std::max(y1, so.y + so.h - 1);
  }
  x0 = std::max(x0 - 2, 0), y0 = std::max(y0 - 2, 0);
  x1 = std::min(x1 + 2, r.w - 1), y1 = std::min(y1 + 2, r.h - 1);
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void report(const std::string& name, std::vector<double> ms, const std::string& note) {
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const std::size_t p99 = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(ms.size()))) - 1;
  std::printf("%s: median %.2f ms, p99 %.2f ms (%s)\n", name.c_str(), median, ms[p99], note.c_str());
  std::fflush(stdout);
}

// "j" and "k" in turn on the first two lines: each key moves the cursor and
// changes the frame. Only the rectangle that the two moves change is read
// back while timing.
int latency(const std::string& program, const std::string& dir, int keys, const std::string& name) {
  Session s;
  Program p(program, dir);
  const Window w = s.awaitWindow(p, 30);
  s.focus(w);
  awaitFirstFrame(s, w, Clock::now());
  int nudges = 0;
  Rect area{0, 0, 0, 0};
  std::vector<std::uint32_t> frame = s.grab(w, wholeWindow);
  for (KeySym k : {XK_j, XK_k}) {
    const auto start = Clock::now();
    s.tap(k);
    awaitChange(s, w, wholeWindow, frame, start, nudges);
    std::vector<std::uint32_t> next = s.grab(w, wholeWindow);
    area = changed(frame, next, wholeWindow, area);
    frame = std::move(next);
  }
  nudges = 0;
  std::vector<double> ms;
  for (int i = 0; i < keys; ++i) {
    const std::vector<std::uint32_t> before = s.grab(w, area);
    const auto start = Clock::now();
    s.tap(i % 2 == 0 ? XK_j : XK_k);
    ms.push_back(awaitChange(s, w, area, before, start, nudges));
  }
  report(name, ms, std::to_string(keys) + " keys, " + std::to_string(nudges) + " nudges");
  return 0;
}

int startup(const std::string& program, const std::string& dir, int runs, const std::string& name) {
  Session s;
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    Program p(program, dir);
    const Window w = s.awaitWindow(p, 30);
    s.focus(w);
    ms.push_back(awaitFirstFrame(s, w, start));
  }
  report(name, ms, std::to_string(runs) + " runs");
  return 0;
}

int text(std::int64_t bytes, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) die("cannot write " + path);
  for (const Bytes& block : generateText(bytes).blocks)
    std::fwrite(block.data(), 1, static_cast<std::size_t>(block.size()), f);
  return std::fclose(f) == 0 ? 0 : 1;
}

}  // namespace
}  // namespace quirn::bench

int main(int argc, char** argv) {
  using namespace quirn::bench;
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "text" && argc == 4) return text(std::stoll(argv[2]), argv[3]);
    if (command == "latency" && argc == 6) return latency(argv[2], argv[3], std::stoi(argv[4]), argv[5]);
    if (command == "startup" && argc == 6) return startup(argv[2], argv[3], std::stoi(argv[4]), argv[5]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frame-timer: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: frame-timer text BYTES PATH | latency PROGRAM DIR KEYS NAME | startup PROGRAM DIR RUNS NAME\n");
  return 2;
}
