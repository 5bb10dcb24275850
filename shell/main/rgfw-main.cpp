// quirn-rgfw: the second program, on the small window kit over X11 and GLX.
// A failure that nothing handles ends at the top level with its report and
// status 1.
#include "shell/rgfw-loop.h"
#include "shell/top-level.h"

int main() { quirn::TopLevel::main([] { return quirn::RgfwLoop::main(); }); }
