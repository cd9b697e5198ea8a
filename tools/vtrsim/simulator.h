#pragma once

#include "gameworld.h"
#include "messagerecorder.h"
#include "simserver.h"
#include "simulatorconfig.h"
#include "udpchannel.h"

#include <QObject>

// The whole simulated server: certificate, TLS listener, UDP side channel, game and record file.
class Simulator : public QObject
{
    Q_OBJECT

public:
    explicit Simulator(const SimulatorConfig& config, QObject* parent = nullptr);
    ~Simulator() override;

    // Listens and starts the game; false with *error when something cannot be set up.
    bool start(QString* error);
    quint16 port() const { return m_server.serverPort(); }
    // "sha256:" + lower-case hex of the presented certificate's DER form.
    QString fingerprint() const { return m_fingerprint; }

private:
    bool loadCertificate(QSslCertificate* certificate, QSslKey* key, QString* error);

    SimulatorConfig m_config;
    MessageRecorder m_recorder;
    GameWorld m_world;
    UdpChannel m_udp;
    SimServer m_server;
    QString m_fingerprint;
};
