// A sweep's file, or standard input, read through the system's own calls,
// so that a failed read is told from the end of the file with the system's
// message (a C++ stream on standard input says neither). Standard input is
// read as bytes (binary mode on Windows). One file per system, chosen by
// CMake: system_input_posix.cpp (also WASI) or system_input_win32.cpp.
//
//   SystemInput file;
//   file.open("sweep.s1p")           -> true; read() as ByteSource says
//   file.open("no/such.s1p")         -> false, failure() "No such file or directory"
//   file.open("runs") (a directory)  -> true (POSIX), then read() 0 with
//                                       failure() "Is a directory"
//   a disk that fails while read     -> read() 0, failure() "Input/output error"
//   standard_input_source(std::cin)  -> descriptor 0 read by the system;
//   standard_input_source(a stringstream) -> a StreamSource on it
#pragma once

#include <istream>
#include <memory>
#include <string>

#include "sweep/input/byte_source.h"

namespace hairpin::sweep {

class SystemInput : public ByteSource {
public:
    SystemInput() = default;
    SystemInput(const SystemInput&) = delete;
    SystemInput& operator=(const SystemInput&) = delete;
    ~SystemInput() override;

    // The file `path`, opened for reading; false with failure() set.
    bool open(const std::string& path);
    // The process's standard input (descriptor 0), not closed at the end.
    void use_standard_input();

    std::size_t read(char* buffer, std::size_t size) override;
    const std::string& failure() const override { return failure_; }

private:
    int handle_ = -1;
    bool owned_ = false;
    std::string failure_;
};

// What a run reads for "-": standard input through the system when `in` is
// std::cin, the stream itself otherwise (a test's text).
std::unique_ptr<ByteSource> standard_input_source(std::istream& in);

}  // namespace hairpin::sweep
