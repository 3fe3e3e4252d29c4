// The cost of a smoothly scaled window frame: the whole screen drawn at a size that
// is not a whole multiple of it (a window smaller than the screen, a --smooth
// window on a large display). A whole-scale frame is a row copy and costs far less.
#include "graphics/smooth_scale.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace paycalc {
namespace {

void WholeFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = width * 3 / 4;
  // A screen of stripes and dots, so that every picture pixel mixes colours.
  std::vector<std::uint8_t> screen(640 * 480);
  for (int i = 0; i < 640 * 480; ++i) screen[i] = static_cast<std::uint8_t>((i / 7 + i / 640) % 16);
  std::array<std::uint32_t, 16> rgb{};
  for (std::uint32_t i = 0; i < 16; ++i) rgb[i] = i * 0x111111;
  SmoothScaler scaler;
  scaler.Resize(640, 480, width, height);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
  for (auto _ : state) {
    scaler.Draw(screen.data(), rgb, out.data(), width, 0, height);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["window_pixels"] = static_cast<double>(width) * height;
}
// A small window (400x300), 1.5x (960x720), and a 4K display filled (2880x2160).
BENCHMARK(WholeFrame)->Arg(400)->Arg(960)->Arg(2880)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace paycalc

BENCHMARK_MAIN();
