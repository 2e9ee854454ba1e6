#pragma once
// The sign-up panel's script: checks the eight fields, sends the registration and shows how it
// went. Fields are put right every frame (see account/InputFilters.h).
//
// Besides the server's own checks it compares the password with its confirmation (a mismatch
// shows PasswordConfirmFail), and a value the request refuses as unsafe shows FillTheBlank;
// in both cases nothing is sent.

#include <string>
#include <string_view>

#include "account/InputFilters.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/components/Selectable.h"

namespace WebSockClient {
class GameClient;
}

class SignUpProc : public engine::Cloneable<SignUpProc, engine::Behaviour> {
 public:
  static inline const std::string ClientDvn{"mn"};
  static inline const std::string RegisterWorkName{"RegisterWork"};
  static constexpr size_t MinIdLength = 5;  // the id, the password and the nickname
  static inline const std::string OverlapId{"overlap id"};
  static inline const std::string OverlapNick{"overlap nick"};

  engine::Ref<engine::InputField> m_UserID;
  engine::Ref<engine::InputField> m_UserName;  // the account holder's name
  engine::Ref<engine::InputField> m_Account;   // bank account number
  engine::Ref<engine::InputField> m_Bankname;
  engine::Ref<engine::InputField> m_HP;  // phone number
  engine::Ref<engine::InputField> m_Password;
  engine::Ref<engine::InputField> m_PasswordConfirm;
  engine::Ref<engine::InputField> m_UserNickName;
  engine::Ref<engine::SceneObject> m_SignUpSuccPop;
  engine::Ref<engine::SceneObject> m_SignUpFailPop;
  account::RefusalNote m_RefusalNote;  // what a field takes, after it refused a character
  bool m_IDNameCheck = false;  // kept for the scene; the registration does not use it
  WebSockClient::GameClient* m_Client = nullptr;  // taken when enabled (the driver's client)

  void TryRegister() { RegistWork(); }
  // Checks the fields and starts the registration routine; a registration already waiting for
  // its answer is left to finish.
  void RegistWork();
  engine::Routine RegisterWork(std::string id, std::string pass, std::string nickname, std::string name,
                               std::string phone);

  void InitSignupPanel() { InitInputField(); }
  // Empties every field but the password confirmation.
  void InitInputField();
  // As the panel opens: the form is typed from the top.
  void FocusFirstField();
  static std::string RemoveSpecialCharacters(std::string_view str);
  void OnClick_SuccPopOk();
  void OnClick_FailPopOk();

  void OnEnable() override;
  void Start() override { InitInputField(); }
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;
};
