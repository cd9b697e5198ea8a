/*
 * Carries voice messages through the decoder pool to the players' outputs and starts the outputs
 * that are due. Each public function comes in two forms, for arrays of plain and of owning
 * pointers, and both forms share one template through raw(). A slot number means the same player
 * in the output array and in the pool.
 */
#include "voicepath.h"

#include "cwavout.h"
#include "svc_voicedata.h"
#include "voicedecoderpool.h"

#include <cstdint>

namespace voice {

namespace {

inline CWavOut* raw(CWavOut* p)
{
    return p;
}
inline CWavOut* raw(const std::unique_ptr<CWavOut>& p)
{
    return p.get();
}

template <typename Ptr> bool deliver(const SVC_VoiceData& message, const Ptr* outputs, VoiceDecoderPool& pool)
{
    const int slot = message.index;
    if (slot >= kSlots || !outputs)
        return false;
    CWavOut* output = raw(outputs[slot]);
    if (!output)
        return false;
    // An empty queue marks a new stretch of speech. beginTalk() must come before select(), which
    // can only pick up a codec already assigned.
    if (output->queued() == 0)
        pool.beginTalk(slot);
    pool.select(slot);
    int16_t decoded[kDecodeBytes / 2];
    // The stated length is capped at kMaxData before the decoder reads the message's bytes.
    const int length = message.length < SVC_VoiceData::kMaxData ? message.length : SVC_VoiceData::kMaxData;
    const int samples = pool.decodeCurrent(message.data, length, decoded, kDecodeBytes);
    // The decoder returns samples but the output takes bytes: 160 samples are appended as 320.
    output->append(decoded, samples * 2);
    return true;
}

template <typename Ptr> int startDue(const Ptr* outputs, double now)
{
    int started = 0;
    for (int i = 0; i < kSlots; ++i) {
        CWavOut* output = raw(outputs[i]);
        // start() is tried only on outputs that are due, and one that fails to start is not
        // counted.
        if (output && output->isDueToStart(now) && output->start())
            ++started;
    }
    return started;
}

} // namespace

bool deliverVoiceData(const SVC_VoiceData& message, CWavOut* const* outputs, VoiceDecoderPool& pool)
{
    return deliver(message, outputs, pool);
}

bool deliverVoiceData(const SVC_VoiceData& message, const std::unique_ptr<CWavOut>* outputs,
                      VoiceDecoderPool& pool)
{
    return deliver(message, outputs, pool);
}

int startDueOutputs(CWavOut* const* outputs, double now)
{
    return startDue(outputs, now);
}

int startDueOutputs(const std::unique_ptr<CWavOut>* outputs, double now)
{
    return startDue(outputs, now);
}

} // namespace voice
