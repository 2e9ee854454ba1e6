// Hand ranking speed: the seat labels rank every frame, the result texts once per hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "cards/CardData.h"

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

// The score alone, from the lookup tables; BM_GetScore7 above is its baseline.
void BM_GetScore7Lookup(benchmark::State& state) {
  const auto& hands = Hands();
  CardData::GetScore(hands[0]);  // builds the tables outside the timing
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
  CardData::GetScore(hands[0]);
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
