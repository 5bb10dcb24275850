// A stand-in for a program's OpenGL glue (ffi/gl-export.h) that makes no GL
// call: each wrapper records itself with its arguments, so the shared drawing
// module is tested without a context. Names it hands out are fixed: buffer
// 1, program 2, shaders 3, 4, ... in the order made.
#pragma once

#include <string>
#include <vector>

namespace quirn::test::RecordingGl {

// The calls since the last take, each "name a b ...", oldest first. The
// next shader made after it is 3 again, so a test's names do not depend on
// the tests run before it.
std::vector<std::string> take();

}  // namespace quirn::test::RecordingGl
