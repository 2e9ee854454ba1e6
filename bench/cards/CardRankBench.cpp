// Hand ranking speed: the seat labels rank every frame, the result texts once per hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "cards/CardData.h"
#include "cards/CardScoreReference.h"

namespace {

using Hand = std::array<std::uint8_t, 7>;
constexpr std::size_t kHands = 4096;  // a power of two: the next hand is one AND away

// Random valid seven-card hands, dealt once so the timing holds only the ranking.
const std::vector<Hand>& Hands() {
  static const std::vector<Hand> hands = [] {
    std::mt19937 random(42);
    std::vector<std::uint8_t> deck(CardData::sDefaultCard.begin(), CardData::sDefaultCard.end());
    std::vector<Hand> dealt(kHands);
    for (Hand& hand : dealt) {
      std::shuffle(deck.begin(), deck.end(), random);
      std::copy_n(deck.begin(), hand.size(), hand.begin());
    }
    return dealt;
  }();
  return hands;
}

void BM_GetScore7(benchmark::State& state) {
  const auto& hands = Hands();
  std::array<std::uint8_t, 5> useCard{};
  std::size_t i = 0;
  for (auto _ : state) {
    const int score = CardData::GetScore(hands[i], useCard);
    benchmark::DoNotOptimize(score);
    benchmark::DoNotOptimize(useCard);
    i = (i + 1) & (kHands - 1);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_GetScore7);

// Ten million random seven-card hands, dealt once: more than the caches hold, read in order.
const std::vector<CardData::Hand7>& ManyHands() {
  static const std::vector<CardData::Hand7> hands = [] {
    std::vector<CardData::Hand7> dealt(10'000'000);
    std::uint64_t state = 0x243F6A8885A308D3ull;
    auto next = [&state] {  // splitmix64: fast, and as good as the deal needs
      std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      return z ^ (z >> 31);
    };
    for (CardData::Hand7& hand : dealt) {
      std::uint64_t taken = 0;
      for (std::uint8_t& code : hand) {
        std::size_t card;
        do card = static_cast<std::size_t>(next() % 52); while (taken >> card & 1u);
        taken |= 1ull << card;
        code = CardData::sDefaultCard[card];
      }
    }
    return dealt;
  }();
  return hands;
}

// The same ten million hands three ways in one binary: the previous lookup (the reference), the
// inline lookup one call at a time, and the batch form. The hands are dealt before the timing;
// each run reads their 70 MB once and (the batch) writes 40 MB of scores.
void BM_Rank7Random10M_Reference(benchmark::State& state) {
  const auto& hands = ManyHands();
  cards::ReferenceScore(hands[0]);
  for (auto _ : state) {
    int sum = 0;
    for (const CardData::Hand7& hand : hands) sum += cards::ReferenceScore(hand);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * hands.size()));
}
BENCHMARK(BM_Rank7Random10M_Reference)->Unit(benchmark::kMillisecond);

void BM_Rank7Random10M_Inline(benchmark::State& state) {
  const auto& hands = ManyHands();
  for (auto _ : state) {
    int sum = 0;
    for (const CardData::Hand7& hand : hands) sum += CardData::GetScore(hand);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * hands.size()));
}
BENCHMARK(BM_Rank7Random10M_Inline)->Unit(benchmark::kMillisecond);

void ScoreBatch(benchmark::State& state, std::span<const CardData::Hand7> hands) {
  std::vector<int> scores(hands.size());
  for (auto _ : state) {
    CardData::GetScores(hands, scores);
    benchmark::DoNotOptimize(scores.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * hands.size()));
}

void BM_Rank7Random10M_Batch(benchmark::State& state) { ScoreBatch(state, ManyHands()); }
BENCHMARK(BM_Rank7Random10M_Batch)->Unit(benchmark::kMillisecond);

// The batch over the first 4,096 of those hands again and again: hands, scores and the table
// parts they read stay in the caches, so beside the run above it shows what memory costs.
void BM_Rank7Random4K_Batch(benchmark::State& state) { ScoreBatch(state, std::span(ManyHands()).first(kHands)); }
BENCHMARK(BM_Rank7Random4K_Batch);

// Every one of the 133,784,560 seven-card hands, scored by the batch form and by the reference:
// the run fails on the first hand where they differ. A check, timed only to say what it cost.
void BM_Rank7AllHands_BitExact(benchmark::State& state) {
  const auto& deck = CardData::sDefaultCard;
  std::vector<CardData::Hand7> block;
  std::vector<int> scores;
  std::int64_t hands = 0;
  for (auto _ : state) {
    hands = 0;
    for (std::size_t a = 0; a < 52; ++a) {
      for (std::size_t b = a + 1; b < 52; ++b) {
        block.clear();
        for (std::size_t c = b + 1; c < 52; ++c)
          for (std::size_t d = c + 1; d < 52; ++d)
            for (std::size_t e = d + 1; e < 52; ++e)
              for (std::size_t f = e + 1; f < 52; ++f)
                for (std::size_t g = f + 1; g < 52; ++g)
                  block.push_back({deck[a], deck[b], deck[c], deck[d], deck[e], deck[f], deck[g]});
        scores.resize(block.size());
        CardData::GetScores(block, scores);
        for (std::size_t i = 0; i < block.size(); ++i) {
          if (scores[i] != cards::ReferenceScore(block[i])) {
            state.SkipWithError("a score differs from the reference");
            return;
          }
        }
        hands += static_cast<std::int64_t>(block.size());
      }
    }
  }
  state.counters["hands"] = static_cast<double>(hands);
  state.SetItemsProcessed(hands);
}
BENCHMARK(BM_Rank7AllHands_BitExact)->Iterations(1)->Unit(benchmark::kSecond);

// The score alone, from the lookup tables; BM_GetScore7 above is its baseline.
void BM_GetScore7Lookup(benchmark::State& state) {
  const auto& hands = Hands();
  std::size_t i = 0;
  for (auto _ : state) {
    const int score = CardData::GetScore(hands[i]);
    benchmark::DoNotOptimize(score);
    i = (i + 1) & (kHands - 1);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_GetScore7Lookup);

// Throughput over a batch, as a server ranking every seat at the showdown would: the calls are
// independent, so their lookups overlap.
void BM_GetScore7LookupBatch(benchmark::State& state) {
  const auto& hands = Hands();
  for (auto _ : state) {
    int sum = 0;
    for (const Hand& hand : hands) sum += CardData::GetScore(hand);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kHands));
}
BENCHMARK(BM_GetScore7LookupBatch);

// The seat label: the known community cards plus the two hand cards (2 to 7 cards).
void BM_GetScoreString(benchmark::State& state) {
  const auto& hands = Hands();
  const auto n = static_cast<std::size_t>(state.range(0));
  std::array<std::uint8_t, 7> useCard{};
  std::size_t i = 0;
  for (auto _ : state) {
    auto name = CardData::GetScoreString(std::span(hands[i]).first(n), std::span(useCard).first(n));
    benchmark::DoNotOptimize(name);
    i = (i + 1) & (kHands - 1);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_GetScoreString)->DenseRange(2, 7);

void BM_GetResultScoreString5(benchmark::State& state) {
  const auto& hands = Hands();
  std::array<std::uint8_t, 5> result{};
  std::size_t i = 0;
  for (auto _ : state) {
    std::copy_n(hands[i].begin(), 5, result.begin());
    auto text = CardData::GetResultScoreString(result, result);
    benchmark::DoNotOptimize(text);
    i = (i + 1) & (kHands - 1);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_GetResultScoreString5);

}  // namespace
