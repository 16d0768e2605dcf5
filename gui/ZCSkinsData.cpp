#include "gui/ZCSkinsData.h"

#include "files/RMResourceManager.h"
#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"
#include "xml/ZCXPathUtils.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_set>

TOLVA_BEGIN_NAMESPACE

namespace {

// A filtered XML resource, released when it ends.
class StFilteredXML {
public:
    StFilteredXML(RM::ZCResContainerUser* user, const ZCResKey& key, const TolvaComponentInfo& info)
    {
        ZTResContainerType** container = user != nullptr ? user->ResourceContainer() : nullptr;
        code = GetAndFilterXMLResourceByComponentInfo(container != nullptr ? *container : nullptr, key, info, root,
                                                      m_Resource);
        if (code == eNoErr && root == nullptr)
            code = eMemNullPointer;
    }
    ~StFilteredXML()
    {
        if (m_Resource != nullptr)
            RM::ReleaseResource(m_Resource);
    }
    StFilteredXML(const StFilteredXML&) = delete;
    StFilteredXML& operator=(const StFilteredXML&) = delete;

    int code = eNoErr;
    XML::CXMLElement* root = nullptr;

private:
    ZTResourceType* m_Resource = nullptr;
};

XML::CXMLElement* CopyOf(const XML::CXMLElement& element)
{
    return Detail::NoThrow<XML::CXMLElement*>(nullptr, [&] { return new XML::CXMLElement(element); });
}

} // namespace

// Skin records.

ZCSkinsData::ZCSkinDetails::ZCSkinDetails(const char* name, const char* fatherName, const ZCResKey& key,
                                          const ZURect<short>& viewRect)
    : m_Name(name), m_FatherName(fatherName), m_ResKey(key), m_ViewRect(viewRect)
{
}

ZCSkinsData::ZCSkinDetails::~ZCSkinDetails()
{
    delete m_SkinXML;
}

void ZCSkinsData::ZCSkinDetails::SetCachedXML(XML::CXMLElement* element)
{
    if (element == m_SkinXML)
        return;
    delete m_SkinXML;
    m_SkinXML = element;
}

// The list.

ZCSkinsData::ZCSkinsData(RM::ZCResContainerUser& user) : m_User(&user) {}

ZCSkinsData::~ZCSkinsData()
{
    DeleteSkins();
}

void ZCSkinsData::DeleteSkins()
{
    while (!m_Skins.empty()) {
        delete m_Skins.back();
        m_Skins.pop_back();
    }
}

int ZCSkinsData::InitSkins(ZCResKey& guiKey, TolvaComponentInfo& info, ZURect<short> viewRect)
{
    return Detail::NoThrowCode([&] {
        DeleteSkins();
        m_CD = info;
        std::vector<ZCFixedString<31>> ids;
        ZTResContainerType** container = m_User != nullptr ? m_User->ResourceContainer() : nullptr;
        int result = RM::GetResIDList(container != nullptr ? *container : nullptr, "Skin", ids);
        for (const ZCFixedString<31>& id : ids) {
            const ZCResKey key("Skin", id.c_str());
            StFilteredXML document(m_User, key, m_CD);
            result = document.code;
            if (result != eNoErr)
                continue;
            std::vector<XML::CXMLElement*> found;
            XML::ZCXPathUtils::GetXPathElements(document.root, found, "/Skins/Skin");
            for (XML::CXMLElement* skin : found) {
                ZCFixedString<31> name, father;
                if (!skin->GetAttrib("Name", name) || !skin->GetAttrib("FatherName", father))
                    continue;
                ZURect<short> rect;
                std::vector<XML::CXMLElement*> rects;
                XML::ZCXPathUtils::GetXPathElements(skin, rects, "ViewRect_List/Rect");
                if (!rects.empty())
                    XML::ReadFromXML_ZURect(rects.front(), rect);
                auto record = std::make_unique<ZCSkinDetails>(name.c_str(), father.c_str(), key, rect);
                m_Skins.push_back(record.get());
                record.release();
            }
        }
        if (!m_Skins.empty() && FindSkinDetailsByName(kDefaultSkinName) == nullptr) {
            auto record = std::make_unique<ZCSkinDetails>(kDefaultSkinName, "", guiKey, viewRect);
            m_Skins.push_back(record.get());
            record.release();
        }
        std::stable_sort(m_Skins.begin(), m_Skins.end(), [](const ZCSkinDetails* a, const ZCSkinDetails* b) {
            return ZCFixedString<31>(a->GetName()) < ZCFixedString<31>(b->GetName());
        });
        return result;
    });
}

ZCSkinsData::ZCSkinDetails* ZCSkinsData::FindSkinDetailsByName(const char* name) const
{
    if (name == nullptr || *name == '\0')
        return nullptr;
    for (ZCSkinDetails* skin : m_Skins)
        if (std::strcmp(skin->GetName(), name) == 0)
            return skin;
    return nullptr;
}

std::vector<ZCSkinsData::ZCSkinDetails*> ZCSkinsData::GetSkinDetailsVec() const
{
    return Detail::NoThrow<std::vector<ZCSkinDetails*>>({}, [&] { return m_Skins; });
}

ZCFixedString<31> ZCSkinsData::GetSkinFatherName(const char* name) const
{
    const ZCSkinDetails* skin = FindSkinDetailsByName(name);
    return skin != nullptr ? ZCFixedString<31>(skin->GetFatherName()) : ZCFixedString<31>();
}

XML::CXMLElement* ZCSkinsData::GetSkinXML(const char* name)
{
    return LoadSkinXML(FindSkinDetailsByName(name));
}

XML::CXMLElement* ZCSkinsData::LoadSkinXML(ZCSkinDetails* skin)
{
    if (skin == nullptr)
        return nullptr;
    if (skin->GetCachedXML() != nullptr)
        return skin->GetCachedXML();
    StFilteredXML document(m_User, skin->GetResKey(), m_CD);
    if (document.code != eNoErr)
        return skin->GetCachedXML();
    if (std::strcmp(document.root->GetNameText(), "GUITree") == 0) {
        skin->SetCachedXML(CopyOf(*document.root));
        return skin->GetCachedXML();
    }
    Detail::NoThrowCode([&] {
        // Caches from before stay: callers may hold them.
        std::unordered_set<const ZCSkinDetails*> filled;
        for (const XML::CXMLElement* child : *document.root) {
            if (child == nullptr || std::strcmp(child->GetNameText(), "Skin") != 0)
                continue;
            ZCFixedString<31> childName;
            if (!child->GetAttrib("Name", childName))
                continue;
            ZCSkinDetails* named = FindSkinDetailsByName(childName.c_str());
            if (named == nullptr || (named->GetCachedXML() != nullptr && filled.count(named) == 0))
                continue;
            if (XML::CXMLElement* copy = CopyOf(*child)) {
                named->SetCachedXML(copy);
                filled.insert(named);
            }
        }
        return eNoErr;
    });
    return skin->GetCachedXML();
}

int ZCSkinsData::GetGenerationsSkinXMLs(const char* name, std::vector<XML::CXMLElement*>& out)
{
    ZCSkinDetails* skin = FindSkinDetailsByName(name);
    XML::CXMLElement* own = LoadSkinXML(skin);
    if (own == nullptr)
        return eGUISkinNotFound;
    return Detail::NoThrowCode([&] {
        // Chains are short: the elements already appended tell the skins seen.
        const std::size_t first = out.size();
        out.push_back(own);
        for (;;) {
            ZCSkinDetails* father = FindSkinDetailsByName(skin->GetFatherName());
            XML::CXMLElement* xml = LoadSkinXML(father);
            if (xml == nullptr || std::find(out.begin() + first, out.end(), xml) != out.end())
                break;
            out.push_back(xml);
            skin = father;
        }
        return eNoErr;
    });
}

int ZCSkinsData::GetSkinViewRect(const char* name, ZURect<short>& rect)
{
    ZCSkinDetails* skin = FindSkinDetailsByName(name);
    if (skin == nullptr)
        return eGUISkinNotFound;
    return Detail::NoThrowCode([&] {
        // The chain up to the first skin with a rectangle, each skin once.
        std::vector<ZCSkinDetails*> path;
        std::unordered_set<const ZCSkinDetails*> visited;
        for (ZCSkinDetails* at = skin; at != nullptr; at = FindSkinDetailsByName(at->GetFatherName())) {
            if (!visited.insert(at).second)
                return eGUISkinNotFound;
            if (!at->GetViewRect().IsReset()) {
                for (ZCSkinDetails* child : path)
                    child->SetViewRect(at->GetViewRect());
                rect = at->GetViewRect();
                return eNoErr;
            }
            path.push_back(at);
        }
        return eGUISkinNotFound;
    });
}

TOLVA_END_NAMESPACE
