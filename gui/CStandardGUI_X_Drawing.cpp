#include "gui/CStandardGUI_X.h"

#include "algorithm/cALGORITHM.h"
#include "editmodes/CTolvaEditModes_X.h"
#include "files/FMSystemFolders.h"
#include "files/RMResourceManager.h"
#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "graphicstream/ZCGraphicStreamToSVG.h"
#include "graphicstream/ZCGraphicStreamToYAML.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCGUIControl.h"
#include "views/ZCBaseImage.h"
#include "views/ZCBaseImageVector.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <cstring>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr ZCRGBAColor kSelectRectColor{255, 255, 255, 255};

SGSFrame FrameOf(const ZCGUIControl* owner)
{
    const ZURect<short>& r = owner->GetDrawableRect();
    SGSFrame frame;
    frame.owner = static_cast<int64_t>(reinterpret_cast<intptr_t>(owner));
    frame.rect.x = r.left;
    frame.rect.y = r.top;
    frame.rect.w = r.right - r.left;
    frame.rect.h = r.bottom - r.top;
    return frame;
}

// The remark is made only when the writer keeps remarks: most streams go to
// a host that does not.
void RemarkFor(tlGS::ZCGraphicStreamBinaryWriter& writer, const char* kind, const char* name, const char* type)
{
    if (!writer.AreRemarksActive())
        return;
    ZCFixedString<255> text(kind);
    text << " \"" << name << "\" (" << type << ")";
    writer.Remark(text.c_str());
}

// A copy of a stream of this process with every by-pointer data block
// inline, as a stream that leaves the process must be. False when a record
// does not fit the buffer.
bool InlineStream(const char* stream, size_t size, std::string& out)
{
    out.clear();
    out.reserve(size);
    size_t pos = 0;
    while (pos + sizeof(SGSCommandHeader) <= size) {
        SGSCommandHeader header;
        std::memcpy(&header, stream + pos, sizeof(header));
        if (header.length < static_cast<int32_t>(sizeof(header)) || size - pos < static_cast<size_t>(header.length))
            return false;
        if (header.id == tlGS::kDataPtr && static_cast<size_t>(header.length) >= sizeof(SGSData)) {
            SGSData data;
            std::memcpy(&data, stream + pos, sizeof(data));
            const uint64_t bytes = uint64_t(data.num_elements) * tlGS::DataTypeElementSize(data.type);
            const uint64_t padded = (bytes + 3) / 4 * 4;
            if (sizeof(SGSData) + padded > uint64_t(INT32_MAX))
                return false;
            data.header.id = tlGS::kDataHere;
            data.header.length = static_cast<int32_t>(sizeof(SGSData) + padded);
            const char* payload = reinterpret_cast<const char*>(static_cast<uintptr_t>(data.pointer));
            data.pointer = 0;
            out.append(reinterpret_cast<const char*>(&data), sizeof(data));
            if (bytes != 0 && payload != nullptr)
                out.append(payload, bytes);
            else
                out.append(bytes, '\0');
            out.append(padded - bytes, '\x5F');
        } else
            out.append(stream + pos, static_cast<size_t>(header.length));
        pos += static_cast<size_t>(header.length);
    }
    return pos == size;
}

// Most controls have never been hovered: both states off answer at once.
bool HoverNeedsRedraw(ZCGUIControl& c)
{
    if (c.GetHoverState() == HOVER_OFF && c.GetLastHoverState() == HOVER_OFF)
        return false;
    return c.IsHoverToBeCleaned() || c.GetHoverVisibility();
}

} // namespace

int CStandardGUI_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    if ((GetGUIFlags() & eGUIFlagNoImages) != 0)
        return eNoErr;
    return Detail::NoThrowCode([&] {
        writer.SetDataPtrThreshold(m_DataPtrThreshold);
        const ZURect<short> view = CDrawable::GetDrawableRect();
        SGSStream head;
        head.rect.w = view.Width();
        head.rect.h = view.Height();
        // The writer keeps a terminating NUL.
        std::strncpy(head.name, m_CD.shortName.c_str(), sizeof(head.name) - 1);
        tlGS::ZCStGSStreamStructWriter stream(writer, head);

        FM::ZCStPath base;
        ZTResContainerType** container = ResourceContainer();
        if (container != nullptr && *container != nullptr && RM::GetContainerPath(*container, base) == eNoErr)
            writer.SpecialText(tlGS::kPurposeResourcesBaseURL, base.GetNativePathString().c_str());
        else
            writer.SpecialText(tlGS::kPurposeResourcesBaseURL, "");
        writer.ClipRect(view);

        const bool full = NeedToRedrawGUI();
        if ((GetGUIFlags() & eGUIFlagDropBaseImage) == 0 && full)
            GetDrawInstructionsBasePict(writer, view);

        for (X_CToolbarButton* button : m_ToolbarButtons) {
            if (!(full || button->NeedToRedrawControl()) || button->IsHidden())
                continue;
            RemarkFor(writer, "ToolbarButton", button->GetNamePtr(), button->GetControlClass());
            {
                tlGS::ZCStGSFrameStructWriter frame(writer, FrameOf(button));
                button->GetDrawInstructions(writer);
            }
            button->UpdateRedrawControl();
        }

        // A hover text that is shown or has just gone needs the next stream
        // too; the marks are set after every control was written, so that a
        // marked draw dependent is not written in this stream.
        std::vector<ZCGUIControl*> hovering;
        for (ZCGUIControl* c : m_Controls) {
            // The redraw mark first: in an incremental stream it is all most
            // controls are asked.
            if ((full || c->NeedToRedrawControl()) && !c->IsHidden() && !c->IsChild()) {
                if (writer.AreRemarksActive())
                    RemarkFor(writer, "Control", c->GetNamePtr(), c->GetControlClass());
                {
                    tlGS::ZCStGSFrameStructWriter frame(writer, FrameOf(c));
                    c->GetDrawInstructionsControlBackground(writer);
                    c->GetDrawInstructions(writer);
                }
                c->UpdateRedrawControl();
            }
            if (HoverNeedsRedraw(*c))
                hovering.push_back(c);
        }
        for (ZCGUIControl* c : hovering)
            c->SetNeedToRedrawControl();

        GetDrawInstructionsSelectedRect(writer);
        if (m_Alg != nullptr && m_Alg->IsEditModeEnabled())
            if (CTolvaEditModes_X* modes = GetEditModes())
                modes->GetDrawInstructions(writer);
        if (m_RedrawCounter > 0)
            --m_RedrawCounter;
        return eNoErr;
    });
}

int CStandardGUI_X::GetDrawInstructionsBasePict(tlGS::ZCGraphicStreamBinaryWriter& writer, const ZURect<short>& rect)
{
    if (m_CurrentPictIndex >= m_PictVectors.size() || m_PictVectors[m_CurrentPictIndex] == nullptr)
        return eNoErr;
    ZCBaseImageVector& pictures = *m_PictVectors[m_CurrentPictIndex];
    const ZURect<short> clip(0, 0, rect.Height(), rect.Width());
    for (unsigned i = 0; i < pictures.GetImagesVectorSize(); ++i) {
        const ZCBaseImage* image = pictures.GetImagePtr(i);
        if (image == nullptr || image->GetResID() == -1 || !image->GetBoundRect().IsIntersecting(rect))
            continue;
        const ZURect<short>& bound = image->GetBoundRect();
        writer.Remark("BasePict");
        writer.DrawPNGAtPositionClipped(
            image->GetResID(),
            ZCPoint2D<short>(static_cast<short>(bound.left - rect.left), static_cast<short>(bound.top - rect.top)),
            clip, TBitVector<unsigned>());
    }
    return eNoErr;
}

int CStandardGUI_X::GetDrawInstructionsForControl(unsigned index, tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    if (index >= m_Controls.size())
        return eNoErr;
    ZCGUIControl* c = m_Controls[index];
    RemarkFor(writer, "Control", c->GetNamePtr(), c->GetControlClass());
    tlGS::ZCStGSFrameStructWriter frame(writer, FrameOf(c));
    c->GetDrawInstructions(writer);
    return eNoErr;
}

int CStandardGUI_X::GetDrawInstructionsSelectedRect(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    const ZURect<short>& r = m_Drag.selectRect;
    if (r.left < r.right && r.top < r.bottom) {
        writer.DrawWireRect(kSelectRectColor, r, 1.0f, static_cast<unsigned short>(-1), nullptr);
        m_Drag.lastDrawnSelectRect = r;
    }
    return eNoErr;
}

ZURect<short> CStandardGUI_X::GetRectToLimitDrawWithScissors() const
{
    ZURect<short> r = CDrawable::GetDrawableRect();
    r.Offset(m_ScissorOffsetH, m_ScissorOffsetV);
    return r;
}

int CStandardGUI_X::WriteGraphicStreamToFile(tlGS::ZCGraphicStreamBinaryWriter& writer, const char* format)
{
    return Detail::NoThrowCode([&] {
        const ZCFixedString<15> kind(format);
        const bool yaml = kind == "yaml" || kind == "graph_data";
        if (!(kind == "gs" || yaml || kind == "svg"))
            return eNoErr;
        const ZCFixedString<63> name = m_Alg != nullptr ? m_Alg->GetAlgName() : ZCFixedString<63>();
        // The name comes from the plug-in's resources: a leaf of the desktop.
        if (name.empty() || std::strchr(name.c_str(), '/') != nullptr || name == "." || name == "..")
            return int(eFMWrongParameters);
        FM::ZCStPath file(eUserDomain, eDesktopFolder);
        std::string leaf = std::string(name.c_str()) + "." + kind.c_str();
        if (!file.IsValid() || file.Append(leaf.c_str()) != eNoErr)
            return file.GetError();

        Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
        char* data = static_cast<char*>(bytes.GetPtr());
        const size_t size = bytes.GetPtrSize();
        std::string text;
        if (kind == "gs") {
            if (!InlineStream(data, size, text))
                return int(tlGS::kErrIllegalGraphicStreamCommand);
        } else if (yaml) {
            tlGS::ZCGraphicStreamToYAML engine;
            const int result = engine.ExecStream(data, size, true);
            if (result != eNoErr)
                return result;
            text = engine.GetYamlStr();
        } else {
            XML::CXMLElement svg;
            {
                tlGS::ZCGraphicStreamToSVG engine(&svg);
                const int result = engine.ExecStream(data, size, true);
                if (result != eNoErr)
                    return result;
            }
            XML::CXMLTreeBuilder(svg).WriteToString(text);
        }
        return FM::WriteFileFromBytes(file, text.data(), text.size(), 0644);
    });
}

TOLVA_END_NAMESPACE
