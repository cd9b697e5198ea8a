/*
 * Makes a P-256 key and a certificate signed with that same key, and computes the fingerprint by
 * which a certificate can be recognised. generate() builds the certificate step by step in OpenSSL
 * objects, signs it last and exports both parts through memory buffers. Smart pointers free the
 * OpenSSL objects on every return path.
 */
#include "selfsignedcertificate.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSslCertificate>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

// The free function must return void to fit the template parameter, which is why BIO uses
// BIO_free_all and not BIO_free, which returns int.
template <typename T, void (*Free)(T*)> struct Deleter
{
    void operator()(T* p) const { Free(p); }
};

using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

QString tr(const char* text)
{
    return QCoreApplication::translate("SelfSignedCertificate", text);
}

// Reports the oldest queued error and then empties the queue, so leftovers don't show up in a
// later failure. The detail stays empty if OpenSSL queued nothing.
QString opensslError(const char* what)
{
    const unsigned long code = ERR_get_error();
    char detail[256] = {};
    if (code)
        ERR_error_string_n(code, detail, sizeof detail);
    ERR_clear_error();
    return tr("%1 failed: %2").arg(QString::fromLatin1(what), QString::fromLatin1(detail));
}

// The data pointer belongs to the BIO; QByteArray copies the bytes, so the result outlives it.
QByteArray bioContents(BIO* bio)
{
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return n > 0 ? QByteArray(data, int(n)) : QByteArray();
}

bool addExtension(X509* cert, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject because it signs itself.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    ExtPtr ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    // X509_add_ext appends a copy, so ext is still freed here.
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

bool randomSerial(X509* cert)
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return false;
    bytes[0] &= 0x7f; // serials are positive
    BIGNUM* bn = BN_bin2bn(bytes, sizeof bytes, nullptr);
    if (!bn)
        return false;
    // Writes into the certificate's own serial number object, so there is no new object to free.
    const bool ok = BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert)) != nullptr;
    BN_free(bn);
    return ok;
}

} // namespace

// certPem and keyPem must not be null and are written only after every checked step has succeeded;
// error may be null.
bool SelfSignedCertificate::generate(QByteArray* certPem, QByteArray* keyPem, QString* error)
{
    auto fail = [error](const char* what) {
        if (error)
            *error = opensslError(what);
        return false;
    };

    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key)
        return fail("EVP_EC_gen");

    CertPtr cert(X509_new());
    // Version numbers count from zero: 2 means X.509 v3, which extensions require.
    if (!cert || X509_set_version(cert.get(), 2) != 1 || !randomSerial(cert.get()))
        return fail("X509_new");
    // Starting an hour back lets a peer whose clock runs slightly behind accept the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 365L * 24 * 3600);
    if (X509_set_pubkey(cert.get(), key.get()) != 1)
        return fail("X509_set_pubkey");

    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Vantor Simulator"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                               -1, -1, 0);
    // Copies the name, so it has to follow the entries added above.
    if (X509_set_issuer_name(cert.get(), name) != 1)
        return fail("X509_set_issuer_name");
    if (!addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") ||
        !addExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE"))
        return fail("X509V3_EXT_conf_nid");
    // The signature covers all fields, so nothing may change after it. Success returns the
    // signature's size, hence the test against 0.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0)
        return fail("X509_sign");

    BioPtr certBio(BIO_new(BIO_s_mem()));
    BioPtr keyBio(BIO_new(BIO_s_mem()));
    if (!certBio || !keyBio || PEM_write_bio_X509(certBio.get(), cert.get()) != 1 ||
        PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return fail("PEM_write_bio");

    *certPem = bioContents(certBio.get());
    *keyPem = bioContents(keyBio.get());
    return true;
}

// Uses only the first certificate in the PEM text. The result has 7 + 64 = 71 characters.
QString SelfSignedCertificate::fingerprint(const QByteArray& certPem)
{
    const QList<QSslCertificate> certs = QSslCertificate::fromData(certPem, QSsl::Pem);
    if (certs.isEmpty() || certs.first().isNull())
        return QString();
    return QStringLiteral("sha256:") +
           QString::fromLatin1(certs.first().digest(QCryptographicHash::Sha256).toHex());
}
