#pragma once
// A list member as repeated child elements of one name: made on the stack
// inside a class's SerializeXML for that member and used once. Reading
// appends one default-made element per child; writing makes one child per
// element of the container.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "xml/ZCXMLSerializer.h"

#include <iterator>
#include <utility>

TOLVA_BEGIN_NAMESPACE
namespace XML {

template <class Container> class ZCStlContainerXMLSerializer : public ZCXMLable {
public:
    using value_type = typename Container::value_type;

    // The container is not owned.
    ZCStlContainerXMLSerializer(const char* childName, Container* container)
        : m_ChildName(childName), m_Container(container)
    {
    }

    void SerializeXML(ZCXMLSerializer& serializer) override
    {
        if (m_Container == nullptr)
            return;
        const char* name = m_ChildName.c_str();
        const unsigned n = serializer.get_num_array_elements(name, static_cast<unsigned>(m_Container->size()));
        // Out of memory ends the list where it stands; nested lists stop
        // inside their own loop, so the serializer's levels stay balanced.
        try {
            if (serializer.Reading()) {
                for (unsigned i = 0; i < n; ++i) {
                    value_type element;
                    serializer.element_name(name, i);
                    if (serializer.GetCurrent() == nullptr)
                        break;
                    serializer.element_content(element);
                    m_Container->push_back(std::move(element));
                }
                return;
            }
            auto it = m_Container->begin();
            for (unsigned i = 0; i < n && it != m_Container->end(); ++i, ++it) {
                serializer.element_name(name, i);
                serializer.element_content(*it);
            }
        } catch (...) {
        }
    }
    using ZCXMLable::SerializeXML;

private:
    ZCFixedString<63> m_ChildName;
    Container* m_Container;
};

} // namespace XML
TOLVA_END_NAMESPACE
