#include "devserver/holdem/Cardroom.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace devserver {

Cardroom::Cardroom(CardroomConfig config)
    : m_Config(std::move(config)),
      m_Accounts(m_Config.house, m_Config.jackpot),
      m_Rng(m_Config.seed),
      m_NextBotId(m_Config.bots.firstId) {
  if (!(m_Config.speed > 0) || !std::isfinite(m_Config.speed)) m_Config.speed = 1.0;
  m_InitialTotal = m_Accounts.Total();
}

int Cardroom::AddTable(TableConfig config) {
  config.speed = m_Config.speed;
  config.seed = m_Rng.Next();
  TableSlot slot;
  slot.table = std::make_unique<Table>(std::move(config), m_Accounts);
  slot.index = static_cast<int>(m_Tables.size());
  // The table's time starts now: from zero it would catch up on the cardroom's whole past at the
  // next Advance, its bots playing out hands (and the time-outs of whoever sat down with them)
  // that nobody could have seen.
  slot.clock = m_Now;
  m_Tables.push_back(std::move(slot));
  RunBots(m_Tables.back());
  return static_cast<int>(m_Tables.size()) - 1;
}

Duration Cardroom::Scaled(Duration d) const {
  const double us = std::round(static_cast<double>(d.count()) / m_Config.speed);
  return Duration(std::max<std::int64_t>(1, static_cast<std::int64_t>(us)));
}

void Cardroom::Advance(Duration dt) {
  if (dt <= Duration::zero()) return;
  const Duration target = m_Now + dt;
  // Whatever changed since the last call (a player sat down or left) first.
  for (TableSlot& slot : m_Tables) {
    RunBots(slot);
    slot.nextAt = NextEventOf(slot);
  }
  // Event by event; only the table whose timer fires or whose bot is due moves at each one, the
  // others catch up when they are next due or at the end.
  for (;;) {
    Duration next = Duration::max();
    for (const TableSlot& slot : m_Tables) next = std::min(next, slot.nextAt);
    if (next > target) break;
    m_Now = next;
    for (TableSlot& slot : m_Tables) {
      if (slot.nextAt > m_Now) continue;
      CatchUp(slot);
      RunBots(slot);
      slot.nextAt = NextEventOf(slot);
    }
  }
  m_Now = target;
  for (TableSlot& slot : m_Tables) {
    CatchUp(slot);
    slot.nextAt = NextEventOf(slot);
  }
}

void Cardroom::CatchUp(TableSlot& slot) {
  slot.table->Advance(m_Now - slot.clock);
  slot.clock = m_Now;
}

Duration Cardroom::NextEventOf(const TableSlot& slot) const {
  const Duration untilTable = slot.table->TimeToNextEvent();
  Duration next = untilTable == Duration::max() ? Duration::max() : slot.clock + untilTable;
  // Every plan lies ahead of the moment it was made, so this always moves time on.
  for (const SeatedBot& b : slot.bots) next = std::min(next, b.actAt);
  return next;
}

void Cardroom::RunBots(TableSlot& slot) {
  RemoveGoneBots(slot);
  NoteHandEnd(slot);
  FillSeats(slot);
  PlanOrAct(slot);
  // A bot's action may have ended the hand: deal with it while its result is still up.
  NoteHandEnd(slot);
}

void Cardroom::NoteHandEnd(TableSlot& slot) {
  if (slot.table->HandsPlayed() == slot.handsSeen) return;
  slot.handsSeen = slot.table->HandsPlayed();
  AfterHand(slot);
  RemoveGoneBots(slot);
  FillSeats(slot);
  if (m_OnHandEnd) m_OnHandEnd(slot.index);
}

void Cardroom::RemoveGoneBots(TableSlot& slot) {
  Table& table = *slot.table;
  const bool handRunning = table.Phase() == TablePhase::Hand;
  for (size_t i = 0; i < slot.bots.size();) {
    const UserId id = slot.bots[i].bot.Id();
    const bool seated = table.SeatOf(id).has_value();
    // Broke bots leave between hands; during one they may still be all in.
    if (seated && (handRunning || table.ChipsOf(id) >= table.Config().bigBlind)) {
      ++i;
      continue;
    }
    if (seated) (void)table.Leave(id);
    m_Accounts.Close(id);
    slot.bots.erase(slot.bots.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void Cardroom::AfterHand(TableSlot& slot) {
  Table& table = *slot.table;
  for (SeatedBot& b : slot.bots) {
    const UserId id = b.bot.Id();
    if (!table.SeatOf(id)) continue;
    if (--b.handsLeft <= 0) (void)table.ExitReady(id, true);
    // Only a win without showdown hides anything worth showing.
    if (table.ResultRank(id) == 0 && !table.WentToShowdown() && b.bot.Random().Chance(m_Config.bots.showCardPermille))
      (void)table.ShowCard(id, true);
  }
}

void Cardroom::FillSeats(TableSlot& slot) {
  Table& table = *slot.table;
  const BotSettings& settings = m_Config.bots;
  const TableConfig& tc = table.Config();
  while (static_cast<int>(slot.bots.size()) < settings.perTable && table.SeatedCount() < Table::kSeats) {
    const UserId id = m_NextBotId++;
    const Money floor = std::max(tc.minWallet, tc.bigBlind);
    const Money wallet = m_Rng.Between(floor, floor * 3) / tc.bigBlind * tc.bigBlind;
    Account account;
    account.user = id;
    account.nick = "Bot" + std::to_string(id - settings.firstId + 1);
    account.avatar = static_cast<int>(m_Rng.Below(10));
    account.wallet = std::max(wallet, floor);
    if (!m_Accounts.Open(account)) return;  // the house cannot pay another bankroll
    if (table.Sit(id) != TableError::None) {
      m_Accounts.Close(id);
      return;
    }
    SeatedBot b{Bot(id, m_Rng.Next()), 0};
    b.handsLeft = static_cast<int>(m_Rng.Between(settings.minHands, settings.maxHands));
    slot.bots.push_back(std::move(b));
  }
}

void Cardroom::PlanOrAct(TableSlot& slot) {
  Table& table = *slot.table;
  const BotSettings& settings = m_Config.bots;
  // One bot's action can hand the turn straight to another; the loop ends when the turn belongs
  // to someone who is not due (every plan lies at least a microsecond ahead).
  for (;;) {
    const UserId turn = table.TurnUser();
    const std::uint64_t serial = table.TurnSerial();
    SeatedBot* due = nullptr;
    for (SeatedBot& b : slot.bots) {
      if (b.bot.Id() == turn)
        due = &b;
      else
        b.actAt = Duration::max();
    }
    if (due == nullptr) return;
    if (due->plannedTurn != serial) {
      due->plannedTurn = serial;
      Rng& rng = due->bot.Random();
      due->actAt = rng.Chance(settings.timeoutPermille)
                       ? Duration::max()
                       : m_Now + Scaled(Duration(rng.Between(settings.minThink.count(), settings.maxThink.count())));
    }
    if (due->actAt > m_Now) return;
    due->actAt = Duration::max();
    const BotDecision decision = due->bot.Decide(table.Turn(turn));
    const TableError error = table.Act(turn, decision.kind, decision.amount);
    if (error != TableError::None) {
      ++m_RefusedBotActions;
      engine::Log::Error("bot " + std::to_string(turn) + ": action refused: " + std::string(TableErrorText(error)));
      if (table.Act(turn, BetKind::Call) != TableError::None) return;
    }
  }
}

Money Cardroom::TotalMoney() const {
  Money total = m_Accounts.Total();
  for (const TableSlot& slot : m_Tables) total += slot.table->ChipsOnTable();
  return total;
}

std::string Cardroom::CheckInvariants() const {
  for (size_t i = 0; i < m_Tables.size(); ++i) {
    const std::string problem = m_Tables[i].table->CheckInvariants();
    if (!problem.empty()) return "table " + std::to_string(i) + ": " + problem;
  }
  const Money total = TotalMoney();
  if (total != m_InitialTotal)
    return "money total " + std::to_string(total) + " differs from " + std::to_string(m_InitialTotal);
  return {};
}

bool Cardroom::IsBot(UserId user) const {
  for (const TableSlot& slot : m_Tables)
    for (const SeatedBot& b : slot.bots)
      if (b.bot.Id() == user) return true;
  return false;
}

}  // namespace devserver
