// Decompress must turn any bytes into either a result within the cap or a DeflateError. The two
// codecs must agree on what a stream inflates to, and Compress must round-trip.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/net/Deflate.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace net = engine::net;

// Smaller than the real cap so that inputs reach it often and quickly.
constexpr size_t kFuzzCap = size_t{256} << 10;

template <class F>
std::optional<Bytes> Try(F&& f) {
  try {
    return f();
  } catch (const net::DeflateError&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> in(data, size);

  const auto viaLibdeflate = Try([&] { return net::codec::LibdeflateDecompress(in, kFuzzCap); });
  const auto viaZlib = Try([&] { return net::codec::ZlibDecompress(in, kFuzzCap); });
  if (viaLibdeflate && viaLibdeflate->size() > kFuzzCap) std::abort();
  if (viaZlib && viaZlib->size() > kFuzzCap) std::abort();
  // Both accepted the stream: they must have read the same bytes out of it.
  if (viaLibdeflate && viaZlib && *viaLibdeflate != *viaZlib) std::abort();

  (void)Try([&] { return net::Decompress(in); });

  const Bytes packed = net::Compress(in);
  if (net::Decompress(packed, size) != Bytes(in.begin(), in.end())) std::abort();
  return 0;
}
