// The session: everything the dialogue changes as it runs (the edition, the person
// and the name, the menu, the field being edited, the saved screens, the player's
// settings, the key last read, the display kind) has this one owner. Each folder keeps
// its share in a record of its own, reached through the session; the session holds
// the shares without knowing their types, so it sits under every folder that has one.
//
// Each thread has its own session: the dialogue runs on the thread that calls
// RunProgram, and every thread of a batch run draws its pages with its own.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <memory>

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
  Count
};

class Session {
 public:
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The share of type T; made with T's defaults the first time it is asked for.
  template <class T>
  T& Share() {
    std::unique_ptr<Held>& slot = shares_[static_cast<std::size_t>(T::share)];
    if (!slot) slot = std::make_unique<Of<T>>();
    assert(dynamic_cast<Of<T>*>(slot.get()) != nullptr);  // one record per place
    return static_cast<Of<T>&>(*slot).value;
  }

  // The edition the dialogue draws and words its screens for.
  Edition edition = Edition::A;

 private:
  struct Held {
    virtual ~Held() = default;
  };
  template <class T>
  struct Of final : Held {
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
