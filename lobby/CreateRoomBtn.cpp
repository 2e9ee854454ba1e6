/*
 * Passes the button press on to the lobby, if there is one.
 */
#include "lobby/CreateRoomBtn.h"

#include "lobby/LobbyHoldem.h"

void CreateRoomBtn::OnClick_OpenCreateRoomPanel() {
  if (LobbyHoldem* lobby = LobbyHoldem::Instance()) lobby->OnClick_CreateRoom();
}
