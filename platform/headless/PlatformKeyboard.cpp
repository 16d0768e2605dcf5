// One fixed US keyboard layout: the character each virtual key types alone,
// with Shift and with Control.
#include "platform/PlatformWindows.h"

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

// The two characters of one key; 0 means that the key types nothing.
struct KeyCharacters {
    char plain;
    char shifted;
};

// Tries the ranges of letters, digits and keypad digits first and the single keys after them.
// Letters and digits use their ASCII code as key number, so 'A' gives 'a' plain and 'A' shifted.
KeyCharacters Lookup(int key)
{
    if (key >= 'A' && key <= 'Z')
        return {static_cast<char>(key - 'A' + 'a'), static_cast<char>(key)};
    // The string holds the shifted digits in the order 0 to 9, so key '2' picks index 2, which is
    // '@'.
    if (key >= '0' && key <= '9')
        return {static_cast<char>(key), ")!@#$%^&*("[key - '0']};
    if (key >= 96 && key <= 105) // numeric keypad digits
        return {static_cast<char>('0' + key - 96), static_cast<char>('0' + key - 96)};
    switch (key) {
    case 8:
        return {8, 8};
    case 9:
        return {9, 9};
    case 13:
        return {13, 13};
    case 27:
        return {27, 27};
    case 32:
        return {' ', ' '};
    case 106:
        return {'*', '*'};
    case 107:
        return {'+', '+'};
    case 109:
        return {'-', '-'};
    case 110:
        return {'.', '.'};
    case 111:
        return {'/', '/'};
    case 186:
        return {';', ':'};
    case 187:
        return {'=', '+'};
    case 188:
        return {',', '<'};
    case 189:
        return {'-', '_'};
    case 190:
        return {'.', '>'};
    case 191:
        return {'/', '?'};
    case 192:
        return {'`', '~'};
    case 219:
        return {'[', '{'};
    case 220:
        return {'\\', '|'};
    case 221:
        return {']', '}'};
    case 222:
        return {'\'', '"'};
    default:
        return {0, 0};
    }
}

} // namespace

// Control is tested before Shift and wins over it: Control with 'C' gives 3 whether or not Shift
// is down. A key outside 0 to 255, or one that types nothing, gives 0.
unsigned KeyboardCharacter(int virtualKey, bool shift, bool control)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    if (control) {
        // Control gives the control characters of letters and brackets only.
        if (virtualKey >= 'A' && virtualKey <= 'Z')
            return static_cast<unsigned>(virtualKey - 'A' + 1);
        switch (virtualKey) {
        case 219:
            return 27;
        case 220:
            return 28;
        case 221:
            return 29;
        default:
            return 0;
        }
    }
    const KeyCharacters c = Lookup(virtualKey);
    // The cast through unsigned char keeps a character from widening to a huge value where char is
    // signed.
    return static_cast<unsigned char>(shift ? c.shifted : c.plain);
}

unsigned MapVirtualKeyToChar(int virtualKey)
{
    return KeyboardCharacter(virtualKey, false, false);
}

} // namespace Platform
TOLVA_END_NAMESPACE
