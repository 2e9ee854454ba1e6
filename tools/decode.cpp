// tamblor-tool decode: shows what the client makes of server replies. One reply text per input
// line goes through the client's own dispatch and decoders, in order, on one client (so a
// "login" followed by a "userinfo" evolves the player record as in the client); each gives one
// JSON line: the decoded record, the decoder's failure text, or that the reply was dropped.
//
//   {"protocol": "roomin", "record": {"RoomIdx": -3}}
//   {"protocol": "roominfo", "error": "no seatcou tag"}
//   {"protocol": "setava", "dropped": true}
//
// Lines the client logged while handling a reply follow as "log"; with --player the player
// record follows as "PlayerInfo". The payment keys are never printed: "***" stands for a key
// that is set.
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameClient.h"
#include "core/GameData.h"
#include "core/MessageList.h"
#include "core/PlayerInfo.h"
#include "core/ProtocolTag.h"
#include "core/RoomInfo.h"
#include "core/TagParser.h"
#include "core/UserMessageData.h"
#include "engine/Log.h"
#include "tools/Command.h"

namespace {

using namespace WebSockClient;
using Json = nlohmann::ordered_json;  // fields in the records' order

Json Text(const std::optional<std::string>& s) { return s ? Json(*s) : Json(nullptr); }

Json Secret(const std::string& s) { return s.empty() ? Json("") : Json("***"); }

// --- records

Json ToJson(const UserInfo& u) {
  return {{"UserIdx", u.UserIdx}, {"UserId", u.UserId},     {"UserNick", u.UserNick}, {"UserName", u.UserName},
          {"BankInfo", u.BankInfo}, {"Avatar", u.Avatar}, {"Money", u.Money},       {"Bank", u.Bank}};
}

Json ToJson(const std::shared_ptr<UserInfo>& u) { return u ? ToJson(*u) : Json(nullptr); }

Json ToJson(const GameClient::DefRecvData& d) { return {{"success", d.success}, {"result", Text(d.result)}}; }

Json ToJson(const GameClient::UserInfoRecvData& d) { return {{"info", ToJson(d.info)}, {"result", d.result}}; }

Json ToJson(const GameClient::MoneyResult& r) { return {{"success", r.success}, {"result", r.result}}; }

Json ToJson(const GameClient::MoneyData& d) {
  return {{"UserIdx", d.UserIdx}, {"Money", d.Money}, {"Bank", d.Bank}, {"success", d.success}, {"result", d.result}};
}

Json ToJson(const std::shared_ptr<GameClient::RoomInfo>& r) {
  if (!r) return nullptr;
  Json members = Json::array();
  for (const auto& m : r->Memeber) {
    members.push_back(m ? Json{{"UserIdx", m->UserIdx}, {"UserNick", m->UserNick}, {"Avatar", m->Avatar},
                               {"Money", m->Money}}
                        : Json(nullptr));
  }
  return {{"RoomIdx", r->RoomIdx}, {"RoomName", Text(r->RoomName)}, {"BlindType", r->BlindType},
          {"UserCou", r->UserCou}, {"Memeber", std::move(members)}};
}

Json ToJson(const UserMessageData& m) {
  return {{"MessageIdx", m.MessageIdx}, {"UserIdx", m.UserIdx}, {"DateTime", m.DateTime},
          {"Message", m.Message},       {"Type", m.Type},       {"Receive", m.Receive}};
}

Json ToJson(const GameData::SeatData& s) {
  return {{"UserIdx", Text(s.UserIdx)},
          {"Nick", Text(s.Nick)},
          {"Money", Text(s.Money)},
          {"Avatar", Text(s.Avatar)},
          {"TotalBettingMoney", Text(s.TotalBettingMoney)},
          {"NowBettingMoney", Text(s.NowBettingMoney)},
          {"State", Text(s.State)},
          {"Rank", Text(s.Rank)},
          {"ResultCard", Text(s.ResultCard)},
          {"WinMoney", Text(s.WinMoney)},
          {"HandCard", Text(s.HandCard)},
          {"ExitReady", Text(s.ExitReady)},
          {"ResultName", Text(s.ResultName)},
          {"ShowCard", s.ShowCard}};
}

Json ToJson(const GameData& g) {
  Json seats = Json::array();
  for (const auto& s : g.Seat) seats.push_back(ToJson(s));
  Json history = Json::array();
  for (const auto& h : g.History) {
    history.push_back({{"HistoryNum", h.HistoryNum},
                       {"type", std::string(GameHistroyTypeName(h.type))},
                       {"UserIdx", h.UserIdx},
                       {"Money", h.Money}});
  }
  Json jackpot = Json::array();
  for (const auto& j : g.JackpotUser) jackpot.push_back({{"UserIdx", Text(j.UserIdx)}, {"Money", Text(j.Money)}});
  return {{"RoomName", Text(g.RoomName)},
          {"ButtonIdx", Text(g.ButtonIdx)},
          {"SmallBlindMoney", Text(g.SmallBlindMoney)},
          {"SmallBlindIdx", Text(g.SmallBlindIdx)},
          {"BigBlindMoney", Text(g.BigBlindMoney)},
          {"BigBlindIdx", Text(g.BigBlindIdx)},
          {"PotMoney", Text(g.PotMoney)},
          {"CallMoney", Text(g.CallMoney)},
          {"JackpotMoney", Text(g.JackpotMoney)},
          {"BettingUserIdx", Text(g.BettingUserIdx)},
          {"BettingLeftTime", Text(g.BettingLeftTime)},
          {"MinBettingMoney", Text(g.MinBettingMoney)},
          {"DelayTime", Text(g.DelayTime)},
          {"OnCard", Text(g.OnCard)},
          {"OnMaster", Text(g.OnMaster)},
          {"Showdown", g.Showdown},
          {"EventStage", g.EventStage},
          {"EventValue", g.EventValue},
          {"Seat", std::move(seats)},
          {"History", std::move(history)},
          {"JackpotUser", std::move(jackpot)}};
}

Json PayInfoJson(const PayInfo& p) {
  return {{"BankAccount", p.BankAccount}, {"PaypalAcc", p.PaypalAcc}, {"PaypalKey", Secret(p.PaypalKey)},
          {"StripeAcc", p.StripeAcc},     {"StripeKey", Secret(p.StripeKey)}};
}

Json PlayerJson() {
  return {{"Player", ToJson(PlayerInfo::Player)},
          {"Cash", PlayerInfo::Cash},
          {"DepositAccount", Text(PlayerInfo::DepositAccount)},
          {"MessageCount", PlayerInfo::MessageCount},
          {"WithdrawCheck", PlayerInfo::WithdrawCheck},
          {"DepositRequestCheck", PlayerInfo::DepositRequestCheck},
          {"AccountRequestState", PlayerInfo::AccountRequestState},
          {"PayInfo", PayInfoJson(PlayerInfo::PayInfo)}};
}

// --- reading a reply after the dispatch

// What became of one reply that the dispatch handled.
struct Outcome {
  Json record;
  bool dropped = false;  // a poller took it and discarded it as if nothing had come
};

// The record of each protocol, read the way the client's screens read it: a kept reply is taken
// from the pending list and decoded (or polled); a consumed one shows in what its handler wrote.
// Decoders may throw; the failure text is the line's "error".
class Reader {
 public:
  // Throws std::logic_error when the readers and the message list disagree: every message the
  // client reads a reply of has a reader here, and nothing else has one.
  explicit Reader(GameClient& client) : m_Client(client) {
    client.OnGameData = [this](std::shared_ptr<GameData> g) { m_Snapshot = std::move(g); };
    for (const MessageDef& m : Messages()) {
      if (m.handler && !m_Readers.contains(std::string(m.protocol)))
        throw std::logic_error("no reader for the listed reply " + std::string(m.protocol));
    }
    for (const auto& [protocol, read] : m_Readers) {
      const MessageDef* m = FindMessage(protocol);
      if (!m || !m->handler) throw std::logic_error("a reader for " + protocol + ", which the message list does not read");
    }
  }

  // None when the protocol has no reader (no handler in the client either).
  std::optional<Outcome> Read(const std::string& protocol) {
    const auto r = m_Readers.find(protocol);
    if (r == m_Readers.end()) return std::nullopt;
    return r->second(*this, protocol);
  }

  // Books the reply of an answered message, as the request the client would have sent.
  void Expect(const std::string& protocol) {
    m_Asked.reset();
    const MessageDef* message = FindMessage(protocol);
    if (message && message->reply == ReplyKind::Answer) m_Asked = m_Client.Expect(protocol);
  }

  void Forget() {
    m_Snapshot.reset();
    m_Asked.reset();
  }

 private:
  using Fn = std::function<Outcome(Reader&, const std::string&)>;

  std::shared_ptr<TagNode> Pop(const std::string& protocol) {
    if (m_Asked) {
      if (!m_Asked->answered()) throw std::logic_error("the reply did not reach its request");
      return m_Asked->reply();
    }
    std::optional<GameClient::RecvNode> n = m_Client.PopRecvData(protocol);
    if (!n) throw std::logic_error("the reply was not kept for polling");
    return n->data;
  }

  template <class Decoder>
  static Fn Decoded(Decoder decode) {
    return [decode](Reader& r, const std::string& p) { return Outcome{ToJson(decode(*r.Pop(p)))}; };
  }

  template <class Poller>
  static Fn MailList(Poller poll) {
    return [poll](Reader& r, const std::string&) {
      std::optional<std::vector<UserMessageData>> mes;
      if (!poll(mes, r.m_Client)) return Outcome{nullptr, true};
      Json list = nullptr;
      if (mes) {
        list = Json::array();
        for (const auto& m : *mes) list.push_back(ToJson(m));
      }
      return Outcome{Json{{"mes", std::move(list)}}};
    };
  }

  static Fn Consumed(std::function<Json()> written) {
    return [written](Reader&, const std::string&) { return Outcome{written()}; };
  }

  static Json Nothing() { return Json::object(); }

  static Json RoomNumber(std::int32_t idx) { return {{"RoomIdx", idx}}; }

  GameClient& m_Client;
  std::shared_ptr<GameData> m_Snapshot;
  ReplyTicket m_Asked;

  const std::map<std::string, Fn> m_Readers{
      // account
      {ProtocolTag::Login, Decoded(&GameClient::sOnLogin)},
      {ProtocolTag::Login2, Decoded(&GameClient::sOnLogin)},
      {ProtocolTag::UserInfo, Decoded(&GameClient::sOnUserInfo)},
      {ProtocolTag::Register, Decoded(&GameClient::sOnRegister)},
      {ProtocolTag::Register2, Decoded(&GameClient::sOnRegister)},
      {ProtocolTag::MoneyData, Decoded(&GameClient::sOnUserMoney)},
      {ProtocolTag::SetMoneyData, Consumed(Nothing)},
      {ProtocolTag::DepositAccount, Consumed([] {
         return Json{{"DepositAccount", Text(PlayerInfo::DepositAccount)},
                     {"PayInfo", PayInfoJson(PlayerInfo::PayInfo)}};
       })},
      // rooms
      {ProtocolTag::RoomInfo, Decoded(&GameClient::RecvRoomInfoData)},
      {ProtocolTag::RoomIndexList,
       [](Reader& r, const std::string& p) {
         const auto list = GameClient::sRecvRoomIdxList(*r.Pop(p));
         return Outcome{Json{{"idxList", list ? Json(*list) : Json(nullptr)}}};
       }},
      {ProtocolTag::CreateRoom,
       [](Reader& r, const std::string& p) { return Outcome{RoomNumber(GameClient::sRecvCreateRoom(*r.Pop(p)))}; }},
      {ProtocolTag::RoomIn,
       [](Reader& r, const std::string& p) { return Outcome{RoomNumber(GameClient::sRecvRoomIn(*r.Pop(p)))}; }},
      {ProtocolTag::RoomOut, Consumed(Nothing)},
      // table
      {ProtocolTag::GameData,
       [](Reader& r, const std::string&) {
         // Consumed by the dispatch through the snapshot callback; none for a reply without a
         // `gamedata` node.
         return Outcome{r.m_Snapshot ? ToJson(*r.m_Snapshot) : Json(nullptr)};
       }},
      // money
      {ProtocolTag::BankInOut, Consumed([] {
         const auto& p = PlayerInfo::Player;
         return Json{{"Money", p ? Json(p->Money) : Json(nullptr)}, {"Bank", p ? Json(p->Bank) : Json(nullptr)}};
       })},
      {ProtocolTag::Withdraw, Decoded(&GameClient::sMoneyResult)},
      {ProtocolTag::BuyCashItem, Decoded(&GameClient::sMoneyResult)},
      {ProtocolTag::DepositRequest, Decoded(&GameClient::sMoneyResult)},
      {ProtocolTag::Cash, Consumed([] { return Json{{"Cash", PlayerInfo::Cash}}; })},
      {ProtocolTag::AddAccountRequest, Consumed(Nothing)},
      {ProtocolTag::ChkAccountRequest,
       Consumed([] { return Json{{"AccountRequestState", PlayerInfo::AccountRequestState}}; })},
      // mail
      {ProtocolTag::MessageList, MailList(&GameClient::sRecvMessageList)},
      {ProtocolTag::MessageUnread, MailList(&GameClient::sRecvUnreadMessage)},
      {ProtocolTag::MessageList2, MailList(&GameClient::sRecvMessageList2)},
      {ProtocolTag::MessageCou2,
       [](Reader& r, const std::string&) {
         std::optional<std::vector<std::int32_t>> cou;
         if (!GameClient::sRecvMessageCount2(cou, r.m_Client)) return Outcome{nullptr, true};
         return Outcome{Json{{"cou", cou ? Json(*cou) : Json(nullptr)}}};
       }},
  };
};

// --- one line

Json DecodeLine(GameClient& client, Reader& reader, const std::string& line) {
  Json out = Json::object();
  const std::shared_ptr<TagNode> protocolNode = TagParser::Parser(line)->GetNode(GameClient::Protocol);
  const std::string protocol(protocolNode ? protocolNode->Value : "");
  out["protocol"] = protocolNode ? Json(protocol) : Json(nullptr);

  engine::LogCapture log;
  reader.Forget();
  if (protocolNode) reader.Expect(protocol);
  client.AddRecvString(line);
  const bool handled = client.ProcessRecvString();
  // The dispatch reports a failing handler as protocol + " - " + the failure's text.
  const std::string failurePrefix = protocol + " - ";
  std::optional<std::string> failure;
  if (!handled) {
    for (const std::string& text : log.Texts()) {
      if (text.starts_with(failurePrefix)) {
        failure = text.substr(failurePrefix.size());
        break;
      }
    }
  }

  if (!protocolNode || !client.m_OnRecvWork.contains(protocol)) {
    out["dropped"] = true;
  } else if (!handled) {
    out["error"] = failure.value_or("dropped by the dispatch");
  } else {
    try {
      std::optional<Outcome> o = reader.Read(protocol);
      if (!o) throw std::logic_error("no reader for this protocol");
      if (o->dropped) {
        out["dropped"] = true;
      } else {
        out["record"] = std::move(o->record);
      }
    } catch (const std::exception& e) {
      out["error"] = e.what();
    }
  }

  // What the handler and the decoder logged, without the dispatch's own failure line.
  Json logged = Json::array();
  bool failureSkipped = false;
  for (const std::string& text : log.Texts()) {
    if (failure && !failureSkipped && text == failurePrefix + *failure) {
      failureSkipped = true;
      continue;
    }
    logged.push_back(text);
  }
  client.ClearRecvData();  // nothing left over to be taken by a later line
  if (!logged.empty()) out["log"] = std::move(logged);
  return out;
}

int Decode(std::span<const std::string> args) {
  bool player = false;
  for (const auto& a : args) {
    if (a == "--player") {
      player = true;
    } else {
      std::cerr << "tamblor-tool decode: unknown argument '" << a << "'\n"
                << "usage: tamblor-tool decode [--player] < replies\n";
      return 2;
    }
  }
  engine::Log::SetEchoToStderr(false);  // the lines go into the JSON instead
  GameClient::m_Log = [](const std::string& s) { engine::Log::Debug(s); };

  GameClient client;
  client.Init();
  std::optional<Reader> made;
  try {
    made.emplace(client);
  } catch (const std::logic_error& e) {
    std::cerr << "tamblor-tool decode: " << e.what() << '\n';
    return 2;
  }
  Reader& reader = *made;
  std::string line;
  while (std::getline(std::cin, line)) {
    Json out = DecodeLine(client, reader, line);
    if (player) out["PlayerInfo"] = PlayerJson();
    std::cout << out.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  }
  GameClient::m_Log = nullptr;
  return 0;
}

const tools::Command::Add kDecode{
    "decode", "[--player]: decodes one reply text per stdin line as the client does, prints JSON lines", Decode};

}  // namespace
