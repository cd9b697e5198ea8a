#pragma once

#include <memory>

class CWavOut;
class SVC_VoiceData;
class VoiceDecoderPool;

namespace voice {

constexpr int kSlots = 128;
constexpr int kDecodeBytes = 8192;

// Decodes one voice message into its player's output queue. A slot without an output (128 or more, or
// none made) is ignored; returns whether the voice was queued.
bool deliverVoiceData(const SVC_VoiceData& message, CWavOut* const* outputs, VoiceDecoderPool& pool);
bool deliverVoiceData(const SVC_VoiceData& message, const std::unique_ptr<CWavOut>* outputs,
                      VoiceDecoderPool& pool);

// The 10 ms voice tick over one set of kSlots outputs: starts every output that is due at `now` and
// returns how many started, so the owner can refresh its list of talking players.
int startDueOutputs(CWavOut* const* outputs, double now);
int startDueOutputs(const std::unique_ptr<CWavOut>* outputs, double now);

} // namespace voice
