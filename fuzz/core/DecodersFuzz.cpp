// Every reply decoder of the client on arbitrary parsed trees: the input is parsed once, then the
// tree is dispatched as the reply of every message of the message list (an answered one to a
// request booked for it), handed to every static decoder, and, as a pending reply of each kept
// protocol, to every poller. Each may throw the errors the
// dispatch catches; nothing may crash, hang or allocate far beyond the input.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "core/GameClient.h"
#include "core/MessageList.h"
#include "core/ProtocolTag.h"
#include "core/RoomInfo.h"
#include "core/TagParser.h"
#include "core/UserMessageData.h"

namespace {

using namespace WebSockClient;

template <class F>
void Try(F&& f) {
  try {
    f();
  } catch (const std::exception&) {
  }
}

GameClient& Client() {
  static GameClient* const client = [] {
    auto* c = new GameClient();
    c->Init();
    c->OnGameData = [](std::shared_ptr<GameData>) {};
    return c;
  }();
  return *client;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  GameClient& client = Client();
  const std::shared_ptr<TagNode> root = TagParser::Parser(std::string(reinterpret_cast<const char*>(data), size));

  for (const MessageDef& m : Messages()) {
    if (!m.handler) continue;
    if (m.reply == ReplyKind::Answer) {
      const auto asked = std::make_shared<PendingReply>(std::string(m.protocol));
      Try([&] { (client.*m.handler)(root); });
      asked->Deliver(root);
      Try([&] { GameClient::sMoneyResult(*asked->reply()); });
      continue;
    }
    Try([&] { (client.*m.handler)(root); });
  }

  Try([&] { GameClient::sOnLogin(*root); });
  Try([&] { GameClient::sOnRegister(*root); });
  Try([&] { GameClient::sOnUserInfo(*root); });
  Try([&] { GameClient::sOnUserMoney(*root); });
  Try([&] { GameClient::sRecvRoomIdxList(*root); });
  Try([&] { GameClient::RecvRoomInfoData(*root); });
  Try([&] { GameClient::sRecvCreateRoom(*root); });
  Try([&] { GameClient::sRecvRoomIn(*root); });
  Try([&] { GameClient::ReadGameData(*root); });
  Try([&] { GameClient::ReadJackpot(*root); });
  if (const auto gamedata = root->GetNode(ProtocolTag::GameData)) Try([&] { GameClient::ReadGameData(*gamedata); });

  for (const MessageDef& m : Messages()) {
    if (m.reply == ReplyKind::Kept) client.AddRecvData(GameClient::RecvNode{std::string(m.protocol), root, nullptr});
  }
  std::vector<std::int32_t> rooms;
  std::shared_ptr<GameClient::RoomInfo> room;
  std::optional<std::vector<std::int32_t>> counts;
  std::optional<std::vector<UserMessageData>> mail;
  Try([&] { GameClient::CheckRecvRoomIdxList(rooms, client); });
  Try([&] { GameClient::CheckRecvRoomInfo(room, client); });
  Try([&] { GameClient::sRecvMessageCount2(counts, client); });
  Try([&] { GameClient::sRecvMessageList2(mail, client); });
  Try([&] { GameClient::sRecvUnreadMessage(mail, client); });
  Try([&] { GameClient::sRecvMessageList(mail, client); });
  client.ClearRecvData();
  return 0;
}
