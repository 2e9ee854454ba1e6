#include "cards/CardData.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <vector>

namespace {

using CardScoreType = CardData::CardScoreType;

constexpr int kAce = 14;
// Rank lists 13 down to 1 are the ranks A down to 2; list 0 (the low aces) only serves straights.
constexpr unsigned kRankLists = 0x3FFE;
constexpr unsigned kAllLists = 0x3FFF;

constexpr std::array<std::string_view, 10> kScoreNames = {
    "Royal Straight Flush", "Straight Flush", "Four Card", "Full House", "Flush",
    "Straight",             "Tripple",        "Two Pair",  "One Pair",   "High Card"};

constexpr std::array<std::string_view, 10> kResultNames = {
    " Royal Straight Flush", " Straight Flush", " Four Card", " FullHouse", " Flush",
    " Straight",             " Tripple",        " Two Pair",  " One Pair",   " High Card"};

constexpr std::array<std::string_view, 11> kTypeNames = {
    "RoyalStraightFlush", "StraightFlush", "FourCard", "FullHouse", "Flush", "Straight",
    "Triple",             "TwoPair",       "OnePair",  "HighCard",  "Error"};

constexpr std::array<std::string_view, 13> kRankTexts = {"2", "3", "4",  "5", "6", "7", "8",
                                                         "9", "10", "J", "Q", "K", "A"};

constexpr int RankOf(std::uint8_t code) { return code & 0x0F; }
constexpr int Category(int category) { return category << 24; }
constexpr std::uint8_t Code(int suit, int rank) { return static_cast<std::uint8_t>(suit << 4 | rank); }

// The input in ascending order, padded to eight with 0xFF. A fixed sorting network: no branch
// depends on the cards, which a per-frame ranking of random hands would keep mispredicting.
std::array<std::uint8_t, 8> SortedWithPadding(std::span<const std::uint8_t> input) {
  std::array<std::uint8_t, 8> v;
  v.fill(0xFF);
  std::copy(input.begin(), input.end(), v.begin());
  auto order = [&v](std::size_t a, std::size_t b) {
    const unsigned x = v[a];
    const unsigned y = v[b];
    const unsigned flip = (x ^ y) & (0u - static_cast<unsigned>(x > y));  // x ^ y when out of order
    v[a] = static_cast<std::uint8_t>(x ^ flip);
    v[b] = static_cast<std::uint8_t>(y ^ flip);
  };
  // The 19-comparator network for eight, written out so the array stays in registers.
  order(0, 2), order(1, 3), order(4, 6), order(5, 7);
  order(0, 4), order(1, 5), order(2, 6), order(3, 7);
  order(0, 1), order(2, 3), order(4, 5), order(6, 7);
  order(2, 4), order(3, 5);
  order(1, 4), order(3, 6);
  order(1, 2), order(3, 4), order(5, 6);
  return v;
}

// The index of the highest set bit, -1 for none: the highest rank list of a mask.
int Highest(unsigned mask) { return std::bit_width(mask) - 1; }

// Takes the highest list out of a non-empty mask.
int PopHighest(unsigned& mask) {
  const int i = Highest(mask);
  mask &= ~(1u << i);
  return i;
}

// Which used cards the result text names, by category.
std::span<const int> ResultEntries(CardScoreType type) {
  static constexpr std::array<int, 5> kAll = {0, 1, 2, 3, 4};
  static constexpr std::array<int, 2> kPairs = {0, 2};
  switch (type) {
    case CardScoreType::RoyalStraightFlush:
    case CardScoreType::StraightFlush:
    case CardScoreType::FullHouse:
    case CardScoreType::Flush:
    case CardScoreType::Straight: return kAll;
    case CardScoreType::TwoPair: return kPairs;
    default: return std::span<const int>(kAll).first(1);
  }
}

}  // namespace

void CardData::CDSub::Set(std::span<const std::uint8_t> input) {
  if (input.size() > kMaxCards) {
    throw std::invalid_argument("CardData: cannot rank " + std::to_string(input.size()) +
                                " cards (at most 7)");
  }
  const std::size_t n = input.size();
  const std::array<std::uint8_t, 8> sorted = SortedWithPadding(input);

  cards.Clear();
  for (CardData_DesignPart& part : design.m_Design) {
    part.card.Clear();
    part.rankMask = 0;
  }
  for (CardList& list : number.m_Card) list.Clear();
  // The count of every rank list, kept while the cards go in as three bit planes (bit i of
  // plane k is bit k of list i's count): cheaper than reading fourteen lists back.
  unsigned plane0 = 0;
  unsigned plane1 = 0;
  unsigned plane2 = 0;
  auto count = [&](int list) {
    const unsigned carry0 = plane0 & 1u << list;
    plane0 ^= 1u << list;
    const unsigned carry1 = plane1 & carry0;
    plane1 ^= carry0;
    plane2 ^= carry1;
  };

  // Adding in ascending code order keeps every list ascending, the low-ace list included
  // (a low-ace copy is added with its ace, after every code of a lower suit).
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t code = sorted[i];
    const int rank = RankOf(code);
    const int suit = code >> 4;
    if (rank == 0 || rank == 15) {
      throw std::invalid_argument("CardData: card code " + std::to_string(code) + " has no rank");
    }
    cards.Add(code);
    if (suit >= 1 && suit <= 4) {
      CardData_DesignPart& part = design.m_Design[static_cast<std::size_t>(suit - 1)];
      part.card.Add(code);
      part.rankMask = static_cast<std::uint16_t>(part.rankMask | 1u << rank);
    }
    number.m_Card[static_cast<std::size_t>(rank - 1)].Add(code);
    count(rank - 1);
    if (rank == kAce) {
      number.m_Card[0].Add(Code(suit, 1));
      count(0);
    }
  }

  // List i holds exactly n cards where its three count bits spell n.
  const unsigned p0 = plane0, p1 = plane1, p2 = plane2;
  auto lists = [](unsigned mask) { return static_cast<std::uint16_t>(mask & kAllLists); };
  number.m_CountMask = {lists(~p0 & ~p1 & ~p2), lists(p0 & ~p1 & ~p2), lists(~p0 & p1 & ~p2),
                        lists(p0 & p1 & ~p2),   lists(~p0 & ~p1 & p2), lists(p0 & ~p1 & p2),
                        lists(~p0 & p1 & p2),   lists(p0 & p1 & p2)};
  number.m_Present = lists(p0 | p1 | p2);
}

int CardData::GetScore(std::span<const std::uint8_t> card, std::span<std::uint8_t> useCard) {
  CDSub sub;
  if (!Prepare(card, useCard, sub)) return 0;
  return Rank(sub, useCard, true);
}

int CardData::GetScoreByChecks(std::span<const std::uint8_t> card) {
  std::array<std::uint8_t, 5> used{};
  return GetScore(card, used);
}

std::string_view CardData::GetScoreString(std::span<const std::uint8_t> card,
                                          std::span<std::uint8_t> useCard) {
  CDSub sub;
  if (!Prepare(card, useCard, sub)) return {};
  // A score of 0 (no check 1-9 matched) reads as category 0, the high card.
  return kScoreNames[static_cast<std::size_t>(GetScoreToCardType(Rank(sub, useCard, false)))];
}

std::string CardData::GetResultScoreString(std::span<const std::uint8_t> card,
                                           std::span<std::uint8_t> useCard) {
  CDSub sub;
  if (!Prepare(card, useCard, sub)) return {};
  const CardScoreType type = GetScoreToCardType(Rank(sub, useCard, false));
  std::string text;
  const std::span<const int> entries = ResultEntries(type);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) text += ' ';
    text += CardString(useCard[static_cast<std::size_t>(entries[i])]);
  }
  text += kResultNames[static_cast<std::size_t>(type)];
  return text;
}

std::string_view CardData::CardString(std::uint8_t c) {
  int rank = RankOf(c);
  if (rank == 1) rank = kAce;
  if (c >= 80 || c < 16 || rank == 0 || rank == 15) return {};
  return kRankTexts[static_cast<std::size_t>(rank - 2)];
}

CardData::CardScoreType CardData::GetScoreToCardType(int score) {
  const int category = (score >> 24) & 0x0F;
  if (category > 9) return CardScoreType::Error;
  return static_cast<CardScoreType>(9 - category);
}

std::string_view CardData::CardScoreTypeName(CardScoreType type) {
  const auto index = static_cast<std::size_t>(type);
  return index < kTypeNames.size() ? kTypeNames[index] : kTypeNames.back();
}

bool CardData::Prepare(std::span<const std::uint8_t> card, std::span<std::uint8_t> useCard,
                       CDSub& sub) {
  if (card.empty()) return false;
  // Every check writes at most one entry per card and at most five: knowing the room up front
  // means a short array is refused before any entry changes.
  const std::size_t needed = std::min<std::size_t>(5, card.size());
  if (useCard.size() < needed) {
    throw std::invalid_argument("CardData: useCard holds " + std::to_string(useCard.size()) +
                                " entries, " + std::to_string(needed) + " needed");
  }
  sub.Set(card);  // copies the input, so useCard may alias it
  return true;
}

int CardData::Rank(const CDSub& sub, std::span<std::uint8_t> useCard, bool withHighCard) {
  int score = CheckRoyalStraightFlush(sub, useCard);
  if (score <= 0) score = CheckStraightFlush(sub, useCard);
  if (score <= 0) score = CheckFourCard(sub, useCard);
  if (score <= 0) score = CheckFullHouse(sub, useCard);
  if (score <= 0) score = CheckFlush(sub, useCard);
  if (score <= 0) score = CheckStraight(sub, useCard);
  if (score <= 0) score = CheckTriple(sub, useCard);
  if (score <= 0) score = CheckTwoPair(sub, useCard);
  if (score <= 0) score = CheckOnePair(sub, useCard);
  if (score <= 0 && withHighCard) score = CheckHighCard(sub, useCard);
  return score;
}

int CardData::CheckRoyalStraightFlush(const CDSub& sub, std::span<std::uint8_t> useCard) {
  constexpr std::uint16_t kRoyal = 0b11111 << 10;  // ranks 10..14
  for (int suit = 1; suit <= 4; ++suit) {
    if ((sub.design.m_Design[static_cast<std::size_t>(suit - 1)].rankMask & kRoyal) != kRoyal) continue;
    for (int i = 0; i < 5; ++i) useCard[static_cast<std::size_t>(i)] = Code(suit, 10 + i);
    return Category(9);
  }
  return 0;
}

int CardData::CheckStraightFlush(const CDSub& sub, std::span<std::uint8_t> useCard) {
  // The windows of five over A, 2, 3, ..., K, A, tried from 10-A down to A-2-3-4-5: the ace
  // (rank 14) is mirrored into bit 1 so that each window is five neighbouring bits.
  for (int suit = 1; suit <= 4; ++suit) {
    const CardData_DesignPart& part = sub.design.m_Design[static_cast<std::size_t>(suit - 1)];
    if (part.Count() < 5) continue;
    const unsigned held = (part.rankMask & ~3u) | ((part.rankMask >> kAce) & 1u) << 1;
    const unsigned windows = held & held >> 1 & held >> 2 & held >> 3 & held >> 4;  // bit = lowest rank
    if (windows == 0) continue;
    const int low = Highest(windows);
    for (int i = 0; i < 5; ++i) {
      const int rank = low + i;
      useCard[static_cast<std::size_t>(i)] = Code(suit, rank == 1 ? kAce : rank);
    }
    return Category(8) | (low + 4);
  }
  return 0;
}

int CardData::CheckFourCard(const CDSub& sub, std::span<std::uint8_t> useCard) {
  const CardData_Number& number = sub.number;
  const unsigned fours = number.m_CountMask[4] & kRankLists;
  if (fours == 0) return 0;
  const int four = Highest(fours);
  const CardList& cards = number.m_Card[static_cast<std::size_t>(four)];
  for (int i = 0; i < 4; ++i) useCard[static_cast<std::size_t>(i)] = cards[i];
  int kicker = 0;
  if (const unsigned others = number.m_Present & kRankLists & ~(1u << four); others != 0) {
    const int j = Highest(others);
    useCard[4] = number.m_Card[static_cast<std::size_t>(j)][0];
    kicker = j + 1;
  }
  return Category(7) | (four + 1) << 4 | kicker;
}

int CardData::CheckFullHouse(const CDSub& sub, std::span<std::uint8_t> useCard) {
  const auto& lists = sub.number.m_Card;
  const int three = CheckCardCount(3, sub.number);
  if (three < 0) return 0;
  const CardList& threeCards = lists[static_cast<std::size_t>(three)];
  // A second three of a kind serves as the pair.
  const int pair = CheckCardCount(2, sub.number, threeCards[0]);
  if (pair < 0) return 0;
  const CardList& pairCards = lists[static_cast<std::size_t>(pair)];
  for (int i = 0; i < 3; ++i) useCard[static_cast<std::size_t>(i)] = threeCards[i];
  useCard[3] = pairCards[0];
  useCard[4] = pairCards[1];
  return Category(6) | (three + 1) << 8 | (pair + 1);
}

int CardData::CheckFlush(const CDSub& sub, std::span<std::uint8_t> useCard) {
  for (const CardData_DesignPart& part : sub.design.m_Design) {
    if (part.Count() < 5) continue;
    int score = 0;
    for (int i = 0; i < 5; ++i) {
      const std::uint8_t code = part.card[part.Count() - 1 - i];  // highest first
      useCard[static_cast<std::size_t>(i)] = code;
      score = score << 4 | RankOf(code);
    }
    return Category(5) | score;
  }
  return 0;
}

int CardData::CheckStraight(const CDSub& sub, std::span<std::uint8_t> useCard) {
  // Five neighbouring lists holding cards, the highest run first; list 0 ends A-2-3-4-5.
  const unsigned held = sub.number.m_Present;
  const unsigned runs = held & held >> 1 & held >> 2 & held >> 3 & held >> 4;  // bit = lowest list
  if (runs == 0) return 0;
  const int low = Highest(runs);
  for (int k = 0; k < 5; ++k) {
    useCard[static_cast<std::size_t>(k)] = sub.number.m_Card[static_cast<std::size_t>(low + 4 - k)][0];
  }
  return Category(4) | (low + 5);  // list low + 4 is rank low + 5
}

int CardData::CheckTriple(const CDSub& sub, std::span<std::uint8_t> useCard) {
  const CardData_Number& number = sub.number;
  const unsigned threes = number.m_CountMask[3] & kRankLists;
  if (threes == 0) return 0;
  const int three = Highest(threes);
  const CardList& cards = number.m_Card[static_cast<std::size_t>(three)];
  for (int i = 0; i < 3; ++i) useCard[static_cast<std::size_t>(i)] = cards[i];
  int score = three + 1;
  unsigned others = number.m_Present & kRankLists & ~(1u << three);
  for (std::size_t k = 3; k < 5 && others != 0; ++k) {
    const int j = PopHighest(others);
    useCard[k] = number.m_Card[static_cast<std::size_t>(j)][0];
    score = score << 4 | (j + 1);
  }
  return Category(3) | score;
}

int CardData::CheckTwoPair(const CDSub& sub, std::span<std::uint8_t> useCard) {
  const CardData_Number& number = sub.number;
  unsigned pairs = number.m_CountMask[2] & kRankLists;
  if ((pairs & (pairs - 1)) == 0) return 0;  // fewer than two pairs
  const int high = PopHighest(pairs);
  const int low = PopHighest(pairs);
  const CardList& highCards = number.m_Card[static_cast<std::size_t>(high)];
  const CardList& lowCards = number.m_Card[static_cast<std::size_t>(low)];
  useCard[0] = highCards[0];
  useCard[1] = highCards[1];
  useCard[2] = lowCards[0];
  useCard[3] = lowCards[1];
  int score = (high + 1) << 4 | (low + 1);
  // The kicker is the best remaining card, which may come from a third pair.
  if (const unsigned others = number.m_Present & kRankLists & ~(1u << high | 1u << low); others != 0) {
    const int j = Highest(others);
    useCard[4] = number.m_Card[static_cast<std::size_t>(j)][0];
    score = score << 4 | (j + 1);
  }
  return Category(2) | score;
}

int CardData::CheckOnePair(const CDSub& sub, std::span<std::uint8_t> useCard) {
  const CardData_Number& number = sub.number;
  const unsigned pairs = number.m_CountMask[2] & kRankLists;
  if (pairs == 0) return 0;
  const int pair = Highest(pairs);
  const CardList& cards = number.m_Card[static_cast<std::size_t>(pair)];
  useCard[0] = cards[0];
  useCard[1] = cards[1];
  int score = pair + 1;
  // Kickers only from ranks of a single card.
  unsigned singles = number.m_CountMask[1] & kRankLists;
  for (std::size_t k = 2; k < 5 && singles != 0; ++k) {
    const int j = PopHighest(singles);
    useCard[k] = number.m_Card[static_cast<std::size_t>(j)][0];
    score = score << 4 | (j + 1);
  }
  return Category(1) | score;
}

int CardData::CheckHighCard(const CDSub& sub, std::span<std::uint8_t> useCard) {
  const CardData_Number& number = sub.number;
  int score = 0;
  unsigned singles = number.m_CountMask[1] & kRankLists;
  for (std::size_t k = 0; k < 5 && singles != 0; ++k) {
    const int j = PopHighest(singles);
    useCard[k] = number.m_Card[static_cast<std::size_t>(j)][0];
    score = score << 4 | (j + 1);
  }
  return score;
}

int CardData::CheckCardCount(int count, const CardData_Number& number, std::uint8_t except) {
  unsigned lists = 0;
  for (std::size_t n = static_cast<std::size_t>(count); n < number.m_CountMask.size(); ++n) {
    lists |= number.m_CountMask[n];
  }
  lists &= kRankLists;
  if (except != 0) lists &= ~(1u << (RankOf(except) - 1));
  return Highest(lists);
}

std::vector<std::uint8_t> CardData::GetSuffleCard() { return Shuffle(sDefaultCard); }

std::vector<std::uint8_t> CardData::GetSuffleCard(CardRandom& random) {
  return Shuffle(sDefaultCard, random);
}

std::vector<std::uint8_t> CardData::Shuffle(std::span<const std::uint8_t> arr) {
  CardRandom random{std::random_device{}()};
  return Shuffle(arr, random);
}

std::vector<std::uint8_t> CardData::Shuffle(std::span<const std::uint8_t> arr, CardRandom& random) {
  // Draw a uniform entry of what is left and move it to the end of the new deck.
  std::vector<std::uint8_t> rest(arr.begin(), arr.end());
  std::vector<std::uint8_t> shuffled;
  shuffled.reserve(rest.size());
  while (!rest.empty()) {
    std::uniform_int_distribution<std::size_t> pick(0, rest.size() - 1);
    const auto at = rest.begin() + static_cast<std::ptrdiff_t>(pick(random));
    shuffled.push_back(*at);
    rest.erase(at);
  }
  return shuffled;
}

void CardData::InitCardData() {
  const auto deck = GetSuffleCard();
  m_Cards.insert(m_Cards.end(), deck.begin(), deck.end());
}

void CardData::InitCardData(CardRandom& random) {
  const auto deck = GetSuffleCard(random);
  m_Cards.insert(m_Cards.end(), deck.begin(), deck.end());
}

std::vector<std::uint8_t> CardData::PopCard(int cou) {
  if (cou < 0 || static_cast<std::size_t>(cou) > m_Cards.size()) {
    throw std::out_of_range("CardData: cannot pop " + std::to_string(cou) + " of " +
                            std::to_string(m_Cards.size()) + " cards");
  }
  const auto end = m_Cards.begin() + cou;
  std::vector<std::uint8_t> popped(m_Cards.begin(), end);
  m_Cards.erase(m_Cards.begin(), end);
  return popped;
}
