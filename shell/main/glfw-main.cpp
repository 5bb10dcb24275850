// quirn-glfw: the desktop program. A failure that nothing handles ends at the
// top level with its report and status 1.
#include "shell/glfw-loop.h"
#include "shell/top-level.h"

int main() { quirn::TopLevel::main([] { return quirn::GlfwLoop::main(); }); }
