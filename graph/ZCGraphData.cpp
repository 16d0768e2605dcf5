/*
 * Holds a typed array behind the untyped graph data interface and gives out its address, its
 * element count and its size in bytes. XML carries only the number of elements, not their values,
 * so reading an element sizes the array with fresh entries that have to be filled afterwards.
 * ResizeGraph is the step through which a read changes the array.
 */
#include "graph/ZCGraphData.h"

#include "foundation/ZUNoThrow.h"
#include "graph/GraphXML.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"

#include <string>
#include <type_traits>

TOLVA_BEGIN_NAMESPACE

template <class T> ZCGraphData<T>::ZCGraphData(ZTResContainerType*& container) : ZCGraphDataBase(container) {}

template <class T> ZCGraphData<T>::ZCGraphData(const ZCGraphData& other) : ZCGraphDataBase(other), m_Data(other.m_Data)
{
}

template <class T> ZCGraphData<T>::~ZCGraphData() = default;

template <class T> void ZCGraphData<T>::ReadFromXML(const XML::CXMLElement* element)
{
    ZCGraphDataBase::ReadFromXML(element);
    if (element == nullptr)
        return;
    // With several valid DataSize children the last one decides, as each resizes the array anew.
    for (const XML::CXMLElement* child : element->GetSubElements()) {
        unsigned n = 0;
        // A size that is not a count within the cap leaves the array as it is.
        if (child != nullptr && GraphXML::Is(child, "DataSize") &&
            GraphXML::ParseCount(child->GetText().data(), child->GetText().size(), n))
            ResizeGraph(n);
    }
}

template <class T> XML::CXMLElement* ZCGraphData<T>::WriteToXML(XML::CXMLElement* element) const
{
    ZCGraphDataBase::WriteToXML(element);
    if (element == nullptr)
        return element;
    // The result is dropped: if the child cannot be made, the caller still gets its element back,
    // without the size.
    Detail::NoThrowCode([&] {
        GraphXML::AppendChild(element, "DataSize", std::to_string(m_Data.size()).c_str());
        return eNoErr;
    });
    return element;
}

template <class T> ZCGraphDataBase* ZCGraphData<T>::Clone() const
{
    // The caller owns the copy, and gets null when it could not be made. A derived class needs its
    // own Clone, or the copy would be a plain ZCGraphData<T>.
    return Detail::NoThrow<ZCGraphDataBase*>(nullptr, [&] { return new ZCGraphData<T>(*this); });
}

template <class T> void ZCGraphData<T>::ResizeGraph(unsigned n)
{
    // Clearing first means no old value survives a resize: going from 5 to 8 elements yields 8
    // value-initialised ones.
    m_Data.clear();
    if (n == 0)
        return;
    const int status = Detail::NoThrowCode([&] {
        m_Data.resize(n);
        return eNoErr;
    });
    // After a failure the array is empty; the swap also gives back the capacity that clear keeps.
    if (status != eNoErr)
        std::vector<T>().swap(m_Data);
}

template <class T> void* ZCGraphData<T>::GetGraphData()
{
    return GetData();
}

template <class T> unsigned ZCGraphData<T>::GetGraphSize() const
{
    return static_cast<unsigned>(m_Data.size());
}

template <class T> unsigned ZCGraphData<T>::GetGraphSizeInBytes() const
{
    return static_cast<unsigned>(m_Data.size() * sizeof(T));
}

template <class T> int ZCGraphData<T>::GetGraphDataAsGraphicStream(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // Decided at compile time, so the writer call is not instantiated for the other element types;
    // for these nothing is written and the caller gets an error code.
    if constexpr (std::is_same_v<T, ZCPoint2D<short>>) {
        writer.Data(GetData(), GetGraphSize(), tlGS::kPurposePoint2D);
        return eNoErr;
    } else {
        (void)writer;
        return eGraphDataIndexOutOfRange;
    }
}

// The member templates are defined in this source file, so an element type used elsewhere has to
// be listed here or it will not link.
template class ZCGraphData<char>;
template class ZCGraphData<int>;
template class ZCGraphData<float>;
template class ZCGraphData<double>;
template class ZCGraphData<ZCPoint2D<short>>;
template class ZCGraphData<ZCPoint2D<float>>;
template class ZCGraphData<ZCPoint2D<double>>;
template class ZCGraphData<sLineDescription>;
template class ZCGraphData<sPointDescription>;
template class ZCGraphData<sOvalDescription>;
template class ZCGraphData<PluginViewManager::ZCTextObject>;

TOLVA_END_NAMESPACE
