#include "foundation/ZCFeatureFlagsScanner.h"

#include "files/ZCStFile.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZUNoThrow.h"

#include <yaml-cpp/yaml.h>

#include <string>

TOLVA_BEGIN_NAMESPACE

ZCFeatureFlagsScanner::ZCFeatureFlagsScanner()
{
    FM::ZCStPath folder(eUserDomain, eTolvaPreferencesFolder);
    if (!folder.IsValid())
        return;
    if (!folder.IsFolder())
        FM::CreateFolder(folder);
    FM::ZCStPath file(folder, "FeatureFlags.yaml");
    if (!file.IsValid())
        return;
    m_Path = file;
    m_FileExisted = m_Path.IsFile(true);
}

ZCFeatureFlagsScanner::ZCFeatureFlagsScanner(const FM::ZCStPath& flagsFile) : m_Path(flagsFile)
{
    m_FileExisted = m_Path.IsValid() && m_Path.IsFile(true);
}

ZCFixedString<63> ZCFeatureFlagsScanner::GetFeatureValue(const char* name, const char* defaultText) const
{
    ZCFixedString<63> value(defaultText != nullptr ? defaultText : "");
    if (!m_FileExisted || name == nullptr)
        return value;
    Utils::ZCStMemObj bytes;
    if (FM::ReadFileToZCStMemObj(m_Path, bytes) != 0)
        return value;
    // A malformed file gives the default.
    Detail::NoThrow(false, [&] {
        const YAML::Node root = YAML::Load(std::string(bytes.GetPtr(), bytes.GetPtrSize()));
        if (!root.IsMap())
            return false;
        const YAML::Node flags = root["FeatureFlags"];
        if (!flags || !flags.IsMap())
            return false;
        const YAML::Node flag = flags[name];
        if (!flag || !flag.IsScalar())
            return false;
        value = flag.Scalar();
        return true;
    });
    return value;
}

bool ZCFeatureFlagsScanner::IsFeatureFlagEnabled(const char* name, bool defaultValue) const
{
    const ZCFixedString<63> value = GetFeatureValue(name, defaultValue ? "True" : "False");
    for (const char* no : {"False", "No", "Off"})
        if (value.case_insensitive_compare(no) == 0)
            return false;
    for (const char* yes : {"True", "Yes", "On"})
        if (value.case_insensitive_compare(yes) == 0)
            return true;
    return defaultValue;
}

TOLVA_END_NAMESPACE
