// Rooms and the table: listing, creating, entering and leaving rooms, the table snapshot and the
// player's actions at the table.
#include <algorithm>
#include <charconv>

#include "devserver/protocol/GameService.h"
#include "devserver/protocol/Wire.h"
#include "engine/Log.h"

namespace devserver {

namespace {

// std::to_chars ignores the locale, so the decimal mark is a point everywhere: 50 becomes "50.0".
// It writes no terminating null, hence the string built from two pointers.
std::string PercentText(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1).ptr;
  return std::string(text, end);
}

// Milliseconds of the pause left. The client clears its table for the next hand when a snapshot
// after the result says 200 or less, but it asks only about every 0.3 s: the last half second is
// reported as at most 200, so that every poller sees the signal before the hand starts.
std::int64_t ReportedDelay(int delay) { return delay > 0 && delay <= 500 ? std::min(delay, 200) : delay; }

// The gamedata element, tag for tag as the client reads it. Every occupied seat carries all of
// its tags and every seat its handcardN (empty where the viewer may not see the cards): the
// client treats a missing one as a broken seat.
void WriteSnapshot(TagNode& gamedata, const TableSnapshot& s) {
  AddText(gamedata, "roomname", s.roomname);
  AddNumber(gamedata, "button", s.button);
  AddNumber(gamedata, "sb", s.sb);
  AddNumber(gamedata, "sbidx", s.sbidx);
  AddNumber(gamedata, "bb", s.bb);
  AddNumber(gamedata, "bbidx", s.bbidx);
  AddNumber(gamedata, "pot", s.pot);
  AddNumber(gamedata, "call", s.call);
  AddNumber(gamedata, "jackpot", s.jackpot);
  AddNumber(gamedata, "bettinguseridx", s.bettinguseridx);
  AddText(gamedata, "bettinglefttime", PercentText(s.bettinglefttime));
  AddNumber(gamedata, "minbettingmoney", s.minbettingmoney);
  // 1200 goes out as 1200, 450 as 200, 150 as 150, and 0 stays 0.
  AddNumber(gamedata, "delaytime", ReportedDelay(s.delaytime));
  AddText(gamedata, "oncard", s.oncard);
  AddFlag(gamedata, "showdown", s.showdown);
  AddFlag(gamedata, "event", s.event);
  AddNumber(gamedata, "evtv", s.evtv);

  AddNumber(gamedata, "jackpotcou", static_cast<std::int64_t>(s.jackpotu.size()));
  for (size_t i = 0; i < s.jackpotu.size(); ++i) {
    auto winner = AddElement(gamedata, Indexed("jackpotu", static_cast<std::int64_t>(i)));
    AddNumber(*winner, "idx", s.jackpotu[i].idx);
    AddNumber(*winner, "money", s.jackpotu[i].money);
  }

  AddNumber(gamedata, "seatcou", static_cast<std::int64_t>(s.seat.size()));
  for (size_t i = 0; i < s.seat.size(); ++i) {
    const SeatView& v = s.seat[i];
    auto seat = AddElement(gamedata, Indexed("seat", static_cast<std::int64_t>(i)));
    // A seat without an idx is still written, as an element with no children, so the seat numbers
    // keep matching the positions in s.seat.
    if (v.idx) {
      AddNumber(*seat, "idx", *v.idx);
      AddText(*seat, "nick", v.nick);
      AddNumber(*seat, "money", v.money);
      AddNumber(*seat, "avatar", v.avatar);
      AddNumber(*seat, "totbet", v.totbet);
      AddNumber(*seat, "nowbet", v.nowbet);
      AddText(*seat, "state", v.state);
      AddNumber(*seat, "rank", v.rank);
      AddText(*seat, "resultcard", v.resultcard);
      AddText(*seat, "resultname", v.resultname);
      AddNumber(*seat, "winmoney", v.winmoney);
      AddFlag(*seat, "exit", v.exit);
      AddFlag(*seat, "scard", v.scard);
    }
    AddText(gamedata, Indexed("handcard", static_cast<std::int64_t>(i)), v.handcard);
  }

  auto history = AddElement(gamedata, "history");
  // srchistory is the number of the first line sent and the names count on from it: with
  // srchistory 12 and three lines they are history12, history13 and history14.
  AddNumber(*history, "srchistory", s.srchistory);
  for (size_t i = 0; i < s.history.size(); ++i)
    AddText(*history, Indexed("history", s.srchistory + static_cast<std::int64_t>(i)), s.history[i]);
}

}  // namespace

void GameService::OnRoomIdxList(Request& r) {
  // The lobby always asks with class 0 and shows every room, so 0 lists them all.
  const auto blindType = ReadInt32(r.message, "blindtype");
  if (!blindType || *blindType < 0 || *blindType > 4) return Refuse(r, "bad blindtype");
  auto reply = MakeReply(r.protocol);
  AddText(*reply, "result", "success");
  // Matches are gathered first because cou goes out ahead of the entries. A room's idx is its
  // position in m_Rooms plus one, so reordering m_Rooms would change which room an idx means.
  std::vector<int> rooms;
  for (size_t i = 0; i < m_Rooms.size(); ++i)
    if (*blindType == 0 || m_Rooms[i].blindType == *blindType) rooms.push_back(static_cast<int>(i) + 1);
  AddNumber(*reply, "cou", static_cast<std::int64_t>(rooms.size()));
  for (size_t i = 0; i < rooms.size(); ++i) AddNumber(*reply, Indexed("room", static_cast<std::int64_t>(i)), rooms[i]);
  Send(r.conn, *reply);
}

void GameService::OnRoomInfo(Request& r) {
  const auto idx = ReadInt32(r.message, "idx");
  if (!idx) return Refuse(r, "bad idx");
  // The idx is 1-based, and this lookup must come first: it turns away numbers without a room
  // before idx - 1 is used as an index.
  const int table = TableOfRoom(*idx);
  if (table < 0) return Refuse(r, "no room");
  const RoomEntry& room = m_Rooms[static_cast<size_t>(*idx - 1)];
  const Table& t = m_Cardroom.GetTable(table);
  auto reply = MakeReply(r.protocol);
  AddText(*reply, "result", "success");
  auto info = AddElement(*reply, "roominfo");
  AddNumber(*info, "idx", *idx);
  AddText(*info, "name", room.name);
  AddNumber(*info, "blind", room.blindType);
  AddNumber(*info, "usercou", t.SeatedCount());
  AddNumber(*info, "seatcou", Table::kSeats);
  for (int seat = 0; seat < Table::kSeats; ++seat) {
    auto user = AddElement(*info, Indexed("user", seat));
    const UserId id = t.UserAt(seat);
    const Account* account = m_Cardroom.GetAccounts().Find(id);
    // A seat with no user and a seat whose user has no account both go out as empty, so account is
    // not null below this block.
    if (id == kNoUser || account == nullptr) {
      AddText(*user, "seat", "empty");
      continue;
    }
    AddNumber(*user, "seat", seat);
    AddNumber(*user, "idx", id);
    AddText(*user, "nick", account->nick);
    AddNumber(*user, "avatar", account->avatar);
    AddNumber(*user, "money", t.ChipsOf(id));
  }
  Send(r.conn, *reply);
}

void GameService::OnCreateRoom(Request& r) {
  const auto name = ReadText(r.message, "roomname");
  const auto blindType = ReadInt32(r.message, "blindtype");
  if (!name || name->empty() || !IsSafeText(*name, 64)) return Refuse(r, "bad name");
  const auto blinds = blindType ? BlindClassOf(*blindType) : std::nullopt;
  if (!blinds) return Refuse(r, "bad blindtype");
  const std::string key = Lower(*name);
  if (std::any_of(m_Rooms.begin(), m_Rooms.end(), [&](const RoomEntry& e) { return Lower(e.name) == key; }))
    return Refuse(r, "overlap name");
  if (static_cast<int>(m_Rooms.size()) >= m_Config.maxRooms) return Refuse(r, "too many rooms");
  if (AvailableMoney(r.user()) < std::max(blinds->minWallet, blinds->bigBlind)) return Refuse(r, "not enough money");

  const int roomIdx = AddRoom(std::string(*name), *blindType, true);
  if (roomIdx < 0) return Refuse(r, "bad name");
  LeaveTable(r.user());
  // Dealt in once his client shows the table: the bots that opened the room with him may start
  // the first hand before it has loaded.
  const TableError error = m_Cardroom.GetTable(TableOfRoom(roomIdx)).Sit(r.user(), std::nullopt, false);
  if (error != TableError::None) return Refuse(r, TableErrorText(error));
  engine::Log::Debug("user " + std::to_string(r.user()) + " created room " + std::to_string(roomIdx));
  auto reply = MakeReply(r.protocol);
  AddText(*reply, "result", "success");
  AddNumber(*reply, "idx", roomIdx);
  Send(r.conn, *reply);
}

void GameService::OnRoomIn(Request& r) {
  const auto idx = ReadInt32(r.message, "idx");
  if (!idx) return Refuse(r, "bad idx");
  const int table = TableOfRoom(*idx);
  if (table < 0) return Refuse(r, "no room");
  Table& t = m_Cardroom.GetTable(table);
  auto reply = MakeReply(r.protocol);
  AddText(*reply, "result", "success");
  if (!t.SeatOf(r.user())) {
    if (t.SeatedCount() >= Table::kSeats) {
      AddNumber(*reply, "idx", -3);  // full: the client's own code for it
      return Send(r.conn, *reply);
    }
    const TableConfig& c = t.Config();
    if (AvailableMoney(r.user()) < std::max(c.minWallet, c.bigBlind)) return Refuse(r, "not enough money");
    LeaveTable(r.user());
    const TableError error = t.Sit(r.user(), std::nullopt, false);
    if (error != TableError::None) return Refuse(r, TableErrorText(error));
    engine::Log::Debug("user " + std::to_string(r.user()) + " entered room " + std::to_string(*idx));
  } else {
    engine::Log::Debug("user " + std::to_string(r.user()) + " back in room " + std::to_string(*idx) + " at seat " +
                       std::to_string(*t.SeatOf(r.user())) + " with " + std::to_string(t.ChipsOf(r.user())) + " chips");
  }
  AddNumber(*reply, "idx", *idx);
  Send(r.conn, *reply);
}

void GameService::OnRoomOut(Request& r) {
  if (TableOf(r.user()) < 0) return Refuse(r, "not seated");
  LeaveTable(r.user());
  Succeed(r);
}

void GameService::OnGameData(Request& r) {
  const auto idx = ReadInt32(r.message, "idx");
  if (!idx) return Refuse(r, "bad idx");
  const int table = TableOfRoom(*idx);
  if (table < 0) return Refuse(r, "no room");
  Table& t = m_Cardroom.GetTable(table);
  // The player's table is on his screen now: he takes part from the next hand, and a seat held
  // after a dropped link is his again.
  t.Saw(r.user());
  if (Player* player = FindPlayer(r.user()); player && TableOf(r.user()) == table) player->awayUntil = Duration::max();
  auto reply = MakeReply(r.protocol);
  AddText(*reply, "result", "success");
  WriteSnapshot(*AddElement(*reply, "gamedata"), t.Snapshot(r.user()));
  Send(r.conn, *reply);
}

// A taken action and a dropped repeat get no reply from this method; the other outcomes go through
// Refuse.
void GameService::OnBetting(Request& r) {
  const int table = TableOf(r.user());
  if (table < 0) return Refuse(r, "not seated");
  const auto type = ReadText(r.message, "type");
  BetKind kind;
  Money amount = 0;
  // type is an optional: when the tag is absent each comparison is false and the request ends at
  // "bad type".
  if (type == "call") {
    kind = BetKind::Call;
  } else if (type == "fold") {
    kind = BetKind::Fold;
  } else if (type == "bet") {
    const auto money = ReadInt64(r.message, "money");
    if (!money) return Refuse(r, "bad money");
    // The client's second copy of the same bet, 0.2 s after the first.
    if (*money == r.session.lastBet && m_Now - r.session.lastBetAt < m_Config.repeatBetWindow) {
      engine::Log::Debug("user " + std::to_string(r.user()) + ": repeated bet of " + std::to_string(*money) +
                         " dropped");
      return;
    }
    // Both are stored before Act, so a bet the table turns down is remembered too. A dropped copy
    // doesn't get here, so the window counts from the first bet: with a window of 1 s, the same
    // amount is dropped after 0.2 s and passed on after 1 s. Call and fold leave both fields
    // alone.
    r.session.lastBet = *money;
    r.session.lastBetAt = m_Now;
    kind = BetKind::Bet;
    amount = *money;
  } else {
    return Refuse(r, "bad type");
  }
  const TableError error = m_Cardroom.GetTable(table).Act(r.user(), kind, amount);
  if (error != TableError::None) return Refuse(r, TableErrorText(error));
  engine::Log::Debug("user " + std::to_string(r.user()) + " betting " + std::string(*type) +
                     (kind == BetKind::Bet ? " " + std::to_string(amount) : std::string()) + " taken");
}

// The refusals are the only answers sent here; what ExitReady returns is discarded.
void GameService::OnExitReady(Request& r) {
  const auto exit = ReadFlag(r.message, "exit");
  if (!exit) return Refuse(r, "bad exit");
  // The index is kept across ExitReady because the user may have no seat afterwards, and the check
  // below must ask the same table.
  const int table = TableOf(r.user());
  if (table < 0) return Refuse(r, "not seated");
  (void)m_Cardroom.GetTable(table).ExitReady(r.user(), *exit);
  // A reservation with no hand running or due leaves at once: the chips are home again.
  if (!m_Cardroom.GetTable(table).SeatOf(r.user())) SaveUser(r.user());
}

// Works like OnExitReady: silent unless the flag is bad or the user has no seat.
void GameService::OnShowCard(Request& r) {
  const auto show = ReadFlag(r.message, "show");
  if (!show) return Refuse(r, "bad show");
  const int table = TableOf(r.user());
  if (table < 0) return Refuse(r, "not seated");
  (void)m_Cardroom.GetTable(table).ShowCard(r.user(), *show);
}

}  // namespace devserver
