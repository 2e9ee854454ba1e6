#pragma once
// The server's game side: the accounts, every table, and the bots that keep the tables playing,
// all on one injected clock. Advance(dt) moves tables and bots together event by event, so a bot
// acts at the moment its thinking time ends, before or after a turn timer exactly as it would in
// real time, whatever the step size.
//
// Bots are accounts like any player. A bot's bankroll is granted by the house when it sits down;
// when it leaves (broke, or after the hands it meant to play) its account is closed and what it
// holds returns to the house, so bots never change the money total.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devserver/holdem/Accounts.h"
#include "devserver/holdem/Bot.h"
#include "devserver/holdem/Table.h"

namespace devserver {

struct BotSettings {
  int perTable = 0;  // bots sit down while fewer than this many bots are at a table
  Duration minThink = std::chrono::milliseconds(800);
  Duration maxThink = std::chrono::milliseconds(3000);
  int timeoutPermille = 0;    // turns a bot lets run out
  int showCardPermille = 300;  // hands won without a showdown after which a bot shows his cards
  int minHands = 30;           // a bot plays this many to maxHands hands, then leaves
  int maxHands = 300;
  UserId firstId = 2'000'000'000;
};

struct CardroomConfig {
  double speed = 1.0;  // divides every table timer and bot delay
  std::uint64_t seed = 1;
  Money house = 1'000'000'000'000'000;
  Money jackpot = 0;   // the pool at start, set aside by the house
  BotSettings bots;
};

class Cardroom {
 public:
  explicit Cardroom(CardroomConfig config);

  Accounts& GetAccounts() { return m_Accounts; }
  const Accounts& GetAccounts() const { return m_Accounts; }

  // A new table; its speed and seed come from the cardroom. Returns its index.
  int AddTable(TableConfig config);
  int TableCount() const { return static_cast<int>(m_Tables.size()); }
  Table& GetTable(int index) { return *m_Tables.at(static_cast<size_t>(index)).table; }
  const Table& GetTable(int index) const { return *m_Tables.at(static_cast<size_t>(index)).table; }

  void Advance(Duration dt);
  Duration Now() const { return m_Now; }
  // Called inside Advance right after a table settles a hand (storage writes balances there).
  void SetHandEndListener(std::function<void(int table)> listener) { m_OnHandEnd = std::move(listener); }

  // Accounts::Total() plus every table's chips: constant for the life of the cardroom.
  Money TotalMoney() const;
  // Empty when every table's books and the total agree; otherwise the first problem found.
  std::string CheckInvariants() const;
  bool IsBot(UserId user) const;
  // Bot actions the tables refused (a bot bug; logged as errors).
  int RefusedBotActions() const { return m_RefusedBotActions; }

 private:
  struct SeatedBot {
    Bot bot;
    int handsLeft = 0;
    std::uint64_t plannedTurn = 0;  // the table's turn serial this bot has planned for
    Duration actAt = Duration::max();
  };
  struct TableSlot {
    std::unique_ptr<Table> table;
    std::vector<SeatedBot> bots;
    int handsSeen = 0;
    int index = 0;
    Duration clock{0};                   // the table's own time; behind m_Now until it is due
    Duration nextAt = Duration::max();   // when the table or one of its bots next has to move
  };

  Duration Scaled(Duration d) const;
  void CatchUp(TableSlot& slot);
  Duration NextEventOf(const TableSlot& slot) const;
  void RunBots(TableSlot& slot);
  void NoteHandEnd(TableSlot& slot);
  void RemoveGoneBots(TableSlot& slot);
  void FillSeats(TableSlot& slot);
  void AfterHand(TableSlot& slot);
  void PlanOrAct(TableSlot& slot);

  CardroomConfig m_Config;
  Accounts m_Accounts;
  Rng m_Rng;
  std::vector<TableSlot> m_Tables;
  Duration m_Now{0};
  Money m_InitialTotal = 0;
  UserId m_NextBotId;
  int m_RefusedBotActions = 0;
  std::function<void(int table)> m_OnHandEnd;
};

}  // namespace devserver
