// hairpin-sweep: the hairpin designed from a measured impedance sweep.
#include <iostream>

#include "sweep/output/binary_stdout.h"
#include "sweep/cli/options.h"

int main(int argc, char** argv) {
    hairpin::sweep::use_binary_stdout();
    std::ios::sync_with_stdio(false);
    return hairpin::sweep::run_sweep(argc, argv, std::cin, std::cout, std::cerr, HAIRPIN_SWEEP_VERSION);
}
