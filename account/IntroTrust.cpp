/*
 * Decides whether a server address may carry the login, and words the refusals. FromConfig gathers
 * hosts from the configured addresses, the constructor lowers their case, and Check weighs a
 * parsed address against them, the loopback test and the remembered wss hosts. That memory lives
 * outside the object, so the verdict for a host can change after a wss connection to it.
 */
#include "account/IntroTrust.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>

#include "account/StoredLogin.h"

namespace account {

namespace {

// The host of an http(s) address, lower-cased; empty when there is none.
std::string UrlHost(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  // An IPv6 host holds colons itself, so the brackets bound it, not the last colon.
  if (rest.starts_with('[')) return std::string(rest.substr(1, rest.find(']') - 1));
  return std::string(rest.substr(0, rest.rfind(':') == std::string_view::npos ? rest.size() : rest.rfind(':')));
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool Contains(const std::vector<std::string>& list, std::string_view host) {
  return std::find(list.begin(), list.end(), Lower(host)) != list.end();
}

}  // namespace

LinkTrust::LinkTrust(std::vector<std::string> plainHosts, std::vector<std::string> remoteForTest)
    : m_PlainHosts(std::move(plainHosts)), m_RemoteForTest(std::move(remoteForTest)) {
  // Contains lowers only the host it is asked about, so the lists must be in lower case already.
  for (auto* list : {&m_PlainHosts, &m_RemoteForTest}) {
    for (std::string& h : *list) h = Lower(h);
  }
}

LinkTrust LinkTrust::FromConfig(const WebSockClient::Config& config) {
  std::vector<std::string> hosts;
  for (const std::string* url : {&config.addressPage, &config.versionPage, &config.noticePage, &config.billingHost,
                                 &config.currencyHost, &config.productPage, &config.storePage}) {
    if (std::string host = UrlHost(*url); !host.empty()) hosts.push_back(std::move(host));
  }
  return LinkTrust(std::move(hosts), config.remoteForTest);
}

bool LinkTrust::IsThisMachine(std::string_view host) const {
  // Asked first, so that a loopback address on the test list counts as another machine.
  if (Contains(m_RemoteForTest, host)) return false;
  const std::string h = Lower(host);
  in_addr v4{};
  in6_addr v6{};
  if (::inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  if (::inet_pton(AF_INET6, h.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return h == "localhost";
}

LinkTrust::Verdict LinkTrust::Check(const engine::net::WebSocketUrl& url) const {
  if (url.secure) return Verdict::Allowed;
  // Comes before the host list: even a host named in the config is refused plain ws once it was
  // reached over wss.
  if (SpokeSecure(url.host)) return Verdict::Downgrade;
  if (IsThisMachine(url.host) || Contains(m_PlainHosts, url.host)) return Verdict::Allowed;
  return Verdict::ClearToRemote;
}

// Any verdict but Downgrade gets the plain ws text, so this is meant for refusals only.
std::string LinkTrust::LogText(Verdict verdict, const std::string& address) {
  if (verdict == Verdict::Downgrade) {
    return "Refused " + address + ": this server was reached over wss before; the login is never sent to it in the clear";
  }
  return "Refused " + address + ": plain ws to another machine would send the login in the clear (only this machine "
         "and hosts named in config.json may use ws)";
}

std::string LinkTrust::ScreenText(Verdict verdict, const std::string& host) {
  if (verdict == Verdict::Downgrade) return "Шифргүй холболтоос татгалзлаа: " + host + " өмнө нь шифртэй байсан";
  return "Шифргүй холболтоос татгалзлаа: " + host;
}

}  // namespace account
