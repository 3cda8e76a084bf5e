// hairpin-sweep in the WebAssembly build, as the web page starts it:
//
//   hairpin-sweep OPTIONS-JSON FILE
//
// OPTIONS-JSON is one JSON object of the options (web_options.h), FILE the
// sweep's path in the files the host gives the program ("-": standard
// input). The options are checked by check_options and the run is
// run_sweep's (sweep_program.h), as from the command line, with the same outputs, messages
// and exit statuses (0 done, 1 bad data or a failed output, 2 bad usage).
// There is no --help or --version here: the page shows its own.
//
// Example (tools/wasi_run.mjs, the current directory preopened):
//   node tools/wasi_run.mjs build-wasi/hairpin-sweep.wasm \
//       '{"frequency": "14.2", "wire": "2mm", "spacing": "25mm", "csv": "out.csv"}' \
//       examples/driven_element_20m.s1p
//   -> the report on standard output, out.csv written, status 0.
#include <iostream>
#include <string>

#include "sweep/cli/sweep_program.h"
#include "sweep/cli/web_options.h"

int main(int argc, char** argv) {
    using namespace hairpin::sweep;
    std::ios::sync_with_stdio(false);
    if (argc != 3) {
        say(std::cerr, "give the options as one JSON object and the sweep's path: "
                       "hairpin-sweep '{\"frequency\": \"14.2\"}' FILE");
        return 2;
    }
    WebOptions web = read_web_options(argv[1]);
    if (!web) {
        say(std::cerr, web.error());
        return 2;
    }
    web->input = argv[2];
    const Expected<SweepOptions, std::string> checked = check_options(*web);
    if (!checked) {
        say(std::cerr, checked.error());
        return 2;
    }
    return run_sweep(*checked, std::cin, std::cout, std::cerr, HAIRPIN_SWEEP_VERSION);
}
