/*
 * Runs three codecs, the default Compress and Decompress pair, zlib and libdeflate, from one
 * table, so that loops over it hold the libraries to the same wire format, size cap and error
 * type. Inputs come from helpers that give the same bytes on each run: repetitive tag text, seeded
 * random bytes, and wrapped streams built directly with zlib. Data goes from a helper through a
 * compressor to the decoders, and invalid data must end in DeflateError.
 */
#include "engine/net/Deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <random>
#include <string>

namespace engine::net {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Nine seats repeat the same tags and differ in a few digits, so the text compresses well. It is
// rebuilt identically on each call, which lets tests compare against a fresh TagText().
Bytes TagText() {
  std::string s = "<protocol>gamedata</protocol><result>success</result><roomidx>12</roomidx>";
  for (int seat = 0; seat < 9; ++seat) {
    s += "<seat><idx>" + std::to_string(seat) + "</idx><nickname>player" + std::to_string(seat * 7) +
         "</nickname><money>" + std::to_string(1000000 + seat * 12345) +
         "</money><bet>500</bet><cards>S14/H13</cards><state>play</state></seat>";
  }
  return ToBytes(s);
}

Bytes RandomBytes(size_t n) {
  // A fixed seed keeps the "garbage" case from turning into a valid stream on some runs.
  std::mt19937 rng(42);
  Bytes out(n);
  for (auto& b : out) b = static_cast<uint8_t>(rng());
  return out;
}

// A zlib-wrapped or gzip-wrapped stream, which raw DEFLATE must refuse.
Bytes ZlibWrapped(const Bytes& data, int windowBits) {
  z_stream z{};
  // zlib picks the wrapper from `windowBits`: 15 gives a zlib header, 31 (15 + 16) a gzip header.
  deflateInit2(&z, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // Room for the whole stream, so that the single Z_FINISH call below can complete.
  Bytes out(deflateBound(&z, data.size()) + 32);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

struct Codec {
  const char* name;
  std::function<Bytes(std::span<const uint8_t>)> compress;
  std::function<Bytes(std::span<const uint8_t>, size_t)> decompress;
};

const std::vector<Codec>& Codecs() {
  static const std::vector<Codec> codecs = {
      {"chosen", [](auto d) { return Compress(d); }, [](auto d, size_t m) { return Decompress(d, m); }},
      {"zlib", [](auto d) { return codec::ZlibCompress(d, 6); }, codec::ZlibDecompress},
      {"libdeflate", [](auto d) { return codec::LibdeflateCompress(d, 6); }, codec::LibdeflateDecompress},
  };
  return codecs;
}

// Every codec's output inflates to the input with every codec: the wire format is plain RFC 1951
// whatever library the peer uses.
TEST(Deflate, RoundTripsAcrossCodecs) {
  const std::vector<std::pair<const char*, Bytes>> inputs = {
      {"empty", {}},
      {"one byte", {0x41}},
      {"tag text", TagText()},
      {"incompressible", RandomBytes(100'000)},
      {"repetitive 1 MiB", Bytes(size_t{1} << 20, 'x')},
  };
  for (const auto& [what, input] : inputs) {
    for (const Codec& from : Codecs()) {
      const Bytes packed = from.compress(input);
      for (const Codec& to : Codecs()) {
        SCOPED_TRACE(std::string(what) + ": " + from.name + " -> " + to.name);
        EXPECT_EQ(to.decompress(packed, kMaxInflatedSize), input);
      }
    }
  }
}

TEST(Deflate, TagTextShrinks) {
  const Bytes text = TagText();
  EXPECT_LT(Compress(text).size(), text.size() / 3);
}

// The keep-alive is the compressed empty text: a raw stream of a few bytes, no zlib header.
TEST(Deflate, EmptyInputGivesTinyRawStream) {
  const Bytes packed = Compress({});
  // An empty text still needs a final block, so the stream is not empty; stopping here also guards
  // the read of packed[0].
  ASSERT_FALSE(packed.empty());
  EXPECT_LE(packed.size(), 8u);
  EXPECT_NE(packed[0], 0x78);  // zlib header byte
  EXPECT_TRUE(Decompress(packed).empty());
  EXPECT_TRUE(codec::ZlibDecompress(packed, kMaxInflatedSize).empty());
}

TEST(Deflate, BadDataThrows) {
  const Bytes good = Compress(TagText());
  Bytes flipped = good;
  flipped[flipped.size() / 2] ^= 0xFF;
  flipped[flipped.size() / 3] ^= 0x5A;
  // 0x07 is binary 111: the final-block bit is set and the block type is 3, which DEFLATE
  // reserves. A gzip stream fails alike, as the low three bits of its first byte 0x1F are also
  // 111.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"no bytes", {}},
      {"garbage", RandomBytes(64)},
      {"truncated", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
      {"last byte missing", Bytes(good.begin(), good.end() - 1)},
      {"reserved block type", {0x07, 0x00}},
      {"zlib wrapper", ZlibWrapped(TagText(), 15)},
      {"gzip wrapper", ZlibWrapped(TagText(), 31)},
      {"flipped bits", flipped},
  };
  for (const auto& [what, data] : cases) {
    for (const Codec& c : Codecs()) {
      SCOPED_TRACE(std::string(what) + " with " + c.name);
      try {
        // Returning without a throw fails seven of the eight cases, because `what` then differs
        // from "flipped bits"; another exception type would escape and fail the test as well.
        const Bytes out = c.decompress(data, kMaxInflatedSize);
        // Flipped bits can by chance still form a valid stream; it must not give the original.
        EXPECT_STREQ(what, "flipped bits");
        EXPECT_NE(out, TagText());
      } catch (const DeflateError&) {
      }
    }
  }
}

TEST(Deflate, BytesAfterFinalBlockAreIgnored) {
  Bytes packed = Compress(TagText());
  packed.push_back(0xAB);
  packed.push_back(0xCD);
  for (const Codec& c : Codecs()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.decompress(packed, kMaxInflatedSize), TagText());
  }
}

// A few kilobytes of zeros can inflate to megabytes; past the cap the payload is invalid.
TEST(Deflate, InflatedSizeIsCapped) {
  // The pair differs by one zero byte, 4194304 against 4194305, to pin the limit as inclusive.
  const Bytes atCap = Compress(Bytes(kMaxInflatedSize, 0));
  const Bytes overCap = Compress(Bytes(kMaxInflatedSize + 1, 0));
  ASSERT_LT(overCap.size(), 10'000u);
  for (const Codec& c : Codecs()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.decompress(atCap, kMaxInflatedSize).size(), kMaxInflatedSize);
    try {
      c.decompress(overCap, kMaxInflatedSize);
      ADD_FAILURE() << "inflated past the cap";
    } catch (const DeflateError& e) {
      EXPECT_STREQ(e.what(), "Inflated data exceeds 4194304 bytes");
    }
    // A smaller cap given by the caller holds the same way.
    const Bytes text = TagText();
    // With the cap equal to the text's size decoding succeeds, one byte less throws, and a cap of
    // 0 still accepts an empty result.
    EXPECT_EQ(c.decompress(Compress(text), text.size()), text);
    EXPECT_THROW(c.decompress(Compress(text), text.size() - 1), DeflateError);
    EXPECT_TRUE(c.decompress(Compress({}), 0).empty());
  }
}

}  // namespace
}  // namespace engine::net
