#pragma once
// The ways out of the lobby screens that the channel screen and the room list share.

#include <string>

namespace WebSockClient {
class GameClient;
}

namespace lobby {

// Loads the scene when this build has it; otherwise logs "Scene X is not available in this
// build" and stays. `async` loads it a frame later.
bool LoadSceneIfAvailable(const std::string& name, bool async = false);

// Log-out: drops the connection, empties the session and forgets the stored login ("LoginID"
// setting, "LoginPass" credential). The lost connection then takes the player to the start
// scene, which finds no stored login and goes on to the title.
void LogOut(WebSockClient::GameClient* client);
// Only the stored login and the session, keeping the connection.
void ForgetStoredLogin();

}  // namespace lobby
