#pragma once
// A cache of small user records by index. It is global-namespace on purpose: its UserInfo is
// a different record from WebSockClient::UserInfo (the account), holding only what a seat
// needs. Each operation takes m_Lock around the one list operation.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class UserInfo {
 public:
  std::int32_t UserIdx = 0;
  std::uint64_t UserMoney = 0;
  std::string UserName;
  std::int32_t Avatar = 0;
};

class UserMgr {
 public:
  // The one cache of the program, made on first use.
  static UserMgr& Instance();

  // Replaces the first record with the same UserIdx, or appends. A null info is ignored.
  void AddUserInfo(std::shared_ptr<::UserInfo> info);
  // The first record with that index; null when there is none.
  std::shared_ptr<::UserInfo> GetUserInfo(std::int32_t UserIdx) const;
  void Clear();
  // Per-frame hook of the driver; the cache has nothing to do over time.
  void Update() {}

 private:
  mutable std::mutex m_Lock;
  std::vector<std::shared_ptr<::UserInfo>> m_List;
};
