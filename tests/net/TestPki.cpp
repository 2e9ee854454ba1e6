/*
 * Builds a small certificate chain in memory and writes it as PEM files for TLS tests. The
 * constructor makes the self-signed CA first, because the server certificate takes its issuer name
 * and signature from it, and writes the files last. A certificate goes through NewCert, then
 * AddExtension, then Sign, in that order, since the signature covers the extensions. An OpenSSL
 * failure caught by Check becomes a std::runtime_error.
 */
#include "tests/net/TestPki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>

namespace engine::net::test {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test PKI: ") + what);
}

Key NewKey() {
  Key key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key generation");
  return key;
}

// `issuer` and `cert` go into the context because some values are computed from them: "hash"
// derives the key identifier from the certificate's public key. X509_add_ext copies the extension,
// so `ext` is freed here.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  Check(ext != nullptr, "extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

Cert NewCert(EVP_PKEY* key, const char* commonName, X509* issuer, long serial) {
  Cert cert(X509_new());
  Check(cert != nullptr, "certificate");
  // The field counts from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // With no issuer the certificate names itself, which makes it a root.
  X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
  return cert;
}

void Sign(X509* cert, EVP_PKEY* key) { Check(X509_sign(cert, key, EVP_sha256()) > 0, "signing"); }

void WritePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
  FILE* f = std::fopen(path.string().c_str(), "w");
  Check(f != nullptr, "open file");
  // A null `cert` selects the private key, written unencrypted; the file is closed before the
  // check can throw.
  const bool ok = cert ? PEM_write_X509(f, cert) == 1
                       : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  std::fclose(f);
  Check(ok, "write PEM");
}

}  // namespace

TestPki::TestPki(const std::string& subjectAltNames) {
  std::random_device rd;
  m_Dir = std::filesystem::temp_directory_path() /
          ("tamblor-net-pki-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(m_Dir);

  Key caKey = NewKey();
  Cert ca = NewCert(caKey.get(), "Tamblor Test CA", nullptr, 1);
  AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
  Sign(ca.get(), caKey.get());

  Key serverKey = NewKey();
  Cert server = NewCert(serverKey.get(), "tamblor test server", ca.get(), 2);
  AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
  AddExtension(server.get(), ca.get(), NID_subject_alt_name, subjectAltNames);
  Sign(server.get(), caKey.get());

  // The CA's private key stays in memory and is freed with `caKey`; no file holds it.
  WritePem(CaFile(), ca.get(), nullptr);
  WritePem(CertFile(), server.get(), nullptr);
  WritePem(KeyFile(), nullptr, serverKey.get());
}

TestPki::~TestPki() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_Dir, ignored);
}

}  // namespace engine::net::test
