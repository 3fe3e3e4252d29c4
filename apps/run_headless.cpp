/*
 * Runs the program without a window: a HeadlessHost supplies the screen, clock and keys, and the
 * printer is wrapped so that its bytes can be kept. Whatever can be refused, such as a bad --at,
 * an unwritable screenshot folder or a faulty key script, is refused before the run starts. The
 * host is installed only around the run and the writing of its records. The run's own exit code
 * takes precedence over an error in writing the records.
 */
#include "run_headless.h"

#include <sys/stat.h>
#include <sysexits.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/civil_time.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/key_script_file.h"
#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/screenshot.h"
#include "run_support.h"

namespace paycalc {

namespace {

void Now(CalendarDate& date, TimeOfDay& time) {
  // One clock reading serves both results, so the date and the time cannot fall on different sides
  // of midnight.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 becomes year
  // 2024, month 1. The weekday is passed as it comes, with 0 for Sunday.
  date = CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
  time = TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, 0};
}

// 0 when a file can be made at path as far as its folder tells, else why not.
int FolderUnwritable(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare "shot.png" has no parent folder, so the current one is tested; "out/shot.png" tests
  // "out".
  const std::string dir = folder.empty() ? "." : folder.string();
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  // Only the folder is asked, so a later write can still fail, for instance on a full disk;
  // WriteRecords reports that.
  return ::access(dir.c_str(), W_OK) == 0 ? 0 : errno;
}

// What a headless run leaves when it ends: the tones (and the printer stream) in
// the --record folder, the screenshot. Each file is whole or not there; the first
// that cannot be written gives the exit code, its error number, said in one line.
int WriteRecords(const char* program, const Options& options, HeadlessHost& host,
                 const std::vector<std::uint8_t>& printed) {
  int code = 0;
  // A failure does not stop the files that follow: each gets its own line, while code keeps the
  // first error number.
  const auto keep = [&](const std::string& path, std::string_view bytes) {
    if (const Outcome written = WriteFileWhole(path, bytes); !written) {
      const int error = written.error().number;
      std::fprintf(stderr, "%s: cannot write %s: %s (error %d)\n", program, path.c_str(), std::strerror(error), error);
      if (code == 0) code = error;
    }
  };
  if (options.record) {
    std::string csv = "start_ms,hz,ms\n";
    for (const ToneRecord& tone : host.Tones()) {
      csv += std::to_string(tone.startMs) + ',' + std::to_string(tone.hz) + ',' + std::to_string(tone.ms) + '\n';
    }
    keep(*options.record + "/tones.csv", csv);
    // The length is passed along, so zero bytes in the printer stream do not cut it short.
    keep(*options.record + "/printer.prn",
         std::string_view(reinterpret_cast<const char*>(printed.data()), printed.size()));
  }
  if (options.screenshot) {
    if (const Outcome written = WriteScreenshot(*options.screenshot, host.Screen(), host.MonochromeAdapter());
        !written) {
      const int error = written.error().number;
      std::fprintf(stderr, "%s: cannot write the screenshot %s: %s\n", program, options.screenshot->c_str(),
                   std::strerror(error));
      if (code == 0) code = error;
    }
  }
  return code;
}

// Keeps a copy of everything the printer receives, for --record.
class RecordingPrinter final : public PrinterPort {
 public:
  // Holds a reference only: the inner printer must outlive this object.
  explicit RecordingPrinter(PrinterPort& inner) : inner_(inner) {}
  std::uint8_t Status() override { return inner_.Status(); }
  std::uint8_t Initialise() override { return inner_.Initialise(); }
  void PrintBytes(const std::uint8_t* bytes, std::size_t count) override {
    // PrintBytes returns no result, so its bytes are recorded whatever becomes of them.
    received.insert(received.end(), bytes, bytes + count);
    inner_.PrintBytes(bytes, count);
  }
  int Write(const std::uint8_t* bytes, std::size_t count) override {
    const int error = inner_.Write(bytes, count);
    // A write that reports an error adds nothing, not even a part that may have gone out, so a
    // caller that sends the same bytes again does not record them twice.
    if (error == 0) received.insert(received.end(), bytes, bytes + count);
    return error;
  }
  std::string Name() const override { return inner_.Name(); }
  bool RealDevice() const override { return inner_.RealDevice(); }
  std::vector<std::uint8_t> received;

 private:
  PrinterPort& inner_;
};

}  // namespace

int RunHeadless(const char* program, const Options& options) {
  EndCleanlyOn({SIGINT, SIGTERM, SIGHUP});
  HeadlessOptions hostOptions;
  hostOptions.mono = options.mono;
  hostOptions.dataFolders = DataFolders();
  if (options.at) {
    const Result<CivilMoment> moment = ReadCivilMoment(*options.at);
    if (!moment) {
      return Usage(program,
                   "--at wants \"YYYY-MM-DD HH:MM:SS\", got \"" + *options.at + "\": " + moment.error().message);
    }
    hostOptions.startDate = moment->date;
    hostOptions.startTime = moment->time;
  } else {
    Now(hostOptions.startDate, hostOptions.startTime);
  }
  // The screenshot is written when the run ends: a name that cannot be written is
  // refused before the run rather than after it.
  if (options.screenshot) {
    if (const int error = FolderUnwritable(*options.screenshot)) {
      std::fprintf(stderr, "%s: cannot write the screenshot %s: %s\n", program, options.screenshot->c_str(),
                   std::strerror(error));
      return error;
    }
  }
  HeadlessHost host(hostOptions);
  host.SetPauses(PausePolicy{options.responsive});
  const auto printer = OpenPrinter(program, options);
  if (!printer) return printer.error().number;
  // Everything the host prints passes through this wrapper, and its received bytes become
  // printer.prn. They are gathered without --record too, but then not written.
  RecordingPrinter recording(**printer);
  host.SetPrinter(&recording);
  if (options.keys) {
    const Result<std::string> script = ReadKeyScriptText(*options.keys);
    // Two kinds of failure are told apart by the number: nonzero is a system error and becomes the
    // exit code, while a failure with number 0 is described by its message and ends in EX_USAGE.
    const int readError = script ? 0 : script.error().number;
    // Asked to end while the script was still coming (a pipe): ended, as asked.
    if (readError == EINTR && ProgramEndRequested()) return 0;
    if (readError != 0) {
      std::fprintf(stderr, "%s: cannot read key script %s: %s\n", program, options.keys->c_str(),
                   std::strerror(readError));
      return readError;
    }
    if (!script) {
      std::fprintf(stderr, "%s: key script %s: %s\n", program, options.keys->c_str(), script.error().message.c_str());
      return EX_USAGE;
    }
    try {
      // Waits past the virtual clock's end would leave the rest of the script untyped.
      CheckKeyScript(*script, hostOptions.virtualTimeLimitMs);
      host.QueueScript(*script);
    } catch (const KeyScriptError& error) {
      std::fprintf(stderr, "%s: key script %s: %s\n", program, options.keys->c_str(), error.what());
      return EX_USAGE;
    }
  }
  // A folder left from an earlier run is used again. Only the last level is made: for "a/b", "a"
  // must already exist.
  if (options.record && ::mkdir(options.record->c_str(), 0777) != 0 && errno != EEXIST) {
    const int error = errno;
    std::fprintf(stderr, "%s: cannot create %s: %s\n", program, options.record->c_str(), std::strerror(error));
    return error;
  }
  const std::string snapDir = options.record ? *options.record + "/" : std::string();
  host.OnSnap([&, program](const std::string& name) {
    // The ending is matched in lower case only, and the name must be longer than it: with --record
    // out, "menu" and "menu.png" both give "out/menu.png", while "menu.PNG" gives
    // "out/menu.PNG.png".
    const bool hasPng = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    const std::string path = snapDir + name + (hasPng ? "" : ".png");
    // A snapshot that cannot be written is reported but does not affect the exit code, unlike the
    // files of WriteRecords.
    if (const Outcome written = WriteScreenshot(path, host.Screen(), host.MonochromeAdapter()); !written) {
      std::fprintf(stderr, "%s: cannot write %s: %s\n", program, path.c_str(), std::strerror(written.error().number));
    }
  });
  InstallHost(&host);
  const int code = RunGuarded(options.firstArgument);
  // Written whatever code the run returned, so a failed run still leaves its tones, printer bytes
  // and screenshot.
  const int recordCode = WriteRecords(program, options, host, recording.received);
  // The host is a local object, so it is taken out before it is destroyed.
  InstallHost(nullptr);
  return code != 0 ? code : recordCode;
}

}  // namespace paycalc
