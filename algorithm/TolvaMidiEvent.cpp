#include "algorithm/TolvaMidiEvent.h"

#include <cstring>

TOLVA_BEGIN_NAMESPACE
namespace tlMIDI {

MidiEventType MIDICommandToMidiEventType(uint8_t status)
{
    if ((status & 0x80) == 0)
        return eMidiNone;
    return static_cast<MidiEventType>((status >> 4) - 8 + 1);
}

TolvaMidiEvent::TolvaMidiEvent(int32_t version, uint32_t timeStamp, MidiEventType type, int32_t channel,
                               const uint8_t* data, uint8_t* extendedData)
{
    SetAll(version, timeStamp, type, channel, data, extendedData);
}

TolvaMidiEvent::~TolvaMidiEvent() = default;

uint8_t* TolvaMidiEvent::GetEventData()
{
    return m_Data;
}

int32_t TolvaMidiEvent::GetEventDataLength() const
{
    return kEventDataLength;
}

void TolvaMidiEvent::SetAll(int32_t version, uint32_t timeStamp, MidiEventType type, int32_t channel,
                            const uint8_t* data, uint8_t* extendedData)
{
    m_Version = version;
    m_TimeStamp = timeStamp;
    m_EventType = type;
    m_Channel = channel;
    if (data != nullptr)
        std::memcpy(m_Data, data, sizeof m_Data);
    else
        std::memset(m_Data, 0, sizeof m_Data);
    m_ExtendedData = extendedData;
}

} // namespace tlMIDI
TOLVA_END_NAMESPACE
