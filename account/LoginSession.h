#pragma once
// A few values of the current login that later screens read: the login id, the player's bank
// data as stored on this device, and which screen opened the avatar shop.

#include <string>

#include "core/UtilSingleton.h"

class LoginSession : public WebSockClient::UtilSingleton<LoginSession> {
 public:
  std::string m_LoginID;
  std::string m_LoginPass;  // nothing fills it: the password stays in the credential store
  std::string m_BankName;
  std::string m_AccountName;
  std::string m_AccountNumber;
  std::string m_PrevScene;  // "Channel" or "LobbyHoldem"

  // Empties every field (log-out).
  void Init();
  // Reads the three bank fields from the settings under m_LoginID + "_BankName",
  // "_AccountName" and "_AccountNumber" (empty when a key is missing). Nothing without a login id.
  void GetBankData();
};
