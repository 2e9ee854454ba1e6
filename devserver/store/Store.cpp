/*
 * Keeps accounts, mail, rooms, account requests and payments in one SQLite database. Each query
 * goes through Prepare, which compiles an SQL text once, caches it and lends it out as a Statement
 * that is bound, stepped and reset at the end of its scope. Transaction groups writes and can be
 * nested, with a depth counter on the Store deciding which one really begins and commits. SQLite
 * errors surface as StoreError, except during cleanup, where nothing may throw.
 */
#include "devserver/store/Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "engine/services/PrivateFiles.h"

namespace devserver {

namespace {

// Runs at each open, so the statements must tolerate tables that exist. IF NOT EXISTS leaves an
// existing table as it is: a column added here does not reach older databases. NOCASE makes "Ann"
// and "ann" the same id or nick, for ASCII letters only, and the CHECK rules make a write of a
// negative balance fail.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta (
  key   TEXT PRIMARY KEY,
  value INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS users (
  idx       INTEGER PRIMARY KEY AUTOINCREMENT,
  id        TEXT NOT NULL UNIQUE COLLATE NOCASE,
  nick      TEXT NOT NULL UNIQUE COLLATE NOCASE,
  pass_hash TEXT NOT NULL,
  name      TEXT NOT NULL DEFAULT '',
  phone     TEXT NOT NULL DEFAULT '',
  dvn       TEXT NOT NULL DEFAULT '',
  bankinfo  TEXT NOT NULL DEFAULT '',
  avatar    INTEGER NOT NULL DEFAULT 0,
  wallet    INTEGER NOT NULL CHECK (wallet >= 0),
  bank      INTEGER NOT NULL CHECK (bank >= 0),
  cash      INTEGER NOT NULL CHECK (cash >= 0)
);
CREATE TABLE IF NOT EXISTS mail (
  idx  INTEGER PRIMARY KEY AUTOINCREMENT,
  uidx INTEGER NOT NULL REFERENCES users(idx),
  date TEXT NOT NULL,
  text TEXT NOT NULL,
  type INTEGER NOT NULL DEFAULT 2,
  recv INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS mail_by_user ON mail(uidx, idx);
CREATE TABLE IF NOT EXISTS account_requests (
  uidx  INTEGER PRIMARY KEY REFERENCES users(idx),
  state INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS rooms (
  idx       INTEGER PRIMARY KEY,
  name      TEXT NOT NULL,
  blindtype INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS payments (
  id      INTEGER PRIMARY KEY AUTOINCREMENT,
  uidx    INTEGER NOT NULL REFERENCES users(idx),
  kind    TEXT NOT NULL,
  money   INTEGER NOT NULL,
  details TEXT NOT NULL,
  date    TEXT NOT NULL
);
)sql";

}  // namespace

// A cached prepared statement in use: bound, stepped, and reset when it goes out of scope.
class Store::Statement {
 public:
  // Borrows the handle, which stays owned by the cache. Two live Statements for the same SQL text
  // would share one handle and disturb each other, so one must end before the next is prepared.
  Statement(const Store& store, sqlite3_stmt* stmt) : m_Store(store), m_Stmt(stmt) {}
  ~Statement() {
    // The reset ends the read or write the statement holds open, even when the caller stopped
    // before the last row. Clearing the bindings keeps old values out of the next use.
    sqlite3_reset(m_Stmt);
    sqlite3_clear_bindings(m_Stmt);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameter numbers start at 1, matching ?1 in the SQL, while the columns read by Int and Text
  // start at 0.
  Statement& Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(m_Stmt, index, value));
    return *this;
  }
  Statement& Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before the
    // step.
    Check(sqlite3_bind_text(m_Stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // True while there is a row to read.
  bool Step() {
    const int rc = sqlite3_step(m_Stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Broken constraints and lock timeouts arrive here as well. Fail throws, so no return value is
    // needed after it.
    m_Store.Fail("step");
  }
  void Run() {
    while (Step()) {
    }
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(m_Stmt, column); }
  std::string Text(int column) const {
    const auto* text = sqlite3_column_text(m_Stmt, column);
    // The byte count is asked for after the text, since fetching the text may convert the value. A
    // NULL column reads as an empty string.
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(m_Stmt, column)))
                : std::string();
  }

 private:
  void Check(int rc) const {
    if (rc != SQLITE_OK) m_Store.Fail("bind");
  }
  const Store& m_Store;
  sqlite3_stmt* m_Stmt;
};

Store::Store(const std::string& path) {
  // Owner-only from the start (SQLite gives its journal files the database's mode).
  if (path != ":memory:" && !path.empty()) {
    // Opened just so the file exists with the right mode before SQLite touches it. A failure is
    // left for the open below to report.
    if (const int fd = engine::OpenPrivateFile(path, O_RDWR); fd >= 0) ::close(fd);
  }
  if (sqlite3_open_v2(path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message and must be closed. The
    // message is copied first, because closing frees it, and the destructor won't run after a
    // throw from here.
    const std::string message = m_Db ? sqlite3_errmsg(m_Db) : "out of memory";
    sqlite3_close(m_Db);
    m_Db = nullptr;
    throw StoreError("cannot open " + path + ": " + message);
  }
  // Another connection's lock is waited for up to 2 seconds before a call fails as busy.
  sqlite3_busy_timeout(m_Db, 2000);
  // WAL with normal syncing: a committed transaction survives a killed process; only a power
  // loss may take the last few back, which a development server can live with.
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=NORMAL");
  // SQLite enforces the REFERENCES clauses only on connections where this is switched on.
  Exec("PRAGMA foreign_keys=ON");
  Exec(kSchema);
}

Store::~Store() {
  // Statements go first: sqlite3_close refuses to close a connection that still has some.
  for (auto& [sql, stmt] : m_Cache) sqlite3_finalize(stmt);
  sqlite3_close(m_Db);
}

void Store::Fail(std::string_view what) const {
  // sqlite3_errmsg describes the latest call on the connection, so Fail must directly follow the
  // call that failed.
  throw StoreError("sqlite " + std::string(what) + ": " + sqlite3_errmsg(m_Db));
}

void Store::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(m_Db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "error";
    sqlite3_free(error);
    throw StoreError("sqlite: " + message);
  }
}

// The SQL text is the cache key, so values belong in parameters: text built with values in it
// would add an entry for each one.
Store::Statement Store::Prepare(std::string_view sql) {
  auto it = m_Cache.find(std::string(sql));
  if (it == m_Cache.end()) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(m_Db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
        SQLITE_OK)
      Fail("prepare");
    it = m_Cache.emplace(std::string(sql), stmt).first;
  }
  // Statement can't be copied, so it has to be returned as a temporary, built directly in the
  // caller's place.
  return Statement(*this, it->second);
}

Store::Transaction::Transaction(Store& store) : m_Store(store) {
  // Only the outermost transaction begins one. IMMEDIATE takes the write lock now, so waiting for
  // another writer happens here and not halfway through. The depth rises after BEGIN, so a failed
  // BEGIN leaves it at 0.
  if (m_Store.m_TransactionDepth == 0) m_Store.Exec("BEGIN IMMEDIATE");
  ++m_Store.m_TransactionDepth;
}

Store::Transaction::~Transaction() {
  if (m_Done) return;
  // An inner transaction that ends uncommitted only lowers the depth; its changes share the fate
  // of the outer one. Errors from ROLLBACK are ignored because a destructor must not throw.
  if (--m_Store.m_TransactionDepth == 0) {
    char* error = nullptr;
    sqlite3_exec(m_Store.m_Db, "ROLLBACK", nullptr, nullptr, &error);
    sqlite3_free(error);
  }
}

void Store::Transaction::Commit() {
  if (m_Done) return;
  // With SaveBalances inside another transaction, the depth goes 1, 2, 1, and its Commit writes
  // nothing by itself. When COMMIT throws, depth and m_Done are still unchanged, so the destructor
  // rolls back.
  if (m_Store.m_TransactionDepth == 1) m_Store.Exec("COMMIT");
  --m_Store.m_TransactionDepth;
  m_Done = true;
}

std::optional<std::int64_t> Store::Meta(std::string_view key) {
  Statement s = Prepare("SELECT value FROM meta WHERE key = ?1");
  s.Bind(1, key);
  // No row gives nullopt, which keeps a missing key apart from a stored 0.
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

void Store::SetMeta(std::string_view key, std::int64_t value) {
  Prepare("INSERT INTO meta(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value")
      .Bind(1, key)
      .Bind(2, value)
      .Run();
}

std::vector<RoomRow> Store::LoadRooms() {
  std::vector<RoomRow> rows;
  Statement s = Prepare("SELECT idx, name, blindtype FROM rooms ORDER BY idx");
  while (s.Step()) rows.push_back({static_cast<int>(s.Int(0)), s.Text(1), static_cast<int>(s.Int(2))});
  return rows;
}

void Store::InsertRoom(const RoomRow& row) {
  Prepare("INSERT INTO rooms(idx, name, blindtype) VALUES(?1, ?2, ?3)")
      .Bind(1, row.idx)
      .Bind(2, row.name)
      .Bind(3, row.blindType)
      .Run();
}

std::vector<UserRow> Store::LoadUsers() {
  std::vector<UserRow> rows;
  // The numbers passed to Int and Text below follow this column order, so the two must change
  // together.
  Statement s = Prepare(
      "SELECT idx, id, nick, pass_hash, name, phone, dvn, bankinfo, avatar, wallet, bank, cash FROM users ORDER BY idx");
  while (s.Step()) {
    UserRow r;
    r.idx = static_cast<UserId>(s.Int(0));
    r.id = s.Text(1);
    r.nick = s.Text(2);
    r.passHash = s.Text(3);
    r.name = s.Text(4);
    r.phone = s.Text(5);
    r.dvn = s.Text(6);
    r.bankinfo = s.Text(7);
    r.avatar = static_cast<int>(s.Int(8));
    r.wallet = s.Int(9);
    r.bank = s.Int(10);
    r.cash = s.Int(11);
    rows.push_back(std::move(r));
  }
  return rows;
}

// row.idx is not used: the database assigns the idx and it is returned. A taken id or nick throws
// StoreError.
UserId Store::InsertUser(const UserRow& row) {
  Prepare(
      "INSERT INTO users(id, nick, pass_hash, name, phone, dvn, bankinfo, avatar, wallet, bank, cash) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)")
      .Bind(1, row.id)
      .Bind(2, row.nick)
      .Bind(3, row.passHash)
      .Bind(4, row.name)
      .Bind(5, row.phone)
      .Bind(6, row.dvn)
      .Bind(7, row.bankinfo)
      .Bind(8, row.avatar)
      .Bind(9, row.wallet)
      .Bind(10, row.bank)
      .Bind(11, row.cash)
      .Run();
  return static_cast<UserId>(sqlite3_last_insert_rowid(m_Db));
}

void Store::SaveBalances(std::span<const BalanceRow> rows) {
  // Either all rows are saved or none. The temporary Statement is reset after each UPDATE, so the
  // loop reuses one compiled statement. A user without a row changes nothing and raises no error.
  Transaction tx(*this);
  for (const BalanceRow& r : rows)
    Prepare("UPDATE users SET wallet = ?2, bank = ?3 WHERE idx = ?1").Bind(1, r.user).Bind(2, r.wallet).Bind(3, r.bank).Run();
  tx.Commit();
}

void Store::SaveCash(UserId user, Money cash) {
  Prepare("UPDATE users SET cash = ?2 WHERE idx = ?1").Bind(1, user).Bind(2, cash).Run();
}

void Store::SaveAvatar(UserId user, int avatar) {
  Prepare("UPDATE users SET avatar = ?2 WHERE idx = ?1").Bind(1, user).Bind(2, avatar).Run();
}

std::int64_t Store::AddMail(UserId user, std::string_view date, std::string_view text, int type) {
  // recv is left to its default of 0, so new mail starts unread.
  Prepare("INSERT INTO mail(uidx, date, text, type) VALUES(?1, ?2, ?3, ?4)")
      .Bind(1, user)
      .Bind(2, date)
      .Bind(3, text)
      .Bind(4, type)
      .Run();
  return sqlite3_last_insert_rowid(m_Db);
}

namespace {

// A template because Statement is private to Store and can't be named here. The callers must
// select the same six columns in this order.
template <class Stmt>
std::vector<MailRow> ReadMail(Stmt& s) {
  std::vector<MailRow> rows;
  while (s.Step()) {
    MailRow r;
    r.idx = s.Int(0);
    r.uidx = static_cast<UserId>(s.Int(1));
    r.date = s.Text(2);
    r.text = s.Text(3);
    r.type = static_cast<int>(s.Int(4));
    r.read = s.Int(5) != 0;
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace

std::vector<MailRow> Store::MailPage(UserId user, int page, int perPage) {
  if (page < 0 || perPage <= 0) return {};
  Statement s = Prepare(
      "SELECT idx, uidx, date, text, type, recv FROM mail WHERE uidx = ?1 ORDER BY idx LIMIT ?2 OFFSET ?3");
  // Pages start at 0: page 2 with 20 per page skips 40 rows. The product is widened first, so a
  // large page number doesn't overflow int.
  s.Bind(1, user).Bind(2, perPage).Bind(3, static_cast<std::int64_t>(page) * perPage);
  return ReadMail(s);
}

std::vector<MailRow> Store::AllMail(UserId user) {
  Statement s = Prepare("SELECT idx, uidx, date, text, type, recv FROM mail WHERE uidx = ?1 ORDER BY idx");
  s.Bind(1, user);
  return ReadMail(s);
}

// after is exclusive, so passing the idx of the last mail received continues behind it.
std::vector<MailRow> Store::UnreadAfter(UserId user, std::int64_t after, int limit) {
  Statement s = Prepare(
      "SELECT idx, uidx, date, text, type, recv FROM mail WHERE uidx = ?1 AND idx > ?2 AND recv = 0 ORDER BY idx "
      "LIMIT ?3");
  s.Bind(1, user).Bind(2, after).Bind(3, limit);
  return ReadMail(s);
}

Store::MailCounts Store::CountMail(UserId user) {
  // recv = 0 yields 1 or 0, so SUM counts the matches: recv values 0, 1, 0 give 2 unread and 1
  // read. Over no rows SUM is NULL, which COALESCE turns into 0.
  Statement s = Prepare("SELECT COALESCE(SUM(recv = 0), 0), COALESCE(SUM(recv != 0), 0) FROM mail WHERE uidx = ?1");
  s.Bind(1, user);
  MailCounts counts;
  if (s.Step()) {
    counts.unread = static_cast<int>(s.Int(0));
    counts.read = static_cast<int>(s.Int(1));
  }
  return counts;
}

bool Store::MarkRead(UserId user, std::int64_t idx) {
  Prepare("UPDATE mail SET recv = 1 WHERE idx = ?1 AND uidx = ?2").Bind(1, idx).Bind(2, user).Run();
  // The count covers rows matched, not values altered, so mail already read gives true; an unknown
  // idx or another user's mail gives false.
  return sqlite3_changes(m_Db) > 0;
}

std::vector<Store::AccountRequest> Store::LoadAccountRequests() {
  std::vector<AccountRequest> rows;
  Statement s = Prepare("SELECT uidx, state FROM account_requests ORDER BY uidx");
  while (s.Step())
    rows.push_back({static_cast<UserId>(s.Int(0)), s.Int(1) == 1 ? AccountRequestState::Granted : AccountRequestState::Asked});
  return rows;
}

void Store::SaveAccountRequest(UserId user, AccountRequestState state) {
  // The enum's number is what gets stored, and LoadAccountRequests takes 1 as Granted and anything
  // else as Asked, so renumbering the enum would change what existing rows mean.
  Prepare("INSERT INTO account_requests(uidx, state) VALUES(?1, ?2) ON CONFLICT(uidx) DO UPDATE SET state = excluded.state")
      .Bind(1, user)
      .Bind(2, static_cast<std::int64_t>(state))
      .Run();
}

void Store::AddPaymentRecord(UserId user, std::string_view kind, Money money, std::string_view details,
                             std::string_view date) {
  Prepare("INSERT INTO payments(uidx, kind, money, details, date) VALUES(?1, ?2, ?3, ?4, ?5)")
      .Bind(1, user)
      .Bind(2, kind)
      .Bind(3, money)
      .Bind(4, details)
      .Bind(5, date)
      .Run();
}

int Store::CountPaymentRecords(UserId user, std::string_view kind) {
  // kind is compared exactly, including case, with what AddPaymentRecord stored.
  Statement s = Prepare("SELECT COUNT(*) FROM payments WHERE uidx = ?1 AND kind = ?2");
  s.Bind(1, user).Bind(2, kind);
  return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

}  // namespace devserver
