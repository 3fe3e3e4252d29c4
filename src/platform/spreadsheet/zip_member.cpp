/*
 * Reads a zip archive through minizip, from a path or from bytes in memory, and hands out its
 * members as inflating streams. Opening a member first moves the archive's one current entry to
 * it, then judges the entry by what the directory states before anything is inflated. The member
 * shares the archive's handle, so it must be dropped before the archive, and reading it to its end
 * is what brings the size and checksum checks.
 */
#include "platform/spreadsheet/zip_member.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace paycalc {

// An archive read from memory: minizip's file functions over the bytes.
struct ZipArchive::Bytes {
  std::span<const std::uint8_t> data;
  // Never passes data.size(): Seek refuses a place beyond it and Read advances only by what it
  // copied.
  std::uint64_t at = 0;

  // The stream minizip passes to the other functions is the Bytes object itself; the path is
  // ignored.
  static voidpf ZCALLBACK Open(voidpf opaque, const void*, int) { return opaque; }
  static uLong ZCALLBACK Read(voidpf, voidpf stream, void* buffer, uLong size) {
    auto& bytes = *static_cast<Bytes*>(stream);
    const std::uint64_t left = bytes.data.size() - std::min<std::uint64_t>(bytes.at, bytes.data.size());
    // A read across the end is cut short: with 10 bytes left and 64 asked for, 10 are copied and
    // 10 returned.
    const auto got = static_cast<uLong>(std::min<std::uint64_t>(left, size));
    std::memcpy(buffer, bytes.data.data() + bytes.at, got);
    bytes.at += got;
    return got;
  }
  static uLong ZCALLBACK Write(voidpf, voidpf, const void*, uLong) { return 0; }
  static ZPOS64_T ZCALLBACK Tell(voidpf, voidpf stream) { return static_cast<Bytes*>(stream)->at; }
  static long ZCALLBACK Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto& bytes = *static_cast<Bytes*>(stream);
    const std::uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET   ? 0
                               : origin == ZLIB_FILEFUNC_SEEK_CUR ? bytes.at
                                                                  : bytes.data.size();
    if (base + offset > bytes.data.size()) return -1;
    bytes.at = base + offset;
    return 0;
  }
  static int ZCALLBACK Close(voidpf, voidpf) { return 0; }
  static int ZCALLBACK Error(voidpf, voidpf) { return 0; }
};

namespace {

constexpr const char* NotAZip = "not a workbook (not a zip archive, or a damaged one)";

}  // namespace

ZipArchive::ZipArchive(void* archive, std::unique_ptr<Bytes> bytes) : archive_(archive), bytes_(std::move(bytes)) {}

Result<std::unique_ptr<ZipArchive>> ZipArchive::OpenFile(const std::string& path) {
  unzFile archive = unzOpen64(path.c_str());
  if (archive == nullptr) return Failure{0, NotAZip};
  return std::unique_ptr<ZipArchive>(new ZipArchive(archive, nullptr));
}

Result<std::unique_ptr<ZipArchive>> ZipArchive::OpenBytes(std::span<const std::uint8_t> data) {
  auto bytes = std::make_unique<Bytes>();
  bytes->data = data;
  // The last entry is the opaque pointer that Open returns. Bytes lives on the heap, so its
  // address holds when the unique_ptr moves into the archive.
  zlib_filefunc64_def functions{Bytes::Open, Bytes::Read,  Bytes::Write, Bytes::Tell,
                                Bytes::Seek, Bytes::Close, Bytes::Error, bytes.get()};
  unzFile archive = unzOpen2_64("", &functions);
  if (archive == nullptr) return Failure{0, NotAZip};
  return std::unique_ptr<ZipArchive>(new ZipArchive(archive, std::move(bytes)));
}

// bytes_ is freed after this body, so minizip can still call Close on it here.
ZipArchive::~ZipArchive() { unzClose(archive_); }

// The 1 makes minizip compare names with case.
bool ZipArchive::Has(const std::string& name) const { return unzLocateFile(archive_, name.c_str(), 1) == UNZ_OK; }

Result<std::unique_ptr<ZipArchive::Member>> ZipArchive::Open(const std::string& name) {
  if (unzLocateFile(archive_, name.c_str(), 1) != UNZ_OK) {
    return Failure{0, "not a workbook of this kind (no " + name + " in it)"};
  }
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(archive_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return Failure{0, name + ": its entry in the archive is damaged"};
  }
  // Bit 0 of the flags: the member is encrypted.
  if ((info.flag & 1) != 0) {
    return Failure{0, "the workbook is encrypted (" + name + "): save it without a password"};
  }
  if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
    return Failure{
        0, name + ": packed in a way a workbook is not (method " + std::to_string(info.compression_method) + ")"};
  }
  if (info.uncompressed_size > MaxMemberBytes) {
    return Failure{0, name + ": " + std::to_string(info.uncompressed_size) +
                          " bytes unpacked, more than a sheet of the largest size"};
  }
  // Dividing keeps the comparison from overflowing. 20 MiB unpacked is 20971520, and 20971520 /
  // 200 = 104857, so a packed size of 100000 is refused and reported as 209 times.
  if (info.uncompressed_size > RatioCheckedBytes && info.uncompressed_size / MaxPackingRatio > info.compressed_size) {
    return Failure{0, name + ": inflates " +
                          std::to_string(info.uncompressed_size / std::max<std::uint64_t>(info.compressed_size, 1)) +
                          " times, far more than a sheet does (a zip bomb?)"};
  }
  if (unzOpenCurrentFile(archive_) != UNZ_OK) {
    return Failure{0, name + ": cannot be unpacked"};
  }
  return std::unique_ptr<Member>(new Member(archive_, name, info.uncompressed_size));
}

ZipArchive::Member::Member(void* archive, std::string name, std::uint64_t statedSize)
    : archive_(archive), name_(std::move(name)), statedSize_(statedSize) {}

ZipArchive::Member::~Member() {
  if (!ended_) unzCloseCurrentFile(archive_);
}

long ZipArchive::Member::Read(std::span<char> buffer) {
  // A fault is lasting: later calls return -1 again without touching minizip.
  if (!fault_.empty()) return -1;
  if (ended_) return 0;
  // The member is inflated no further than the size its entry states; data past it
  // shows as a checksum that does not match.
  const auto ask = static_cast<unsigned>(std::min<std::size_t>(buffer.size(), 1u << 20));
  const int got = unzReadCurrentFile(archive_, buffer.data(), ask);
  if (got < 0) {
    fault_ = name_ + ": damaged (it does not inflate)";
    return -1;
  }
  read_ += static_cast<std::uint64_t>(got);
  if (got == 0) {
    // Checked before closing, because minizip compares the checksum only once all the stated bytes
    // have been read.
    if (read_ != statedSize_) {
      fault_ = name_ + ": ends before its stated size of " + std::to_string(statedSize_) + " bytes";
      return -1;
    }
    if (unzCloseCurrentFile(archive_) == UNZ_CRCERROR) {
      fault_ = name_ + ": damaged, or inflates past its stated size of " + std::to_string(statedSize_) +
               " bytes (its checksum does not match)";
      return -1;
    }
    // Tells the destructor that the entry is already closed.
    ended_ = true;
  }
  return got;
}

}  // namespace paycalc
