#pragma once
// State the title screen resets for the screens above it. It lives here, below them, so the
// channel screen can share it without the account module depending on the lobby.

struct TitleFlags {
  // Whether the channel screen already showed its notice by itself since the title last opened
  // (Tamblor::ChannelMgr::m_sFirstNoticeView refers to this). False at program start; every
  // opening of the title clears it.
  static inline bool m_sFirstNoticeView = false;
};
