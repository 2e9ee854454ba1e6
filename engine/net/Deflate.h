#pragma once
// Raw DEFLATE (RFC 1951: no zlib or gzip header, trailer or checksum) for the game protocol, whose
// every message is compressed on its own. Both calls are thread-safe; each thread keeps its own
// reusable codec state, so a stream of small messages costs no allocation of codec tables.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace engine::net {

// Bad, truncated or oversized compressed input. The caller logs it and drops the payload.
class DeflateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Largest inflated payload accepted: a message that inflates past this is invalid. Guards
// against small inputs that expand enormously.
inline constexpr size_t kMaxInflatedSize = size_t{4} << 20;

// Compresses `data` into one complete raw DEFLATE stream (final block set). Zero bytes give a
// valid stream of a few bytes that inflates to zero bytes.
std::vector<uint8_t> Compress(std::span<const uint8_t> data);

// Inflates one raw DEFLATE stream. Bytes after the stream's final block are ignored. Throws
// DeflateError when the data is not a complete valid stream or would inflate to more than
// `maxSize` bytes.
std::vector<uint8_t> Decompress(std::span<const uint8_t> data, size_t maxSize = kMaxInflatedSize);

// Both codecs, named, for the benchmark and the cross-checks in the tests. Compress and
// Decompress above use the one that measured faster on protocol-sized messages.
namespace codec {
std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data, int level);
std::vector<uint8_t> ZlibDecompress(std::span<const uint8_t> data, size_t maxSize);
std::vector<uint8_t> LibdeflateCompress(std::span<const uint8_t> data, int level);
std::vector<uint8_t> LibdeflateDecompress(std::span<const uint8_t> data, size_t maxSize);
}  // namespace codec

}  // namespace engine::net
