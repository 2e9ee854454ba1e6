/*
 * Forwards the table's requests to GameClient's static senders through one stateless class behind
 * the TableRequests interface.
 */
#include "table/TableRequests.h"

#include <string>

#include "core/GameClient.h"
#include "engine/Log.h"

namespace table {

namespace {

using WebSockClient::GameClient;

class NetworkRequests final : public TableRequests {
 public:
  void GameData(std::int32_t roomIdx) override { GameClient::Send_GameData(roomIdx); }
  // The actions are logged as they leave, so that a run can check each one took effect.
  void Call() override {
    // Written before the send, so the line shows that the request was attempted, not that the
    // server accepted it.
    engine::Log::Debug("Sent call");
    GameClient::Send_Call();
  }
  void Betting(std::int64_t money) override {
    engine::Log::Debug("Sent bet " + std::to_string(money));
    GameClient::Send_Betting(money);
  }
  void Fold() override {
    engine::Log::Debug("Sent fold");
    GameClient::Send_Fold();
  }
  void ExitReady(bool exit) override { GameClient::Send_ExitReady(exit); }
  void ShowCard(bool show) override { GameClient::Send_ShowCard(show); }
  void RoomOut() override { GameClient::Send_RoomOut(); }
};

}  // namespace

// The instance is built on the first call and then shared by all callers, which works because it
// keeps no data between requests.
std::shared_ptr<TableRequests> TableRequests::Network() {
  static const std::shared_ptr<TableRequests> network = std::make_shared<NetworkRequests>();
  return network;
}

}  // namespace table
