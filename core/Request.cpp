/*
 * Fields are checked as they are added but refused only in SendWith, so a chain of Add calls needs
 * no error handling in between.
 */
#include "core/Request.h"

#include "core/ClientNetwork.h"
#include "engine/Log.h"

namespace WebSockClient {

namespace {
const std::string kProtocolTag = "protocol";
}

bool IsSafeTagValue(std::string_view value) { return value.find_first_of("<>") == std::string_view::npos; }

Request::Request(std::string_view protocol) : m_Protocol(protocol), m_Node(std::make_shared<TagNode>()) { Add(kProtocolTag, protocol); }

Request& Request::Add(std::string_view tag, std::string_view value) {
  // Only the first offender is kept and nothing clears it, so later good fields cannot make the
  // request sendable. The tag name is checked too.
  if (!m_UnsafeTag && (!IsSafeTagValue(value) || !IsSafeTagValue(tag))) m_UnsafeTag = std::string(tag);
  m_Node->AddChild(std::string(tag), std::string(value));
  return *this;
}

// The temporary string outlives the call, and AddChild copies its text into the tree.
Request& Request::Add(std::string_view tag, std::int64_t value) { return Add(tag, std::to_string(value)); }

Request& Request::AddBool(std::string_view tag, bool value) { return Add(tag, value ? "t" : "f"); }

bool Request::SendWith(ClientNetwork& client) const {
  if (m_UnsafeTag) {
    engine::Log::Debug("refused unsafe value for " + *m_UnsafeTag);
    return false;
  }
  client.Send(*m_Node);
  return true;
}

}  // namespace WebSockClient
