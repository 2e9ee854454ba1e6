// The table snapshot message and the table's requests.
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/GameClient.h"
#include "core/GameClientUtil.h"
#include "core/GameData.h"
#include "core/ProtocolTag.h"
#include "core/Request.h"

namespace WebSockClient {

namespace {

// A reply carries at most the five latest history entries.
constexpr std::int64_t kHistoryWindow = 5;

std::string Numbered(std::string_view name, std::int64_t i) { return std::string(name) + std::to_string(i); }

// Splits at every '/', keeping empty pieces ("a//b" is three pieces).
std::vector<std::string_view> SplitSlash(std::string_view s) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const auto slash = s.find('/');
    pieces.push_back(s.substr(0, slash));
    if (slash == std::string_view::npos) return pieces;
    s.remove_prefix(slash + 1);
  }
}

GameData::SeatData ReadSeat(const TagNode& seat, const TagNode* handCard) {
  GameData::SeatData s;
  s.UserIdx = seat.GetNodeValue("idx");
  s.Nick = seat.GetNodeValue("nick");
  s.Money = seat.GetNodeValue("money");
  s.Avatar = seat.GetNodeValue("avatar");
  s.TotalBettingMoney = seat.GetNodeValue("totbet");
  s.NowBettingMoney = seat.GetNodeValue("nowbet");
  s.State = seat.GetNodeValue("state");
  s.Rank = seat.GetNodeValue("rank");
  s.ResultCard = seat.GetNodeValue("resultcard");
  s.ResultName = seat.GetNodeValue("resultname");
  s.WinMoney = seat.GetNodeValue("winmoney");
  // The hole cards are children of the snapshot, numbered by the seat's place in the message.
  s.HandCard = handCard ? std::optional<std::string>(handCard->Value) : std::nullopt;
  s.ExitReady = seat.GetNodeValue("exit");
  s.ShowCard = GameClient::StringBool(seat.GetNodeValue("scard"));
  return s;
}

// Entries from `srchistory` on, up to the window; the first gap, short entry or unknown word
// ends them and what was read before stays.
std::vector<GameData::GameHistoryData> ReadHistory(const TagNode& history) {
  std::vector<GameData::GameHistoryData> entries;
  const std::int32_t first = GameClient::StringInt(history.GetNodeValue("srchistory"));
  if (first < 0) return entries;
  // A number past the int32 range cannot be an entry's number: the history ends there.
  for (std::int64_t i = first; i < first + kHistoryWindow && i <= std::numeric_limits<std::int32_t>::max(); ++i) {
    const std::shared_ptr<TagNode> node = history.GetNode(Numbered("history", i));
    if (!node) break;
    const std::vector<std::string_view> pieces = SplitSlash(node->Value);
    if (pieces.size() < 3) break;
    const GameData::GameHistroyType type = GameClient::GetType(pieces[0]);
    if (type == GameData::GameHistroyType::Err) break;
    GameData::GameHistoryData entry;
    entry.HistoryNum = static_cast<std::int32_t>(i);
    entry.type = type;
    entry.UserIdx = GameClient::StringInt(std::string(pieces[1]));
    entry.Money = GameClient::StringInt64(std::string(pieces[2]));
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace

bool GameClient::OnRecvGameData(const std::shared_ptr<TagNode>& root) {
  if (!OnGameData) return false;
  const std::shared_ptr<TagNode> gamedata = root->GetNode("gamedata");
  if (!gamedata) return true;
  std::shared_ptr<GameData> data = ReadGameData(*gamedata);
  OnGameData(std::move(data));
  return true;
}

std::shared_ptr<GameData> GameClient::ReadGameData(const TagNode& gamedata) {
  auto data = std::make_shared<GameData>();
  GameData& d = *data;
  d.RoomName = gamedata.GetNodeValue("roomname");
  d.SmallBlindMoney = gamedata.GetNodeValue("sb");
  d.BigBlindMoney = gamedata.GetNodeValue("bb");
  d.ButtonIdx = gamedata.GetNodeValue("button");
  d.SmallBlindIdx = gamedata.GetNodeValue("sbidx");
  d.BigBlindIdx = gamedata.GetNodeValue("bbidx");
  d.PotMoney = gamedata.GetNodeValue("pot");
  d.CallMoney = gamedata.GetNodeValue("call");
  d.JackpotMoney = gamedata.GetNodeValue("jackpot");
  d.BettingUserIdx = gamedata.GetNodeValue("bettinguseridx");
  d.BettingLeftTime = gamedata.GetNodeValue("bettinglefttime");
  d.MinBettingMoney = gamedata.GetNodeValue("minbettingmoney");
  d.DelayTime = gamedata.GetNodeValue("delaytime");
  d.OnCard = gamedata.GetNodeValue("oncard");
  d.OnMaster = gamedata.GetNodeValue("mascard");

  d.JackpotUser = ReadJackpot(gamedata);

  d.Showdown = StringBool(gamedata.GetNodeValue("showdown"));
  d.EventStage = StringBool(gamedata.GetNodeValue("event"));
  if (d.EventStage) d.EventValue = GameClientUtil::stringInt(gamedata.GetNodeValue("evtv"), 0);

  const std::optional<std::string> seatcou = gamedata.GetNodeValue("seatcou");
  if (!seatcou) throw std::invalid_argument("gamedata without seatcou");
  const std::int32_t count = GameClientUtil::stringInt(*seatcou, 0);
  const auto seats = GameClientUtil::NumberedChildren(gamedata, "seat", count);
  // Hole cards may be missing for any seat, so they are looked up by number, not by place.
  std::vector<const TagNode*> handCards(seats.size(), nullptr);
  for (const auto& [i, node] : GameClientUtil::NumberedChildren(gamedata, "handcard", static_cast<std::int32_t>(seats.size()))) {
    handCards[i] = node;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    const TagNode* seat = GameClientUtil::EntryAt(seats, i);
    if (!seat) throw std::invalid_argument("gamedata without " + Numbered("seat", i));
    // The wallet follows the table once the table has read the snapshot whole (THLogic), not here.
    d.Seat.push_back(ReadSeat(*seat, handCards[i]));
  }

  if (const std::shared_ptr<TagNode> history = gamedata.GetNode("history")) d.History = ReadHistory(*history);
  return data;
}

std::vector<GameData::JackpotList> GameClient::ReadJackpot(const TagNode& n) {
  // Winners jackpotu0 .. jackpotu(count-1) in number order, gaps skipped. The walk goes over the
  // elements the reply holds rather than counting up to `jackpotcou`, so a huge count costs
  // nothing; the first element of a name wins, as GetNode would find it.
  const std::int32_t count = StringInt(n.GetNodeValue("jackpotcou"));
  std::vector<GameData::JackpotList> winners;
  for (const auto& [i, node] : GameClientUtil::NumberedChildren(n, "jackpotu", count)) {
    GameData::JackpotList winner;
    winner.UserIdx = node->GetNodeValue("idx");
    winner.Money = node->GetNodeValue("money");
    winners.push_back(std::move(winner));
  }
  return winners;
}

void GameClient::CheckPlayerInfo(std::int32_t UserIdx, std::int64_t Money) {
  if (PlayerInfo::Player && PlayerInfo::Player->UserIdx == UserIdx) PlayerInfo::Player->Money = Money;
}

bool GameClient::Send_GameData(std::int32_t roomIdx) {
  return Request(ProtocolTag::GameData).Add("idx", std::int64_t{roomIdx}).SendWith(Instance());
}

bool GameClient::Send_Call() { return Request(ProtocolTag::Betting).Add("type", "call").SendWith(Instance()); }

bool GameClient::Send_Betting(std::int64_t money) {
  return Request(ProtocolTag::Betting).Add("type", "bet").Add("money", money).SendWith(Instance());
}

bool GameClient::Send_Fold() { return Request(ProtocolTag::Betting).Add("type", "fold").SendWith(Instance()); }

bool GameClient::Send_ExitReady(bool exit) {
  return Request(ProtocolTag::ExitReady).AddBool("exit", exit).SendWith(Instance());
}

bool GameClient::Send_ShowCard(bool show) {
  return Request(ProtocolTag::ShowCard).AddBool("show", show).SendWith(Instance());
}

bool GameClient::Send_RoomOut() { return Request(ProtocolTag::RoomOut).SendWith(Instance()); }

}  // namespace WebSockClient
