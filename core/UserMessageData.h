#pragma once
// One mailbox message as the server sends it inside a `mes`N element.

#include <cstdint>
#include <string>

#include "core/TagNode.h"

namespace WebSockClient {

class UserMessageData {
 public:
  std::int32_t MessageIdx = 0;  // idx
  std::int32_t UserIdx = 0;     // uidx
  std::string DateTime;         // date: yyyyMMddHHmmss
  std::string Message;          // mes
  std::int32_t Type = 0;        // type; not interpreted by the client
  std::int32_t Receive = 0;     // recv: 1 when read

  // Fills the record from a `mes`N element. Numbers that are absent or not decimal read as 0,
  // absent texts as empty: one odd field must not cost the player the whole message.
  void SetMessageDataNode(const TagNode& n);
  // Appends idx, uidx, date, mes, type, recv to n, in that order, numbers in decimal.
  void AddMessageDataNode(TagNode& n) const;

  bool operator==(const UserMessageData&) const = default;
};

}  // namespace WebSockClient
