#pragma once
// The login kept between runs for the automatic login: the id as a plain setting ("LoginID"),
// the password only in the platform's credential store ("LoginPass"), never in a file or a log.
// Also the protocol client a scene script talks through.

#include <string>

namespace WebSockClient {
class GameClient;
}

namespace account {

inline const std::string kLoginIDKey{"LoginID"};
inline const std::string kLoginPassKey{"LoginPass"};

struct StoredLogin {
  std::string id;    // empty when none
  std::string pass;  // empty when none or when the credential store has none
};

StoredLogin ReadStoredLogin();

// Keeps both after a successful login. Where no credential store is available the password is
// not kept at all (one log line says so); the next start then needs the title screen.
void KeepLogin(const std::string& id, const std::string& pass);

// The driver's client when the driver exists (tests hand it their own), else the program's.
WebSockClient::GameClient& SceneClient();

}  // namespace account
