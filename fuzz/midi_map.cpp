// MIDI events, learn and stop commands on the real-time MIDI map: every slot
// of every controller and of the changed parameters stays -1 or a parameter
// index of the map.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "algorithm/MidiParamController.h"
#include "algorithm/TolvaMidiEvent.h"

using namespace tlTolvaV10_0_4_15;

namespace {

// One map lives for the whole process, is reset at the start of an input, is driven by five-byte
// records and is checked after the last of them. An event goes to learning first and then to the
// controllers, while the other commands start or stop learning, add or remove parameters, set a
// note or flip latching. CheckMap then walks the controllers and passes their slot lists to
// CheckSlots, so a broken rule ends the process through abort.
void CheckSlots(const int32_t* slots)
{
    for (int i = 0; i < MidiController::kMaxParams; ++i)
        if (slots[i] != -1 && (slots[i] < 0 || slots[i] >= MidiParamController::kNumParams))
            std::abort();
    // Sorted descending, free slots last.
    for (int i = 1; i < MidiController::kMaxParams; ++i)
        if (slots[i] > slots[i - 1])
            std::abort();
}

void CheckMap(MidiParamController& map)
{
    // A null controller is skipped, so a combination of type and number without one is no error.
    for (int type = 0; type < MidiParamController::kNumTypes; ++type)
        for (int n = 0; n < MidiParamController::kNumNumbers; ++n)
            if (MidiController* c = map.GetController(0, static_cast<tlMIDI::MidiEventType>(type), n))
                CheckSlots(c->GetControlledParams());
    const int32_t* changed = map.GetChangedParams();
    for (int i = 0; i < MidiController::kMaxParams; ++i)
        if (changed[i] != -1 && map.GetParam(changed[i]) == nullptr)
            std::abort();
    // Only the upper bound is tested here, so a negative value passes as well as an index of the
    // map.
    if (map.GetLearnedParam() >= MidiParamController::kNumParams)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The map outlives the input, so learning, mappings and mapped parameters of earlier inputs
    // are cleared before the first record.
    static MidiParamController* map = new MidiParamController(0);
    map->StopMidiLearn();
    map->ResetAllMappings();
    map->RemoveAllMappedParams();

    // Records of five bytes: command, status, first and second data byte, channel.
    for (size_t at = 0; at + 5 <= size; at += 5) {
        // An incomplete record at the end is ignored: 12 bytes give records at 0 and 5, and the
        // last two bytes go unused.
        const uint8_t* r = data + at;
        // The signed cast lets the channel be negative: 0xFF becomes -1.
        const int32_t channel = static_cast<int8_t>(r[4]);
        const uint8_t bytes[4] = {r[1], r[2], r[3], 0};
        tlMIDI::MidiEventType type = tlMIDI::MIDICommandToMidiEventType(r[1]);
        switch (r[0] % 8) {
        case 0:
        case 1: {
            // The low three bits chose the command, so bit 7 is free as a flag. For example 0x89
            // is command 1 with type 9, whatever the status byte says.
            if (r[0] & 0x80) // a type the status byte does not give
                type = static_cast<tlMIDI::MidiEventType>(r[0] & 0x1F);
            const tlMIDI::TolvaMidiEvent event(1, 0, type, channel, bytes, nullptr);
            map->SendMidiForLearning(event);
            map->SendMidiController(event);
            break;
        }
        case 2: {
            int16_t index;
            // Copying the bytes avoids a misaligned read, and the index may be negative.
            std::memcpy(&index, r + 1, sizeof index);
            map->StartMidiLearn(index);
            break;
        }
        case 3:
            map->StopMidiLearn();
            break;
        case 4:
            // The signed byte times 8 gives indexes from -1024 to 1016 in steps of 8.
            if (MidiController* c = map->GetController(channel, type, bytes))
                c->AddParam(static_cast<int8_t>(r[3]) * 8);
            break;
        case 5:
            // Two bytes make a signed index, high byte first: 0xFF and 0xFE give -2.
            map->RemoveParamFromAllControlsExceptNotes(static_cast<int16_t>(r[2] << 8 | r[3]));
            break;
        case 6:
            if (MidiController* c = map->GetController(channel, type, bytes))
                c->SetOutNoteNum(r[3]);
            break;
        default:
            if (ControlledParam* p = map->GetParam(static_cast<int16_t>(r[2] << 8 | r[3])))
                p->SetLatching(!p->GetIsLatching());
            break;
        }
    }
    CheckMap(*map);
    return 0;
}
