// For the tests of what returns an Expected (numbers/expected.h): its error
// as text, empty when it holds a value, so that a table compares both at
// once.
//
//   error_of(check_options(good))  -> ""
//   error_of(check_options(bad))   -> "--frequency (MHz) is required"
#pragma once

#include <string>

template <typename Result>
std::string error_of(const Result& result) {
    return result.has_value() ? std::string() : std::string(result.error());
}
