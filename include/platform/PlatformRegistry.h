#pragma once
// The registry stand-in: an in-memory tree of keys and values with the
// default, 32-bit and 64-bit views. Tests seed it; a machine can describe it
// in one YAML file (see LoadFromYAMLText). Reads never change it.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformServices.h"

#include <cstdint>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace Registry {

enum EHive : int { eLocalMachine = 0, eCurrentUser = 1 };

// The Win32 view flags.
enum EView : uint32_t { eDefaultView = 0, e64BitView = 0x0100, e32BitView = 0x0200 };

// The Win32 value types.
enum EValueType : uint32_t { eString = 1, eExpandString = 2, eBinary = 3, eDWord = 4, eMultiString = 7 };

// Stores a value, creating its key; names compare without regard to ASCII case.
TOLVA_API void SetValue(EHive hive, EView view, const char* key, const char* name, EValueType type,
                        const std::string& bytes);
TOLVA_API void SetString(EHive hive, EView view, const char* key, const char* name, const char* text);
TOLVA_API void Clear();

// 0 with the value's type and bytes; -1002 when the key does not exist,
// -29 "eValueNotFound" when the key has no such value.
TOLVA_API int QueryValue(EHive hive, EView view, const char* key, const char* name, EValueType& type,
                         std::string& bytes);

// Replaces the tree by a YAML document of the form
//   HKEY_LOCAL_MACHINE:            (or HKEY_CURRENT_USER)
//     default:                     (or "32", "64")
//       'SOFTWARE\Tolva':
//         LocationV10: /opt/tolva
// whose scalar values become text values. 0, or -1 for a malformed document
// (the tree is then left unchanged).
TOLVA_API int LoadFromYAMLText(const std::string& text);

// Loads the machine's registry file once, before the first query, when it
// exists: <machine application data>/Tolva Audio/Registry.yaml.
TOLVA_API void LoadMachineFileOnce();

} // namespace Registry

// The service behind the Registry calls (installed through
// PlatformServices.h). The YAML loading above belongs to the in-memory
// default and fills it whatever backend is installed.
class TOLVA_API IRegistry {
public:
    virtual ~IRegistry();
    virtual void SetValue(Registry::EHive hive, Registry::EView view, const char* key, const char* name,
                          Registry::EValueType type, const std::string& bytes) = 0;
    virtual void Clear() = 0;
    virtual int QueryValue(Registry::EHive hive, Registry::EView view, const char* key, const char* name,
                           Registry::EValueType& type, std::string& bytes) = 0;
};

} // namespace Platform
TOLVA_END_NAMESPACE
