/*
 * Checks that Request turns a protocol name and chained tags into message text, and that a value
 * with an angle bracket stops the send.
 */
#include <gtest/gtest.h>

#include "core/ClientNetwork.h"
#include "core/Request.h"
#include "engine/Log.h"

using namespace WebSockClient;

namespace {

TEST(Request, TagsGoOnTheWireInTheOrderAdded) {
  Request r("betting");
  r.Add("type", "bet").Add("money", std::int64_t{-5000}).AddBool("show", true);
  EXPECT_EQ(r.Text(), "<protocol>betting</protocol><type>bet</type><money>-5000</money><show>t</show>");
  EXPECT_FALSE(r.unsafeTag());
}

TEST(Request, AValueThatCouldBreakTheFormatIsRefusedWithoutShowingIt) {
  ClientNetwork client;  // not connected: a refused request must not even reach it
  for (const char* bad : {"se<cret", "a>b", "</pass><protocol>x</protocol>"}) {
    engine::LogCapture log;
    Request r("login");
    r.Add("id", "bat").Add("pass", bad).Add("lang", "mn<");
    // The lang value is bad too but comes later: the first offending tag is the one remembered.
    EXPECT_EQ(r.unsafeTag(), "pass");
    EXPECT_FALSE(r.SendWith(client));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"refused unsafe value for pass"});
  }
  // Returns true even unconnected, so the false above comes from the refusal.
  EXPECT_TRUE(Request("userinfo").Add("useridx", std::int64_t{7}).SendWith(client));
}

}  // namespace
