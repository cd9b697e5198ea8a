/*
 * Wires the simulated server together and brings it up in one call. The constructor gives the TLS
 * server pointers to the shared config, world, recorder and UDP channel, and makes that server the
 * world's outlet. Starting then loads the certificate, opens the record file, listens on TCP,
 * opens UDP and only after that sets the world running. The first step that fails ends the
 * sequence and leaves its message in *error.
 */
#include "simulator.h"

#include "selfsignedcertificate.h"
#include "voiceschedule.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Simulator", text);
}

bool readFile(const QString& name, QByteArray* contents, QString* error)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("Cannot read %1: %2").arg(name, file.errorString());
        return false;
    }
    *contents = file.readAll();
    return true;
}

} // namespace

// m_server is declared after the members its context points to, so they are constructed before it
// and destroyed after it.
Simulator::Simulator(const SimulatorConfig& config, QObject* parent)
    : QObject(parent), m_config(config), m_world(m_config),
      m_server(LinkContext{&m_config, &m_world, &m_recorder, &m_udp, nullptr})
{
    m_world.setOutputs(&m_server, m_server.loggedInSink());
    connect(&m_world, &GameWorld::ticked, &m_server, &SimServer::sendMapUpdates);
}

Simulator::~Simulator()
{
    // The links go before the world and tell it so; the world must not answer through a server being torn
    // down.
    m_world.setOutputs(nullptr, nullptr);
}

bool Simulator::loadCertificate(QSslCertificate* certificate, QSslKey* key, QString* error)
{
    QByteArray certPem, keyPem;
    if (m_config.certFile.isEmpty()) {
        if (!SelfSignedCertificate::generate(&certPem, &keyPem, error))
            return false;
    } else if (!readFile(m_config.certFile, &certPem, error) || !readFile(m_config.keyFile, &keyPem, error)) {
        return false;
    }
    *certificate = QSslCertificate(certPem, QSsl::Pem);
    if (certificate->isNull()) {
        *error = tr("%1 holds no PEM certificate.").arg(m_config.certFile);
        return false;
    }
    // QSslKey has to be told the algorithm, so each one is tried until the PEM parses; an EC key
    // fails as RSA and is taken in the second round.
    for (QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        *key = QSslKey(keyPem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key->isNull())
            break;
    }
    if (key->isNull()) {
        *error = tr("%1 holds no usable PEM private key.").arg(m_config.keyFile);
        return false;
    }
    m_fingerprint = SelfSignedCertificate::fingerprint(certPem);
    return true;
}

bool Simulator::start(QString* error)
{
    QSslCertificate certificate;
    QSslKey key;
    // UDP comes after TCP because it asks for the port TCP really got, which for port 0 is known
    // only once the server listens.
    if (!loadCertificate(&certificate, &key, error) || !m_recorder.open(m_config.recordFile, error) ||
        !m_server.start(m_config.port, certificate, key, error) || !m_udp.open(m_server.serverPort(), error))
        return false;
    if (m_config.voice)
        m_world.setVoiceSchedule(createVoiceSchedule(m_config));
    m_world.start();
    return true;
}
