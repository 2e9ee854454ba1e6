// The mailbox as the program builds it: the room list's paged inbox (pages asked highest first,
// lower ones as the list is pulled past its end, rows kept in line), its failures, the reading
// panel with the clipboard, and the unread-message pop-ups of the room list and the channel.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/components/Layout.h"
#include "engine/services/Clipboard.h"
#include "engine/services/Http.h"
#include "engine/services/Platform.h"
#include "avatar/AvataMgr.h"
#include "lobby/ChannelMgr.h"
#include "mail/LobbyMail.h"
#include "mail/MessageBox.h"
#include "mail/MessageBoxRecvPanel.h"
#include "mail/MessageText.h"
#include "tests/mail/MailSceneFixture.h"

using namespace mailtest;

namespace {

// Plays the player and the server against the built screens: taps, scrolling and the manual clock
// drive the client, and scripted replies answer what it asks. An inbox test opens the panel, takes
// the count request mescou2 with Next, answers it with Reply, and only then expects the page
// request meslist2, because the page number comes from the counts. A pop-up test lets a little
// over three seconds pass, answers mesunread and looks at the reading panel. Opening a message,
// closing it or pressing OK is then judged by the texts shown and the requests sent.
constexpr const char* kInbox = "MessagePanel/Window/";
constexpr const char* kReader = "MessageRecvNotiPanel/Window/";

// The limit counts characters, not bytes: "сайн" is four characters in eight UTF-8 bytes, so a
// limit of 4 leaves it whole and 2 keeps "са". The ellipsis comes on top of the limit, and a text
// that fits gets none.
TEST(MailText, DatesAreRewrittenAndLongTextsCutWithoutSplittingACharacter) {
  EXPECT_EQ(mail::DateText("20240131235959"), "2024-01-31 23:59:59");
  EXPECT_EQ(mail::DateText("2024"), "2024");  // too short to rewrite: shown as it came
  EXPECT_EQ(mail::CutForDisplay("сайн", 4), "сайн");
  EXPECT_EQ(mail::CutForDisplay("сайн", 2), "са…");
  EXPECT_EQ(mail::CutForDisplay("", 2), "");
}

// Pages are numbered from 0 with the oldest messages first, ten to a page. For 25 messages the
// last page is 2 and holds 21 to 25, while 20 fill page 1 exactly and so do not start a page 2. An
// empty mailbox gives -1.
TEST(MailText, TheLastPageHoldsTheNewestTen) {
  const std::pair<int, int> cases[] = {{0, -1}, {1, 0}, {10, 0}, {11, 1}, {20, 1}, {25, 2}};
  for (const auto& [total, page] : cases) EXPECT_EQ(LobbyMail::LastPage(total), page) << total;
}

// Opens the room list and keeps a pointer to its list component for the tests. The pointer belongs
// to the loaded scene, so a test that opened another scene would have to look it up again.
class Inbox : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Open("3_LobbyHoldem");
    box = Find("MessagePanel/Window/MessageScroll/MessageBox")->GetComponent<MessageBox>();
  }
  // The ASSERT leaves only this helper when the panel did not open; the calling test goes on and
  // fails at its own checks.
  void OpenInbox() {
    Tap("Footer/MessageBox");
    ASSERT_TRUE(Shown("MessagePanel"));
    Run(0.35);
  }
  // Page p of a mailbox of `total`, oldest first.
  static std::vector<Mail> PageOf(int total, int page) {
    std::vector<Mail> out;
    // Page 2 of 25 starts at 2 * 10 + 1 = 21 and stops at min(25, 30) = 25, so the last page comes
    // out short.
    for (int idx = page * 10 + 1; idx <= std::min(total, page * 10 + 10); ++idx) out.push_back({idx});
    return out;
  }
  // The player scrolls to the end of the list and on past it, with the wheel and the Down key in
  // turn.
  void Pull() {
    engine::SceneObject* view = Find("MessagePanel/Window/MessageScroll");
    view->GetComponent<engine::ScrollView>()->SetVerticalNormalizedPosition(0);
    // The counter lives in the fixture and not in the call, so two pulls in one test go through
    // both inputs: the first by wheel at the middle of the view, the second by key.
    if (m_Pulls++ % 2 == 0) {
      const auto corners = view->WorldCorners();
      engine.input().Wheel((corners[0] + corners[2]) * 0.5f, -1);
    } else {
      engine.input().KeyPress(engine::Key::Down);
    }
    Step();
  }
  std::vector<int> RowIdx() {
    std::vector<int> out;
    for (const auto& item : box->Items()) out.push_back(item->m_MessageItemIdx);
    return out;
  }
  std::string PageAsked(const std::string& sent) {
    const size_t a = sent.find("<page>"), b = sent.find("</page>");
    // The 6 is the length of the opening tag. The marker for a missing tag can equal no page
    // number, so a request without a page fails the comparison.
    return a == std::string::npos ? "<no page>" : sent.substr(a + 6, b - a - 6);
  }

  MessageBox* box = nullptr;
  int m_Pulls = 0;
};

TEST_F(Inbox, AsksForTheHighestPageFirstAndEachLowerOneWhenPulledPastTheEnd) {
  struct Case {
    int total;
    std::vector<int> pages;
  };
  // The cases run in one scene, closing and reopening the panel, so they also show that a reopened
  // inbox starts again from the new counts and keeps no rows of the previous mailbox.
  for (const Case& c : {Case{0, {-1}}, Case{10, {0}}, Case{11, {1, 0}}, Case{25, {2, 1, 0}}}) {
    SCOPED_TRACE(c.total);
    OpenInbox();
    ASSERT_NE(Next("mescou2"), "<nothing sent>");
    // One message counts as unread and the rest as read, so 25 goes out as 1 and 24. The client
    // has to add both counts to arrive at page 2.
    Reply("<protocol>mescou2</protocol><result>success</result><unreadcou>" + std::to_string(c.total > 0) +
          "</unreadcou><readcou>" + std::to_string(std::max(0, c.total - 1)) + "</readcou>");
    std::vector<int> expected;
    for (size_t i = 0; i < c.pages.size(); ++i) {
      if (i > 0) {
        // A frame without a pull gives the list its chance to ask too early, which the next check
        // would catch.
        Step();
        EXPECT_EQ(Pending("meslist2"), 0u) << "asked before the pull";
        Pull();
      }
      EXPECT_EQ(PageAsked(Next("meslist2")), std::to_string(c.pages[i]));
      const std::vector<Mail> page = PageOf(c.total, c.pages[i]);
      Reply(MailReply("meslist2", page));
      Step();
      // A reply lists its page oldest first but the rows run newest first, so the page is appended
      // backwards. With 25 messages the rows read 25 to 21, then 20 to 11, then 10 to 1.
      for (auto it = page.rbegin(); it != page.rend(); ++it) expected.push_back(it->idx);
      EXPECT_EQ(RowIdx(), expected);
    }
    // Page 0 has been shown by now, so this pull must stay without a request.
    Pull();
    Run(0.5);
    EXPECT_EQ(Pending("meslist2"), 0u) << "asked past page 0";
    EXPECT_EQ(TextOf(std::string(kInbox) + "StatusText"), c.total == 0 ? LobbyMail::EmptyText : "");
    Tap(std::string(kInbox) + "MessageCancel");
    EXPECT_FALSE(Shown("MessagePanel"));
  }
  EXPECT_TRUE(log.Contains("send get message page : 0"));
  EXPECT_TRUE(log.Contains("send get message page : 1"));
}

// The second value of each mail is its recv flag. Only 1 greys the row; the odd value 5 is there
// to show that other values than 0 also keep the template's colour.
TEST_F(Inbox, RowsShowTheRewrittenDateAndReadOnesAreGrey) {
  OpenInbox();
  Next("mescou2");
  Reply("<protocol>mescou2</protocol><result>success</result><unreadcou>1</unreadcou><readcou>2</readcou>");
  Next("meslist2");
  Reply(MailReply("meslist2", {{1, 1}, {2, 0, "hello"}, {3, 5}}));
  Step();
  ASSERT_EQ(box->Items().size(), 3u);
  const engine::Color templ = box->m_ItemTemplate->GetComponent<engine::Image>()->color;
  const auto& rows = box->Items();
  EXPECT_EQ(rows[0]->m_MessageItemIdx, 3);
  EXPECT_EQ(rows[1]->m_DataText->text, "2024-01-31 23:59:59");
  EXPECT_EQ(rows[1]->m_MessageText->text, "hello");
  EXPECT_EQ(rows[2]->m_Image->color, MessageBoxItem::kReadColor);  // recv 1
  EXPECT_EQ(rows[1]->m_Image->color, templ);                        // recv 0
  EXPECT_EQ(rows[0]->m_Image->color, templ);                        // recv neither 0 nor 1
}

// The landscape inbox is shorter: it shows fewer rows at once, each as tall as in the portrait one,
// and scrolls to the rest.
TEST_F(Inbox, RowsKeepTheirHeightInTheShorterWideInbox) {
  OpenInbox();
  Next("mescou2");
  Reply("<protocol>mescou2</protocol><result>success</result><unreadcou>0</unreadcou><readcou>5</readcou>");
  Next("meslist2");
  Reply(MailReply("meslist2", {{1}, {2}, {3}, {4}, {5}}));
  Step();
  ASSERT_EQ(box->Items().size(), 5u);
  // Corners 0 and 2 lie diagonally opposite, and the absolute value makes the result independent
  // of which of them is higher.
  auto height = [](const engine::SceneObject& o) {
    const auto c = o.WorldCorners();
    return std::abs(c[2].y - c[0].y);
  };
  const float tall = height(box->Items()[0]->object());
  engine::SwitchLayout(engine, engine::LayoutKind::Wide);
  Step();
  Step();
  const engine::SceneObject& view = *Find("MessagePanel/Window/MessageScroll");
  // Five rows remain in the list while three cells fit the wide view, so a view lower than five
  // rows proves that the rest is reached by scrolling and not by squeezing the rows.
  EXPECT_GE(height(box->Items()[0]->object()), tall - 0.5f);
  EXPECT_EQ(box->m_CellCount.y, 3);
  EXPECT_LT(height(view), 5 * tall) << "the wide view shows fewer rows";
  engine::SwitchLayout(engine, engine::LayoutKind::Tall);
  Step();
  Step();
  EXPECT_EQ(box->m_CellCount.y, 5);
  EXPECT_NEAR(height(box->Items()[0]->object()), tall, 0.5f);
}

TEST_F(Inbox, AFailedOrMissingReplyEndsTheInboxWithoutAskingAgain) {
  // A refused count: no page is asked for, even when pulled.
  OpenInbox();
  Next("mescou2");
  Reply("<protocol>mescou2</protocol><result>no such user</result>");
  Step();
  Pull();
  Run(1);
  EXPECT_EQ(Pending("meslist2"), 0u);
  EXPECT_EQ(TextOf(std::string(kInbox) + "StatusText"), LobbyMail::FailedText);
  EXPECT_TRUE(log.Contains("mescou2 : failed, the inbox stops"));

  // A refused page keeps what is shown and asks for nothing more.
  Tap(std::string(kInbox) + "MessageCancel");
  OpenInbox();
  Next("mescou2");
  Reply("<protocol>mescou2</protocol><result>success</result><unreadcou>0</unreadcou><readcou>25</readcou>");
  Next("meslist2");
  // Page 2 of 25 holds five messages. These are the five rows that must still be there after page
  // 1 is refused.
  Reply(MailReply("meslist2", PageOf(25, 2)));
  Step();
  Pull();
  Next("meslist2");
  Reply("<protocol>meslist2</protocol><result>error</result>");
  Step();
  Pull();
  Run(1);
  EXPECT_EQ(Pending("meslist2"), 0u);
  EXPECT_EQ(box->Items().size(), 5u);
  EXPECT_TRUE(log.Contains("meslist2 : page 1 failed, the inbox stops"));

  // No answer at all: the wait gives up after 15 s.
  Tap(std::string(kInbox) + "MessageCancel");
  OpenInbox();
  Next("mescou2");
  // Just past the 15 second limit, counted on the manual clock.
  Run(15.2);
  EXPECT_TRUE(log.Contains("mescou2 : no reply in 15 s, the inbox stops"));
  EXPECT_EQ(TextOf(std::string(kInbox) + "StatusText"), LobbyMail::FailedText);
}

// The row and the panel cut the text at different lengths. Copying is compared with the full 3000
// letters, so the panel has to keep the message itself and not just what it displays.
TEST_F(Inbox, AHugeMessageIsCutOnScreenButCopiedWhole) {
  OpenInbox();
  Next("mescou2");
  Reply("<protocol>mescou2</protocol><result>success</result><unreadcou>1</unreadcou><readcou>0</readcou>");
  Next("meslist2");
  std::string huge;
  for (int i = 0; i < 3000; ++i) huge += "ш";
  Reply(MailReply("meslist2", {{9, 0, huge}}));
  Step();
  ASSERT_EQ(box->Items().size(), 1u);
  EXPECT_EQ(box->Items()[0]->m_MessageText->text, mail::CutForDisplay(huge, mail::kRowChars));
  Tap("MessagePanel/Window/MessageScroll/MessageBox/Row");
  ASSERT_TRUE(Shown("MessageRecvNotiPanel"));
  EXPECT_EQ(TextOf(std::string(kReader) + "MsgText"), mail::CutForDisplay(huge, mail::kPanelChars));
  EXPECT_EQ(TextOf(std::string(kReader) + "DateText"), "2024-01-31 23:59:59");

  Tap(std::string(kReader) + "MsgClipboard");
  EXPECT_EQ(engine.clipboard().GetText(), huge);
  Tap(std::string(kReader) + "IDClipboard");
  EXPECT_EQ(engine.clipboard().GetText(), "bataa");
  // Only a phone has a native toast.
  auto* panel = Find("MessageRecvNotiPanel")->GetComponent<MessageBoxRecvPanel>();
  EXPECT_EQ(panel->m_Toast.toastString, "");
  static_cast<engine::TestPlatform&>(engine.platform()).platformKind = engine::RuntimePlatform::Android;
  Tap(std::string(kReader) + "IDClipboard");
  EXPECT_EQ(panel->m_Toast.toastString, "Copy ID");
}

// 2.8 s and 0.4 s together cross the three second mark once. The first question carries idx 0
// because no message has come yet; after 41 and 42 arrived the next one carries 42, so these two
// are not asked for again.
TEST_F(Inbox, ThePopUpAsksEveryThreeSecondsAndOnlyOkMarksAMessageRead) {
  Run(2.8);
  EXPECT_EQ(Pending("mesunread"), 0u);
  Run(0.4);
  EXPECT_NE(Next("mesunread").find("<idx>0</idx>"), std::string::npos);
  Reply(MailReply("mesunread", {{41, 0, "first"}, {42, 0, "second"}}));
  Step();
  ASSERT_TRUE(Shown("MessageRecvNotiPanel"));
  EXPECT_EQ(TextOf(std::string(kReader) + "MsgText"), "first");

  // Closing moves on to the next message of the same reply without a request; 41 is therefore
  // never reported as read here.
  Tap(std::string(kReader) + "MessageRecvClose");
  Step();
  EXPECT_EQ(Pending("mesread"), 0u);
  ASSERT_TRUE(Shown("MessageRecvNotiPanel"));
  EXPECT_EQ(TextOf(std::string(kReader) + "MsgText"), "second");

  Tap(std::string(kReader) + "MessageRecvOK");
  EXPECT_NE(Next("mesread").find("<idx>42</idx>"), std::string::npos);
  EXPECT_FALSE(Shown("MessageRecvNotiPanel"));
  Run(0.4);
  EXPECT_NE(Next("mescou2"), "<nothing sent>");  // the inbox reloads
  Run(3);
  EXPECT_NE(Next("mesunread").find("<idx>42</idx>"), std::string::npos);
}

// As on the channel screen: an unread message waits while a money dialog is open, so it never
// takes that form's Enter.
TEST_F(Inbox, ThePopUpWaitsWhileAMoneyDialogIsOpen) {
  Tap("TopBar/MoneyButton");
  Tap("MoneyPanel/Window/MoneyMenu/Bank");
  ASSERT_TRUE(Shown("BankPanel"));
  Run(3.3);
  Next("mesunread");
  // The reply arrives while the form is open, so the message has to be kept until the form closes,
  // with no second reply to bring it back.
  Reply(MailReply("mesunread", {{7, 0, "Шинэ мэдээ"}}));
  Run(1);
  EXPECT_FALSE(Shown("MessageRecvNotiPanel"));  // never over a half-typed form
  EXPECT_EQ(Fenced("mesread"), 0u);
  Tap("BankPanel/Window/BankCancel");
  Step();
  Step();
  EXPECT_TRUE(Shown("MessageRecvNotiPanel"));
  EXPECT_EQ(TextOf(std::string(kReader) + "MsgText"), "Шинэ мэдээ");
}

// Opens the channel screen with its own page addresses. The notice and version pages are set
// before the scene opens so that its requests find an answer. The notice flag is static and
// outlives the fixture, which is why TearDown puts it back.
class ChannelPopUp : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Tamblor::ChannelMgr::m_sFirstNoticeView = true;  // no notice over the pop-up
    WebSockClient::Config config;
    config.versionPage = "https://pages.test/version.txt";
    config.noticePage = "https://pages.test/notice.txt";
    auto& http = static_cast<engine::FakeHttp&>(engine.http());
    http.SetPage(config.noticePage, 200, "notice");
    http.SetPage(config.versionPage, 200, "0.0.1");
    scenes::RegisterAll(engine.scenes(), config);
    Open("2_1Channel");
  }
  void TearDown() override {
    Tamblor::ChannelMgr::m_sFirstNoticeView = false;
    SceneFixture::TearDown();
  }
};

TEST_F(ChannelPopUp, ShowsEachUnreadMessageInTurnAndOkMarksItRead) {
  Run(3.3);
  EXPECT_NE(Next("mesunread").find("<idx>0</idx>"), std::string::npos);
  Reply(MailReply("mesunread", {{5, 0, "Сайн байна уу", "20261224170516"}}));
  Step();
  ASSERT_TRUE(Shown("MessageRecvPanel"));
  EXPECT_EQ(TextOf("MessageRecvPanel/Window/MsgText"), "Сайн байна уу");
  EXPECT_EQ(TextOf("MessageRecvPanel/Window/DateText"), "2026-12-24 17:05:16");
  Tap("MessageRecvPanel/Window/MessageRead");
  EXPECT_FALSE(Shown("MessageRecvPanel"));
  EXPECT_NE(Next("mesread").find("<idx>5</idx>"), std::string::npos);
  // A refused answer shows nothing; the next question comes 3 s later.
  Run(3);
  Next("mesunread");
  Reply("<protocol>mesunread</protocol><result>error</result>");
  Step();
  EXPECT_FALSE(Shown("MessageRecvPanel"));
  Run(3.1);
  // The question still carries 5: the refused answer did not reset the last message received.
  EXPECT_NE(Next("mesunread").find("<idx>5</idx>"), std::string::npos);
}

// The channel has its own reading panel, separate from the one in the room list, so the waiting
// rule is tested here again.
TEST_F(ChannelPopUp, AMessageWaitsWhileThePlayerIsInAnotherDialog) {
  Tap("MoneyMenu/Bank");
  ASSERT_TRUE(Shown("BankPanel"));
  Run(3.3);
  Next("mesunread");
  Reply(MailReply("mesunread", {{7, 0, "Шинэ мэдээ", "20261224170516"}}));
  Run(1);
  EXPECT_FALSE(Shown("MessageRecvPanel"));  // never over a half-typed form
  Tap("BankPanel/Window/BankCancel");
  Step();
  Step();
  EXPECT_TRUE(Shown("MessageRecvPanel"));
  EXPECT_EQ(TextOf("MessageRecvPanel/Window/MsgText"), "Шинэ мэдээ");
}

// The record arrives without a request from this test. The sprite is compared with the one the
// avatar manager gives for number 5, the value in the reply.
TEST_F(ChannelPopUp, ABoughtAvatarShowsOnTheChannelOnceTheRecordComesBack) {
  Reply("<protocol>userinfo</protocol><result>success</result><useridx>7</useridx><id>bataa</id><nick>Bataa</nick>"
        "<money>70000000</money><bank>0</bank><avatar>5</avatar><cash>600</cash>");
  Step();
  engine::Image* image = Find("TopBar/UserInfo/AvataImage")->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->sprite, AvataMgr::Instance()->GetAvataSprite(5));
}

}  // namespace
