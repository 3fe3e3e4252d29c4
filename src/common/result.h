// What a fallible operation gives: its value, or why it failed. A failure carries
// the system's error number (what the program ends with, 0 where there is none, as
// for a name that is no device) and the line that says what failed, which may be
// empty where the caller words it. Results are read as the standard library's
// expected values are: test, then take the value or the error.
#pragma once

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace paycalc {

struct Failure {
  int number = 0;
  std::string message{};  // braces: a failure may be given by its number alone
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}
  // A result of another kind whose value converts (a derived class's pointer, say).
  template <typename U>
  requires(!std::is_same_v<U, T> && std::is_constructible_v<T, U&&>) Result(Result<U>&& other)
      : state_(other ? std::variant<T, Failure>(std::in_place_index<0>, std::move(*other))
                     : std::variant<T, Failure>(std::in_place_index<1>, other.error())) {}

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& value() & {
    assert(has_value());
    return std::get<0>(state_);
  }
  const T& value() const& {
    assert(has_value());
    return std::get<0>(state_);
  }
  T&& value() && {
    assert(has_value());
    return std::get<0>(std::move(state_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Failure& error() const {
    assert(!has_value());
    return std::get<1>(state_);
  }

 private:
  std::variant<T, Failure> state_;
};

// An operation that gives nothing but can fail.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failed_(true), failure_(std::move(failure)) {}

  bool has_value() const { return !failed_; }
  explicit operator bool() const { return has_value(); }
  const Failure& error() const {
    assert(failed_);
    return failure_;
  }

 private:
  bool failed_ = false;
  Failure failure_;
};

using Outcome = Result<void>;

// The outcome of an operation that reports 0 or an error number.
inline Outcome OutcomeOf(int errorNumber, std::string message = {}) {
  if (errorNumber == 0) return {};
  return Failure{errorNumber, std::move(message)};
}

}  // namespace paycalc
