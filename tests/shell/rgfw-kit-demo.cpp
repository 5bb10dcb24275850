// rgfw-kit-demo: the window kit in a real X server, for rgfw-kit-x-test.sh.
//
//   rgfw-kit-demo window <w> <h> <text> <length>
//       opens a centred OpenGL window named "kit-demo" of w by h pixels, puts
//       <text> on the clipboard with <length>, prints each key event as
//       "key <code> <char> <modifiers> <repeat> <pressed>" and each resize as
//       "resize <w> <h>", and polls until the window is asked to close.
//   rgfw-kit-demo multiple <target>...
//       asks the clipboard's owner for the targets in one MULTIPLE request
//       and prints, per target, "<target> refused" or "<target> <type>" and
//       the property's bytes in hex (atoms by name).
//   rgfw-kit-demo abandon
//       asks the clipboard's owner for UTF8_STRING and leaves at once, so
//       that the owner answers a window that is gone.
//
// Exit status 0 on success, 1 when the window or the answer cannot be had,
// 2 for a wrong command line.
#include <GL/gl.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ffi/rgfw-kit.h"

namespace {

void onKey(RGFW_window*, std::uint8_t key, std::uint8_t keyChar, std::uint8_t keyMod, std::uint8_t repeat,
           std::uint8_t pressed) {
  std::printf("key %d %d %d %d %d\n", key, keyChar, keyMod, repeat, pressed);
  std::fflush(stdout);
}

void onResize(RGFW_window*, std::int32_t width, std::int32_t height) {
  std::printf("resize %d %d\n", width, height);
  std::fflush(stdout);
}

int runWindow(int width, int height, const char* text, std::uint32_t length) {
  RGFW_window* win = RGFW_createWindow("kit-demo", 0, 0, width, height, RGFW_windowCenter | RGFW_windowOpenGL);
  if (win == nullptr) return 1;
  RGFW_setKeyCallback(onKey);
  RGFW_setWindowResizedCallback(onResize);
  RGFW_writeClipboard(text, length);
  std::printf("ready %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  std::fflush(stdout);
  while (RGFW_window_shouldClose(win) == 0) {
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RGFW_pollEvents();
    RGFW_window_swapBuffers_OpenGL(win);
    // The program itself never pauses; the demo spares the test machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  RGFW_window_close(win);
  std::printf("closed\n");
  return 0;
}

void printProperty(Display* d, ::Window w, const char* target, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (property == None ||
      XGetWindowProperty(d, w, property, 0, 1 << 20, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
          Success ||
      type == None) {
    std::printf("%s refused\n", target);
    if (data != nullptr) XFree(data);
    return;
  }
  char* typeName = XGetAtomName(d, type);
  std::printf("%s %s %d", target, typeName, format);
  XFree(typeName);
  for (unsigned long i = 0; i < count; ++i) {
    if (format == 8) {
      std::printf(" %02x", data[i]);
    } else if (format == 32) {
      char* name = XGetAtomName(d, static_cast<Atom>(reinterpret_cast<long*>(data)[i]));
      std::printf(" %s", name != nullptr ? name : "?");
      if (name != nullptr) XFree(name);
    }
  }
  std::printf("\n");
  XFree(data);
}

int runMultiple(int count, char** targets) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 1;
  const ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom request = XInternAtom(d, "DEMO_MULTIPLE", False);
  std::vector<long> pairs;
  for (int i = 0; i < count; ++i) {
    pairs.push_back(static_cast<long>(XInternAtom(d, targets[i], False)));
    pairs.push_back(static_cast<long>(XInternAtom(d, ("DEMO_" + std::to_string(i)).c_str(), False)));
  }
  XChangeProperty(d, w, request, XInternAtom(d, "ATOM_PAIR", False), 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(pairs.data()), static_cast<int>(pairs.size()));
  XConvertSelection(d, XInternAtom(d, "CLIPBOARD", False), XInternAtom(d, "MULTIPLE", False), request, w, CurrentTime);
  XFlush(d);
  int status = 1;
  for (int tries = 0; tries < 500; ++tries) {
    XEvent e;
    if (XCheckTypedWindowEvent(d, w, SelectionNotify, &e)) {
      if (e.xselection.property != None) {
        // The pair list as written back: a refused pair names no property.
        unsigned char* data = nullptr;
        Atom type = None;
        int format = 0;
        unsigned long n = 0, after = 0;
        XGetWindowProperty(d, w, request, 0, 1 << 20, False, AnyPropertyType, &type, &format, &n, &after, &data);
        for (int i = 0; i < count && data != nullptr && static_cast<unsigned long>(2 * i + 1) < n; ++i) {
          printProperty(d, w, targets[i], static_cast<Atom>(reinterpret_cast<long*>(data)[2 * i + 1]));
        }
        if (data != nullptr) XFree(data);
        status = 0;
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  XCloseDisplay(d);
  return status;
}

int runAbandon() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 1;
  const ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XConvertSelection(d, XInternAtom(d, "CLIPBOARD", False), XInternAtom(d, "UTF8_STRING", False),
                    XInternAtom(d, "DEMO_ABANDONED", False), w, CurrentTime);
  XCloseDisplay(d);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "window") == 0) {
    return runWindow(std::atoi(argv[2]), std::atoi(argv[3]), argv[4],
                     static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 10)));
  }
  if (argc >= 3 && std::strcmp(argv[1], "multiple") == 0) return runMultiple(argc - 2, argv + 2);
  if (argc == 2 && std::strcmp(argv[1], "abandon") == 0) return runAbandon();
  std::fprintf(stderr, "usage: rgfw-kit-demo window <w> <h> <text> <length> | multiple <target>... | abandon\n");
  return 2;
}
