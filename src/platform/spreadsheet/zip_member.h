// The members of a workbook's zip archive, read as streams with the checks that
// keep a hostile archive from costing more than a sheet of the largest size would:
// no encrypted member, no member larger than MaxMemberBytes or packed tighter than
// MaxPackingRatio, and none inflated past the size its directory states (minizip
// stops there, and the checksum then shows the member as damaged).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"

namespace paycalc {

class ZipArchive {
 public:
  // The largest member read: the XML of a sheet of 1,048,576 rows of ten cells.
  static constexpr std::uint64_t MaxMemberBytes = std::uint64_t{1} << 30;
  // Above this many bytes a member must inflate to no more than MaxPackingRatio times
  // its packed size: sheet XML packs about 10 to 40 times, a zip bomb about 1000.
  static constexpr std::uint64_t RatioCheckedBytes = 16 * 1024 * 1024;
  static constexpr std::uint64_t MaxPackingRatio = 200;

  // The archive, or why the file or the bytes are not a zip archive (error number 0).
  static Result<std::unique_ptr<ZipArchive>> OpenFile(const std::string& path);
  // The bytes must outlive the archive.
  static Result<std::unique_ptr<ZipArchive>> OpenBytes(std::span<const std::uint8_t> bytes);
  ~ZipArchive();
  struct Bytes;
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  bool Has(const std::string& name) const;

  // One member being inflated; one at a time.
  class Member {
   public:
    ~Member();
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;
    // Up to `buffer.size()` bytes of the member; 0 at its end; -1 on a fault, with
    // the reason in Fault().
    long Read(std::span<char> buffer);
    const std::string& Fault() const { return fault_; }

   private:
    friend class ZipArchive;
    Member(void* archive, std::string name, std::uint64_t statedSize);
    void* archive_;
    std::string name_;
    std::uint64_t statedSize_;
    std::uint64_t read_ = 0;
    bool ended_ = false;  // read to its end and closed, its checksum checked
    std::string fault_;
  };
  // The member, or why it cannot be read (error number 0): missing, encrypted, too large.
  Result<std::unique_ptr<Member>> Open(const std::string& name);

 private:
  ZipArchive(void* archive, std::unique_ptr<Bytes> bytes);
  void* archive_;  // minizip's unzFile
  std::unique_ptr<Bytes> bytes_;
};

}  // namespace paycalc
