// Where a sweep's bytes come from, and whether reading them failed: a read
// error is an error, never the end of the file. SweepLines takes its bytes
// through this; a file or standard input is read by the system's own calls
// (system_input.h), a stream by StreamSource.
//
//   std::istringstream text("14 1 0\n");
//   StreamSource source(text);
//   source.read(buffer, 64) -> 7, then 0; source.failure() -> "" (the end)
//   a stream that went bad while being read -> 0, failure() "Input/output error"
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace hairpin::sweep {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `buffer`, how many; 0 at the end of the input
    // or when reading failed, which failure() tells apart.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    // Empty while nothing failed; else the system's message
    // ("Input/output error", "Is a directory", "Connection reset by peer").
    virtual const std::string& failure() const = 0;
};

// A C++ stream as a source: a failure is the stream gone bad (its
// streambuf failed), whose cause the stream does not keep.
class StreamSource : public ByteSource {
public:
    explicit StreamSource(std::istream& input) : input_(input) {}
    std::size_t read(char* buffer, std::size_t size) override;
    const std::string& failure() const override { return failure_; }

private:
    std::istream& input_;
    std::string failure_;
};

}  // namespace hairpin::sweep
