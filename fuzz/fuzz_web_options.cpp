// Arbitrary bytes as the WebAssembly entry's options (one JSON object,
// cli/web_options.h), then checked by check_options as a run would.
//
// Checked on every input, beside no crash and no sanitizer report (no
// exception either: the entry is built without them):
// - the options are refused with a message, or read with none;
// - read, check_options gives the options or a usage error, never both and
//   never neither.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sweep/cli/sweep_options.h"
#include "sweep/cli/web_options.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    hairpin::sweep::WebOptions web = hairpin::sweep::read_web_options(json);
    if (!web.has_value()) {
        require(!web.error().empty());
        return 0;
    }
    web->input = "sweep.s1p";
    const auto checked = hairpin::sweep::check_options(*web);
    require(checked.has_value() || !checked.error().empty());
    return 0;
}
