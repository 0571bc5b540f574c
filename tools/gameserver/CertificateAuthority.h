#pragma once
// A throw-away certificate authority made at run time (EC P-256, valid for a day), and the
// server certificates it issues. Nothing is kept beyond the object and the files a test asks
// for.

#include <memory>
#include <string>
#include <vector>

namespace gameserver {

// A server's certificate and private key, PEM.
struct ServerIdentity {
    std::string certificatePem;
    std::string privateKeyPem;
};

class CertificateAuthority {
public:
    explicit CertificateAuthority(const std::string& commonName = "Brivel test CA");
    ~CertificateAuthority();
    CertificateAuthority(const CertificateAuthority&) = delete;
    CertificateAuthority& operator=(const CertificateAuthority&) = delete;

    // False when OpenSSL could not make the authority (the reason went to standard error).
    bool isValid() const;
    const std::string& certificatePem() const;
    // Writes the authority's certificate: the bundle a client is told to trust.
    bool writeCertificate(const std::string& path) const;

    // A certificate for the given subject alternative names ("IP:127.0.0.1", "DNS:localhost").
    // Empty on failure.
    ServerIdentity issue(const std::vector<std::string>& names) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace gameserver
