// expect: compiles
// An ordinary subsystem file: the standard headers it uses compile under the guard, and
// the short words the guard refuses as C library calls stay usable as names of members,
// variables and parameters, and std::remove as the algorithm.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/platform.h"

struct Channel {
  int time = 0;
  bool opened = false;
  void open() { opened = true; }
  void close() { opened = false; }
  int clock() const { return time; }
  void exit() { time = -1; }
  void rename(int to) { time = to; }
  int read() const { return time; }
  void write(int value) { time = value; }
  bool access() const { return opened; }
  void remove() { time = 0; }
  void sleep(int ms) { time += ms; }
};

int Sum(std::span<const int> values) {
  std::array<int, 3> copy{};
  std::copy_n(values.begin(), std::min<std::size_t>(values.size(), copy.size()), copy.begin());
  int time = 0;  // a variable may still be called time
  for (int v : copy) time += v;
  return time;
}

int Members(int open) {
  Channel channel;
  channel.open();
  channel.write(open);
  channel.rename(channel.read() + channel.clock());
  channel.sleep(1);
  const bool reachable = channel.access();
  channel.exit();
  channel.remove();
  channel.close();
  std::vector<int> kept{1, 2, 3, 2};
  kept.erase(std::remove(kept.begin(), kept.end(), 2), kept.end());
  return static_cast<int>(kept.size()) + (reachable ? 1 : 0);
}
