// The window host's speaker timeline: tone changes stamped on the host clock come
// out at the sample their stamp maps to, whatever the device's buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sdl/sdl_speaker.h"

namespace paycalc {
namespace {

constexpr int Rate = 44100;
constexpr std::uint64_t Second = 1000000000;  // clock ticks: nanoseconds
constexpr std::uint64_t Ms = Second / 1000;
constexpr std::uint64_t Delay = 50 * Ms;
constexpr std::uint64_t Start = 100 * Second;  // the clock at the first buffer's moment, less the delay

struct Change {
  std::uint64_t at;
  int hz;
};

// A device asking for buffers of bufferSize samples, each at the moment it would be
// due if the device's clock ran pace times as slow as the host's. The changes are
// made (queued) just before the buffer whose moment passes them.
std::vector<std::int16_t> Play(const std::vector<Change>& changes, int bufferSize, double pace, std::size_t total,
                               std::vector<std::uint64_t>* askedAt = nullptr) {
  SpeakerTimeline speaker(Rate, Second, Delay);
  std::vector<std::int16_t> samples(total);
  std::size_t next = 0, made = 0;
  while (next < total) {
    const auto now = Start + Delay + static_cast<std::uint64_t>(static_cast<double>(next) * pace * Second / Rate);
    for (; made < changes.size() && changes[made].at <= now; ++made) speaker.Change(changes[made].at, changes[made].hz);
    const int count = static_cast<int>(std::min<std::size_t>(bufferSize, total - next));
    speaker.Render(samples.data() + next, count, now);
    if (askedAt) askedAt->insert(askedAt->end(), static_cast<std::size_t>(count), now);
    next += static_cast<std::size_t>(count);
  }
  return samples;
}

struct Note {
  std::size_t start, length;
};

std::vector<Note> Notes(const std::vector<std::int16_t>& samples) {
  std::vector<Note> notes;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    if (notes.empty() || notes.back().start + notes.back().length != i) notes.push_back({i, 0});
    ++notes.back().length;
  }
  return notes;
}

std::size_t SampleOf(std::uint64_t at) {
  return static_cast<std::size_t>(std::ceil(static_cast<double>(at - Start) * Rate / Second - 1e-6));
}

// The first notes of the start-up tune: B for 2041 ms, silence, E for 2041 ms.
const std::vector<Change> Tune = {
    {Start + 100 * Ms, 494}, {Start + 2141 * Ms, 0}, {Start + 2433 * Ms, 659}, {Start + 4474 * Ms, 0}};

TEST(SpeakerTimeline, ChangesLandOnTheirSampleWhateverTheBufferSize) {
  const std::vector<std::int16_t> reference = Play(Tune, 441, 1.0, 5 * Rate);
  const std::vector<Note> notes = Notes(reference);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].start, SampleOf(Tune[0].at));
  EXPECT_EQ(notes[0].start + notes[0].length, SampleOf(Tune[1].at));
  EXPECT_EQ(notes[1].start, SampleOf(Tune[2].at));
  EXPECT_EQ(notes[1].start + notes[1].length, SampleOf(Tune[3].at));
  // The note begins on a rising edge and keeps its pitch: 44100 / 494 samples a period.
  EXPECT_EQ(reference[notes[0].start], SpeakerTimeline::Amplitude);
  int rises = 0;
  for (std::size_t i = notes[0].start + 1; i < notes[0].start + notes[0].length; ++i) {
    rises += reference[i - 1] < 0 && reference[i] > 0;
  }
  EXPECT_NEAR(rises, 494 * 2.041, 1.0);

  for (const int bufferSize : {1, 37, 512, 4096}) {
    EXPECT_EQ(Play(Tune, bufferSize, 1.0, 5 * Rate), reference) << "buffers of " << bufferSize;
  }
}

TEST(SpeakerTimeline, ASlowDeviceNeitherCutsNorStretchesNotesAndCatchesUpInSilence) {
  // The device's clock runs 2% slow, so its samples fall further behind the host
  // clock with every buffer.
  std::vector<std::uint64_t> askedAt;
  const std::vector<std::int16_t> samples = Play(Tune, 441, 1.02, 5 * Rate, &askedAt);
  const std::vector<Note> notes = Notes(samples);
  ASSERT_EQ(notes.size(), 2u);
  for (std::size_t n = 0; n < 2; ++n) {
    EXPECT_NEAR(static_cast<double>(notes[n].length), 2.041 * Rate, 1.0) << "note " << n;
  }
  // The second note plays close to the delay after it was made, although 2% of the
  // 2.4 s before it (49 ms) had built up by then.
  const double lateMs = (static_cast<double>(askedAt[notes[1].start]) - static_cast<double>(Tune[2].at + Delay)) / Ms;
  EXPECT_LT(std::abs(lateMs), 25.0);
}

TEST(SpeakerTimeline, AChangeStampedBeforeWhatWasPlayedStartsWithTheNextBuffer) {
  SpeakerTimeline speaker(Rate, Second, Delay);
  std::vector<std::int16_t> first(441), second(441);
  speaker.Render(first.data(), 441, Start + Delay);
  speaker.Change(Start, 440);  // a moment whose samples are already out
  EXPECT_FALSE(speaker.Quiet());
  speaker.Render(second.data(), 441, Start + Delay + 10 * Ms);
  EXPECT_EQ(first, std::vector<std::int16_t>(441, 0));
  EXPECT_EQ(second[0], SpeakerTimeline::Amplitude);
  speaker.Change(Start + 20 * Ms, 0);
  speaker.Render(second.data(), 441, Start + Delay + 20 * Ms);
  EXPECT_EQ(second[0], 0);
  EXPECT_TRUE(speaker.Quiet());
}

}  // namespace
}  // namespace paycalc
