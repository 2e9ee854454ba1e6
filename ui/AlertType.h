#pragma once
// The numbered alerts a screen can show. The value is what callers store and pass around; the
// text for each value is AlertPanel::GetAlertTypeString.

#include <cstdint>

enum class AlertType : std::int32_t {
  LoginFail = 0,
  LoginDuplication = 1,
  LoginBanned = 2,
  SignUpSucc = 3,
  SignUpFail = 4,
  SignUpNickNameOverlapping = 5,
  SignUpIDOverLapping = 6,
  EnterRoomFail = 7,
  NoRoom = 8,
  FullRoom = 9,
  NoMoney = 10,
  Avata_Same = 11,
  BankDepositSucc = 12,
  BankDepositFail = 13,
  BankWithdrawalSucc = 14,
  BankWithdrawalFail = 15,
  BankGiftSucc = 16,
  BankGiftFail_IDNotExist = 17,
  BankGiftFail_NotEnoughMoney = 18,
  FillTheBlank = 19,
  PasswordConfirmFail = 20,
  ChargeRequestSucc = 21,
  ChargeRequestFail = 22,
  VersionFail = 23,
  None = 24,
};
