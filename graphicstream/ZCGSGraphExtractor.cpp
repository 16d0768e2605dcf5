/*
 * Collects the graphs found in a graphic stream and answers eNoErr to the callbacks it has no use
 * for. MetaData keeps the number of a "ParamID: " text in m_paramID, and DrawVertices appends an
 * entry to m_out that joins the command, the latest 2D points and that number. An ID therefore has
 * to come before the draws it labels, and it stays in force for later draws until another one
 * replaces it.
 */
#include "graphicstream/ZCGSGraphExtractor.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUStringConversions.h"

#include <cstring>

TOLVA_BEGIN_NAMESPACE
namespace tlGS {

ZCGSGraphExtractor::ZCGSGraphExtractor(std::vector<GraphInfo>& out) : m_out(out) {}

ZCGSGraphExtractor::~ZCGSGraphExtractor() = default;

int ZCGSGraphExtractor::BeginStream(SGSStream&)
{
    return eNoErr;
}

int ZCGSGraphExtractor::EndStream(SGSCommandHeader&)
{
    return eNoErr;
}

int ZCGSGraphExtractor::BeginFrame(SGSFrame&)
{
    return eNoErr;
}

int ZCGSGraphExtractor::EndFrame(SGSCommandHeader&)
{
    return eNoErr;
}

int ZCGSGraphExtractor::RotateFrame(SGSFrameRotate&)
{
    return eNoErr;
}

int ZCGSGraphExtractor::DrawOldStyle(SGSOldStyleDraw&)
{
    return eNoErr;
}

int ZCGSGraphExtractor::DrawPNG(SGSDrawPNG&)
{
    return eNoErr;
}

int ZCGSGraphExtractor::DrawTheText(SGSDrawText&)
{
    return eNoErr;
}

int ZCGSGraphExtractor::DrawOval(SGSDrawOval&)
{
    return eNoErr;
}

int ZCGSGraphExtractor::ClipVertices(SGSDrawVertices&)
{
    return eNoErr;
}

int ZCGSGraphExtractor::ClipRect(SGSClipRect&)
{
    return eNoErr;
}

int ZCGSGraphExtractor::DrawVertices(SGSDrawVertices& vertices)
{
    SGSData* points = GetLatestDataOfPurpose(kPurposePoint2D);
    if (points == nullptr) {
        return kErrIndexOutOfRange;
    }
    m_out.push_back(GraphInfo{vertices, points, m_paramID});
    return eNoErr;
}

int ZCGSGraphExtractor::MetaData(SGSData& data)
{
    static constexpr char kPrefix[] = "ParamID: ";
    constexpr size_t kPrefixLength = sizeof(kPrefix) - 1;
    uint32_t count = 0;
    const char* text = static_cast<const char*>(GetDataPayload(data, count));
    // Other metadata is no error: it is passed over and the current ID stays.
    if (text == nullptr || data.type != kTypeChar || count < kPrefixLength ||
        std::memcmp(text, kPrefix, kPrefixLength) != 0) {
        return eNoErr;
    }
    // The rest, at most 63 characters, as a terminated text.
    char number[64] = {};
    // The count check above keeps this subtraction from wrapping. "ParamID: 42" has count 11, so
    // rest is 2.
    const size_t rest = std::min<size_t>(count - kPrefixLength, sizeof(number) - 1);
    std::memcpy(number, text + kPrefixLength, rest);
    if (std::strlen(number) != rest) {
        return eNoErr; // an embedded NUL would hide what follows it
    }
    unsigned long long value = 0;
    // Digits that ZUAtou rejects leave the earlier ID in place.
    if (ZUAtou(number, value) == eNoErr) {
        m_paramID = static_cast<uint32_t>(value);
    }
    return eNoErr;
}

} // namespace tlGS
TOLVA_END_NAMESPACE
