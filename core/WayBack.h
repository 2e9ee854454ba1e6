#pragma once
// The way back to the table after a dropped link. The connection watch tells it where the drop
// found the player; once the start scene has logged in again, the room list asks for the room to
// enter and reports how the entry ended. A drop anywhere on the way back starts it over with the
// same room, so there is only ever one way back, and it ends at the table or with a refusal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace WebSockClient {

struct SeatRoom {
  std::int32_t roomIdx = -1;
  std::int32_t blindType = -1;
  bool operator==(const SeatRoom&) const = default;
};

class WayBack {
 public:
  static inline const std::string TableScene{"4_HoldemPlay"};

  enum class State {
    Idle,      // nothing to go back to
    Due,       // a room waits for the next login
    Entering,  // its entry is under way
  };

  // The link dropped while `scene` was showing; `lastRoom` is the room entered last, `userIdx`
  // the account that sat there.
  void OnLinkLost(std::string_view scene, SeatRoom lastRoom, std::int32_t userIdx = -1) {
    if (scene == TableScene && lastRoom.roomIdx > 0) {
      m_Room = lastRoom;
      m_UserIdx = userIdx;
      m_State = State::Due;
    } else if (m_State == State::Entering) {
      m_State = State::Due;  // the same room again, from the start
    }
  }
  // The room to enter now, handed out once per way back; none when nothing is due.
  std::optional<SeatRoom> Begin() {
    if (m_State != State::Due) return std::nullopt;
    m_State = State::Entering;
    return m_Room;
  }
  // A scene opened: the table ends the way back.
  void OnScene(std::string_view scene) {
    if (m_State == State::Entering && scene == TableScene) Clear();
  }
  // A login by hand as `userIdx`: the way back goes on for the account that sat there and ends
  // for any other. True when it goes on.
  bool OnLoginByHand(std::int32_t userIdx) {
    if (m_State != State::Due) return false;
    if (userIdx > 0 && userIdx == m_UserIdx) return true;
    Clear();
    return false;
  }
  // The player left the table while the link was down: no way back, and the seat the server
  // may still hold for him is to be given up once he is logged in again.
  void LeaveAfterLogin() {
    m_LeaveFor = m_UserIdx;
    Clear();
  }
  // Once, after a login as `userIdx`: whether his seat is to be given up now.
  bool TakeLeave(std::int32_t userIdx) {
    const bool due = m_LeaveFor > 0 && m_LeaveFor == userIdx;
    if (due) m_LeaveFor = -1;
    return due;
  }
  // The room refused the entry, or the way back gave up: nothing to go back to.
  void Clear() {
    m_State = State::Idle;
    m_Room.reset();
    m_UserIdx = -1;
  }

  State state() const { return m_State; }
  bool IsDue() const { return m_State == State::Due; }
  std::optional<SeatRoom> room() const { return m_Room; }

 private:
  State m_State = State::Idle;
  std::optional<SeatRoom> m_Room;
  std::int32_t m_UserIdx = -1;
  std::int32_t m_LeaveFor = -1;  // the account whose seat a leave while offline gives up
};

}  // namespace WebSockClient
