/*
 * Keeps shared user records in a list that each lookup scans from the front under one mutex.
 */
#include "core/UserMgr.h"

#include <algorithm>

UserMgr& UserMgr::Instance() {
  static UserMgr instance;
  return instance;
}

void UserMgr::AddUserInfo(std::shared_ptr<::UserInfo> info) {
  // A stored null would crash the searches, which dereference each entry unchecked.
  if (!info) return;
  std::lock_guard lock(m_Lock);
  auto same = std::find_if(m_List.begin(), m_List.end(), [&](const auto& u) { return u->UserIdx == info->UserIdx; });
  if (same != m_List.end()) {
    *same = std::move(info);
  } else {
    m_List.push_back(std::move(info));
  }
}

std::shared_ptr<::UserInfo> UserMgr::GetUserInfo(std::int32_t UserIdx) const {
  std::lock_guard lock(m_Lock);
  auto found = std::find_if(m_List.begin(), m_List.end(), [&](const auto& u) { return u->UserIdx == UserIdx; });
  // The caller shares ownership, so the record survives a later Clear.
  return found != m_List.end() ? *found : nullptr;
}

void UserMgr::Clear() {
  std::lock_guard lock(m_Lock);
  m_List.clear();
}
