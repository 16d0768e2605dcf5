#pragma once
// File-type descriptors and the undo labels shared by the preset, undo and GUI
// code. The constants have internal linkage: every unit that includes this
// header builds its own identical copy at load time.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCFourCC.h"

TOLVA_BEGIN_NAMESPACE

struct ZCFileType {
    ZCFixedString<63> description; // shown in file dialogs
    ZCFixedString<31> extension;   // without the dot
    ZCFourCC type;
    ZCFourCC creator;

    // Texts are cut at their capacity; a null text leaves its field empty.
    ZCFileType(const char* description, const char* extension, ZCFourCC type, ZCFourCC creator)
        : description(description), extension(extension), type(type), creator(creator)
    {
    }
};

constexpr ZCFourCC kTolvaCreatorCode(0x546F6C76u); // 'Tolv'

// The name of the first undo step, and the prefix of the steps that load a preset.
const ZCFixedString<255> kUndoInitialSettings("Initial Settings");
const ZCFixedString<255> kUndoLoadPresetPrefix("Load Preset: ");

const ZCFileType kXPSFileType("XPS files", "xps", ZCFourCC(0x58507374u), kTolvaCreatorCode); // 'XPst'
const ZCFileType kYPSFileType("YPS files", "yps", ZCFourCC(0x59507374u), kTolvaCreatorCode); // 'YPst'
const ZCFileType kPNGFileType("PNG files", "png", ZCFourCC(0x504E4720u), kTolvaCreatorCode); // 'PNG '

TOLVA_END_NAMESPACE
