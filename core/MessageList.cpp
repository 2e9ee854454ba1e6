#include "core/MessageList.h"

#include <algorithm>
#include <array>

#include "core/GameClient.h"

namespace WebSockClient {

namespace {

using F = MessageFamily;
using R = ReplyKind;
using C = GameClient;

constexpr bool kMoney = true;

const std::array kMessages = {
    // account
    MessageDef{"login", F::Account, R::Answer, false, &C::OnLogin},
    MessageDef{"login2", F::Account, R::Answer, false, &C::OnLogin},
    // Both registrations are answered as "userregister": not matched by order.
    MessageDef{"userregister", F::Account, R::Kept, false, &C::OnRegister},
    MessageDef{"userregister2", F::Account, R::Kept, false, &C::OnRegister},
    MessageDef{"userinfo", F::Account, R::Kept, false, &C::OnUserInfo},
    MessageDef{"moneydata", F::Account, R::Kept, false, &C::OnUserMoney},
    MessageDef{"setmoney", F::Account, R::Kept, kMoney, &C::OnSetUserMoney},
    MessageDef{"dpacc", F::Account, R::Kept, false, &C::RecvDepositAccount},
    MessageDef{"setava", F::Account, R::None, false, nullptr},
    // rooms
    MessageDef{"roomidxlist", F::Room, R::Kept, false, &C::RecvRoomIdxList},
    MessageDef{"roominfo", F::Room, R::Kept, false, &C::RecvRoomInfo},
    MessageDef{"createroom", F::Room, R::Answer, false, &C::RecvCreateRoom},
    MessageDef{"roomin", F::Room, R::Answer, false, &C::RecvRoomIn},
    MessageDef{"roomout", F::Room, R::Kept, false, &C::RecvRoomOut},
    // table
    MessageDef{"gamedata", F::Game, R::Kept, false, &C::OnRecvGameData},
    MessageDef{"betting", F::Game, R::None, false, nullptr},
    MessageDef{"exitready", F::Game, R::None, false, nullptr},
    MessageDef{"showcard", F::Game, R::None, false, nullptr},
    // bank, gifts, cash and charges
    MessageDef{"bankinout", F::Cash, R::Answer, kMoney, &C::OnBankInOut},
    MessageDef{"withdraw", F::Cash, R::Answer, kMoney, &C::RecvWithdraw},
    MessageDef{"getcash", F::Cash, R::Kept, false, &C::RecvCash},
    MessageDef{"buycash", F::Cash, R::Answer, kMoney, &C::RecvBuyCash},
    MessageDef{"addaccreq", F::Cash, R::Kept, false, &C::RecvAddAccountRequest},
    MessageDef{"chkaccreq", F::Cash, R::Kept, false, &C::RecvCheckAccountRequest},
    MessageDef{"deposit", F::Cash, R::Answer, kMoney, &C::RecvDeposit},
    MessageDef{"depov", F::Cash, R::None, false, nullptr},
    // Sent once per payment the billing page confirmed; the server answers nothing.
    MessageDef{"cardpay", F::Cash, R::None, kMoney, nullptr},
    // mail
    MessageDef{"meslist", F::Mail, R::Kept, false, &C::RecvMessageList},
    MessageDef{"meslist2", F::Mail, R::Kept, false, &C::RecvMessageList},
    MessageDef{"mescou2", F::Mail, R::Kept, false, &C::RecvMessageList},
    MessageDef{"mesunread", F::Mail, R::Kept, false, &C::RecvUnreadMessage},
    MessageDef{"mesread", F::Mail, R::None, false, nullptr},
};

}  // namespace

std::span<const MessageDef> Messages() { return kMessages; }

const MessageDef* FindMessage(std::string_view protocol) {
  const auto it = std::find_if(kMessages.begin(), kMessages.end(), [&](const MessageDef& m) { return m.protocol == protocol; });
  return it == kMessages.end() ? nullptr : &*it;
}

std::string_view FamilyName(MessageFamily family) {
  switch (family) {
    case MessageFamily::Account: return "account";
    case MessageFamily::Room: return "room";
    case MessageFamily::Game: return "game";
    case MessageFamily::Cash: return "cash";
    case MessageFamily::Mail: return "mail";
  }
  return "";
}

}  // namespace WebSockClient
