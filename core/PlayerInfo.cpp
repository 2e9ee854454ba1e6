/*
 * Clears the session's static fields; resetting Player drops one reference, so a record still held
 * elsewhere survives.
 */
#include "core/PlayerInfo.h"

namespace WebSockClient {

void PayInfo::ZeroSet() {
  BankAccount.clear();
  PaypalAcc.clear();
  PaypalKey.clear();
  StripeAcc.clear();
  StripeKey.clear();
}

void PlayerInfo::ZeroSet() {
  Player.reset();
  Cash = 0;
  DepositAccount.reset();
  AccountRequestState = -1;
  PayInfo.ZeroSet();
}

}  // namespace WebSockClient
