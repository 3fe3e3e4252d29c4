// The real program under a virtual X server plays the start-up tune into SDL's disk
// audio driver; the samples it writes hold the tune's first notes at their pitch,
// for their length, with silence between them.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/edition.h"
#include "e2e/x_session.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "shell/program.h"

namespace paycalc::e2e {
namespace {

constexpr int SampleRate = 44100;

// What the speaker plays from start-up on, from a headless run of the program.
std::vector<ToneRecord> HeadlessTones() {
  HeadlessOptions options;
  options.fileDir = PAYCALC_APP_DIR;
  HeadlessHost host(options);
  SetEdition(Edition::A);
  InstallHost(&host);
  try {
    RunProgram("");
  } catch (const ProgramEnd&) {
  }
  std::vector<ToneRecord> tones = host.Tones();
  InstallHost(nullptr);
  return tones;
}

// A stretch of sound or of silence in the recorded samples.
struct Stretch {
  bool sounding;
  std::size_t start;
  std::size_t length;
  double LengthMs() const { return 1000.0 * static_cast<double>(length) / SampleRate; }
};

std::vector<Stretch> Runs(const std::vector<std::int16_t>& samples) {
  std::vector<Stretch> runs;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const bool sounding = samples[i] != 0;
    if (runs.empty() || runs.back().sounding != sounding) runs.push_back({sounding, i, 0});
    ++runs.back().length;
  }
  return runs;
}

// The square wave's frequency over a run: whole periods between its first and last
// rising zero crossings.
double Frequency(const std::vector<std::int16_t>& samples, const Stretch& run) {
  std::size_t first = 0, last = 0, rises = 0;
  for (std::size_t i = run.start + 1; i < run.start + run.length; ++i) {
    if (samples[i - 1] < 0 && samples[i] > 0) {
      if (rises++ == 0) first = i;
      last = i;
    }
  }
  if (rises < 2) return 0;
  return static_cast<double>(rises - 1) * SampleRate / static_cast<double>(last - first);
}

std::vector<std::int16_t> ReadSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto lo = static_cast<std::uint8_t>(bytes[2 * i]);
    const auto hi = static_cast<std::uint8_t>(bytes[2 * i + 1]);
    samples[i] = static_cast<std::int16_t>(lo | hi << 8);
  }
  return samples;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DiskAudio, StartUpTunePlaysItsFirstNotesAtPitchAndLength) {
  if (!CommandExists("Xvfb")) GTEST_SKIP() << "Xvfb is needed";
  const std::vector<ToneRecord> expected = HeadlessTones();
  ASSERT_GE(expected.size(), 4u);
  ASSERT_EQ(expected[0].hz, 494);
  ASSERT_EQ(expected[0].ms, 2041);

  const std::string dir = PAYCALC_BINARY_DIR;
  const std::string audioFile = dir + "/e2e-disk-audio.raw";
  const std::string traceFile = dir + "/e2e-disk-audio.trace";
  std::remove(audioFile.c_str());
  std::remove(traceFile.c_str());
  XSession x;
  ASSERT_TRUE(x.Ok()) << "no virtual X server";
  const pid_t pid =
      x.Start({std::string(PAYCALC_APP_DIR) + "/paycalc_a"}, PAYCALC_APP_DIR,
              {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audioFile, "PAYCALC_LATENCY_TRACE=" + traceFile});
  ASSERT_GT(pid, 0);
  // Long enough for three whole notes and the silences after the first two.
  const std::int64_t wantedMs = expected[2].startMs + expected[2].ms + 700;
  std::this_thread::sleep_for(std::chrono::milliseconds(wantedMs));
  kill(pid, SIGTERM);
  EXPECT_EQ(XSession::Wait(pid, 5000), 0) << "SIGTERM ends the program cleanly";

  // The format the samples are analysed in is the one the device was opened with.
  const std::string trace = ReadText(traceFile);
  EXPECT_NE(trace.find("audio 44100 Hz s16le 1 channel"), std::string::npos) << trace;
  EXPECT_NE(trace.find("driver disk"), std::string::npos) << trace;

  const std::vector<std::int16_t> samples = ReadSamples(audioFile);
  std::vector<Stretch> runs = Runs(samples);
  // The stretch before the first note is start-up; a note still sounding when the
  // program stopped is cut short.
  if (!runs.empty() && !runs.front().sounding) runs.erase(runs.begin());
  if (!runs.empty() && runs.back().sounding) runs.pop_back();
  ASSERT_GE(runs.size(), 6u) << "three notes, each followed by silence";

  for (std::size_t note = 0; note < 3; ++note) {
    const Stretch& sound = runs[2 * note];
    const Stretch& silence = runs[2 * note + 1];
    const ToneRecord& tone = expected[note];
    ASSERT_TRUE(sound.sounding);
    std::printf("note %zu: %.3f ms at %.2f Hz (wanted %lld ms at %d Hz), then %.1f ms of silence\n", note,
                sound.LengthMs(), Frequency(samples, sound), static_cast<long long>(tone.ms), tone.hz,
                silence.LengthMs());
    EXPECT_NEAR(sound.LengthMs(), static_cast<double>(tone.ms), 1.0) << "note " << note;
    EXPECT_NEAR(Frequency(samples, sound), tone.hz, tone.hz * 0.01) << "note " << note;
    if (note < 2) {
      // The silence until the next note. It comes out shorter by what the disk
      // driver's own pace (it sleeps a little more than one buffer's time, so its
      // samples fall behind the clock) built up over the note before it: that
      // lag is taken back in the silence, never in a note.
      const double gapMs = static_cast<double>(expected[note + 1].startMs - tone.startMs - tone.ms);
      EXPECT_GT(silence.LengthMs(), gapMs / 2) << "silence after note " << note;
      EXPECT_LT(silence.LengthMs(), gapMs + 10) << "silence after note " << note;
    }
  }
}

}  // namespace
}  // namespace paycalc::e2e
