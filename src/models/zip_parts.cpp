/*
 * Unpacks one part of a ZIP package and compares the result with what its directory record states.
 * CheckZipPart reads the record, finds the data through the local header, then either takes stored
 * bytes as they are or hands deflated ones to Inflate. Both ways yield a length and a CRC-32,
 * which are compared at the end. A mismatch leaves through Damaged as a ModelError.
 */
#include "models/zip_parts.h"

#include <zlib.h>

#include <string>
#include <vector>

#include "models/byte_reading.h"
#include "models/model_error.h"

namespace dotveil {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::size_t kLocalHeaderBytes = 30;
constexpr std::uint64_t kStored = 0;
constexpr std::uint64_t kDeflated = 8;
// The unpacked bytes pass through a buffer of this size, so checking without keeping them takes
// little memory, however large the part.
constexpr std::size_t kInflateChunk = 64 * 1024;

[[noreturn]] void Damaged(const std::string& what) {
  throw ModelError("the 3MF package is damaged: " + what);
}

// The unpacked bytes' CRC-32 and length, inflating a raw deflate stream a chunk at a time.
void Inflate(Bytes packed, std::uint64_t unpacked_size, std::uint32_t& crc,
             std::uint64_t& unpacked, std::vector<std::uint8_t>* kept) {
  z_stream stream{};
  // Negative window bits tell zlib to expect raw deflate data, as ZIP stores it, without zlib's
  // own header and checksum.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) Damaged("its parts cannot be unpacked");
  std::vector<Bytef> chunk(kInflateChunk);
  // zlib declares its input pointer non-const but only reads through it.
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = chunk.size() - stream.avail_out;
    unpacked += produced;
    crc = static_cast<std::uint32_t>(crc32(crc, chunk.data(), static_cast<uInt>(produced)));
    // Stopping before the insert keeps the kept bytes within the stated size, however far the data
    // would expand.
    if (unpacked > unpacked_size) break;  // more than stated: no need to go on
    if (kept) kept->insert(kept->end(), chunk.data(), chunk.data() + produced);
    if (status == Z_BUF_ERROR && stream.avail_in == 0) break;  // the packed bytes ran out
  }
  inflateEnd(&stream);
  // An overlong part is let through here; the caller's size comparison then refuses it with its
  // own message.
  if (status != Z_STREAM_END && unpacked <= unpacked_size)
    Damaged("a part's packed bytes do not unpack");
}

}  // namespace

void CheckZipPart(Bytes bytes, std::size_t directory_record, std::size_t directory_start,
                  std::vector<std::uint8_t>* kept) {
  // The record's fields sit at fixed offsets, little-endian. The caller must pass the start of a
  // complete record, as its bounds are not checked here.
  const std::uint64_t method = ReadUnsigned(bytes, directory_record + 10, 2);
  const auto stated_crc = static_cast<std::uint32_t>(ReadUnsigned(bytes, directory_record + 16, 4));
  const std::uint64_t packed_size = ReadUnsigned(bytes, directory_record + 20, 4);
  const std::uint64_t unpacked_size = ReadUnsigned(bytes, directory_record + 24, 4);
  const std::uint64_t local = ReadUnsigned(bytes, directory_record + 42, 4);
  if (local + kLocalHeaderBytes > directory_start ||
      ReadUnsigned(bytes, static_cast<std::size_t>(local), 4) != kLocalHeaderSignature)
    Damaged("a part's header is missing");
  const std::size_t here = static_cast<std::size_t>(local);
  // The local header states its own name and extra-field lengths, so the data's start is taken
  // from there. A header at 100 with a 19-byte name and no extra field puts the data at 100 + 30 +
  // 19 = 149.
  const std::uint64_t data = local + kLocalHeaderBytes + ReadUnsigned(bytes, here + 26, 2) +
                             ReadUnsigned(bytes, here + 28, 2);
  // The sums are 64-bit and their terms at most 32-bit, so they cannot wrap past this check.
  if (data + packed_size > directory_start) Damaged("a part is longer than the package");
  const Bytes packed = bytes.subspan(static_cast<std::size_t>(data),
                                     static_cast<std::size_t>(packed_size));
  std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
  std::uint64_t unpacked = 0;
  if (method == kStored) {
    crc = static_cast<std::uint32_t>(crc32(crc, packed.data(), static_cast<uInt>(packed.size())));
    unpacked = packed.size();
    // Stored bytes replace what kept held, while inflated ones are appended, so the vector should
    // arrive empty. If a check below throws, it still holds the refused bytes.
    if (kept) kept->assign(packed.begin(), packed.end());
  } else if (method == kDeflated) {
    Inflate(packed, unpacked_size, crc, unpacked, kept);
  } else {
    Damaged("a part is packed in a way 3MF does not use (method " + Decimal(method) + ")");
  }
  if (unpacked != unpacked_size) Damaged("a part does not unpack to the size it states");
  if (crc != stated_crc) Damaged("a part's checksum does not match");
}

}  // namespace dotveil
