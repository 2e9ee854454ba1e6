// The mailbox: all messages, pages of ten, the counts, unread messages and marking one read.
#include "devserver/protocol/GameService.h"
#include "devserver/protocol/Wire.h"

namespace devserver {

namespace {

void WriteMail(TagNode& reply, const std::vector<MailRow>& mail) {
  AddText(reply, "result", "success");
  AddNumber(reply, "cou", static_cast<std::int64_t>(mail.size()));
  for (size_t i = 0; i < mail.size(); ++i) {
    auto mes = AddElement(reply, Indexed("mes", static_cast<std::int64_t>(i)));
    AddNumber(*mes, "idx", mail[i].idx);
    AddNumber(*mes, "uidx", mail[i].uidx);
    AddText(*mes, "date", mail[i].date);
    AddText(*mes, "mes", mail[i].text);
    AddNumber(*mes, "type", mail[i].type);
    AddNumber(*mes, "recv", mail[i].read ? 1 : 0);
  }
}

}  // namespace

void GameService::OnMessageList(Request& r) {
  auto reply = MakeReply(r.protocol);
  WriteMail(*reply, m_Store.AllMail(r.user()));
  Send(r.conn, *reply);
}

void GameService::OnMessageList2(Request& r) {
  const auto page = ReadInt32(r.message, "page");
  if (!page) return Refuse(r, "bad page");
  auto reply = MakeReply(r.protocol);
  WriteMail(*reply, m_Store.MailPage(r.user(), *page));  // an empty mailbox asks for page -1: none
  Send(r.conn, *reply);
}

void GameService::OnMessageCount2(Request& r) {
  const Store::MailCounts counts = m_Store.CountMail(r.user());
  auto reply = MakeReply(r.protocol);
  AddText(*reply, "result", "success");
  AddNumber(*reply, "unreadcou", counts.unread);
  AddNumber(*reply, "readcou", counts.read);
  Send(r.conn, *reply);
}

void GameService::OnMessageUnread(Request& r) {
  // The pop-up asks with the last message it showed; only newer unread ones come back, so one
  // closed without being marked read does not pop up again.
  const auto after = ReadInt64(r.message, "idx");
  if (!after) return Refuse(r, "bad idx");
  auto reply = MakeReply(r.protocol);
  WriteMail(*reply, m_Store.UnreadAfter(r.user(), *after, 10));
  Send(r.conn, *reply);
}

void GameService::OnMessageRead(Request& r) {
  const auto idx = ReadInt64(r.message, "idx");
  if (!idx) return Refuse(r, "bad idx");
  if (!m_Store.MarkRead(r.user(), *idx)) Refuse(r, "no message");
}

void GameService::SendOperatorMessages(UserId user) {
  if ((m_Config.operatorMessages.empty() && m_Config.readMessages <= 0) || m_OperatorMailed[user]) return;
  m_OperatorMailed[user] = true;
  const Store::MailCounts counts = m_Store.CountMail(user);
  if (counts.read + counts.unread == 0) {
    for (int i = 1; i <= m_Config.readMessages; ++i) {
      const std::int64_t idx = m_Store.AddMail(user, Now(), "Мэдэгдэл №" + std::to_string(i), 2);
      (void)m_Store.MarkRead(user, idx);
    }
  }
  for (const std::string& text : m_Config.operatorMessages) Mail(user, text);
}

}  // namespace devserver
