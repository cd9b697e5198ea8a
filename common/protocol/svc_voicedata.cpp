#include "svc_voicedata.h"

#include "iremoteservermessagehandler.h"

bool SVC_VoiceData::Process()
{
    return handler && handler->ProcessVoiceData(this);
}

bool SVC_VoiceData::ReadFields(ByteBufRead& buf)
{
    index = buf.readU16();
    length = buf.readU16();
    if (length > kMaxData)
        length = kMaxData;
    // A message that ends early copies nothing; claiming the bytes anyway would replay the previous
    // message's voice from the reused object.
    if (!buf.readBytes(data, length))
        length = 0;
    return true;
}

bool SVC_VoiceData::WriteFields(ByteBufWrite& buf) const
{
    const int n = length < kMaxData ? length : kMaxData;
    buf.writeU16(index);
    buf.writeU16(uint32_t(n));
    buf.writeBytes(data, n);
    return true;
}
