// The speaker of the window host as a square wave on the audio device.
//
// The program switches the speaker on and off from its own thread at moments taken
// from the host's clock; the audio device asks for samples from another thread, in
// buffers of its own size and at times of its own choosing. So each change is
// stamped with the host clock and queued, and the audio thread plays the queue a
// fixed delay behind the clock, starting every change at the exact sample its stamp
// maps to. A note then lasts what the program asked for, to the sample, whatever
// the buffer size or the moment a buffer is asked for.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace paycalc {

class SpeakerTimeline {
 public:
  // ticksPerSecond: the host clock's rate; delayTicks: how far behind the clock
  // samples are played (longer than the device's longest pause between buffers).
  SpeakerTimeline(int sampleRate, std::uint64_t ticksPerSecond, std::uint64_t delayTicks);

  // Host thread: the speaker plays hz (0: silent) from the moment at on.
  void Change(std::uint64_t at, int hz);

  // Audio thread: the next count samples, asked for at the moment now.
  void Render(std::int16_t* samples, int count, std::uint64_t now);

  // True when the speaker is silent and nothing is waiting to be played.
  bool Quiet();

  static constexpr std::int16_t Amplitude = 6000;

  // What was played, for a timing record. The stream is every sample rendered since
  // the timeline was made, counted from 0.
  struct Played {
    std::uint64_t at;  // the change's stamp on the host clock
    int hz;
    std::int64_t streamSample;  // where it started in the stream
    std::int64_t lateSamples;   // how far past its own sample (it came after that was played)
  };
  struct Retie {
    std::int64_t streamSample;  // where the tie to the clock moved
    double skippedSamples;      // how much of the clock it skipped (negative: played again)
  };
  struct Journal {
    std::vector<Played> changes;
    std::vector<Retie> reties;
  };
  // Starts keeping the journal; TakeJournal hands over what was kept since the last call.
  void KeepJournal();
  Journal TakeJournal();

 private:
  struct Pending {
    std::uint64_t at;
    int hz;
  };
  // Re-ties sample numbers to the clock when they have drifted away from it.
  void Anchor(std::uint64_t now);
  // The sample at which a moment of the host clock is played.
  std::int64_t SampleAt(std::uint64_t at) const;

  const int sampleRate_;
  const double ticksPerSecond_;
  const std::uint64_t delay_;
  std::mutex mutex_;
  std::deque<Pending> pending_;
  bool anchored_ = false;
  std::uint64_t anchorTicks_ = 0;  // the clock moment of sample 0
  std::int64_t next_ = 0;          // the next sample to render
  int hz_ = 0;
  double phase_ = 0;  // 0..1 through the current period
  std::int64_t stream_ = 0;
  bool journalKept_ = false;
  Journal journal_;
};

}  // namespace paycalc
