/*
 * Runs the inbox dialog and feeds its MessageBox page by page. Opening it clears the list and
 * starts MessageListWork(), which asks for the message counts, works out the highest page from
 * their sum, and then requests pages downwards to 0. After the first page, each further one waits
 * for a pull past the bottom edge. One request is outstanding at a time, and the routine ends when
 * the box is hidden, a reply fails or times out, or page 0 has been shown.
 */
#include "mail/LobbyMail.h"

#include <optional>
#include <vector>

#include "core/GameClient.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "ui/SoundMgr.h"

using WebSockClient::GameClient;
using WebSockClient::UserMessageData;

std::int32_t LobbyMail::LastPage(std::int32_t total) {
  // Pages count from 0 and an exact multiple fills its last page: 25 messages give page 2, 20 give
  // page 1, and 0 gives -1.
  std::int32_t page = total / kPageSize;
  if (total % kPageSize <= 0) --page;
  return page;
}

void LobbyMail::OnClick_Message() {
  if (engine::SceneObject* panel = m_MessagePanel.get()) panel->SetActive(true);
  // Drops the selection of an earlier visit, so an OK click cannot act on it.
  if (MessageBox* box = m_MessageBox.get()) box->m_SeletedMessageIdx = -1;
  RefreshMessageBox();
  PlayButtonClick();
}

void LobbyMail::OnClick_MessageCancel() {
  if (engine::SceneObject* panel = m_MessagePanel.get()) panel->SetActive(false);
  PlayButtonClick();
}

void LobbyMail::RefreshMessageBox() {
  // The old routine must stop first, or two of them would compete for the same replies and both
  // fill the box.
  StopRoutine("MessageListWork");
  if (MessageBox* box = m_MessageBox.get()) box->Clear();
  if (engine::ScrollView* scroll = m_MessageScroll.get()) {
    scroll->SetVerticalNormalizedPosition(0);
    // A pull left over from before would request a second page without the player asking.
    scroll->pullPastBottom = 0;
  }
  StartRoutine(MessageListWork(), "MessageListWork");
}

bool LobbyMail::BoxActive() const {
  const MessageBox* box = m_MessageBox.get();
  return box && box->object().activeInHierarchy();
}

void LobbyMail::SetStatus(const std::string& text) {
  if (engine::Text* status = m_StatusText.get()) status->SetText(text);
}

engine::Routine LobbyMail::MessageListWork() {
  if (!m_MessageScroll || !m_MessageBox) co_return;
  SetStatus(LoadingText);
  co_await engine::WaitSeconds(0.3);
  GameClient::Send_GetMessageCount2();

  // A reply that never comes, or a refused one, ends the inbox with what it shows: the player
  // opens it again to retry, and nothing is asked for ever.
  std::optional<std::vector<std::int32_t>> counts;
  const double countSince = object().engine().time();
  for (;;) {
    // Tested every frame, so closing the dialog is enough to end the wait; no separate stop is
    // needed.
    if (!BoxActive()) co_return;
    if (GameClient::sRecvMessageCount2(counts)) break;
    if (object().engine().time() - countSince > kReplyTimeout) {
      engine::Log::Debug("mescou2 : no reply in 15 s, the inbox stops");
      SetStatus(FailedText);
      co_return;
    }
    co_await engine::NextFrame();
  }
  // Both counts are needed, and a negative one is treated as a refusal, before their sum is used
  // to choose a page.
  if (!counts || counts->size() < 2 || (*counts)[0] < 0 || (*counts)[1] < 0) {
    engine::Log::Debug("mescou2 : failed, the inbox stops");
    SetStatus(FailedText);
    co_return;
  }
  const std::int32_t total = (*counts)[0] + (*counts)[1];
  // An empty mailbox gives -1 and is still asked for; its reply leads to EmptyText and the end of
  // the routine.
  std::int32_t page = LastPage(total);
  GameClient::Send_GetMessageList2(page);
  engine::Log::Debug("send get message page : 0");
  std::vector<UserMessageData> collected;
  bool outstanding = true;
  double askedAt = object().engine().time();

  for (;;) {
    if (!BoxActive()) co_return;
    std::optional<std::vector<UserMessageData>> list;
    if (outstanding && GameClient::sRecvMessageList2(list)) {
      if (!list) {
        engine::Log::Debug("meslist2 : page " + std::to_string(page) + " failed, the inbox stops");
        // Once some pages are shown they stay, and the status is cleared instead of reporting a
        // failure over a readable list.
        SetStatus(collected.empty() ? FailedText : std::string());
        co_return;
      }
      --page;
      // From here page is the next one to ask for, and clearing the flag lets a pull request it.
      if (page >= 0) outstanding = false;
      collected.insert(collected.end(), list->begin(), list->end());
      // The whole collection is passed, not just the new page, because the box compares it with
      // the rows it has.
      m_MessageBox->RefreshMessageItems(collected);
      SetStatus(total == 0 ? EmptyText : page >= 0 ? MoreText : std::string());
      if (page < 0) co_return;  // every page is shown
    } else if (outstanding && object().engine().time() - askedAt > kReplyTimeout) {
      engine::Log::Debug("meslist2 : no reply in 15 s, the inbox stops");
      SetStatus(collected.empty() ? FailedText : std::string());
      co_return;
    }
    engine::ScrollView* scroll = m_MessageScroll.get();
    if (scroll && scroll->pullPastBottom > 0) {
      // Consumed even while a reply is pending, so pulls made during loading do not queue up
      // further pages.
      scroll->pullPastBottom = 0;
      if (!outstanding) {
        outstanding = true;
        askedAt = object().engine().time();
        engine::Log::Debug("send get message page : " + std::to_string(page));
        GameClient::Send_GetMessageList2(page);
        SetStatus(LoadingText);
      }
    }
    co_await engine::NextFrame();
  }
}

void LobbyMail::RemapReferences(const engine::CloneMap& map) {
  m_MessagePanel = map.Map(m_MessagePanel);
  m_MessageBox = map.Map(m_MessageBox);
  m_MessageScroll = map.Map(m_MessageScroll);
  m_StatusText = map.Map(m_StatusText);
}
