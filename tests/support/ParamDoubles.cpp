/*
 * Implements the doubles so that the library's own base classes do the normal XML reading and the
 * doubles add or replace only what tests look at. The view services put themselves in the global
 * slot on construction and give it back on destruction, so several of them must end in the reverse
 * order of their creation.
 */
#include "ParamDoubles.h"

#include "xml/CXMLElement.h"

#include <algorithm>

namespace tolva_test {

void RecordingAnimation::ReadFromXML(const TOLVA_NAMESPACE::XML::CXMLElement* element)
{
    TOLVA_NAMESPACE::ZCAnimation::ReadFromXML(element);
    // Tests name their animations by a "ResID" of their own.
    int id = -1;
    // Runs after the base has read the element, so a given "ResID" wins; without one the base's
    // value stays.
    if (element->GetAttrib("ResID", id))
        m_resID = short(id);
    std::string valid;
    // A missing attribute, or text other than exactly "yes", makes the animation invalid.
    m_Valid = element->GetAttrib("Valid", valid) && valid == "yes";
}

RecordingViewServices::RecordingViewServices() : m_Previous(TOLVA_NAMESPACE::PluginViewManager::GetViewServices())
{
    TOLVA_NAMESPACE::PluginViewManager::SetViewServices(this);
}

RecordingViewServices::~RecordingViewServices()
{
    TOLVA_NAMESPACE::PluginViewManager::SetViewServices(m_Previous);
}

TOLVA_NAMESPACE::ZCBaseImage* RecordingViewServices::CreateImage(TOLVA_NAMESPACE::ZTResContainerType*& container)
{
    ++m_ImagesCreated;
    return new TOLVA_NAMESPACE::ZCBaseImage(container);
}

TOLVA_NAMESPACE::ZCAnimation* RecordingViewServices::CreateAnimation(TOLVA_NAMESPACE::ZTResContainerType*& container)
{
    ++m_AnimationsCreated;
    return new RecordingAnimation(container);
}

TOLVA_NAMESPACE::ZSMenu* RecordingViewServices::NewMenu()
{
    // The handle is the address of a one-byte heap block, so it differs from that of every other
    // live menu and stays put when the vector grows.
    m_Menus.push_back(std::make_unique<char>(0));
    return reinterpret_cast<TOLVA_NAMESPACE::ZSMenu*>(m_Menus.back().get());
}

int RecordingViewServices::DisposeMenu(TOLVA_NAMESPACE::ZSMenu*& menu)
{
    // Recorded before the lookup, so refused handles appear in the list too.
    m_Disposed.push_back(menu);
    auto it = std::find_if(m_Menus.begin(), m_Menus.end(), [&](const std::unique_ptr<char>& m) {
        return reinterpret_cast<TOLVA_NAMESPACE::ZSMenu*>(m.get()) == menu;
    });
    // The search reads menu by reference, so it may be cleared only afterwards. The caller's
    // handle becomes null on failure as well.
    menu = nullptr;
    if (it == m_Menus.end())
        return -1; // not a live menu: disposed twice or never made
    m_Menus.erase(it);
    return 0;
}

void IntGraphData::ReadFromXML(const TOLVA_NAMESPACE::XML::CXMLElement* element)
{
    TOLVA_NAMESPACE::ZCGraphDataBase::ReadFromXML(element);
    int size = 0;
    // A missing size or one outside 0 to 4096 keeps the present values; an accepted one zeroes
    // them all.
    if (element->GetAttrib("Size", size) && size >= 0 && size <= 4096)
        m_Values.assign(std::size_t(size), 0);
}

TOLVA_NAMESPACE::XML::CXMLElement* IntGraphData::WriteToXML(TOLVA_NAMESPACE::XML::CXMLElement* element) const
{
    element->SetAttrib("Type", "GraphData");
    element->SetAttrib("DataType", "long");
    element->SetAttrib("Size", int(m_Values.size()));
    return element;
}

} // namespace tolva_test
