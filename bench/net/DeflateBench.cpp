// Raw DEFLATE on protocol-sized messages: zlib against libdeflate, both ways, at the levels that
// matter, plus the empty keep-alive. Engine::net::Compress/Decompress use the winner.
//   tamblor_net_bench --benchmark_filter=Deflate

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>

#include "engine/net/Deflate.h"

namespace {

using engine::net::kMaxInflatedSize;
namespace codec = engine::net::codec;
using Bytes = std::vector<uint8_t>;

// A table snapshot of the size and shape the server sends about three times a second.
Bytes GameDataMessage() {
  std::string s =
      "<protocol>gamedata</protocol><result>success</result><roomidx>1042</roomidx>"
      "<blind>2</blind><state>betting</state><turn>4</turn><dealer>1</dealer>"
      "<board>S14/H10/D7</board><pot>1250000</pot><jackpot>98765432</jackpot>";
  const char* names[] = {"Bataa", "Tsetseg", "Khulan", "Ganbold", "Saraa",
                         "Temuulen", "Enkhjin", "Oyunaa", "Dorj"};
  // The numbers and names differ from seat to seat, so DEFLATE finds long repeated tags but cannot
  // replace a whole seat with one back-reference.
  for (int seat = 0; seat < 9; ++seat) {
    s += "<seat><seatidx>" + std::to_string(seat) + "</seatidx><useridx>" +
         std::to_string(100234 + seat * 917) + "</useridx><nickname>" + names[seat] +
         "</nickname><avatar>" + std::to_string(seat % 5 + 1) + "</avatar><money>" +
         std::to_string(5000000 + seat * 123457) + "</money><bet>" + std::to_string(seat * 25000) +
         "</bet><betting>" + std::to_string(seat % 6) + "</betting><cards>" +
         (seat == 4 ? "C13/D13" : "") + "</cards><ready>t</ready><out>f</out></seat>";
  }
  for (int h = 0; h < 12; ++h) {
    s += "<history><type>Betting</type><seatidx>" + std::to_string(h) + "</seatidx><money>" +
         std::to_string(25000 * (h + 1)) + "</money></history>";
  }
  return Bytes(s.begin(), s.end());
}

// Built on the first call and then shared, so the benchmarks work on the same bytes.
const Bytes& Message() {
  static const Bytes m = GameDataMessage();
  return m;
}

// zlib with a new stream each call: what a naive wrapper does, for comparison.
Bytes ZlibFreshCompress(std::span<const uint8_t> data, int level) {
  // Zeroing matters: null allocator fields make zlib use its default allocation functions.
  z_stream z{};
  // Negative window bits ask for raw DEFLATE with a 32 KiB window, without the zlib header and
  // checksum.
  deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // The bound is asked for after the stream is set up, so it reflects these settings. With that
  // much room a single deflate call with Z_FINISH completes the stream, and no loop is needed.
  Bytes out(deflateBound(&z, data.size()));
  // zlib's next_in is not const by default, but deflate only reads through it.
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  // Cuts the buffer from the upper bound down to the bytes written.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// The codec is a template argument, so the call is fixed at compile time and each instance times
// one implementation. The benchmark's first argument is the compression level.
template <Bytes (*Fn)(std::span<const uint8_t>, int)>
void Compress(benchmark::State& state, const Bytes& input) {
  const int level = static_cast<int>(state.range(0));
  size_t packed = 0;
  for (auto _ : state) {
    Bytes out = Fn(input, level);
    packed = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  // Throughput counts the unpacked bytes, here and in Decompress, so the rates of both directions
  // can be compared. For the empty input it is zero and only the time per call tells anything.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.counters["in"] = static_cast<double>(input.size());
  state.counters["out"] = static_cast<double>(packed);
}

template <Bytes (*Fn)(std::span<const uint8_t>, size_t)>
void Decompress(benchmark::State& state, const Bytes& input) {
  // The input is packed by zlib whichever decoder is measured, so both decoders read the same
  // stream. Here the benchmark's argument is the level of that packing, done once outside the
  // timing.
  const Bytes packed = codec::ZlibCompress(input, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The second argument is the limit on the unpacked size, not the expected size, so the decoder
    // is not told how long the message is.
    Bytes out = Fn(packed, kMaxInflatedSize);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

const Bytes kEmpty;

void BM_Deflate_Zlib_Compress(benchmark::State& s) { Compress<codec::ZlibCompress>(s, Message()); }
void BM_Deflate_ZlibFresh_Compress(benchmark::State& s) { Compress<ZlibFreshCompress>(s, Message()); }
void BM_Deflate_Libdeflate_Compress(benchmark::State& s) { Compress<codec::LibdeflateCompress>(s, Message()); }
void BM_Deflate_Zlib_Decompress(benchmark::State& s) { Decompress<codec::ZlibDecompress>(s, Message()); }
void BM_Deflate_Libdeflate_Decompress(benchmark::State& s) { Decompress<codec::LibdeflateDecompress>(s, Message()); }
void BM_Deflate_Zlib_CompressEmpty(benchmark::State& s) { Compress<codec::ZlibCompress>(s, kEmpty); }
void BM_Deflate_Libdeflate_CompressEmpty(benchmark::State& s) { Compress<codec::LibdeflateCompress>(s, kEmpty); }
void BM_Deflate_Zlib_DecompressEmpty(benchmark::State& s) { Decompress<codec::ZlibDecompress>(s, kEmpty); }
void BM_Deflate_Libdeflate_DecompressEmpty(benchmark::State& s) { Decompress<codec::LibdeflateDecompress>(s, kEmpty); }

// The chosen pair, as the protocol client calls it.
void BM_Deflate_Chosen_RoundTrip(benchmark::State& state) {
  for (auto _ : state) {
    // One iteration covers both directions, while the byte count below takes the message once.
    Bytes out = engine::net::Decompress(engine::net::Compress(Message()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Message().size()));
}

// The helpers read the level from range(0), so a benchmark built on them needs an Arg. The round
// trip at the end reads none and has none.
BENCHMARK(BM_Deflate_Zlib_Compress)->Arg(1)->Arg(6)->Arg(9);
BENCHMARK(BM_Deflate_ZlibFresh_Compress)->Arg(6);
BENCHMARK(BM_Deflate_Libdeflate_Compress)->Arg(1)->Arg(6)->Arg(9);
BENCHMARK(BM_Deflate_Zlib_Decompress)->Arg(6);
BENCHMARK(BM_Deflate_Libdeflate_Decompress)->Arg(6);
BENCHMARK(BM_Deflate_Zlib_CompressEmpty)->Arg(6);
BENCHMARK(BM_Deflate_Libdeflate_CompressEmpty)->Arg(6);
BENCHMARK(BM_Deflate_Zlib_DecompressEmpty)->Arg(6);
BENCHMARK(BM_Deflate_Libdeflate_DecompressEmpty)->Arg(6);
BENCHMARK(BM_Deflate_Chosen_RoundTrip);

}  // namespace
