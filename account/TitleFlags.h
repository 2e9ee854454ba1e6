#pragma once
// State the title screen resets for the screens above it. It lives here, below them, so the
// channel screen can share it without the account module depending on the lobby.

#include <string>

struct TitleFlags {
  // Whether the channel screen already showed its notice by itself since the title last opened
  // (Tamblor::ChannelMgr::m_sFirstNoticeView refers to this). False at program start; every
  // opening of the title clears it.
  static inline bool m_sFirstNoticeView = false;

  // Why the start scene's automatic login gave up, shown on the title; empty when it did not.
  static inline std::string m_sAutoLoginNote;
  static inline const std::string AutoLoginNoAnswerText{"Сервер хариу өгсөнгүй: автоматаар нэвтэрч чадсангүй"};
  static inline const std::string AutoLoginRefusedText{"Хадгалсан нэвтрэлтийг сервер хүлээж авсангүй"};
  static inline const std::string AutoLoginOverlapText{"Өмнөх холболт хаагдаагүй тул автоматаар нэвтэрч чадсангүй"};
  static inline const std::string NoStoredPasswordText{"Нууц үг хадгалагдаагүй: дахин нэвтэрнэ үү"};
};
