#pragma once
// On/off feature flags from "FeatureFlags.yaml" in the user's preferences
// folder of the maker.
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCFeatureFlagsScanner {
public:
    // Creates the preferences folder when missing; whether the file exists is
    // recorded now and not checked again.
    ZCFeatureFlagsScanner();
    // The same over a given flags file (tests, tools).
    explicit ZCFeatureFlagsScanner(const FM::ZCStPath& flagsFile);

    // The scalar under "FeatureFlags" / name, or the default text.
    ZCFixedString<63> GetFeatureValue(const char* name, const char* defaultText) const;
    // True/Yes/On and False/No/Off without regard to case; other texts give the default.
    bool IsFeatureFlagEnabled(const char* name, bool defaultValue) const;

    const FM::ZCStPath& GetPath() const { return m_Path; }
    bool FileExisted() const { return m_FileExisted; }

private:
    FM::ZCStPath m_Path;
    bool m_FileExisted = false;
};

TOLVA_END_NAMESPACE
