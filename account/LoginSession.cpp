/*
 * Clears the login's values and reads the bank fields from the device settings for the current
 * login id.
 */
#include "account/LoginSession.h"

#include "engine/Engine.h"

void LoginSession::Init() {
  m_LoginID.clear();
  m_LoginPass.clear();
  m_BankName.clear();
  m_AccountName.clear();
  m_AccountNumber.clear();
  m_PrevScene.clear();
}

void LoginSession::GetBankData() {
  // Without an id the bank fields keep their earlier values.
  if (m_LoginID.empty()) return;
  const engine::Settings& settings = engine::Engine::Current().settings();
  m_BankName = settings.GetString(m_LoginID + "_BankName", "");
  m_AccountName = settings.GetString(m_LoginID + "_AccountName", "");
  m_AccountNumber = settings.GetString(m_LoginID + "_AccountNumber", "");
}
