#pragma once
// The room list's inbox: the dialog with its paged list.
// The inbox lists the highest page first (ten messages a page) and asks for the next lower page
// each time the player pulls the list past its bottom edge.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"
#include "mail/MessageBox.h"

class LobbyMail : public engine::Cloneable<LobbyMail, engine::Behaviour> {
 public:
  static constexpr int kPageSize = 10;
  static constexpr double kReplyTimeout = 15;  // seconds the inbox waits for one reply
  static inline const std::string LoadingText{"Ачаалж байна…"};
  static inline const std::string EmptyText{"Танд захидал алга."};
  static inline const std::string MoreText{"Өмнөх захидлуудыг үзэхийн тулд доош гүйлгэнэ үү."};
  static inline const std::string FailedText{"Захидлыг ачаалж чадсангүй. Дахин нээнэ үү."};

  engine::Ref<engine::SceneObject> m_MessagePanel;  // the inbox dialog
  engine::Ref<MessageBox> m_MessageBox;
  engine::Ref<engine::ScrollView> m_MessageScroll;
  engine::Ref<engine::Text> m_StatusText;  // may be absent: loading, empty, more below

  // The highest page of a mailbox of `total` messages; -1 when it is empty.
  static std::int32_t LastPage(std::int32_t total);

  void OnClick_Message();
  void OnClick_MessageCancel();
  // Starts the inbox over from an empty list, scrolled to its bottom.
  void RefreshMessageBox();

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Routine MessageListWork();
  bool BoxActive() const;
  void SetStatus(const std::string& text);
};
