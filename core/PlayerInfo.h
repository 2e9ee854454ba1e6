#pragma once
// The logged-in player's record and the records it is made of. PlayerInfo is static: it lives
// until the connection is lost (the driver calls ZeroSet on every frame without one) and every
// screen reads it. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace WebSockClient {

// One user's account as the server reports it.
class UserInfo {
 public:
  std::int32_t UserIdx = 0;
  std::string UserId;
  std::string UserNick;
  std::string UserName;  // no message fills it
  std::string BankInfo;
  std::int32_t Avatar = 0;
  std::int64_t Money = 0;  // wallet
  std::int64_t Bank = 0;
};

// Payment settings delivered with the operator's deposit account. The two keys are provider
// credentials: kept in memory only, never logged or shown.
class PayInfo {
 public:
  std::string BankAccount;
  std::string PaypalAcc;
  std::string PaypalKey;
  std::string StripeAcc;
  std::string StripeKey;

  void ZeroSet();
};

class PlayerInfo {
 public:
  PlayerInfo() = delete;

  // Shared: bank operations and table snapshots update the money fields in place.
  static inline std::shared_ptr<UserInfo> Player;
  static inline std::int64_t Cash = 0;
  static inline std::optional<std::string> DepositAccount;
  static inline std::int32_t MessageCount = 0;
  static inline bool WithdrawCheck = false;
  static inline bool DepositRequestCheck = false;
  // -1 none, 0 asked, 1 granted.
  static inline std::int32_t AccountRequestState = -1;
  static inline WebSockClient::PayInfo PayInfo;

  // Forgets what belongs to the session. MessageCount, WithdrawCheck and DepositRequestCheck
  // keep their values: the next login's user record sets them again.
  static void ZeroSet();
};

// The distributor code sent with the cash requests.
class ProgramInfo {
 public:
  ProgramInfo() = delete;
  static inline const std::string Dvn{"KESTRUM"};
};

}  // namespace WebSockClient
