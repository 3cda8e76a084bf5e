#include "sweep/input/system_input.h"

#include <iostream>

namespace hairpin::sweep {

std::unique_ptr<ByteSource> standard_input_source(std::istream& in) {
    if (&in != &std::cin) return std::make_unique<StreamSource>(in);
    auto input = std::make_unique<SystemInput>();
    input->use_standard_input();
    return input;
}

}  // namespace hairpin::sweep
