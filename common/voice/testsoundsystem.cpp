/*
 * Stands in for real sound hardware: it records what is written and completes buffers only when
 * told to. Devices append each accepted write to the system's m_out queue, and completeOldest()
 * takes entries from its front and calls the client back. Devices keep a raw pointer to the system
 * and use it in their destructor, so the system must outlive them.
 */
#include "testsoundsystem.h"

#include "isounddevice.h"

#include <QCoreApplication>

#include <algorithm>

class TestSoundSystem::Device : public ISoundDevice
{
public:
    Device(TestSoundSystem* system, int id) : m_system(system), m_id(id) { ++m_system->devicesAlive; }
    ~Device() override
    {
        // Removes this device's outstanding buffers, so completeOldest() cannot reach a deleted
        // device.
        auto& out = m_system->m_out;
        out.erase(std::remove_if(out.begin(), out.end(), [this](const auto& e) { return e.first == this; }),
                  out.end());
        --m_system->devicesAlive;
    }

    // Checked before an operation does anything, so a refused one leaves no record and changes no
    // count.
    bool fails(Operation op, QString* error)
    {
        if (!m_system->m_failing[op])
            return false;
        if (error)
            *error = m_system->failureText;
        return true;
    }

    bool open(const SoundFormat&, ISoundDeviceClient* client, QString* error) override
    {
        if (fails(Open, error))
            return false;
        m_client = client;
        ++m_system->opens;
        return true;
    }
    bool prepare(int buffer, const char* data, int capacity, QString* error) override
    {
        if (fails(Prepare, error))
            return false;
        m_data[buffer] = data;
        m_capacity[buffer] = capacity;
        return true;
    }
    bool write(int buffer, int bytes, QString* error) override
    {
        if (fails(Write, error))
            return false;
        // The bytes are copied now, because the client may refill the buffer after its completion;
        // the length is held to the prepared capacity.
        m_system->writes.push_back(
            {m_id, buffer, QByteArray(m_data[buffer], std::min(bytes, m_capacity[buffer]))});
        m_system->m_out.emplace_back(this, buffer);
        return true;
    }
    bool unprepare(int buffer) override
    {
        if (fails(Unprepare, nullptr))
            return false;
        m_data[buffer] = nullptr;
        return true;
    }
    bool close(QString* error) override
    {
        if (fails(Close, error))
            return false;
        ++m_system->closes;
        return true;
    }

    void complete(int buffer) { m_client->soundBufferDone(buffer); }

private:
    TestSoundSystem* m_system;
    int m_id;
    ISoundDeviceClient* m_client = nullptr;
    const char* m_data[kMaxBuffers] = {};
    int m_capacity[kMaxBuffers] = {};
};

TestSoundSystem::~TestSoundSystem() = default;

std::unique_ptr<ISoundDevice> TestSoundSystem::createDevice()
{
    // Ids count up from 0 in order of creation.
    return std::make_unique<Device>(this, devicesCreated++);
}

bool TestSoundSystem::completeOldest()
{
    if (m_out.empty())
        return false;
    // Copied and removed before the callback, since the client may write again or destroy its
    // device there, and both change m_out.
    const auto entry = m_out.front();
    m_out.pop_front();
    entry.first->complete(entry.second);
    return true;
}

int TestSoundSystem::completeAll(int limit)
{
    int done = 0;
    while (done < limit && completeOldest()) {
        ++done;
        // Lets clients that queue their refill write it before the next round. Refills join the
        // back of the queue, so limit is what ends the loop for a client that keeps writing.
        QCoreApplication::sendPostedEvents();
    }
    return done;
}
