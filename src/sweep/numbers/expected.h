// A value or the error that stands in its place: what every step of
// hairpin-sweep that can fail returns (the checked options, a sweep read,
// an impedance moved through a line, a window chosen, the run). C++20 has
// no std::expected; this is the small part of it the program uses.
//
// Examples:
//   Expected<int, std::string> half(int n) {
//       if (n % 2 != 0) return Failure(std::to_string(n) + " is odd");
//       return n / 2;
//   }
//   half(4)         -> has_value(), *half(4) == 2
//   half(3)         -> !has_value(), half(3).error() == "3 is odd"
//   half(3).value_or(0) -> 0
#pragma once

#include <type_traits>
#include <utility>
#include <variant>

namespace hairpin::sweep {

// The error, wrapped so that it converts to any Expected whose error it is
// (Failure(text) where a function returns Expected<T, std::string>).
template <typename E>
struct Failure {
    E error;
    explicit Failure(E e) : error(std::move(e)) {}
};

template <typename F>
struct IsFailure : std::false_type {};
template <typename F>
struct IsFailure<Failure<F>> : std::true_type {};

template <typename T, typename E>
class Expected {
public:
    template <typename U = T>
        requires(std::is_constructible_v<T, U&&> && !IsFailure<std::remove_cvref_t<U>>::value)
    Expected(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value)) {}
    template <typename F>
    Expected(Failure<F> failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    // The value; only when has_value().
    T& operator*() & { return std::get<0>(state_); }
    const T& operator*() const& { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }
    T value_or(T otherwise) const { return has_value() ? **this : std::move(otherwise); }

    // The error; only when !has_value().
    const E& error() const { return std::get<1>(state_); }
    E& error() { return std::get<1>(state_); }

private:
    std::variant<T, E> state_;
};

}  // namespace hairpin::sweep
