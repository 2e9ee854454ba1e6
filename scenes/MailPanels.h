#pragma once
// The mail dialogs of the channel screen and the room list, wired to their screen's hooks.

#include "engine/SceneObject.h"

class LobbyHoldemExtra;
namespace Tamblor {
class ChannelMgr;
}

namespace scenes {

// The unread-message pop-up of the channel screen, started by the screen's opening.
void BuildChannelMail(engine::SceneObject& canvas, engine::SceneObject& scripts, Tamblor::ChannelMgr& mgr);

// The room list's inbox (with its reading panel and the received-gifts dialog) and its
// unread-message pop-up, which reads in the inbox's panel.
void BuildLobbyMail(engine::SceneObject& canvas, engine::SceneObject& scripts, LobbyHoldemExtra& extra);

}  // namespace scenes
