// The usual line of a sheet cut at its commas in one pass: a line with no quote and
// no carriage return other than the one of a CR LF, whose fields are then plain
// views of its characters. Anything else is left to the general reader, which
// decides quotes, lone CRs and lines that run past what has been read.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace paycalc {

struct PlainLine {
  const char* lineFeed = nullptr;  // the LF that ends the line; nullptr: not a plain line
  std::size_t fields = 0;          // how many fields it has, kept or not
};

// The room a scan needs past the fields it keeps: a step writes the fields of its
// characters before they are counted.
inline constexpr std::size_t PlainLineSlack = 32;

namespace detail {

// Writes the fields into `room`, the first room.size() - PlainLineSlack of them to
// keep, and counts them all.
class PlainFields {
 public:
  PlainFields(const char* begin, std::span<std::string_view> room)
      : field_(begin), begin_(room.data()), out_(room.data()), keep_(room.size() - PlainLineSlack) {}

  // The fields that end at the set bits of `commas` (bit i: base[i]).
  void EndAtEach(const char* base, std::uint32_t commas) {
    if (static_cast<std::size_t>(out_ - begin_) > keep_) {
      for (; commas != 0; commas &= commas - 1) ++counted_;
      return;
    }
    // At most 32 of them: they fit in the slack.
    const char* field = field_;
    std::string_view* out = out_;
    for (; commas != 0; commas &= commas - 1) {
      const char* const fieldEnd = base + static_cast<unsigned>(std::countr_zero(commas));
      *out++ = {field, static_cast<std::size_t>(fieldEnd - field)};
      field = fieldEnd + 1;
    }
    field_ = field;
    out_ = out;
  }
  void EndAt(const char* fieldEnd) {
    if (static_cast<std::size_t>(out_ - begin_) < keep_ + PlainLineSlack) {
      *out_++ = {field_, static_cast<std::size_t>(fieldEnd - field_)};
    } else {
      ++counted_;
    }
    field_ = fieldEnd + 1;
  }
  // The line's end at `stop` (its LF, or a CR): a plain line when it is a LF or the
  // CR of a CR LF within [.., end).
  PlainLine Finish(const char* stop, const char* end) {
    const char* lineFeed = stop;
    if (*stop != '\n') {
      if (*stop != '\r' || stop + 1 == end || stop[1] != '\n') return {};
      lineFeed = stop + 1;
    }
    EndAt(stop);
    return {lineFeed, static_cast<std::size_t>(out_ - begin_) + counted_};
  }

 private:
  const char* field_;
  std::string_view* begin_;
  std::string_view* out_;
  std::size_t keep_;
  std::size_t counted_ = 0;
};

// The rest of the line a character at a time.
inline PlainLine ScanPlainRest(PlainFields& fields, const char* at, const char* end) {
  for (; at != end; ++at) {
    const char c = *at;
    if (c == ',') {
      fields.EndAt(at);
    } else if (c == '\n' || c == '\r' || c == '"') {
      return fields.Finish(at, end);
    }
  }
  return {};
}

}  // namespace detail

// The line that begins at `p` and ends before `end`, cut at its commas into `room`
// (the first room.size() - PlainLineSlack fields kept, all counted); a character at
// a time: for builds without SSE2, and the measure of the wide way.
inline PlainLine ScanPlainLineNarrow(const char* p, const char* end, std::span<std::string_view> room) {
  detail::PlainFields fields(p, room);
  return detail::ScanPlainRest(fields, p, end);
}

// The same, 32 characters a step where SSE2 is there: a mask of the commas and one
// of what ends the scan (LF, CR or a quote).
[[gnu::always_inline]] inline PlainLine ScanPlainLine(const char* p, const char* end,
                                                      std::span<std::string_view> room) {
#if defined(__SSE2__)
  using Chunk = char __attribute__((vector_size(16)));
  const auto places = [](auto mask) {
    return static_cast<std::uint32_t>(__builtin_ia32_pmovmskb128(reinterpret_cast<Chunk>(mask)));
  };
  const auto stopsIn = [](Chunk chunk) { return (chunk == '\n') | (chunk == '\r') | (chunk == '"'); };
  detail::PlainFields fields(p, room);
  const char* at = p;
  const auto step = [&](std::uint32_t commas, std::uint32_t stops) -> bool {
    if (stops == 0) {
      fields.EndAtEach(at, commas);
      return false;
    }
    const unsigned first = static_cast<unsigned>(std::countr_zero(stops));
    fields.EndAtEach(at, commas & ((std::uint32_t{1} << first) - 1));
    at += first;
    return true;
  };
  for (; end - at >= 32; at += 32) {
    Chunk low, high;
    std::memcpy(&low, at, sizeof low);
    std::memcpy(&high, at + 16, sizeof high);
    const std::uint32_t commas = places(low == ',') | places(high == ',') << 16;
    const std::uint32_t stops = places(stopsIn(low)) | places(stopsIn(high)) << 16;
    if (step(commas, stops)) return fields.Finish(at, end);
  }
  if (end - at >= 16) {
    Chunk chunk;
    std::memcpy(&chunk, at, sizeof chunk);
    if (step(places(chunk == ','), places(stopsIn(chunk)))) return fields.Finish(at, end);
    at += 16;
  }
  return detail::ScanPlainRest(fields, at, end);
#else
  return ScanPlainLineNarrow(p, end, room);
#endif
}

}  // namespace paycalc
