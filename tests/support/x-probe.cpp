// x-probe: a test's view of a program's X window from outside.
//
//   x-probe shot <window> <out.ppm>          the window's contents, binary PPM
//   x-probe settle <window> <out.ppm> [ms]   shots until two in a row are equal
//                                            (at most ms, default 5000), the last written
//   x-probe size <window>                    prints "<width> <height>"
//   x-probe close <window>                   the window manager's close request
//
// <window> is an id as xdotool prints it. Exit status 0 on success, 1 when
// the window cannot be read or never settles, 2 for a wrong command line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "tests/support/x-window.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: x-probe shot <window> <out.ppm>\n"
               "       x-probe settle <window> <out.ppm> [timeout-ms]\n"
               "       x-probe size <window>\n"
               "       x-probe close <window>\n");
  return 2;
}

int failed(const char* what) {
  std::fprintf(stderr, "x-probe: %s\n", what);
  return 1;
}

int save(const quirn::test::Image& image, const std::string& path) {
  return quirn::test::writePpm(path, image) ? 0 : failed("cannot write the image");
}

// A frame is being drawn or presented while two shots differ; one that
// holds across a pause is the frame the program is showing.
int settle(::Display* d, ::Window w, const std::string& path, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::optional<quirn::test::Image> last = quirn::test::x::grab(d, w);
  if (!last) return failed("cannot read the window");
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    std::optional<quirn::test::Image> next = quirn::test::x::grab(d, w);
    if (!next) return failed("cannot read the window");
    if (*next == *last) return save(*next, path);
    if (Clock::now() > deadline) {
      save(*next, path);
      return failed("the window did not settle");
    }
    last = std::move(next);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  const std::optional<::Window> window = quirn::test::x::parseWindow(argv[2]);
  if (!window) return usage();
  quirn::test::x::DisplayPtr display = quirn::test::x::openDisplay();
  if (!display) return failed("cannot open the display");
  ::Display* d = display.get();

  if (command == "shot" && argc == 4) {
    const std::optional<quirn::test::Image> image = quirn::test::x::grab(d, *window);
    return image ? save(*image, argv[3]) : failed("cannot read the window");
  }
  if (command == "settle" && (argc == 4 || argc == 5)) {
    const int timeoutMs = argc == 5 ? std::atoi(argv[4]) : 5000;
    return settle(d, *window, argv[3], timeoutMs);
  }
  if (command == "size" && argc == 3) {
    const std::optional<quirn::test::x::Size> size = quirn::test::x::windowSize(d, *window);
    if (!size) return failed("no such window");
    std::printf("%d %d\n", size->width, size->height);
    return 0;
  }
  if (command == "close" && argc == 3) {
    return quirn::test::x::requestClose(d, *window) ? 0 : failed("cannot send the close request");
  }
  return usage();
}
