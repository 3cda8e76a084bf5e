#include "sweep/output/binary_stdout.h"

namespace hairpin::sweep {

// POSIX writes bytes as they are.
void use_binary_stdout() {}

}  // namespace hairpin::sweep
