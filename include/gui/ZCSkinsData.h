#pragma once
// The skins of a plug-in GUI: found in the "Skin" resources of the GUI's
// container, each with the skin it inherits from, the resource holding its
// XML (loaded when first asked for and kept) and its view rectangle.
#include "component/TolvaComponentInfo.h"
#include "files/ZCResKey.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZURect.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

namespace RM {
class ZCResContainerUser;
}
namespace XML {
class CXMLElement;
}

class TOLVA_API ZCSkinsData {
public:
    static constexpr const char* kDefaultSkinName = "Default";

    class TOLVA_API ZCSkinDetails {
    public:
        ZCSkinDetails(const char* name, const char* fatherName, const ZCResKey& key, const ZURect<short>& viewRect);
        ZCSkinDetails(const ZCSkinDetails&) = delete;
        ZCSkinDetails& operator=(const ZCSkinDetails&) = delete;
        // Deletes the cached XML.
        ~ZCSkinDetails();

        const char* GetName() const { return m_Name.c_str(); }
        const char* GetFatherName() const { return m_FatherName.c_str(); }
        const ZCResKey& GetResKey() const { return m_ResKey; }
        // Null until the skin's XML was loaded.
        XML::CXMLElement* GetCachedXML() const { return m_SkinXML; }
        // Takes the element over; the one before is deleted.
        void SetCachedXML(XML::CXMLElement* element);
        const ZURect<short>& GetViewRect() const { return m_ViewRect; }
        void SetViewRect(const ZURect<short>& rect) { m_ViewRect = rect; }

    private:
        ZCFixedString<31> m_Name;
        ZCFixedString<31> m_FatherName;
        ZCResKey m_ResKey;
        XML::CXMLElement* m_SkinXML = nullptr;
        ZURect<short> m_ViewRect;
    };

    // Skins are loaded through the user's container; the user is not owned.
    explicit ZCSkinsData(RM::ZCResContainerUser& user);
    ZCSkinsData(const ZCSkinsData&) = delete;
    ZCSkinsData& operator=(const ZCSkinsData&) = delete;
    ~ZCSkinsData();

    // The result of the last resource load, or of the listing without any
    // "Skin" resource.
    int InitSkins(ZCResKey& guiKey, TolvaComponentInfo& info, ZURect<short> viewRect);
    // Exact name; null for a null or empty name or none of that name.
    ZCSkinDetails* FindSkinDetailsByName(const char* name) const;
    unsigned GetNumSkins() const { return static_cast<unsigned>(m_Skins.size()); }
    std::vector<ZCSkinDetails*> GetSkinDetailsVec() const;
    // Empty for an unknown skin.
    ZCFixedString<31> GetSkinFatherName(const char* name) const;
    // Null for an empty or unknown name or when it cannot be loaded.
    XML::CXMLElement* GetSkinXML(const char* name);
    // The skin's XML, then its father's and so on, each skin once; -3504
    // when the skin's own XML cannot be had.
    int GetGenerationsSkinXMLs(const char* name, std::vector<XML::CXMLElement*>& out);
    // Inherited from the fathers while all zero; -3504 for an unknown skin or
    // a chain without a rectangle.
    int GetSkinViewRect(const char* name, ZURect<short>& rect);

    const char* GetCurrentSkinName() const { return m_CurrentSkinName.c_str(); }
    void SetCurrentSkinName(const char* name) { m_CurrentSkinName = name; }
    const char* GetRequestedSkinName() const { return m_RequestedSkinName.c_str(); }
    void SetRequestedSkinName(const char* name) { m_RequestedSkinName = name; }
    const TolvaComponentInfo& GetComponentInfo() const { return m_CD; }

private:
    void DeleteSkins();
    // The record's XML, loaded on first use; null for a null record.
    XML::CXMLElement* LoadSkinXML(ZCSkinDetails* skin);

    ZCFixedString<31> m_CurrentSkinName{kDefaultSkinName};
    ZCFixedString<31> m_RequestedSkinName;
    std::vector<ZCSkinDetails*> m_Skins;
    TolvaComponentInfo m_CD;
    RM::ZCResContainerUser* m_User;
};

TOLVA_END_NAMESPACE
