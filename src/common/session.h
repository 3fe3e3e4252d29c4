// The session: everything the dialogue changes as it runs (the edition, the person
// and the name, the menu, the field being edited, the saved screens, the player's
// settings, the key last read, the display kind; a batch thread's page screen) has
// this one owner. Each folder keeps its share in a record of its own, reached through
// the session; the session holds the shares without knowing their types, so it sits
// under every folder that has one.
//
// Each thread has its own session: the dialogue runs on the thread that calls
// RunProgram, and every thread of a batch run draws its pages with its own.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>

#include "common/edition.h"

namespace paycalc {

// The folders' shares, one place each. A share is a record with default member
// values and a `static constexpr SessionShare share` naming its place.
enum class SessionShare : std::size_t {
  Display,
  Keys,
  Player,
  Editor,
  Person,
  ScreenSaves,
  PrinterChannel,
  Menu,
  BatchPages,
  Count
};

class Session {
 public:
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The share of type T; made with T's defaults the first time it is asked for.
  // Two records given the same place are a programming error, refused at their first
  // use rather than read as each other.
  template <class T>
  T& Share() {
    std::unique_ptr<Held>& slot = shares_[static_cast<std::size_t>(T::share)];
    if (!slot) slot = std::make_unique<Of<T>>();
    if (slot->type != &TypeTag<T>) throw std::logic_error("two session shares in one place");
    return static_cast<Of<T>&>(*slot).value;
  }

  // The edition the dialogue draws and words its screens for.
  Edition edition = Edition::A;

 private:
  // One constant per record type: its address tells the types apart.
  template <class T>
  static constexpr char TypeTag = 0;
  struct Held {
    explicit Held(const void* t) : type(t) {}
    virtual ~Held() = default;
    const void* type;
  };
  template <class T>
  struct Of final : Held {
    Of() : Held(&TypeTag<T>) {}
    T value{};
  };
  std::array<std::unique_ptr<Held>, static_cast<std::size_t>(SessionShare::Count)> shares_;
};

// The calling thread's session.
Session& TheSession();

// The calling thread's share of type T.
template <class T>
T& SessionShareOf() {
  return TheSession().Share<T>();
}

}  // namespace paycalc
