#pragma once
// The base of suite members: channel strips that share a skin switch, a
// stereo link, a channel mode and a track-name field. Works on the active
// setup's parameters directly; coefficient work stays with the plug-in.
#include "algorithm/cALGORITHM.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API SuiteChildrenBaseAlg : public cALGORITHM {
public:
    enum ChannelModes : int32_t { eStereo = 0, eDuo = 1, eMidSide = 2 };
    enum ELinkUserModified : int32_t { eLinkNone = 0, eLinkLinked = 1, eLinkUnlinked = 2 };

    SuiteChildrenBaseAlg(const TolvaComponentInfo& info, ZTResContainerType*& container);
    ~SuiteChildrenBaseAlg() override;

    ETranslateTextRetType TranslateTextToState_Self(uint32_t index, const char* text, double& state) override;
    int32_t SetTrackNameSelf(const char* first, const char* second) override;
    void UpdateSkin() override;
    ZTBufferChain* UpdateParamSelf(uint32_t index) override;
    int32_t UpdateDisplaySelf(uint32_t index) override;

    virtual uint32_t GetSkinParamID() = 0;               // 199
    virtual uint32_t GetLinkParamID() = 0;               // 200
    virtual uint32_t GetChannelModeParamID() = 0;        // 201
    virtual int32_t GetTrackNameParamID() = 0;           // 202: -1 for none
    virtual int32_t GetAbbreviationLengthForTrackName(); // 203
    virtual ZCFixedString<63> GetTrackNameControlName(); // 204

    int32_t GetSkinID();
    bool IsExpandedSkin() { return GetSkinID() == 1; }
    bool IsLinked() { return GetParamBool(GetLinkParamID()); }
    ChannelModes GetChannelMode();
    bool IsStereoMode() { return GetChannelMode() == eStereo; }
    bool IsDuoMode() { return GetChannelMode() == eDuo; }
    bool IsMSMode() { return GetChannelMode() == eMidSide; }
    bool GetParamBool(uint32_t id);
    int32_t GetParamRealWorldInt(uint32_t id);
    int32_t GetLinkUserModified() const { return m_LinkUserModified; }
    void SetUserLink(int32_t value) { m_LinkUserModified = value; }
    void SetUserLinkFromParam() { m_LinkUserModified = IsLinked() ? eLinkLinked : eLinkUnlinked; }
    bool hasValidGUI() const;
    void SetParamBool(uint32_t id, bool value);
    void SetParamRealWorldInt(uint32_t id, int32_t value);
    void SetTrackNameVariables(const char* text);
    void UpdateTrackNameControlsReciveTextEnterFlage();
    bool IsTrackNameSet() const { return m_TrackNameSet; }

    // "Duo" for 1, "MS" for 2, "Stereo" otherwise.
    static void DisplayMSMode(double state, double realWorld, ZCFixedStringBase& text);

protected:
    void SkinChangedToDefault();
    void SkinChangedToExpanded();

    ZCFixedString<63> m_SkinNames[3];
    int32_t m_LinkUserModified = eLinkNone;
    bool m_TrackNameSet = false;

private:
    // The GUI part of UpdateSkin: the new skin, its link and the rectangle.
    void SwitchSkin();
    // The record of a parameter, or null outside the list.
    ZCParam_Base* Param(uint32_t id);
    void SetParamRealWorld(uint32_t id, double value);
};

TOLVA_END_NAMESPACE
