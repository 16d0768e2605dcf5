/*
 * Owns an ordered list of images, where an entry may be null, and remembers which one is current.
 * Reading XML creates plain images and animations, and an animation holds such a list of its own,
 * so reading, copying and writing can recurse. The list deletes what it holds, therefore a pointer
 * may appear in it once at most; AddImage and InsertImage both enforce this. Reads by index return
 * null when the index is past the end.
 */
#include "views/ZCBaseImageVector.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "views/ZCAnimation.h"
#include "xml/CXMLElement.h"

#include <algorithm>
#include <cstring>
#include <new>

TOLVA_BEGIN_NAMESPACE

namespace {
// ContainerVariable returns a reference, so it needs a real variable to refer to when no container
// is set.
ZTResContainerType* gNoContainer = nullptr;
}

// Creates count null entries as places for InsertImage, which replaces entries but never adds any.
ZCBaseImageVector::ZCBaseImageVector(ZTResContainerType*& container, unsigned count)
    : RM::ZCResContainerUser(&container)
{
    Detail::NoThrowCode([&] {
        m_images.assign(count, nullptr);
        return 0;
    });
}

ZCBaseImageVector::ZCBaseImageVector(const ZCBaseImageVector& other)
    : CXMLable(other), RM::ZCResContainerUser(other), m_current(other.m_current)
{
    CopyImages(other);
}

ZCBaseImageVector& ZCBaseImageVector::operator=(const ZCBaseImageVector& other)
{
    // The index is set after the copy because Clear, called inside CopyImages, resets it to 0. If
    // cloning fails, both the images and the index stay as they were.
    if (this != &other && CopyImages(other) == eNoErr)
        m_current = other.m_current;
    return *this;
}

ZCBaseImageVector::~ZCBaseImageVector()
{
    Clear();
}

ZTResContainerType*& ZCBaseImageVector::ContainerVariable() const
{
    ZTResContainerType** container = ResourceContainer();
    return container != nullptr ? *container : gNoContainer;
}

int ZCBaseImageVector::CopyImages(const ZCBaseImageVector& other)
{
    if (&other == this)
        return eNoErr;
    // Clones first, so a failure leaves the list as it was.
    std::vector<ZCBaseImage*> clones;
    const int code = Detail::NoThrowCode([&] {
        // With the room reserved, push_back cannot throw, so a fresh clone always reaches the
        // vector and the cleanup below finds it.
        clones.reserve(other.m_images.size());
        for (ZCBaseImage* image : other.m_images) {
            // Null entries are kept, so indexes mean the same in both lists.
            ZCBaseImage* clone = image != nullptr ? image->Clone() : nullptr;
            if (image != nullptr && clone == nullptr)
                return eMemNewFailed;
            clones.push_back(clone);
        }
        return eNoErr;
    });
    if (code != eNoErr) {
        // The clones made before the failure belong to nobody else yet.
        for (ZCBaseImage* clone : clones)
            delete clone;
        return code;
    }
    // The old images are deleted once all clones exist, and the swap itself cannot fail.
    Clear();
    m_images.swap(clones);
    return eNoErr;
}

void ZCBaseImageVector::Clear()
{
    // Last first.
    while (!m_images.empty())
        PopBack();
    m_current = 0;
}

void ZCBaseImageVector::PopBack()
{
    if (m_images.empty())
        return;
    ZCBaseImage* last = m_images.back();
    // Taken off the list before it is deleted, so the list holds no dangling pointer while the
    // destructor runs.
    m_images.pop_back();
    delete last;
}

// On eNoErr the list owns the image; on another code the caller still does and has to delete it.
int ZCBaseImageVector::AddImage(ZCBaseImage* image)
{
    // An image already in the list is accepted but not added again, since Clear would delete it
    // twice. Null is exempt and may be added repeatedly.
    if (image != nullptr && std::find(m_images.begin(), m_images.end(), image) != m_images.end())
        return eNoErr;
    return Detail::NoThrowCode([&] {
        m_images.push_back(image);
        return eNoErr;
    });
}

// Appends to the existing entries in document order and skips children with other names.
void ZCBaseImageVector::AddFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    for (const XML::CXMLElement* child : element->GetSubElements()) {
        if (child == nullptr)
            continue;
        if (std::strcmp(child->GetNameText(), "Image") == 0) {
            AddFromXML_OneImage(child);
        } else if (std::strcmp(child->GetNameText(), "Animation") == 0) {
            auto* animation = new (std::nothrow) ZCAnimation(ContainerVariable());
            if (animation == nullptr)
                continue;
            // May come back to this method for a nested frame list; ZCAnimation limits the depth.
            animation->ReadFromXML(child);
            if (AddImage(animation) != eNoErr)
                delete animation;
        }
    }
}

void ZCBaseImageVector::AddFromXML_OneImage(const XML::CXMLElement* element)
{
    auto* image = new (std::nothrow) ZCBaseImage(ContainerVariable());
    if (image == nullptr)
        return;
    // An element without an id still yields an entry, so later images keep their positions.
    image->ReadFromXML(element);
    if (AddImage(image) != eNoErr)
        delete image;
}

void ZCBaseImageVector::ReadFromXML(const XML::CXMLElement* element)
{
    Clear();
    AddFromXML(element);
}

XML::CXMLElement* ZCBaseImageVector::WriteToXML(XML::CXMLElement* parent) const
{
    if (parent == nullptr)
        return parent;
    Detail::NoThrowCode([&] {
        for (const ZCBaseImage* image : m_images) {
            // An animation's own id is -1 whatever its frames show.
            const bool animation = dynamic_cast<const ZCAnimation*>(image) != nullptr;
            // Skipped entries leave no trace in the XML, so a list read back can be shorter and
            // its indexes can shift. A null image is caught here before it is used.
            if (image == nullptr || (!animation && !image->IsImageLoadable()))
                continue;
            auto* child = new XML::CXMLElement(animation ? "Animation" : "Image", "");
            parent->push_back(child);
            image->WriteToXML(child);
        }
        return eNoErr;
    });
    return parent;
}

void ZCBaseImageVector::UpdateFromXML(const XML::CXMLElement*) {}

// Replaces the entry, takes ownership of the new image and makes it current. On an error nothing
// changes and the caller keeps the image.
int ZCBaseImageVector::InsertImage(ZCBaseImage* image, unsigned index)
{
    if (index >= m_images.size())
        return eOutOfRangeNumber;
    // Inserting the image already held at this index just selects it; deleting it first would
    // leave a dangling pointer.
    if (m_images[index] != image) {
        // Held at another index, it would be owned twice.
        if (image != nullptr && std::find(m_images.begin(), m_images.end(), image) != m_images.end())
            return eOutOfRangeNumber;
        delete m_images[index];
        m_images[index] = image;
    }
    m_current = index;
    return eNoErr;
}

int ZCBaseImageVector::GetCurrentImageIndex(unsigned& index)
{
    index = m_current;
    return eNoErr;
}

int ZCBaseImageVector::SetCurrentImage(unsigned index)
{
    // A refused index leaves the current one unchanged, which ZCAnimation::UpdateTimer relies on
    // at the end of a cycle.
    if (index >= m_images.size())
        return eOutOfRangeNumber;
    m_current = index;
    return eNoErr;
}

// Wraps around at the end: with 3 images, index 2 is followed by 0.
int ZCBaseImageVector::SetNextImage()
{
    if (m_images.empty())
        m_current = 0;
    else
        m_current = m_current + 1 >= m_images.size() ? 0 : m_current + 1;
    return eNoErr;
}

short ZCBaseImageVector::GetCurrentImageResID()
{
    ZCBaseImage* image = GetCurrentImage();
    return image != nullptr ? image->GetResID() : short(-1);
}

unsigned ZCBaseImageVector::GetImagesVectorSize() const
{
    return unsigned(m_images.size());
}

bool ZCBaseImageVector::Empty() const
{
    return m_images.empty();
}

ZCBaseImage* ZCBaseImageVector::GetCurrentImage()
{
    // Gives null for an empty list, or when PopBack has left the index past the end.
    return GetImagePtr(m_current);
}

ZCBaseImage* ZCBaseImageVector::GetImagePtr(unsigned index, unsigned)
{
    return index < m_images.size() ? m_images[index] : nullptr;
}

bool ZCBaseImageVector::IsImageLoadable(unsigned index) const
{
    return index < m_images.size() && m_images[index] != nullptr && m_images[index]->IsImageLoadable();
}

TOLVA_END_NAMESPACE
