#pragma once
// A throw-away certificate authority and server certificate, made with OpenSSL at test time so
// that no key is ever committed. Files live in a fresh temporary folder removed on destruction.

#include <filesystem>
#include <string>

namespace engine::net::test {

class TestPki {
 public:
  // `subjectAltNames` in OpenSSL's form, e.g. "IP:127.0.0.1,DNS:localhost".
  explicit TestPki(const std::string& subjectAltNames);
  ~TestPki();
  TestPki(const TestPki&) = delete;
  TestPki& operator=(const TestPki&) = delete;

  std::string CaFile() const { return (m_Dir / "ca.pem").string(); }
  std::string CertFile() const { return (m_Dir / "server.pem").string(); }
  std::string KeyFile() const { return (m_Dir / "server-key.pem").string(); }

 private:
  std::filesystem::path m_Dir;
};

}  // namespace engine::net::test
