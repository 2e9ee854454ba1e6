/*
 * Turns the texts of one server reply into a TableSnapshot, all or nothing. Read fills a local
 * snapshot through small readers, and ReadSeat does the same for one seat; a reader that cannot
 * use a required text calls Fail, whose exception leaves Read before the snapshot is returned. The
 * Optional readers let an absent text through as none, yet still throw for a filled one that does
 * not read. SeatOf and RankZero then search the finished seats.
 */
#include "table/TableSnapshot.h"

#include <charconv>
#include <string_view>

#include "cards/CardCodes.h"
#include "core/GameClientUtil.h"

namespace table {

namespace {

using Text = WebSockClient::GameData::Text;

[[noreturn]] void Fail(std::string_view field, std::string_view why) {
  throw SnapshotError(std::string(field) + " " + std::string(why));
}

std::uint64_t Money(const Text& text, std::string_view field) {
  if (!text || text->empty()) Fail(field, "is not a number");
  std::uint64_t value = 0;
  const char* end = text->data() + text->size();
  const auto [ptr, ec] = std::from_chars(text->data(), end, value);
  // from_chars stops at the first character it cannot use, so "12a" parses as 12 and only the end
  // check rejects it. For an unsigned target a minus sign is an error, as is a value past 64 bits.
  if (ec != std::errc() || ptr != end) Fail(field, "is not a number");
  return value;
}

std::int32_t Int(const Text& text, std::string_view field) {
  if (!text) Fail(field, "is missing");
  const std::optional<std::int32_t> value = WebSockClient::GameClientUtil::TryParseInt32(*text);
  if (!value) Fail(field, "is not a number");
  return *value;
}

float Percent(const Text& text, std::string_view field) {
  if (!text || text->empty()) Fail(field, "is not a number");
  float value = 0;
  const char* end = text->data() + text->size();
  const auto [ptr, ec] = std::from_chars(text->data(), end, value);
  // from_chars also accepts "nan"; NaN is the one value unequal to itself, so the last test turns
  // it away.
  if (ec != std::errc() || ptr != end || !(value == value)) Fail(field, "is not a number");
  return value;
}

// A value the server may leave out (or send empty); when sent, it must read.
std::optional<std::uint64_t> OptionalMoney(const Text& text, std::string_view field) {
  if (!text || text->empty()) return std::nullopt;
  return Money(text, field);
}

std::optional<std::int32_t> OptionalInt(const Text& text, std::string_view field) {
  if (!text || text->empty()) return std::nullopt;
  return Int(text, field);
}

template <size_t N>
std::array<std::uint8_t, N> Cards(std::string_view text, std::string_view field) {
  std::vector<std::uint8_t> codes;
  try {
    codes = WebSockClient::GameClientUtil::GetCardStringByteArray(text, static_cast<int>(N));
  } catch (const std::invalid_argument&) {
    Fail(field, "has too many cards");
  }
  // The array starts zeroed, so a short list leaves 0 in its last places: three codes read as a
  // five-card board give two trailing zeros.
  std::array<std::uint8_t, N> out{};
  for (size_t i = 0; i < N && i < codes.size(); ++i) out[i] = codes[i];
  return out;
}

template <size_t N>
std::optional<std::array<std::uint8_t, N>> OptionalCards(const Text& text, std::string_view field) {
  // Only an absent list gives none; an empty text still goes through Cards, unlike an empty amount
  // in OptionalMoney.
  if (!text) return std::nullopt;
  return Cards<N>(*text, field);
}

// Never throws: an absent or unknown state becomes None, so a new server word does not reject the
// whole snapshot.
SeatState State(const Text& text) {
  const std::string_view s = text ? std::string_view(*text) : std::string_view();
  if (s == "Betting") return SeatState::Betting;
  if (s == "Call") return SeatState::Call;
  if (s == "Fold") return SeatState::Fold;
  if (s == "AllIn") return SeatState::AllIn;
  if (s == "ReadyUser") return SeatState::ReadyUser;
  return SeatState::None;
}

SnapshotSeat ReadSeat(const WebSockClient::GameData::SeatData& s) {
  SnapshotSeat seat;
  // Without a user index the other fields are not looked at, so an empty seat cannot fail the
  // snapshot.
  if (!s.UserIdx) return seat;
  seat.userIdx = Int(s.UserIdx, "UserIdx");
  seat.nick = s.Nick.value_or("");
  seat.money = Money(s.Money, "Money");
  seat.avatar = Int(s.Avatar, "Avatar");
  seat.totalBet = OptionalMoney(s.TotalBettingMoney, "TotalBettingMoney");
  seat.nowBet = Money(s.NowBettingMoney, "NowBettingMoney");
  seat.state = State(s.State);
  seat.rank = OptionalInt(s.Rank, "Rank");
  seat.resultCard = OptionalCards<5>(s.ResultCard, "ResultCard");
  // "-1" has to be caught before OptionalMoney, because Money rejects the minus sign and would
  // fail the snapshot.
  seat.winMoney = s.WinMoney == "-1" ? std::nullopt : OptionalMoney(s.WinMoney, "WinMoney");
  if (!s.HandCard) Fail("HandCard", "is missing");
  seat.handCard = Cards<2>(*s.HandCard, "HandCard");
  if (!s.ExitReady) Fail("ExitReady", "is missing");
  seat.exitReady = *s.ExitReady == "t";
  seat.showCard = s.ShowCard;
  return seat;
}

}  // namespace

TableSnapshot TableSnapshot::Read(const WebSockClient::GameData& d) {
  TableSnapshot t;
  t.buttonIdx = Int(d.ButtonIdx, "ButtonIdx");
  t.smallBlindIdx = Int(d.SmallBlindIdx, "SmallBlindIdx");
  t.bigBlindIdx = Int(d.BigBlindIdx, "BigBlindIdx");
  t.smallBlind = Money(d.SmallBlindMoney, "SmallBlindMoney");
  t.bigBlind = Money(d.BigBlindMoney, "BigBlindMoney");
  t.pot = Money(d.PotMoney, "PotMoney");
  t.call = Money(d.CallMoney, "CallMoney");
  t.jackpot = Money(d.JackpotMoney, "JackpotMoney");
  t.minBet = Money(d.MinBettingMoney, "MinBettingMoney");
  t.bettingUserIdx = Int(d.BettingUserIdx, "BettingUserIdx");
  t.leftPercent = Percent(d.BettingLeftTime, "BettingLeftTime");
  // Only the pause between hands reads it; a value that does not read is no pause.
  if (d.DelayTime) t.delayTime = WebSockClient::GameClientUtil::TryParseInt32(*d.DelayTime);
  t.community = OptionalCards<5>(d.OnCard, "OnCard");
  t.master = OptionalCards<5>(d.OnMaster, "OnMaster");
  t.showdown = d.Showdown;
  t.eventStage = d.EventStage;
  t.eventValue = d.EventValue;
  t.seats.reserve(d.Seat.size());
  // Empty seats are added too, so a position in seats matches the position in the reply.
  for (const auto& seat : d.Seat) t.seats.push_back(ReadSeat(seat));
  t.history = d.History;
  // A winner whose index is absent or does not read is kept with no index rather than failing the
  // snapshot.
  for (const auto& winner : d.JackpotUser) {
    t.jackpotUsers.push_back(
        {winner.UserIdx ? WebSockClient::GameClientUtil::TryParseInt32(*winner.UserIdx) : std::nullopt,
         winner.Money.value_or("")});
  }
  return t;
}

// An empty seat holds no index and so equals no number, not even -1. The pointer leads into seats
// and lasts only as long as this snapshot's list.
const SnapshotSeat* TableSnapshot::SeatOf(std::int32_t userIdx) const {
  for (const SnapshotSeat& seat : seats) {
    if (seat.userIdx == userIdx) return &seat;
  }
  return nullptr;
}

const SnapshotSeat* TableSnapshot::RankZero() const {
  for (const SnapshotSeat& seat : seats) {
    if (seat.rank == 0) return &seat;
  }
  return nullptr;
}

}  // namespace table
