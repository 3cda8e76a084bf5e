#include "sweep/output/binary_stdout.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace hairpin::sweep {

void use_binary_stdout() { _setmode(_fileno(stdout), _O_BINARY); }

}  // namespace hairpin::sweep
