#pragma once

#include "../support/modalanswer.h"
#include "consoletestsupport.h"
#include "cwavout.h"
#include "ivtrnetchannel.h"
#include "sessionstate.h"
#include "sessionupdates.h"
#include "svc_playerupdate.h"
#include "testsoundsystem.h"
#include "voicedecoderpool.h"

#include <QApplication>
#include <QInputDialog>
#include <QList>
#include <QMenu>

#include <cstring>
#include <functional>

// Takes what the players window sends, as the main window would, and keeps the payloads. While `connected`
// is false it sends nothing, as a channel without a connection.
class RecordingChannel : public IVTRNetChannel
{
public:
    void SendDatagram(ByteBufWrite&) override {}
    void SendFrame(ByteBufWrite&) override {}
    void SendNetMessage(IVTRNetMessage& msg, bool) override
    {
        if (connected)
            sent << payloadOf(msg);
        else
            ++refused;
    }
    bool canSend() const override { return connected; }

    // The one message sent, read back into `msg`; false when not exactly one of that type was sent.
    template <typename Message> bool only(Message* msg) const
    {
        if (sent.size() != 1 || uint8_t(sent[0].at(0)) != Message::kType)
            return false;
        ByteBufRead r(reinterpret_cast<const uint8_t*>(sent[0].constData()) + 1, sent[0].size() - 1);
        return msg->ReadFields(r) && !r.overflowed;
    }

    bool connected = true;
    int refused = 0;
    QList<QByteArray> sent;
};

// A session of the console as the players windows see it: voice outputs on a test sound system.
struct PlayersSession
{
    TestSoundSystem sound;
    VoiceDecoderPool pool;
    SessionState session;

    PlayersSession()
    {
        pool.initialise();
        session.setDecoderPool(&pool);
        session.setSoundDeviceFactory(&sound);
        session.reset();
    }
    ~PlayersSession() { session.releaseMediaObjects(); }

    // Writes one slot through the player update, as the handler does.
    void setPlayer(int slot, const char* name, uint64_t steamId, int team = 2, int playerClass = 1,
                   int frags = 0, bool gagged = false)
    {
        SVC_PlayerUpdate update;
        update.count = 1;
        PlayerEntry& e = update.entries[0];
        e.index = uint16_t(slot);
        std::strncpy(e.name, name, sizeof e.name - 1);
        e.steamId = steamId;
        e.team = uint16_t(team);
        e.playerClass = uint16_t(playerClass);
        e.frags = frags;
        e.address = 0x0100007FU;
        e.timeOnServer = 65;
        e.gagged = gagged;
        session::applyPlayerUpdate(session, update);
    }
    // A SteamID of an individual account in universe 1.
    static uint64_t steamIdOf(uint32_t account) { return 0x0110000100000000ULL | account; }
    void talk(int slot)
    {
        static const char silence[8192] = {};
        session.playerWavOuts[slot]->append(silence, sizeof silence);
        session.playerWavOuts[slot]->start();
    }
};

// Chooses the entry with this object name (in the menu or one of its sub-menus) from the next player menu.
inline void chooseNext(const QString& actionName, bool* found = nullptr)
{
    answerNextModal<QMenu>([actionName, found](QMenu* menu) {
        QAction* action = menu->findChild<QAction*>(actionName);
        if (found)
            *found = action != nullptr;
        menu->close();
        if (action)
            action->trigger();
    });
}
