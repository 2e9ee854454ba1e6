#pragma once
// Every message of the protocol, declared once: its `protocol` value, its family, what comes
// back for it, whether it moves money or cash, and the client's handler of the reply. The
// dispatch registers its handlers from this list, the decode tool and the fuzz harness walk it,
// and a test holds it against the development server's routes.

#include <memory>
#include <span>
#include <string_view>

#include "core/TagNode.h"

namespace WebSockClient {

class GameClient;

enum class MessageFamily { Account, Room, Game, Cash, Mail };

enum class ReplyKind {
  None,    // the server sends nothing back
  Answer,  // one reply per request, matched to the requests by order (see PendingReply)
  Kept,    // replies a handler applies or keeps for a screen to poll, asked for or not
};

struct MessageDef {
  std::string_view protocol;
  MessageFamily family;
  ReplyKind reply;
  bool movesMoney;
  // The dispatch's handler of the reply; null when the client reads none. True when it consumed
  // the reply, false to keep it for polling (an answer always goes to its request).
  bool (GameClient::*handler)(const std::shared_ptr<TagNode>& root);
};

std::span<const MessageDef> Messages();
// The message of that protocol value, or null.
const MessageDef* FindMessage(std::string_view protocol);
std::string_view FamilyName(MessageFamily family);

}  // namespace WebSockClient
