#pragma once
// The login of the title screen: sends the id and password, waits for the server's answer, keeps
// the login for the next start, loads the player's record and the deposit account and opens the
// channel screen (the room list, to take the seat again, when the same account lost its seat to a
// dropped link). A refusal shows its alert and hides the loading panel a second later.
//
// LoginProc reads input fields; its twin LoginProc_Web reads plain text elements. Both run the
// same routine, and both put their fields right every frame (see account/InputFilters.h).

#include <string>

#include "account/InputFilters.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"

namespace WebSockClient {
class GameClient;
}

class LoginProcBase : public engine::Behaviour {
 public:
  static inline const std::string ClientDvn{"mn"};
  static inline const std::string ChannelScene{"2_1Channel"};
  // Where a login by hand leads while the way back to the player's seat is due.
  static inline const std::string LobbyScene{"3_LobbyHoldem"};
  static inline const std::string LoginRoutineName{"LoginRoutine"};

  engine::Ref<engine::SceneObject> m_LoadingPanel;  // shown while a login is in progress
  engine::Ref<engine::SceneObject> m_AlertLogin;    // kept for the scene; the login does not use it
  account::RefusalNote m_RefusalNote;                // what a field takes, after it refused a character
  WebSockClient::GameClient* m_Client = nullptr;    // taken when enabled (the driver's client)

  // Starts the login routine; a login already in progress is left to finish.
  void TryLogin();
  // As the panel opens: the stored id filled in, the typing in the first field left to fill.
  virtual void PrepareFields() {}
  engine::Routine LoginRoutine();

  void OnEnable() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  virtual std::string UserIdText() const = 0;
  virtual std::string PasswordText() const = 0;
  // Puts the fields right; what the field that refused a character takes, or null.
  virtual const std::string* FilterFields() = 0;
};

class LoginProc : public engine::Cloneable<LoginProc, LoginProcBase> {
 public:
  engine::Ref<engine::InputField> m_UserID;
  engine::Ref<engine::InputField> m_Password;

  void PrepareFields() override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  std::string UserIdText() const override;
  std::string PasswordText() const override;
  const std::string* FilterFields() override;
};

class LoginProc_Web : public engine::Cloneable<LoginProc_Web, LoginProcBase> {
 public:
  engine::Ref<engine::Text> m_UserID;
  engine::Ref<engine::Text> m_Password;

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  std::string UserIdText() const override;
  std::string PasswordText() const override;
  const std::string* FilterFields() override;
};
