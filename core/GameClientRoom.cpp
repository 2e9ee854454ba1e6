// The room messages: room list, room details, creating, entering and leaving a room.
#include <stdexcept>

#include "core/GameClient.h"
#include "core/GameClientUtil.h"
#include "core/ProtocolTag.h"
#include "core/Request.h"
#include "core/RoomInfo.h"

namespace WebSockClient {

namespace {

// A required number of a room reply: missing or malformed fails the decoding.
std::int32_t RequiredInt(const TagNode& n, std::string_view tag) {
  const std::optional<std::string> v = n.GetNodeValue(tag);
  if (!v) throw std::invalid_argument("no " + std::string(tag) + " tag");
  return GameClientUtil::stringInt(*v, 0);
}

std::int64_t RequiredInt64(const TagNode& n, std::string_view tag) {
  const std::optional<std::string> v = n.GetNodeValue(tag);
  if (!v) throw std::invalid_argument("no " + std::string(tag) + " tag");
  return GameClientUtil::stringInt64(*v);
}

// The room number of a createroom or roomin reply.
std::int32_t ReadRoomNumber(const TagNode& recv, const char* errorText) {
  const std::optional<std::string> result = recv.GetNodeValue(GameClient::ResultTag);
  if (!result || *result != GameClient::SuccessTagValue) {
    GameClient::Log(errorText + result.value_or(""));
    return -1;
  }
  return RequiredInt(recv, "idx");
}

}  // namespace

// --- requests

bool GameClient::Send_RoomIdxList(std::int32_t blindType) {
  return Request(ProtocolTag::RoomIndexList).Add("blindtype", blindType).SendWith(Instance());
}

bool GameClient::Send_RoomInfo(std::int32_t roomIdx) {
  return Request(ProtocolTag::RoomInfo).Add("idx", roomIdx).SendWith(Instance());
}

ReplyTicket GameClient::Send_CreateRoom(std::string_view roomName, std::int32_t blindType) {
  return Instance().Ask(Request(ProtocolTag::CreateRoom).Add("roomname", roomName).Add("blindtype", blindType));
}

ReplyTicket GameClient::Send_RoonIn(std::int32_t roomIdx) { return Instance().Ask(Request(ProtocolTag::RoomIn).Add("idx", roomIdx)); }

// --- decoders

std::optional<std::vector<std::int32_t>> GameClient::sRecvRoomIdxList(const TagNode& recv) {
  const std::optional<std::string> cou = recv.GetNodeValue("cou");
  if (!cou || cou->empty()) {
    Log("RecvRoomIdxList error");
    return std::nullopt;
  }
  const std::int32_t count = GameClientUtil::stringInt(*cou, 0);
  const auto rooms = GameClientUtil::NumberedChildren(recv, "room", count);
  std::vector<std::int32_t> list;
  list.reserve(rooms.size());
  // Every room index is required, so a count larger than the reply ends at the first gap.
  for (std::int32_t i = 0; i < count; ++i) {
    const TagNode* room = GameClientUtil::EntryAt(rooms, i);
    if (!room) throw std::invalid_argument("no room" + std::to_string(i) + " tag");
    list.push_back(GameClientUtil::stringInt(room->Value, 0));
  }
  return list;
}

std::shared_ptr<GameClient::RoomInfo> GameClient::RecvRoomInfoData(const TagNode& recv) {
  if (recv.GetNodeValue(ResultTag) != SuccessTagValue) return nullptr;
  const std::shared_ptr<TagNode> room = recv.GetNode("roominfo");
  if (!room) return nullptr;

  auto info = std::make_shared<RoomInfo>();
  info->RoomIdx = RequiredInt(*room, "idx");
  info->RoomName = room->GetNodeValue("name");
  info->BlindType = RequiredInt(*room, "blind");
  info->UserCou = RequiredInt(*room, "usercou");
  const std::int32_t seats = RequiredInt(*room, "seatcou");
  const auto users = GameClientUtil::NumberedChildren(*room, "user", seats);
  // Every seat element is required, so a count larger than the reply ends at the first gap.
  for (std::int32_t i = 0; i < seats; ++i) {
    const TagNode* entry = GameClientUtil::EntryAt(users, i);
    if (!entry) throw std::invalid_argument("no user" + std::to_string(i) + " element");
    const TagNode& user = *entry;
    if (user.GetNodeValue("seat") == "empty") {
      info->Memeber.push_back(nullptr);
      continue;
    }
    auto member = std::make_shared<UserInfo>();
    member->UserIdx = RequiredInt(user, "idx");
    member->UserNick = user.GetNodeValue("nick").value_or("");
    member->Avatar = RequiredInt(user, "avatar");
    member->Money = RequiredInt64(user, "money");
    info->Memeber.push_back(std::move(member));
  }
  return info;
}

std::int32_t GameClient::sRecvCreateRoom(const TagNode& recv) { return ReadRoomNumber(recv, "Create room error : "); }

std::int32_t GameClient::sRecvRoomIn(const TagNode& recv) { return ReadRoomNumber(recv, "Room in error : "); }

// --- handlers

// Kept for the room list's refresh, which polls them (CheckRecvRoomIdxList, CheckRecvRoomInfo).
bool GameClient::RecvRoomInfo(const std::shared_ptr<TagNode>&) { return false; }

bool GameClient::RecvRoomIdxList(const std::shared_ptr<TagNode>&) { return false; }

// The room number is read by the routine that asked (sRecvCreateRoom, sRecvRoomIn).
bool GameClient::RecvCreateRoom(const std::shared_ptr<TagNode>&) { return true; }

bool GameClient::RecvRoomIn(const std::shared_ptr<TagNode>&) { return true; }

// The leave reply carries nothing the client reads.
bool GameClient::RecvRoomOut(const std::shared_ptr<TagNode>&) { return true; }

// --- pollers

bool GameClient::CheckRecvRoomIdxList(std::vector<std::int32_t>& idxList, GameClient& client) {
  const std::optional<RecvNode> n = client.PopRecvData(ProtocolTag::RoomIndexList);
  if (!n) return false;
  try {
    if (const std::optional<std::vector<std::int32_t>> list = sRecvRoomIdxList(*n->data)) {
      idxList.insert(idxList.end(), list->begin(), list->end());
    }
  } catch (const std::exception& e) {
    // Taken with nothing appended, so the lobby's refresh finishes (as with no rooms) and its
    // timed refresh asks again, instead of waiting for a reply that will never decode.
    Log(std::string("RecvRoomIdxList error : ") + e.what());
  }
  return true;
}

bool GameClient::CheckRecvRoomInfo(std::shared_ptr<RoomInfo>& roomInfo, GameClient& client) {
  const std::optional<RecvNode> n = client.PopRecvData(ProtocolTag::RoomInfo);
  if (!n) return false;
  try {
    roomInfo = RecvRoomInfoData(*n->data);
  } catch (const std::exception& e) {
    // Reported like a failed reply (no record), which ends the lobby's refresh early.
    Log(std::string("RecvRoomInfo error : ") + e.what());
    roomInfo = nullptr;
  }
  return true;
}

}  // namespace WebSockClient
