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

// The speaker's journal in the timing record: each tone change with the moment the
// program stamped it with and the sample of the device's stream it started at, and
// each time the stream's tie to the clock moved.
struct PlayedChange {
  int hz;
  std::int64_t dueNs;
  std::int64_t stream;
  std::int64_t late;  // samples it started past its own (it came after they were played)
};
struct StreamRetie {
  std::int64_t stream;
  double skipped;  // samples of the clock the stream skipped
};

void ReadJournal(const std::string& trace, std::vector<PlayedChange>& changes, std::vector<StreamRetie>& reties) {
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line)) {
    PlayedChange change{};
    StreamRetie retie{};
    long long due = 0, stream = 0, late = 0;
    if (std::sscanf(line.c_str(), "tone %d Hz due_ns %lld stream %lld late %lld", &change.hz, &due, &stream, &late) ==
        4) {
      changes.push_back({change.hz, due, stream, late});
    } else if (std::sscanf(line.c_str(), "retie stream %lld skipped %lf", &stream, &retie.skipped) == 2) {
      reties.push_back({stream, retie.skipped});
    }
  }
}

// The clock samples the stream skipped between two of its samples.
double SkippedBetween(const std::vector<StreamRetie>& reties, std::int64_t from, std::int64_t to) {
  double skipped = 0;
  for (const StreamRetie& retie : reties) {
    if (retie.stream > from && retie.stream <= to) skipped += retie.skipped;
  }
  return skipped;
}

double Samples(double ms) { return ms * SampleRate / 1000.0; }

// The sounding stretches after start-up, waiting (with a bound for a hang) until the
// device has written at least count of them and the silence after each.
std::vector<std::int16_t> SamplesWithNotes(const std::string& audioFile, std::size_t count) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (;;) {
    std::vector<std::int16_t> samples = ReadSamples(audioFile);
    std::size_t notes = 0;
    for (const Stretch& run : Runs(samples)) notes += run.sounding;
    // The next note has begun: the silence before it is whole.
    if (notes > count || std::chrono::steady_clock::now() > give_up) return samples;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// The tune's notes and pauses are measured in three places that must agree: the moments
// the program stamped its tone changes with (its own schedule, which no slow wake-up
// may stretch), the samples the device was given, and the speaker's journal of where in
// the device's stream each change landed. What the journal says the stream skipped
// when it caught up with the clock (the disk driver falls behind the clock by sleeping
// a little more than a buffer's time, more so on a busy machine) is taken from pauses,
// never from notes.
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
  constexpr std::size_t Notes = 3;
  const std::vector<std::int16_t> samples = SamplesWithNotes(audioFile, Notes);
  kill(pid, SIGTERM);
  EXPECT_EQ(XSession::Wait(pid, 30000), 0) << "SIGTERM ends the program cleanly";

  // The format the samples are analysed in is the one the device was opened with.
  const std::string trace = ReadText(traceFile);
  EXPECT_NE(trace.find("audio 44100 Hz s16le 1 channel"), std::string::npos) << trace;
  EXPECT_NE(trace.find("driver disk"), std::string::npos) << trace;

  std::vector<Stretch> runs = Runs(samples);
  // The stretch before the first note is start-up.
  if (!runs.empty() && !runs.front().sounding) runs.erase(runs.begin());
  ASSERT_GT(runs.size(), 2 * Notes) << "three notes, each followed by silence, and the next note";

  std::vector<PlayedChange> changes;
  std::vector<StreamRetie> reties;
  ReadJournal(trace, changes, reties);
  // Silence is asked for before the tune starts.
  while (!changes.empty() && changes.front().hz == 0) changes.erase(changes.begin());
  ASSERT_GT(changes.size(), 2 * Notes) << trace;

  for (std::size_t note = 0; note < Notes; ++note) {
    const ToneRecord& tone = expected[note];
    const Stretch& sound = runs[2 * note];
    const Stretch& silence = runs[2 * note + 1];
    const PlayedChange& on = changes[2 * note];
    const PlayedChange& off = changes[2 * note + 1];
    const PlayedChange& next = changes[2 * note + 2];
    const double gapMs = static_cast<double>(expected[note + 1].startMs - tone.startMs - tone.ms);
    std::printf(
        "note %zu: %.3f ms at %.2f Hz (wanted %lld ms at %d Hz), then %.1f ms of silence (wanted %.0f ms; %.1f "
        "ms skipped to catch up with the clock); late by %lld and %lld samples\n",
        note, sound.LengthMs(), Frequency(samples, sound), static_cast<long long>(tone.ms), tone.hz, silence.LengthMs(),
        gapMs, 1000.0 * SkippedBetween(reties, off.stream, next.stream) / SampleRate, static_cast<long long>(on.late),
        static_cast<long long>(off.late));
    ASSERT_TRUE(sound.sounding);
    ASSERT_EQ(on.hz, tone.hz) << "note " << note;
    ASSERT_EQ(off.hz, 0) << "note " << note;

    // The program's schedule: the note and the pause after it last what was asked, to
    // the clock's tick, however late the program was woken.
    EXPECT_NEAR(static_cast<double>(off.dueNs - on.dueNs) / 1e6, static_cast<double>(tone.ms), 0.001)
        << "note " << note;
    EXPECT_NEAR(static_cast<double>(next.dueNs - off.dueNs) / 1e6, gapMs, 0.001) << "silence after note " << note;

    // The device got the note where the journal says, at its pitch.
    EXPECT_EQ(static_cast<std::int64_t>(sound.start), on.stream) << "note " << note;
    EXPECT_EQ(static_cast<std::int64_t>(sound.start + sound.length), off.stream) << "note " << note;
    EXPECT_EQ(static_cast<std::int64_t>(silence.start + silence.length), next.stream) << "note " << note;
    EXPECT_NEAR(Frequency(samples, sound), tone.hz, tone.hz * 0.01) << "note " << note;

    // A note lasts its asked length to the sample: the stream never skips in a note.
    // Only a change that reached the speaker after its moment had been played (the
    // program was woken more than the play delay late) may move an end, by what the
    // journal says; that is a stall, far from the usual.
    EXPECT_DOUBLE_EQ(SkippedBetween(reties, on.stream, off.stream), 0.0) << "note " << note;
    EXPECT_NEAR(static_cast<double>(sound.length),
                Samples(static_cast<double>(tone.ms)) + static_cast<double>(off.late - on.late), 1.0)
        << "note " << note;
    // The pause gives back what the stream skipped, and no more.
    EXPECT_NEAR(
        static_cast<double>(silence.length),
        Samples(gapMs) - SkippedBetween(reties, off.stream, next.stream) + static_cast<double>(next.late - off.late),
        1.0)
        << "silence after note " << note;
    EXPECT_LE(silence.LengthMs(), gapMs + 1000.0 * static_cast<double>(next.late) / SampleRate + 0.05)
        << "silence after note " << note;
    // Far beyond any wake-up delay of a busy machine: a change this late is a fault.
    for (const PlayedChange* change : {&on, &off}) {
      EXPECT_LT(static_cast<double>(change->late), Samples(250)) << "note " << note;
    }
  }
}

}  // namespace
}  // namespace paycalc::e2e
