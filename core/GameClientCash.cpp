// Bank, gift, cash, charge, deposit-account and account-request messages.
#include <stdexcept>
#include <string>

#include "core/GameClient.h"
#include "core/GameClientUtil.h"
#include "core/ProtocolTag.h"
#include "core/Request.h"

namespace WebSockClient {

namespace {

// A balance the reply must carry: an absent tag would otherwise read as 0 and wipe the balance.
std::int64_t RequiredMoney(const TagNode& reply, std::string_view tag) {
  const std::optional<std::string> value = reply.GetNodeValue(tag);
  if (!value) throw std::invalid_argument("no " + std::string(tag));
  // Only an absent tag is rejected above; a tag that holds "0" is parsed like any other number and
  // gives a real balance of zero.
  return GameClientUtil::stringInt64(*value);
}

// An absent result tag compares unequal to the success value, so a reply without a result counts
// as a failure.
bool IsSuccess(const TagNode& reply) { return reply.GetNodeValue(GameClient::ResultTag) == GameClient::SuccessTagValue; }

}  // namespace

// The gift's reply carries only its outcome, which goes to the request (sMoneyResult).
bool GameClient::RecvWithdraw(const std::shared_ptr<TagNode>&) { return true; }
// Returning true marks the reply as dealt with; handlers whose replies are polled later, such as
// RecvMessageList, return false to keep them pending.
bool GameClient::RecvDeposit(const std::shared_ptr<TagNode>&) { return true; }

// On failure the second member is the server's own result value, or empty when the reply had none.
// Callers must therefore test the flag, since an empty text alone does not mean success.
GameClient::MoneyResult GameClient::sMoneyResult(const TagNode& recv) {
  if (IsSuccess(recv)) return {true, ""};
  return {false, recv.GetNodeValue(ResultTag).value_or("")};
}

// The account request's reply carries nothing the client reads.
bool GameClient::RecvAddAccountRequest(const std::shared_ptr<TagNode>&) { return true; }

bool GameClient::OnBankInOut(const std::shared_ptr<TagNode>& root) {
  const std::optional<std::string> result = root->GetNodeValue(ResultTag);
  if (!result || result->empty()) {
    Log("OnBankInOut Error");
    return true;
  }
  // A refused transfer ends here without a log entry, leaving both balances alone and raising no
  // change event.
  if (*result != SuccessTagValue) return true;
  try {
    // Both balances are parsed and the player record is checked before either field is assigned. A
    // reply with a readable money but no bank therefore changes neither, rather than leaving a
    // mismatched pair.
    const std::int64_t money = RequiredMoney(*root, "money");
    const std::int64_t bank = RequiredMoney(*root, "bank");
    if (!PlayerInfo::Player) throw std::logic_error("no player record");
    PlayerInfo::Player->Money = money;
    PlayerInfo::Player->Bank = bank;
  } catch (const std::exception& e) {
    // The server made the transfer even when its balances could not be read; the next user
    // record brings them.
    Log(std::string("Bank result err - ") + e.what());
  }
  // Reached after a caught error too, so listeners can run while the stored balances are still the
  // old ones.
  onBalancesChanged.Invoke();
  return true;
}

bool GameClient::RecvCash(const std::shared_ptr<TagNode>& root) {
  if (IsSuccess(*root)) {
    // There is no catch here: a missing cash tag throws out to the caller, and the old Cash stays
    // because the assignment never happens.
    PlayerInfo::Cash = RequiredMoney(*root, "cash");
  } else {
    Log("RecvCash err - " + root->GetNodeValue(ResultTag).value_or(""));
  }
  return true;
}

bool GameClient::RecvCheckAccountRequest(const std::shared_ptr<TagNode>& root) {
  if (!IsSuccess(*root)) return true;
  if (const std::optional<std::string> state = root->GetNodeValue("state")) {
    // Text that does not parse as a 32-bit number leaves the previous state in place.
    if (const std::optional<std::int32_t> value = GameClientUtil::TryParseInt32(*state)) {
      PlayerInfo::AccountRequestState = *value;
    }
  }
  return true;
}

bool GameClient::RecvBuyCash(const std::shared_ptr<TagNode>& root) {
  if (!IsSuccess(*root)) return true;
  try {
    const std::int64_t money = RequiredMoney(*root, "money");
    const std::int64_t cash = RequiredMoney(*root, "cash");
    // Cash lives outside the player record, so it is updated even when no record exists;
    // OnBankInOut treats that case as an error instead.
    if (PlayerInfo::Player) PlayerInfo::Player->Money = money;
    PlayerInfo::Cash = cash;
  } catch (const std::exception& e) {
    Log(std::string("RecvBuyCash err - ") + e.what());
  }
  onBalancesChanged.Invoke();
  return true;
}

ReplyTicket GameClient::Send_BankInOut(std::int64_t money, bool isIn) {
  // The direction travels in type and not in the sign of the amount: money 500 with isIn false
  // sends type "out" and money 500.
  return Instance().Ask(Request(ProtocolTag::BankInOut).Add("type", isIn ? "in" : "out").Add("money", money));
}

ReplyTicket GameClient::Send_Withdrawal(std::int64_t Money, std::string_view nickName) {
  return Instance().Ask(Request(ProtocolTag::Withdraw).Add("money", Money).Add("nick", nickName));
}

bool GameClient::Send_AddAccountRequest() { return Request(ProtocolTag::AddAccountRequest).SendWith(Instance()); }

bool GameClient::Send_CheckAccountRequest() { return Request(ProtocolTag::ChkAccountRequest).SendWith(Instance()); }

ReplyTicket GameClient::Send_DepositRequest(std::int64_t Money, std::string_view Message, std::string_view ClientDvn) {
  return Instance().Ask(
      Request(ProtocolTag::DepositRequest).Add("money", Money).Add("message", Message).Add("clientdvn", ClientDvn));
}

bool GameClient::Send_DepositRequestOverlap(std::string_view Date, std::string_view Name, std::string_view NameAcc,
                                            std::string_view Account) {
  return Request(ProtocolTag::DepositOverlap)
      .Add("date", Date)
      .Add("name", Name)
      .Add("nameacc", NameAcc)
      .Add("acc", Account)
      .SendWith(Instance());
}

ReplyTicket GameClient::Send_UseCashMoney(std::int64_t Cash, std::int64_t Money) {
  // Sending changes no balance; RecvBuyCash stores the new totals from a successful reply.
  return Instance().Ask(Request(ProtocolTag::BuyCashItem).Add("cash", Cash).Add("money", Money));
}

bool GameClient::Send_GetCashData() { return true; }

bool GameClient::Send_AddCashMoney(std::int32_t CashMoney, std::string_view Dvn) {
  // The amount is widened to 64 bits, matching the other money fields; the braces would reject a
  // narrowing conversion.
  return Request(ProtocolTag::CardPayment).Add("money", std::int64_t{CashMoney}).Add("dvn", Dvn).SendWith(Instance());
}

}  // namespace WebSockClient
