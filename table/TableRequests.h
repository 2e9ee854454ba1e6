#pragma once
// What the table asks of the server. The program sends through the protocol client; a test
// hands the table a recorder instead, so that it can see every request and when it went out.

#include <cstdint>
#include <memory>

namespace table {

class TableRequests {
 public:
  virtual ~TableRequests() = default;
  virtual void GameData(std::int32_t roomIdx) = 0;
  virtual void Call() = 0;  // also the check: there is no check request
  virtual void Betting(std::int64_t money) = 0;
  virtual void Fold() = 0;
  virtual void ExitReady(bool exit) = 0;
  virtual void ShowCard(bool show) = 0;
  virtual void RoomOut() = 0;

  // The senders of GameClient, on the program's connection.
  static std::shared_ptr<TableRequests> Network();
};

}  // namespace table
