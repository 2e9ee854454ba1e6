// Mailbox replies: the message record and the four pollers.

#include <gtest/gtest.h>

#include "core/GameClient.h"
#include "core/TagParser.h"
#include "core/UserMessageData.h"

using namespace WebSockClient;

namespace {

// Wraps inner in an element whose name carries its position: Mes(1, "x") gives "<mes1>x</mes1>".
// The list pollers go by that number and not by the place in the text, so a test can shuffle
// elements or leave gaps.
std::string Mes(int i, const std::string& inner) {
  const std::string name = "mes" + std::to_string(i);
  return "<" + name + ">" + inner + "</" + name + ">";
}

// The tags stand in the order AddMessageDataNode writes them. The write-back test compares whole
// strings, so moving a tag here breaks it.
const std::string kFirst = "<idx>101</idx><uidx>7</uidx><date>20240131235959</date><mes>Sain uu</mes><type>2</type><recv>1</recv>";
// The same record as kFirst in member order; the two must be changed together.
const UserMessageData kFirstData{101, 7, "20240131235959", "Sain uu", 2, 1};

TEST(UserMessageData, FillsFromAnElementAndWritesItBackInOrder) {
  UserMessageData m;
  m.SetMessageDataNode(*TagParser::Parser(kFirst));
  EXPECT_EQ(m, kFirstData);

  TagNode out;
  m.AddMessageDataNode(out);
  EXPECT_EQ(out.GetString(), kFirst);

  // Numbers that are absent or not decimal read as 0, absent texts as empty.
  UserMessageData odd{5, 5, "x", "x", 5, 5};
  // The record starts with 5 and "x" everywhere, so a field that was merely left alone would show.
  // "abc" reads as 0, "-2" keeps its sign, and the blanks around " 1 " do no harm.
  odd.SetMessageDataNode(*TagParser::Parser("<idx>abc</idx><type>-2</type><recv> 1 </recv>"));
  EXPECT_EQ(odd, (UserMessageData{0, 0, "", "", -2, 1}));
}

struct MailTest : ::testing::Test {
  GameClient client;
  void SetUp() override { client.Init(); }
  // Queues one text and runs the dispatch on it at once. A failed ASSERT_TRUE here leaves this
  // helper only; the calling test goes on.
  void Dispatch(const std::string& text) {
    client.AddRecvString(text);
    ASSERT_TRUE(client.ProcessRecvString());
  }
};

TEST_F(MailTest, EveryMailReplyStaysPending) {
  for (const char* p : {"meslist", "mesunread", "mescou2", "meslist2"}) {
    Dispatch(std::string("<protocol>") + p + "</protocol><result>success</result>");
  }
  EXPECT_EQ(client.PendingRecvData().size(), 4u);
}

TEST_F(MailTest, ListPollers) {
  using Poller = bool (*)(std::optional<std::vector<UserMessageData>>&, GameClient&);
  // The three pollers share one signature and must treat a reply alike, so every body below is run
  // through each of them.
  const struct {
    const char* protocol;
    Poller poll;
  } pollers[] = {{"meslist2", &GameClient::sRecvMessageList2},
                 {"mesunread", &GameClient::sRecvUnreadMessage},
                 {"meslist", &GameClient::sRecvMessageList}};
  const std::string second = "<idx>102</idx><uidx>7</uidx><date>20240201000000</date><mes>Bayarlalaa</mes><type>1</type>";
  const struct {
    std::string body;
    // What the poller returns: false when the result is absent or empty, even though the reply has
    // been taken.
    bool yields;
    // No value means the server refused the request; an empty vector means it succeeded with no
    // messages. The order follows the element numbers: with mes2 written before mes0, the result
    // is still 101, 102. The name must match exactly, so mes01 does not stand for mes1.
    std::optional<std::vector<std::int32_t>> indexes;  // MessageIdx of each message
  } cases[] = {
      {"<result>success</result><cou>2</cou>" + Mes(0, kFirst) + Mes(1, second), true, std::vector<std::int32_t>{101, 102}},
      {"<result>success</result><cou>0</cou>" + Mes(0, kFirst), true, std::vector<std::int32_t>{}},
      {"<result>success</result><cou>x</cou>" + Mes(0, kFirst), true, std::vector<std::int32_t>{}},
      {"<result>success</result>", true, std::vector<std::int32_t>{}},
      // A counted element that is missing is skipped; elements beyond the count are not read.
      {"<result>success</result><cou>3</cou>" + Mes(2, second) + Mes(0, kFirst) + Mes(3, kFirst), true,
       std::vector<std::int32_t>{101, 102}},
      {"<result>success</result><cou>2000000000</cou>" + Mes(1999999999, second), true, std::vector<std::int32_t>{102}},
      {"<result>success</result><cou>2</cou><mes01>" + second + "</mes01>" + Mes(1, kFirst), true,
       std::vector<std::int32_t>{101}},
      {"<result>fail</result><cou>1</cou>" + Mes(0, kFirst), true, std::nullopt},
      {"<cou>1</cou>" + Mes(0, kFirst), false, std::nullopt},
      {"<result></result><cou>1</cou>" + Mes(0, kFirst), false, std::nullopt},
  };
  for (const auto& p : pollers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(p.protocol) + " " + c.body);
      // Filled beforehand, so that a refused reply has to reset it and an empty list has to
      // replace the old record.
      std::optional<std::vector<UserMessageData>> mes = std::vector<UserMessageData>{kFirstData};
      EXPECT_FALSE(p.poll(mes, client));  // nothing pending
      Dispatch(std::string("<protocol>") + p.protocol + "</protocol>" + c.body);
      EXPECT_EQ(p.poll(mes, client), c.yields);
      EXPECT_TRUE(client.PendingRecvData().empty());  // taken, whatever it held
      if (!c.yields) continue;
      // This has to stop the test on a mismatch, because *c.indexes is read below whenever mes
      // holds a value.
      ASSERT_EQ(mes.has_value(), c.indexes.has_value());
      if (!mes) continue;
      std::vector<std::int32_t> indexes;
      for (const auto& m : *mes) indexes.push_back(m.MessageIdx);
      EXPECT_EQ(indexes, *c.indexes);
    }
  }
}

TEST_F(MailTest, ListPollerReadsTheFullRecordsAndTakesItsOwnProtocolOnly) {
  Dispatch("<protocol>mesunread</protocol><result>success</result><cou>1</cou>" + Mes(0, kFirst));
  // A second mail protocol waits beside the first. The repeated sRecvUnreadMessage below must
  // return false although this one is still pending, and sRecvMessageList2 must then find it.
  Dispatch("<protocol>meslist2</protocol><result>success</result><cou>0</cou>");
  std::optional<std::vector<UserMessageData>> mes;
  ASSERT_TRUE(GameClient::sRecvUnreadMessage(mes, client));
  EXPECT_EQ(mes, std::vector<UserMessageData>{kFirstData});
  EXPECT_FALSE(GameClient::sRecvUnreadMessage(mes, client));
  EXPECT_TRUE(GameClient::sRecvMessageList2(mes, client));
}

TEST_F(MailTest, CountPoller) {
  const struct {
    const char* body;
    bool yields;
    // The unread count comes first and the read count second, so 3 and 8 give {3, 8}. A count that
    // is absent or not a number becomes -1, while a refused reply gives no value at all.
    std::optional<std::vector<std::int32_t>> cou;
  } cases[] = {
      {"<result>success</result><unreadcou>3</unreadcou><readcou>8</readcou>", true, std::vector<std::int32_t>{3, 8}},
      {"<result>success</result><unreadcou>many</unreadcou>", true, std::vector<std::int32_t>{-1, -1}},
      {"<result>fail</result><unreadcou>3</unreadcou><readcou>8</readcou>", true, std::nullopt},
      {"<unreadcou>3</unreadcou><readcou>8</readcou>", false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    std::optional<std::vector<std::int32_t>> cou = std::vector<std::int32_t>{0, 0};
    Dispatch(std::string("<protocol>mescou2</protocol>") + c.body);
    EXPECT_EQ(GameClient::sRecvMessageCount2(cou, client), c.yields);
    if (c.yields) {
      EXPECT_EQ(cou, c.cou);
    }
    // In the rows that yield, a second call returning false shows that the first one took the
    // reply.
    EXPECT_FALSE(GameClient::sRecvMessageCount2(cou, client));
  }
}

}  // namespace
