/*
 * Gives the protocol words named constants, so that code building a request and code waiting for
 * its reply share one spelling. Request writes such a word as its first tag, and WaitForReply
 * takes one to pick the pending reply. Changing a string here changes what goes on the wire.
 */
#pragma once
// The value carried in the `protocol` tag of each kind of message.

#include <string>

namespace WebSockClient {

// Members UserInfo and GameData share their names with classes of this namespace: inside this
// class the plain names mean the strings, and outside it the ProtocolTag:: qualifier tells them
// apart.
class ProtocolTag {
 public:
  ProtocolTag() = delete;

  static inline const std::string Login{"login"};
  // Compare whole words, not prefixes: "login" also begins "login2".
  static inline const std::string Login2{"login2"};
  static inline const std::string Register{"userregister"};
  static inline const std::string Register2{"userregister2"};
  static inline const std::string UserInfo{"userinfo"};
  static inline const std::string CreateRoom{"createroom"};
  static inline const std::string RoomIn{"roomin"};
  static inline const std::string RoomOut{"roomout"};
  static inline const std::string RoomInfo{"roominfo"};
  static inline const std::string RoomCount{"roomcount"};  // no message uses it
  static inline const std::string RoomIndexList{"roomidxlist"};
  static inline const std::string MoneyData{"moneydata"};
  static inline const std::string SetMoneyData{"setmoney"};
  static inline const std::string BankInOut{"bankinout"};
  static inline const std::string GameData{"gamedata"};
  static inline const std::string Betting{"betting"};
  static inline const std::string ExitReady{"exitready"};
  static inline const std::string ShowCard{"showcard"};
  static inline const std::string Cash{"getcash"};
  static inline const std::string BuyCashItem{"buycash"};
  static inline const std::string SetAvatar{"setava"};
  static inline const std::string CardPayment{"cardpay"};
  static inline const std::string Withdraw{"withdraw"};
  static inline const std::string DepositRequest{"deposit"};
  static inline const std::string DepositAccount{"dpacc"};
  static inline const std::string DepositOverlap{"depov"};
  static inline const std::string AddAccountRequest{"addaccreq"};
  static inline const std::string ChkAccountRequest{"chkaccreq"};
  static inline const std::string MessageList{"meslist"};
  static inline const std::string MessageRead{"mesread"};
  static inline const std::string MessageUnread{"mesunread"};
  static inline const std::string MessageCou2{"mescou2"};
  static inline const std::string MessageList2{"meslist2"};
  // Has capitals, unlike the words above; string equality is case-sensitive, so "versioninfo"
  // would not match.
  static inline const std::string VersionInfo{"VersionInfo"};  // no message uses it
};

}  // namespace WebSockClient
