#pragma once
// One table snapshot: what a `gamedata` reply says about the table, decoded by
// GameClient::OnRecvGameData. Every server value is kept as the text the server sent, and a tag
// missing from the reply leaves its field absent (not empty). The table reads the record once
// into typed values and checks it there (table/TableSnapshot.h); the hand log reads the texts.
//
// A snapshot is made once per reply and shared by reference with everything that handles it;
// nothing changes it after decoding (the seat manager keeps its own seat order).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace WebSockClient {

class GameData {
 public:
  using Text = std::optional<std::string>;

  // What one hand-history entry records.
  enum class GameHistroyType : std::int32_t {
    Start = 0,   // "start": a hand opens
    Call = 1,    // "call": a call, or a check with money 0
    Fold = 2,    // "fold"
    Betting = 3, // "bet": a bet or raise
    Blind = 4,   // "blind": the blinds are posted
    Flob = 5,    // "flob": the flop opens
    Turn = 6,    // "turn"
    River = 7,   // "river"
    Result = 8,  // "result": the hand closes
    Err = 9,     // any other word
  };

  class SeatData {
   public:
    Text UserIdx{""};            // `idx`; absent for an empty seat
    Text Nick{""};               // `nick`
    Text Money{""};              // `money`: chips not yet bet
    Text Avatar{""};             // `avatar`
    Text TotalBettingMoney{""};  // `totbet`: bet in this hand
    Text NowBettingMoney{""};    // `nowbet`: bet in this betting round
    Text State{""};              // `state`: "Betting", "Call", "Fold", "AllIn", "ReadyUser", "None"
    Text Rank{""};               // `rank`: "0" is the winner
    Text ResultCard{""};         // `resultcard`: five card texts joined by "/"
    Text WinMoney{""};           // `winmoney`: "-1" when nothing
    Text HandCard{""};           // `handcard`N of the snapshot: two card texts joined by "/"
    Text ExitReady{""};          // `exit`: "t" when leaving after the hand
    Text ResultName{""};         // `resultname`
    bool ShowCard = false;       // `scard` "t"
  };

  class GameHistoryData {
   public:
    std::int32_t HistoryNum = 0;  // N of its `history`N tag
    GameHistroyType type = GameHistroyType::Err;
    std::int32_t UserIdx = -1;    // -1 when the text is not a number
    std::int64_t Money = -1;      // -1 when the text is not a number
  };

  class JackpotList {
   public:
    Text UserIdx{""};  // `idx`
    Text Money{""};    // `money`
  };

  Text RoomName{""};         // `roomname`
  Text ButtonIdx{""};        // `button`: user index of the dealer
  Text SmallBlindMoney{""};  // `sb`
  Text SmallBlindIdx{""};    // `sbidx`
  Text BigBlindMoney{""};    // `bb`
  Text BigBlindIdx{""};      // `bbidx`
  Text PotMoney{""};         // `pot`
  Text CallMoney{""};        // `call`: the round's bet to match
  Text JackpotMoney{""};     // `jackpot`
  Text BettingUserIdx{""};   // `bettinguseridx`: whose turn it is
  Text BettingLeftTime{""};  // `bettinglefttime`: percent of the turn left, may have a fraction
  Text MinBettingMoney{""};  // `minbettingmoney`: least amount a bet or raise adds
  Text DelayTime{""};        // `delaytime`: countdown of the pause between hands
  Text OnCard{""};           // `oncard`: the open community cards joined by "/"
  Text OnMaster{""};         // `mascard`: all five, for an observer view only
  bool Showdown = false;     // `showdown` "t"
  bool EventStage = false;   // `event` "t": a money event runs in this hand
  std::int32_t EventValue = 0;  // `evtv`: the event's percentage; 0 without an event
  std::vector<SeatData> Seat;             // in the server's order
  std::vector<GameHistoryData> History;   // ascending HistoryNum, at most five
  std::vector<JackpotList> JackpotUser;
};

// The member name of a history type ("Start", "Betting", ...), as the table's log lines show it.
std::string_view GameHistroyTypeName(GameData::GameHistroyType type);

}  // namespace WebSockClient
