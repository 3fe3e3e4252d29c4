#include "platform/sdl/sdl_speaker.h"

#include <cmath>
#include <utility>

namespace paycalc {

namespace {

// While the speaker is silent, a drift of the device's sample clock against the host
// clock larger than this is taken up by moving the tie between them; during a note
// it is left alone, so that no note is cut or stretched.
constexpr double ResyncSeconds = 0.020;

// Changes queued beyond this (a device that stopped asking for samples) are applied
// at once instead of being kept.
constexpr std::size_t MaxPending = 4096;

}  // namespace

SpeakerTimeline::SpeakerTimeline(int sampleRate, std::uint64_t ticksPerSecond, std::uint64_t delayTicks)
    : sampleRate_(sampleRate), ticksPerSecond_(static_cast<double>(ticksPerSecond)), delay_(delayTicks) {}

void SpeakerTimeline::Change(std::uint64_t at, int hz) {
  std::lock_guard lock(mutex_);
  if (pending_.size() >= MaxPending) {
    hz_ = pending_.front().hz;
    pending_.pop_front();
  }
  pending_.push_back({at, hz});
}

bool SpeakerTimeline::Quiet() {
  std::lock_guard lock(mutex_);
  return hz_ == 0 && pending_.empty();
}

std::int64_t SpeakerTimeline::SampleAt(std::uint64_t at) const {
  const double seconds = (static_cast<double>(at) - static_cast<double>(anchorTicks_)) / ticksPerSecond_;
  return static_cast<std::int64_t>(std::ceil(seconds * sampleRate_ - 1e-6));
}

void SpeakerTimeline::Anchor(std::uint64_t now) {
  const std::uint64_t target = now > delay_ ? now - delay_ : 0;
  const auto retie = [&] {
    if (anchored_ && journalKept_) {
      const double nextTicks =
          static_cast<double>(anchorTicks_) + static_cast<double>(next_) * ticksPerSecond_ / sampleRate_;
      journal_.reties.push_back({stream_, (static_cast<double>(target) - nextTicks) * sampleRate_ / ticksPerSecond_});
    }
    anchorTicks_ = target;
    next_ = 0;
    anchored_ = true;
  };
  if (!anchored_) return retie();
  const double nextTicks =
      static_cast<double>(anchorTicks_) + static_cast<double>(next_) * ticksPerSecond_ / sampleRate_;
  const double drift = nextTicks - static_cast<double>(target);
  // Playing closer than half the delay to the clock would play moments whose
  // changes may not have been queued yet: retie even in a note.
  if (drift > static_cast<double>(delay_) / 2) return retie();
  const bool quiet = hz_ == 0 && pending_.empty();
  if (quiet && std::abs(drift) > ResyncSeconds * ticksPerSecond_) retie();
}

void SpeakerTimeline::Render(std::int16_t* samples, int count, std::uint64_t now) {
  std::lock_guard lock(mutex_);
  Anchor(now);
  std::int64_t changeAt = pending_.empty() ? INT64_MAX : SampleAt(pending_.front().at);
  const double cyclesPerSample = 1.0 / sampleRate_;
  for (int i = 0; i < count; ++i) {
    const std::int64_t sample = next_ + i;
    while (changeAt <= sample) {
      const int hz = pending_.front().hz;
      if (journalKept_) journal_.changes.push_back({pending_.front().at, hz, stream_ + i, sample - changeAt});
      if (hz_ == 0 && hz > 0) phase_ = 0;  // a note starts on a rising edge
      hz_ = hz;
      pending_.pop_front();
      changeAt = pending_.empty() ? INT64_MAX : SampleAt(pending_.front().at);
    }
    if (hz_ <= 0) {
      samples[i] = 0;
      continue;
    }
    samples[i] = phase_ < 0.5 ? Amplitude : static_cast<std::int16_t>(-Amplitude);
    phase_ += hz_ * cyclesPerSample;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
  next_ += count;
  stream_ += count;
}

void SpeakerTimeline::KeepJournal() {
  std::lock_guard lock(mutex_);
  journalKept_ = true;
}

SpeakerTimeline::Journal SpeakerTimeline::TakeJournal() {
  std::lock_guard lock(mutex_);
  return std::exchange(journal_, Journal{});
}

}  // namespace paycalc
