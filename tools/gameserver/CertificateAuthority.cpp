/*
 * Builds EC key pairs and X.509 certificates in memory with OpenSSL. The constructor makes one
 * self-signed root, and issue() makes a new key per call and has the root sign its certificate;
 * both go through makeCertificate and differ in issuer, lifetime of the key and extension list.
 * Failures raise no exception here: they end as a null pointer, an empty PEM string or an empty
 * identity, so callers check isValid() or the returned strings. The root does not change after
 * construction, and issue() just reads it.
 */
#include "gameserver/CertificateAuthority.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <fstream>

namespace gameserver {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

// Takes the oldest entry off OpenSSL's error queue, which is usually nearest the cause; the text
// stays "no detail" when the queue is empty.
void reportOpenSslError(const char* what) {
    unsigned long code = ERR_get_error();
    char text[256] = "no detail";
    if (code) ERR_error_string_n(code, text, sizeof text);
    std::fprintf(stderr, "gameserver: %s failed: %s\n", what, text);
}

KeyPtr makeKey() {
    KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    if (!key) reportOpenSslError("key generation");
    return key;
}

bool setName(X509_NAME* name, const std::string& commonName) {
    // The first -1 lets OpenSSL measure the string, the second appends the entry at the end.
    // OpenSSL refuses a common name over 64 characters, and that fails the whole certificate.
    return X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                      reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0) == 1;
}

bool addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // "hash" is computed from the subject's public key and "keyid" is copied from the issuer's key
    // identifier, so the key must be set before the extensions are added.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!extension) return false;
    bool added = X509_add_ext(cert, extension, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not the call succeeded.
    X509_EXTENSION_free(extension);
    return added;
}

// A certificate for `key`, signed by `issuerKey`; self-signed when issuer is null.
CertPtr makeCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey,
                        const std::vector<std::pair<int, std::string>>& extensions) {
    CertPtr cert(X509_new());
    if (!cert) return nullptr;
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) return nullptr;
    // With the top bit clear the DER form needs no leading zero byte, so the serial stays within
    // 16 bytes.
    serial[0] &= 0x7f; // positive
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    bool ok = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    // Version numbers count from zero: 2 means X.509 v3, the version that allows extensions.
    ok = ok && X509_set_version(cert.get(), 2) == 1;
    // Starting an hour back tolerates a client clock that runs slightly behind; the end is 86400
    // seconds from now.
    ok = ok && X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) &&
         X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    ok = ok && X509_set_pubkey(cert.get(), key) == 1;
    ok = ok && setName(X509_get_subject_name(cert.get()), commonName);
    // A self-signed certificate reads its issuer name from itself, which is why the subject name
    // is set first.
    X509* signer = issuer ? issuer : cert.get();
    ok = ok && X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) == 1;
    for (const auto& [nid, value] : extensions) ok = ok && addExtension(cert.get(), signer, nid, value);
    // Signing comes last because the signature covers all fields and extensions. The result is the
    // signature's length, hence the test for > 0.
    ok = ok && X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0;
    if (!ok) {
        reportOpenSslError("certificate");
        return nullptr;
    }
    return cert;
}

std::string pemOf(X509* cert) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1) return "";
    char* data = nullptr;
    // The pointer leads into the BIO's own memory, so the string must copy the bytes before the
    // BIO is freed.
    long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(size));
}

std::string pemOf(EVP_PKEY* key) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    // No cipher is given, so the PEM is unencrypted and can be loaded without a passphrase.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) return "";
    char* data = nullptr;
    long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(size));
}

} // namespace

struct CertificateAuthority::Impl {
    KeyPtr key;
    CertPtr cert;
    std::string pem;
};

CertificateAuthority::CertificateAuthority(const std::string& commonName) : _impl(std::make_unique<Impl>()) {
    _impl->key = makeKey();
    if (!_impl->key) return;
    // CA:TRUE and keyCertSign let verifiers accept certificates signed by this one, and the
    // subject key identifier is what issue() refers to through "keyid".
    _impl->cert = makeCertificate(_impl->key.get(), commonName, nullptr, nullptr,
                                  {{NID_basic_constraints, "critical,CA:TRUE"},
                                   {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                   {NID_subject_key_identifier, "hash"}});
    if (_impl->cert) _impl->pem = pemOf(_impl->cert.get());
}

CertificateAuthority::~CertificateAuthority() = default;

bool CertificateAuthority::isValid() const { return _impl->cert && !_impl->pem.empty(); }

const std::string& CertificateAuthority::certificatePem() const { return _impl->pem; }

bool CertificateAuthority::writeCertificate(const std::string& path) const {
    if (!isValid()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << _impl->pem;
    // Flushing here brings a failed write into the result; a file that could not be opened also
    // gives false.
    return static_cast<bool>(out.flush());
}

ServerIdentity CertificateAuthority::issue(const std::vector<std::string>& names) const {
    if (!isValid()) return {};
    KeyPtr key = makeKey();
    if (!key) return {};
    std::string alternativeNames;
    for (const std::string& name : names) alternativeNames += (alternativeNames.empty() ? "" : ",") + name;
    std::vector<std::pair<int, std::string>> extensions = {
        {NID_basic_constraints, "critical,CA:FALSE"},
        {NID_key_usage, "critical,digitalSignature"},
        {NID_ext_key_usage, "serverAuth"},
        {NID_authority_key_identifier, "keyid"},
    };
    if (!alternativeNames.empty()) extensions.emplace_back(NID_subject_alt_name, alternativeNames);
    std::string commonName = names.empty() ? "server" : names.front().substr(names.front().find(':') + 1);
    CertPtr cert = makeCertificate(key.get(), commonName, _impl->cert.get(), _impl->key.get(), extensions);
    if (!cert) return {};
    return {pemOf(cert.get()), pemOf(key.get())};
}

} // namespace gameserver
