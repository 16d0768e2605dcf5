#pragma once
// One MIDI event as the host hands it to a plug-in: status and two data bytes
// with the channel, the time stamp and the event type derived from the status.
#include "foundation/TolvaNamespace.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE
namespace tlMIDI {

enum MidiEventType : uint32_t {
    eMidiNone = 0,
    eMidiNoteOff = 1,
    eMidiNoteOn = 2,
    eMidiPolyKeyPressure = 3,
    eMidiControlChange = 4,
    eMidiProgramChange = 5,
    eMidiChannelPressure = 6,
    eMidiPitchBend = 7,
    eMidiSystemExclusive = 8,
    eMidiUniversalRealTimeSysEx = 9, // never derived from a status byte
};

// 0 for a data byte, 1..8 for the status bytes 0x8n..0xFn.
TOLVA_API MidiEventType MIDICommandToMidiEventType(uint8_t status);

class TOLVA_API TolvaMidiEvent {
public:
    static constexpr int32_t kDefaultVersion = 1;
    static constexpr int32_t kEventDataLength = 4;

    TolvaMidiEvent() = default;
    // data: 4 bytes copied, or zeros for null; extended data is not owned.
    TolvaMidiEvent(int32_t version, uint32_t timeStamp, MidiEventType type, int32_t channel, const uint8_t* data,
                   uint8_t* extendedData);
    TolvaMidiEvent(const TolvaMidiEvent&) = default;
    TolvaMidiEvent& operator=(const TolvaMidiEvent&) = default;
    virtual ~TolvaMidiEvent();
    virtual uint8_t* GetEventData();
    virtual int32_t GetEventDataLength() const;

    void SetAll(int32_t version, uint32_t timeStamp, MidiEventType type, int32_t channel, const uint8_t* data,
                uint8_t* extendedData);

    int32_t GetEventVerion() const { return m_Version; }
    uint32_t GetTimeStamp() const { return m_TimeStamp; }
    void SetTimeStamp(uint32_t stamp) { m_TimeStamp = stamp; }
    MidiEventType GetMidiEventType() const { return m_EventType; }
    int32_t GetMidiChannel() const { return m_Channel; }
    // Status, first and second data byte.
    uint8_t Status() const { return m_Data[0]; }
    uint8_t Data1() const { return m_Data[1]; }
    uint8_t Data2() const { return m_Data[2]; }
    const uint8_t* GetExtendedData() const { return m_ExtendedData; }

private:
    int32_t m_Version = kDefaultVersion;
    uint32_t m_TimeStamp = 0;
    MidiEventType m_EventType = eMidiNone;
    int32_t m_Channel = 1;
    uint8_t m_Data[kEventDataLength] = {0, 0, 0, 0};
    uint8_t* m_ExtendedData = nullptr;
};

// Our own x86-64 layout: the interface pointer, four 32-bit words, the four
// data bytes (padded to 8) and the extended-data pointer.
static_assert(sizeof(TolvaMidiEvent) == 40, "TolvaMidiEvent layout changed");

} // namespace tlMIDI
TOLVA_END_NAMESPACE
