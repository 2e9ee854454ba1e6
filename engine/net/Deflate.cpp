#include "engine/net/Deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace engine::net {
namespace {

constexpr int kLevel = 6;
// Raw DEFLATE in zlib: negative window bits drop the zlib wrapper.
constexpr int kZlibRawWindowBits = -15;
constexpr int kZlibMemLevel = 8;

[[noreturn]] void ThrowInvalid() { throw DeflateError("Invalid DEFLATE data"); }

[[noreturn]] void ThrowTooLarge(size_t maxSize) {
  throw DeflateError("Inflated data exceeds " + std::to_string(maxSize) + " bytes");
}

// First guess of the inflated size; text messages shrink about four to eight times.
size_t InitialOutputSize(size_t inputSize, size_t maxSize) {
  const size_t guess = std::max<size_t>(inputSize * 8, 4096);
  return std::min(guess, maxSize);
}

// ---- zlib: one deflate and one inflate stream per thread, reset between messages. ----

struct ZlibDeflater {
  z_stream stream{};
  int level = -1;
  bool ready = false;
  ~ZlibDeflater() {
    if (ready) deflateEnd(&stream);
  }
  z_stream& Get(int wantedLevel) {
    if (ready && level != wantedLevel) {
      deflateEnd(&stream);
      ready = false;
    }
    if (!ready) {
      stream = z_stream{};
      if (deflateInit2(&stream, wantedLevel, Z_DEFLATED, kZlibRawWindowBits, kZlibMemLevel,
                       Z_DEFAULT_STRATEGY) != Z_OK) {
        throw DeflateError("Cannot start the DEFLATE compressor");
      }
      ready = true;
      level = wantedLevel;
    } else {
      deflateReset(&stream);
    }
    return stream;
  }
};

struct ZlibInflater {
  z_stream stream{};
  bool ready = false;
  ~ZlibInflater() {
    if (ready) inflateEnd(&stream);
  }
  z_stream& Get() {
    if (!ready) {
      stream = z_stream{};
      if (inflateInit2(&stream, kZlibRawWindowBits) != Z_OK) {
        throw DeflateError("Cannot start the DEFLATE decompressor");
      }
      ready = true;
    } else {
      inflateReset(&stream);
    }
    return stream;
  }
};

// ---- libdeflate: one compressor per level in use and one decompressor per thread. ----

struct LibdeflateCompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct LibdeflateDecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

libdeflate_compressor* ThreadCompressor(int level) {
  thread_local std::unique_ptr<libdeflate_compressor, LibdeflateCompressorFree> compressor;
  thread_local int compressorLevel = -1;
  if (!compressor || compressorLevel != level) {
    compressor.reset(libdeflate_alloc_compressor(level));
    if (!compressor) throw DeflateError("Cannot start the DEFLATE compressor");
    compressorLevel = level;
  }
  return compressor.get();
}

libdeflate_decompressor* ThreadDecompressor() {
  thread_local std::unique_ptr<libdeflate_decompressor, LibdeflateDecompressorFree> decompressor;
  if (!decompressor) {
    decompressor.reset(libdeflate_alloc_decompressor());
    if (!decompressor) throw DeflateError("Cannot start the DEFLATE decompressor");
  }
  return decompressor.get();
}

}  // namespace

namespace codec {

std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data, int level) {
  if (data.size() > std::numeric_limits<uInt>::max()) throw DeflateError("Input too large");
  thread_local ZlibDeflater deflater;
  z_stream& z = deflater.Get(level);
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = const_cast<Bytef*>(data.data());  // zlib's API is not const-correct
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  // deflateBound guarantees room for the whole stream in one call.
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw DeflateError("DEFLATE compression failed");
  out.resize(z.total_out);
  return out;
}

std::vector<uint8_t> ZlibDecompress(std::span<const uint8_t> data, size_t maxSize) {
  if (data.size() > std::numeric_limits<uInt>::max()) ThrowInvalid();
  thread_local ZlibInflater inflater;
  z_stream& z = inflater.Get();
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());

  // One byte of room past the cap tells "exactly at the cap" from "over it".
  const size_t limit = maxSize + 1;
  std::vector<uint8_t> out(std::min(InitialOutputSize(data.size(), maxSize) + 1, limit));
  size_t produced = 0;
  for (;;) {
    z.next_out = out.data() + produced;
    z.avail_out = static_cast<uInt>(out.size() - produced);
    const int rc = inflate(&z, Z_NO_FLUSH);
    produced = out.size() - z.avail_out;
    if (produced > maxSize) ThrowTooLarge(maxSize);
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK && rc != Z_BUF_ERROR) ThrowInvalid();
    if (z.avail_out == 0) {
      out.resize(std::min(out.size() * 2, limit));
      continue;
    }
    // Output room left but no progress: the input ended before the final block did.
    ThrowInvalid();
  }
  out.resize(produced);
  return out;
}

std::vector<uint8_t> LibdeflateCompress(std::span<const uint8_t> data, int level) {
  libdeflate_compressor* c = ThreadCompressor(level);
  std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c, data.size()));
  const size_t n = libdeflate_deflate_compress(c, data.data(), data.size(), out.data(), out.size());
  if (n == 0) throw DeflateError("DEFLATE compression failed");
  out.resize(n);
  return out;
}

std::vector<uint8_t> LibdeflateDecompress(std::span<const uint8_t> data, size_t maxSize) {
  libdeflate_decompressor* d = ThreadDecompressor();
  // libdeflate inflates in one call into a buffer of known size: start from a guess and grow it
  // up to the cap, starting over each time it reports the buffer too small.
  std::vector<uint8_t> out(InitialOutputSize(data.size(), maxSize));
  for (;;) {
    size_t produced = 0;
    const libdeflate_result rc =
        libdeflate_deflate_decompress(d, data.data(), data.size(), out.data(), out.size(), &produced);
    if (rc == LIBDEFLATE_SUCCESS) {
      out.resize(produced);
      return out;
    }
    if (rc != LIBDEFLATE_INSUFFICIENT_SPACE) ThrowInvalid();
    if (out.size() >= maxSize) ThrowTooLarge(maxSize);
    // Growing by four keeps the repeated work of a large payload to a third of its size.
    out.resize(std::min(out.size() * 4, maxSize));
  }
}

}  // namespace codec

// libdeflate against zlib on a 3 KB snapshot at level 6 (bench/net/DeflateBench.cpp, medians of
// repeated runs): about even to compress (25 us against 27 us, slightly smaller output), 4.3 us
// against 5.8 us to inflate, which every received message pays, and 0.04 us against 2.2 us for
// the empty keep-alive (zlib's reset clears its tables).
std::vector<uint8_t> Compress(std::span<const uint8_t> data) {
  return codec::LibdeflateCompress(data, kLevel);
}

std::vector<uint8_t> Decompress(std::span<const uint8_t> data, size_t maxSize) {
  return codec::LibdeflateDecompress(data, maxSize);
}

}  // namespace engine::net
