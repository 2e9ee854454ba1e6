#pragma once
// One request as it is built for the wire: the `protocol` tag first, then each field in the
// order it is added. The tag format has no escaping, so a value holding '<' or '>' could end its
// tag early and smuggle tags of its own into the message; such a request is refused whole.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/TagNode.h"

namespace WebSockClient {

class ClientNetwork;

class Request {
 public:
  explicit Request(std::string_view protocol);

  Request& Add(std::string_view tag, std::string_view value);
  Request& Add(std::string_view tag, std::int64_t value);   // decimal
  Request& AddBool(std::string_view tag, bool value);       // "t" or "f"

  const TagNode& node() const { return *m_Node; }
  const std::string& protocol() const { return m_Protocol; }
  // The text that goes on the wire.
  std::string Text() const { return m_Node->GetString(); }
  // The first tag whose value cannot travel safely, or none.
  const std::optional<std::string>& unsafeTag() const { return m_UnsafeTag; }

  // Sends the request over `client` unless it holds an unsafe value: then nothing is sent, the
  // line "refused unsafe value for " + tag is logged (never the value: it may be a password) and
  // the result is false.
  bool SendWith(ClientNetwork& client) const;

 private:
  std::string m_Protocol;
  std::shared_ptr<TagNode> m_Node;
  std::optional<std::string> m_UnsafeTag;
};

// Whether the tag format can carry the text as a value.
bool IsSafeTagValue(std::string_view value);

}  // namespace WebSockClient
