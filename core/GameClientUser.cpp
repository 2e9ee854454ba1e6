// The account messages: login, registration, user record and money replies, and the
// operator's deposit account, and the avatar change.
#include <stdexcept>

#include "core/GameClient.h"
#include "core/GameClientUtil.h"
#include "core/ProtocolTag.h"
#include "core/Request.h"
#include "engine/Log.h"

namespace WebSockClient {

namespace {

// A tag's value, none when the tag is missing or has the empty value.
std::optional<std::string> NonEmptyValue(const TagNode& n, std::string_view tag) {
  // Callers that read a result tag through this need one test for both a missing and an empty
  // value, so an empty text never reaches the user as an error message.
  std::optional<std::string> v = n.GetNodeValue(tag);
  if (v && v->empty()) return std::nullopt;
  return v;
}

}  // namespace

// --- requests

ReplyTicket GameClient::Send_Login(std::string_view id, std::string_view pass) {
  return Instance().Ask(Request(ProtocolTag::Login).Add("id", id).Add("pass", pass));
}

ReplyTicket GameClient::Send_Login2(std::string_view id, std::string_view pass, std::string_view clientdvn) {
  return Instance().Ask(Request(ProtocolTag::Login2).Add("id", id).Add("pass", pass).Add("clientdvn", clientdvn));
}

// All five arguments have the same type, so swapping two still compiles. The order to keep is id,
// pass, nickname, name, phonenumber; the last three travel under the tags nick, name and phone.
bool GameClient::Send_Register(std::string_view id, std::string_view pass, std::string_view nickname,
                               std::string_view name, std::string_view phonenumber) {
  return Request(ProtocolTag::Register)
      .Add("id", id)
      .Add("pass", pass)
      .Add("nick", nickname)
      .Add("name", name)
      .Add("phone", phonenumber)
      .SendWith(Instance());
}

bool GameClient::Send_Register2(std::string_view id, std::string_view pass, std::string_view nickname,
                                std::string_view name, std::string_view phonenumber, std::string_view clientdvn) {
  return Request(ProtocolTag::Register2)
      .Add("id", id)
      .Add("pass", pass)
      .Add("nick", nickname)
      .Add("name", name)
      .Add("phone", phonenumber)
      .Add("clientdvn", clientdvn)
      .SendWith(Instance());
}

bool GameClient::Send_UserInfo(std::int32_t UserIdx) {
  const bool sent = Request(ProtocolTag::UserInfo).Add(UserIdxTag, UserIdx).SendWith(Instance());
  if (sent && Instance().IsConnect()) ++Instance().m_PlayerRecordAsks;  // one that went out
  return sent;
}

bool GameClient::Send_UserInfo() {
  // Screens refresh the player's record on timers that may still fire right after the
  // connection (and with it the record) was lost.
  if (!PlayerInfo::Player) {
    engine::Log::Debug("Send_UserInfo: no player");
    // False here means that no request was built at all.
    return false;
  }
  // Only the index is taken from the record, so this works right after login, when sOnLogin has
  // filled in nothing else.
  return Send_UserInfo(PlayerInfo::Player->UserIdx);
}

bool GameClient::Send_GetUserMoney(std::int32_t UserIdx) {
  return Request(ProtocolTag::MoneyData).Add("idx", UserIdx).SendWith(Instance());
}

// Both amounts are part of every request. The success callback of OnSetUserMoney carries no
// numbers, so a caller that wants the resulting balances has to ask for them with
// Send_GetUserMoney.
bool GameClient::Send_SetUserMoney(std::int32_t UserIdx, std::int64_t money, std::int64_t bank) {
  return Request(ProtocolTag::SetMoneyData).Add("idx", UserIdx).Add("money", money).Add("bank", bank).SendWith(Instance());
}

bool GameClient::Send_GetDepositAccount() { return Request(ProtocolTag::DepositAccount).SendWith(Instance()); }

// No reply is awaited: the shop asks for the player's record next, which carries the avatar.
bool GameClient::Send_SetAvatar(std::int32_t AvatarNum) {
  return Request(ProtocolTag::SetAvatar).Add("anum", AvatarNum).SendWith(Instance());
}

// --- decoders

GameClient::DefRecvData GameClient::sOnLogin(const TagNode& RecvData) {
  const std::optional<std::string> result = RecvData.GetNodeValue(ResultTag);
  // The fixed text stands in only for a missing result tag. Any other value than the success one,
  // even an empty one, is handed on unchanged as the reason.
  if (!result) return {false, "Login Error"};
  if (*result != SuccessTagValue) return {false, result};

  const std::optional<std::string> idx = NonEmptyValue(RecvData, UserIdxTag);
  // Success without a usable index is still a failed login, this time with no text, so the
  // receiver of the result must cope with an absent one.
  if (!idx) return {false, std::nullopt};
  auto player = std::make_shared<UserInfo>();
  // Parsed before Player is assigned: a malformed index throws here and leaves the previous player
  // record in place.
  player->UserIdx = GameClientUtil::stringInt(*idx, 0);
  // From here on Send_UserInfo without an argument works and sOnUserInfo can recognise the
  // player's own record. Until such a reply arrives, only UserIdx has been filled in.
  PlayerInfo::Player = std::move(player);
  return {true, ""};
}

GameClient::DefRecvData GameClient::sOnRegister(const TagNode& recv) {
  // Unlike in sOnLogin, an empty result counts as missing here and gives the fixed error text.
  const std::optional<std::string> result = NonEmptyValue(recv, ResultTag);
  if (!result) return {false, "OnRegister Error"};
  if (*result == SuccessTagValue) return {true, ""};
  return {false, result};
}

GameClient::UserInfoRecvData GameClient::sOnUserInfo(const TagNode& recv) {
  const std::optional<std::string> result = NonEmptyValue(recv, ResultTag);
  if (!result) return {nullptr, "OnUserInfo Error"};
  if (*result != SuccessTagValue) return {nullptr, *result};

  const std::optional<std::string> idx = recv.GetNodeValue(UserIdxTag);
  // A record without an index cannot be matched to a user, so decoding fails with an exception
  // before any shared state has been touched.
  if (!idx) throw std::invalid_argument("OnUserInfo: no useridx");
  auto info = std::make_shared<UserInfo>();
  info->UserIdx = GameClientUtil::stringInt(*idx, 0);
  info->UserId = recv.GetNodeValue("id").value_or("");
  info->UserNick = recv.GetNodeValue("nick").value_or("");
  // The index above is parsed strictly, but these numbers use the lenient forms, so one bad amount
  // does not cost the whole record.
  info->Money = StringInt64(recv.GetNodeValue("money"));
  info->Bank = StringInt64(recv.GetNodeValue("bank"));
  info->Avatar = StringInt(recv.GetNodeValue("avatar"));
  info->BankInfo = recv.GetNodeValue("bankinfo").value_or("");

  // Replies about other users come through here too. Without the index comparison, looking up
  // another user would overwrite the player's own record, cash and flags.
  if (PlayerInfo::Player && PlayerInfo::Player->UserIdx == info->UserIdx) {
    // The record is replaced, not updated in place: code still holding the earlier pointer keeps
    // seeing the old values. The returned info and Player are then the same object, so a change
    // through one shows in the other.
    PlayerInfo::Player = info;
    PlayerInfo::Cash = StringInt64(recv.GetNodeValue("cash"));
    PlayerInfo::MessageCount = StringInt(recv.GetNodeValue("mescou"));
    PlayerInfo::WithdrawCheck = StringBool(recv.GetNodeValue("withdraw"));
    PlayerInfo::DepositRequestCheck = StringBool(recv.GetNodeValue("deposit"));
  }
  return {std::move(info), ""};
}

// Failures return early with a reason in result and never reach the line that sets success, so the
// numbers count only when success is true.
GameClient::MoneyData GameClient::sOnUserMoney(const TagNode& recv) {
  MoneyData data;
  const std::optional<std::string> result = NonEmptyValue(recv, ResultTag);
  if (!result) {
    data.result = "OnUserMoney Error";
    return data;
  }
  if (*result != SuccessTagValue) {
    data.result = *result;
    return data;
  }
  // Strict parsing: a missing tag gives 0, but malformed text throws, so a damaged amount is never
  // reported as a balance.
  data.UserIdx = GameClientUtil::stringInt(recv.GetNodeValue("idx"), 0);
  data.Money = GameClientUtil::stringInt64(recv.GetNodeValue("money"));
  data.Bank = GameClientUtil::stringInt64(recv.GetNodeValue("bank"));
  data.success = true;
  return data;
}

// --- handlers

// The outcome is read by the routine that asked (sOnLogin, sOnRegister), never here: a login
// reply that comes after its routine gave up must not create a player record.
bool GameClient::OnLogin(const std::shared_ptr<TagNode>&) { return false; }

bool GameClient::OnRegister(const std::shared_ptr<TagNode>&) { return false; }

bool GameClient::OnUserInfo(const std::shared_ptr<TagNode>& root) {
  // Decoded first whoever asked, so that every reply about the player refreshes the record; kept
  // for the routine that waits for it.
  const UserInfoRecvData data = sOnUserInfo(*root);
  if (data.info && PlayerInfo::Player == data.info) ++m_PlayerRecords;
  return false;
}

// Kept for polling; no screen asks for it.
bool GameClient::OnUserMoney(const std::shared_ptr<TagNode>&) { return false; }

bool GameClient::OnSetUserMoney(const std::shared_ptr<TagNode>& root) {
  const std::optional<std::string> result = NonEmptyValue(*root, ResultTag);
  if (!result) {
    Log("OnSetUserMoney Error");
  } else if (*result == SuccessTagValue) {
    onBalancesChanged.Invoke();
  }
  return true;
}

bool GameClient::RecvDepositAccount(const std::shared_ptr<TagNode>& root) {
  // An empty account text still counts as received: the login flows wait for presence only.
  PlayerInfo::DepositAccount = root->GetNodeValue("acc").value_or("");
  WebSockClient::PayInfo& pay = PlayerInfo::PayInfo;
  // The account pairs below are written only when complete, so without this reset a reply lacking
  // one would leave the values of an earlier reply standing.
  pay.ZeroSet();
  pay.BankAccount = root->GetNodeValue("bank").value_or("");
  // An account without its key (or the reverse) is useless to the payment page: both or none.
  auto paypal = root->GetNodeValue("paypal");
  auto paypalKey = root->GetNodeValue("paypal-key");
  // Presence is what counts, not content: a pair whose tags are there but empty is still stored.
  if (paypal && paypalKey) {
    pay.PaypalAcc = std::move(*paypal);
    pay.PaypalKey = std::move(*paypalKey);
  }
  auto stripe = root->GetNodeValue("stripe");
  auto stripeKey = root->GetNodeValue("stripe-key");
  if (stripe && stripeKey) {
    pay.StripeAcc = std::move(*stripe);
    pay.StripeKey = std::move(*stripeKey);
  }
  return true;
}

}  // namespace WebSockClient
