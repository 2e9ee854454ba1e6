/*
 * Checks the account store against real database files, and the wire helpers as plain functions.
 * Each store test makes its own temporary database and fills it with accounts from Row, so no test
 * depends on another. Persistence is shown by closing a Store and opening a second one on the same
 * path; rollback is shown by reading the old values back through the same Store.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "devserver/protocol/Wire.h"
#include "devserver/store/Password.h"
#include "devserver/store/Store.h"
#include "tests/devserver/ProtocolHarness.h"

namespace devserver {
namespace {

using testing::TempDatabase;

// Builds an account whose three balances differ, so a mixed-up column shows. The starting wallet
// of 100 is also what the rollback test expects to find again.
UserRow Row(const std::string& id, const std::string& nick) {
  UserRow row;
  row.id = id;
  row.nick = nick;
  row.passHash = HashPassword("password", HashCost::Minimum);
  row.wallet = 100;
  row.bank = 5;
  row.cash = 7;
  return row;
}

TEST(Store, AccountsBalancesAndMetaSurviveReopening) {
  TempDatabase db;
  UserId alice = kNoUser, bob = kNoUser;
  {
    // The inner scope closes this Store before the next one opens, so the later checks read what
    // reached the file and not what an object still held.
    Store store(db.Path());
    alice = store.InsertUser(Row("alice", "Alice"));
    bob = store.InsertUser(Row("bob", "Bob"));
    EXPECT_THROW(store.InsertUser(Row("ALICE", "Other")), StoreError);  // ids are case-blind
    // Nicknames clash regardless of case as well: "bob" collides with "Bob" although the id is
    // new. Neither failed insert may leave a row, hence the two users expected later.
    EXPECT_THROW(store.InsertUser(Row("carol", "bob")), StoreError);
    const BalanceRow rows[] = {{alice, 1, 2}, {bob, 3, 4}};
    store.SaveBalances(rows);
    store.SaveCash(bob, 9);
    store.SaveAvatar(bob, 4);
    store.SetMeta("jackpot", 77);
    store.SaveAccountRequest(alice, AccountRequestState::Asked);
    // The second save replaces the first for the same user, so one request remains and its state
    // is Granted.
    store.SaveAccountRequest(alice, AccountRequestState::Granted);
  }
  Store store(db.Path());
  const auto users = store.LoadUsers();
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0].idx, alice);
  EXPECT_EQ(users[0].wallet, 1);
  EXPECT_EQ(users[0].bank, 2);
  EXPECT_EQ(users[1].cash, 9);
  EXPECT_EQ(users[1].avatar, 4);
  EXPECT_TRUE(VerifyPassword(users[0].passHash, "password"));
  EXPECT_FALSE(VerifyPassword(users[0].passHash, "Password"));
  EXPECT_FALSE(VerifyPassword("not a hash", "password"));
  EXPECT_EQ(store.Meta("jackpot"), 77);
  EXPECT_EQ(store.Meta("nothing"), std::nullopt);
  ASSERT_EQ(store.LoadAccountRequests().size(), 1u);
  EXPECT_EQ(store.LoadAccountRequests()[0].state, AccountRequestState::Granted);
}

// The database holds password hashes and balances: owner-only, journal files included.
TEST(Store, DatabaseFilesAreOwnerOnly) {
  TempDatabase db;
  // With the mask cleared, nothing in the process environment narrows the file modes, so the
  // permissions found must come from the store itself. The mask is process-wide and is put back at
  // the end for the other tests.
  const mode_t old = ::umask(0);
  {
    Store store(db.Path());
    // The write makes the journal files exist, and they are checked while the store is open
    // because SQLite normally removes them when the last connection closes.
    store.InsertUser(Row("alice", "Alice"));
    for (const char* suffix : {"", "-wal", "-shm"}) {
      SCOPED_TRACE(suffix);
      const auto mode = std::filesystem::status(db.Path() + suffix).permissions() & std::filesystem::perms::all;
      EXPECT_EQ(mode, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
  }
  ::umask(old);
}

TEST(Store, ATransactionLandsWholeOrNotAtAll) {
  TempDatabase db;
  Store store(db.Path());
  const UserId alice = store.InsertUser(Row("alice", "Alice"));
  {
    Store::Transaction tx(store);
    const BalanceRow row{alice, 50, 50};
    store.SaveBalances({&row, 1});  // joins the outer transaction
    store.AddMail(alice, "20240101000000", "lost", 2);
  }  // no Commit: rolled back
  EXPECT_EQ(store.LoadUsers()[0].wallet, 100);
  EXPECT_EQ(store.CountMail(alice).unread, 0);
  // A negative balance breaks a table rule: the whole transaction fails and nothing lands.
  const BalanceRow rows[] = {{alice, 60, 60}, {alice, -1, 0}};
  EXPECT_THROW(store.SaveBalances(rows), StoreError);
  EXPECT_EQ(store.LoadUsers()[0].wallet, 100);
}

TEST(Store, MailPagesAreTenOldestFirst) {
  TempDatabase db;
  Store store(db.Path());
  const UserId alice = store.InsertUser(Row("alice", "Alice"));
  // All twelve carry the same time, so the time alone cannot order them. Pages count from 0: page
  // 0 holds m0 to m9, page 1 holds m10 and m11.
  for (int i = 0; i < 12; ++i) store.AddMail(alice, "20240101000000", "m" + std::to_string(i), 2);
  EXPECT_EQ(store.MailPage(alice, 0).size(), 10u);
  ASSERT_EQ(store.MailPage(alice, 1).size(), 2u);
  EXPECT_EQ(store.MailPage(alice, 1)[1].text, "m11");
  EXPECT_TRUE(store.MailPage(alice, -1).empty());
  EXPECT_TRUE(store.MarkRead(alice, store.MailPage(alice, 0)[0].idx));
  // The message exists but belongs to Alice, so another user id cannot mark it. The counts below
  // confirm it: one read, eleven of twelve unread.
  EXPECT_FALSE(store.MarkRead(alice + 1, store.MailPage(alice, 0)[1].idx));
  EXPECT_EQ(store.CountMail(alice).read, 1);
  EXPECT_EQ(store.UnreadAfter(alice, 0, 100).size(), 11u);
}

TEST(Wire, NumbersAreReadStrictly) {
  EXPECT_EQ(ParseInt64("0"), 0);
  EXPECT_EQ(ParseInt64("-42"), -42);
  EXPECT_EQ(ParseInt64("9223372036854775807"), INT64_MAX);
  // The whole text must be a number: spaces, a plus sign, separators and trailing letters are
  // refused, not skipped. One above the 64-bit maximum gives no value rather than a clamped one.
  for (const char* bad : {"", "-", " 1", "1 ", "+1", "1e3", "0x10", "9223372036854775808", "12a", "1,000"})
    EXPECT_EQ(ParseInt64(bad), std::nullopt) << bad;
}

TEST(Wire, SafeTextIsValidUtf8WithoutControlsOrTagCharacters) {
  EXPECT_TRUE(IsSafeText("Сайн байна уу", 64));
  EXPECT_TRUE(IsSafeText("a/b & 'c'", 64));
  EXPECT_TRUE(IsSafeText("", 0));
  for (const char* bad : {"a<b", "a>b", "tab\there", "line\nbreak", "\x7f", "\xc0\xaf", "\xed\xa0\x80", "\xe2\x82",
                          "\xc2\x85", "\xff"})
    EXPECT_FALSE(IsSafeText(bad, 64)) << bad;
  EXPECT_FALSE(IsSafeText("abcdef", 5));
}

// Angle brackets and line breaks are dropped from the text and the rest stays, so "<b>Bob</b>"
// becomes "bBob/b". Without brackets the leftover slash cannot close a tag.
TEST(Wire, ReplyTextsCannotBreakTheTagFormat) {
  TagNode reply;
  AddText(reply, "nick", "<b>Bob</b>\r\n");
  AddNumber(reply, "money", -7);
  AddFlag(reply, "exit", true);
  EXPECT_EQ(reply.GetString(), "<nick>bBob/b</nick><money>-7</money><exit>t</exit>");
}

}  // namespace
}  // namespace devserver
