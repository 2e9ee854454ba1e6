#pragma once
// The development server's storage: one SQLite file with the accounts (password hashes only),
// their balances, the rooms, the mailbox, account requests, and a log of charge and payment requests.
//
// Only the game thread uses a Store. Every call is one statement in its own transaction unless a
// Transaction is open, in which case the calls join it and land together or not at all. SQLite
// failures throw StoreError; the caller decides what the request gets back.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "devserver/holdem/Accounts.h"

struct sqlite3;
struct sqlite3_stmt;

namespace devserver {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct UserRow {
  UserId idx = kNoUser;
  std::string id;        // login id
  std::string nick;
  std::string passHash;  // HashPassword's text
  std::string name;
  std::string phone;
  std::string dvn;       // the client's distributor code at registration
  std::string bankinfo;
  int avatar = 0;
  Money wallet = 0;
  Money bank = 0;
  Money cash = 0;
};

struct BalanceRow {
  UserId user = kNoUser;
  Money wallet = 0;
  Money bank = 0;
};

struct MailRow {
  std::int64_t idx = 0;
  UserId uidx = kNoUser;
  std::string date;  // yyyyMMddHHmmss
  std::string text;
  int type = 0;
  bool read = false;
};

// One room as the room list numbers it (from 1); kept so that a restart lists the same rooms
// under the same numbers.
struct RoomRow {
  int idx = 0;
  std::string name;
  int blindType = 0;
};

enum class AccountRequestState { None = -1, Asked = 0, Granted = 1 };

class Store {
 public:
  // Opens (creating when missing) the database file; ":memory:" for a private in-memory one.
  explicit Store(const std::string& path);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Groups the calls made while it lives into one transaction; without Commit it rolls back.
  // Nested transactions join the outermost one.
  class Transaction {
   public:
    explicit Transaction(Store& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

   private:
    Store& m_Store;
    bool m_Done = false;
  };

  // Small whole-number settings of the server itself (the money total, the jackpot pool).
  std::optional<std::int64_t> Meta(std::string_view key);
  void SetMeta(std::string_view key, std::int64_t value);

  // Oldest first; a clash of numbers throws.
  std::vector<RoomRow> LoadRooms();
  void InsertRoom(const RoomRow& row);

  std::vector<UserRow> LoadUsers();
  // Inserts a new account and returns its index (from 1 up). The caller has checked that id and
  // nick are free; a clash still throws.
  UserId InsertUser(const UserRow& row);
  void SaveBalances(std::span<const BalanceRow> rows);
  void SaveCash(UserId user, Money cash);
  void SaveAvatar(UserId user, int avatar);

  std::int64_t AddMail(UserId user, std::string_view date, std::string_view text, int type);
  // Ten to a page, oldest first; page 0 holds the oldest ten.
  std::vector<MailRow> MailPage(UserId user, int page, int perPage = 10);
  std::vector<MailRow> AllMail(UserId user);
  // Unread messages numbered above `after`, oldest first, at most `limit`.
  std::vector<MailRow> UnreadAfter(UserId user, std::int64_t after, int limit);
  struct MailCounts {
    int unread = 0;
    int read = 0;
  };
  MailCounts CountMail(UserId user);
  // False when the message is not the user's.
  bool MarkRead(UserId user, std::int64_t idx);

  struct AccountRequest {
    UserId user = kNoUser;
    AccountRequestState state = AccountRequestState::None;
  };
  std::vector<AccountRequest> LoadAccountRequests();
  void SaveAccountRequest(UserId user, AccountRequestState state);

  // Charge, deposit-check and card-payment requests, kept for the operator to look at.
  void AddPaymentRecord(UserId user, std::string_view kind, Money money, std::string_view details,
                        std::string_view date);
  int CountPaymentRecords(UserId user, std::string_view kind);

 private:
  class Statement;
  Statement Prepare(std::string_view sql);
  void Exec(const char* sql);
  [[noreturn]] void Fail(std::string_view what) const;

  sqlite3* m_Db = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> m_Cache;
  int m_TransactionDepth = 0;
};

}  // namespace devserver
