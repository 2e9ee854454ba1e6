// The mailbox messages. Every reply stays pending: the mailbox polls them.
#include "core/GameClient.h"
#include "core/GameClientUtil.h"
#include "core/ProtocolTag.h"
#include "core/Request.h"
#include "core/UserMessageData.h"

namespace WebSockClient {

namespace {

// The messages mes0 ... mes(count-1) that the reply holds, in index order. A missing element is
// skipped. The reply's own elements are walked rather than the count, so a count far larger
// than the reply costs nothing.
std::vector<UserMessageData> ReadMessages(const TagNode& recv, std::int32_t count) {
  std::vector<UserMessageData> list;
  for (const auto& [i, node] : GameClientUtil::NumberedChildren(recv, "mes", count)) {
    UserMessageData m;
    m.SetMessageDataNode(*node);
    list.push_back(std::move(m));
  }
  return list;
}

// The steps every mail poller shares: take the oldest reply; without a result value it is
// discarded as if nothing had come; a failed result yields none.
template <class Out, class Read>
bool PollMail(GameClient& client, const std::string& protocol, std::optional<Out>& out, Read read) {
  const std::optional<GameClient::RecvNode> n = client.PopRecvData(protocol);
  if (!n) return false;
  const std::optional<std::string> result = n->data->GetNodeValue(GameClient::ResultTag);
  if (!result || result->empty()) return false;
  if (*result != GameClient::SuccessTagValue) {
    out.reset();
    return true;
  }
  out = read(*n->data);
  return true;
}

std::vector<UserMessageData> ReadMessageList(const TagNode& recv) {
  return ReadMessages(recv, GameClient::StringInt(recv.GetNodeValue("cou")));
}

}  // namespace

bool GameClient::RecvMessageList(const std::shared_ptr<TagNode>&) { return false; }

bool GameClient::RecvUnreadMessage(const std::shared_ptr<TagNode>&) { return false; }

// --- requests

bool GameClient::Send_GetMessageCount2() { return Request(ProtocolTag::MessageCou2).SendWith(Instance()); }

bool GameClient::Send_GetMessageList2(std::int32_t page) {
  return Request(ProtocolTag::MessageList2).Add("page", page).SendWith(Instance());
}

bool GameClient::Send_GetUnreadMessage(std::int32_t MesIndex) {
  return Request(ProtocolTag::MessageUnread).Add("idx", MesIndex).SendWith(Instance());
}

bool GameClient::Send_MessageRead(std::int32_t MesIndex) {
  return Request(ProtocolTag::MessageRead).Add("idx", MesIndex).SendWith(Instance());
}

bool GameClient::Send_GetMessageList() { return Request(ProtocolTag::MessageList).SendWith(Instance()); }

// --- pollers

bool GameClient::sRecvMessageCount2(std::optional<std::vector<std::int32_t>>& cou, GameClient& client) {
  return PollMail(client, ProtocolTag::MessageCou2, cou, [](const TagNode& recv) {
    return std::vector<std::int32_t>{StringInt(recv.GetNodeValue("unreadcou")), StringInt(recv.GetNodeValue("readcou"))};
  });
}

bool GameClient::sRecvMessageList2(std::optional<std::vector<UserMessageData>>& mes, GameClient& client) {
  return PollMail(client, ProtocolTag::MessageList2, mes, ReadMessageList);
}

bool GameClient::sRecvUnreadMessage(std::optional<std::vector<UserMessageData>>& mes, GameClient& client) {
  return PollMail(client, ProtocolTag::MessageUnread, mes, ReadMessageList);
}

bool GameClient::sRecvMessageList(std::optional<std::vector<UserMessageData>>& mes, GameClient& client) {
  return PollMail(client, ProtocolTag::MessageList, mes, ReadMessageList);
}

}  // namespace WebSockClient
