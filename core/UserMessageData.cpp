/*
 * Turns a mailbox record into child elements of a tag node and back. Both directions use the same
 * six names, so a rename on one side must be made on the other.
 */
#include "core/UserMessageData.h"

#include "core/GameClientUtil.h"

namespace WebSockClient {

namespace {

// Absent text and text TryParseInt32 rejects both become 0, indistinguishable from a real 0.
std::int32_t SInt(const std::optional<std::string>& s) {
  if (!s) return 0;
  return GameClientUtil::TryParseInt32(*s).value_or(0);
}

}  // namespace

void UserMessageData::SetMessageDataNode(const TagNode& n) {
  MessageIdx = SInt(n.GetNodeValue("idx"));
  UserIdx = SInt(n.GetNodeValue("uidx"));
  DateTime = n.GetNodeValue("date").value_or("");
  Message = n.GetNodeValue("mes").value_or("");
  Type = SInt(n.GetNodeValue("type"));
  Receive = SInt(n.GetNodeValue("recv"));
}

void UserMessageData::AddMessageDataNode(TagNode& n) const {
  n.AddChild("idx", std::to_string(MessageIdx));
  n.AddChild("uidx", std::to_string(UserIdx));
  n.AddChild("date", DateTime);
  n.AddChild("mes", Message);
  n.AddChild("type", std::to_string(Type));
  n.AddChild("recv", std::to_string(Receive));
}

}  // namespace WebSockClient
