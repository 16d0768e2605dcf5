#pragma once
// The vertices (16-bit or float, 2-D or 3-D) and optional per-vertex colours of
// one shape, written into a graphic stream as data and vertex commands in
// batches of at most 32767 vertices.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZURect.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace tlGS {

class TOLVA_API ZCGSArrays {
public:
    enum EVerticesType { eNoVerticesType = 0, eShortVerticesType = 1, eFloatVerticesType = 2 };

    ZCGSArrays();
    ZCGSArrays(const ZCGSArrays& other);
    ZCGSArrays& operator=(const ZCGSArrays& other);
    ~ZCGSArrays();

    // Adding sets the vertex type and dimensions; a point of another type or
    // dimension than the ones set is not added. With borrow, the pointer and
    // count are kept instead of a copy: the caller keeps that memory alive and
    // unchanged until the stream has been written and rendered.
    ZCGSArrays& AddPoint_2Ds(const ZCPoint2D<short>& point);
    ZCGSArrays& AddPoint_2Ds(short x, short y);
    ZCGSArrays& AddPoint_3Ds(const ZCPoint3D<short>& point);
    ZCGSArrays& AddPoint_3Ds(short x, short y, short z);
    ZCGSArrays& AddPoint_2Df(const ZCPoint2D<float>& point);
    ZCGSArrays& AddPoint_2Df(float x, float y);
    ZCGSArrays& AddPoint_3Df(const ZCPoint3D<float>& point);
    ZCGSArrays& AddPoint_3Df(float x, float y, float z);
    ZCGSArrays& AddPoints_2Ds(const std::vector<ZCPoint2D<short>>& points);
    ZCGSArrays& AddPoints_2Ds(const ZCPoint2D<short>* points, unsigned count, bool borrow);
    ZCGSArrays& AddPoints_3Ds(const std::vector<ZCPoint3D<short>>& points);
    ZCGSArrays& AddPoints_3Ds(const ZCPoint3D<short>* points, unsigned count, bool borrow);
    ZCGSArrays& AddPoints_2Df(const std::vector<ZCPoint2D<float>>& points);
    ZCGSArrays& AddPoints_2Df(const ZCPoint2D<float>* points, unsigned count, bool borrow);
    ZCGSArrays& AddPoints_3Df(const std::vector<ZCPoint3D<float>>& points);
    ZCGSArrays& AddPoints_3Df(const ZCPoint3D<float>* points, unsigned count, bool borrow);

    // n copies of one colour; colours of the other size are not added.
    ZCGSArrays& AddColor_3ub(const ZCRGBColor& color, unsigned n);
    ZCGSArrays& AddColor_3ub(unsigned char red, unsigned char green, unsigned char blue, unsigned n);
    ZCGSArrays& AddColor_4ub(const ZCRGBAColor& color, unsigned n);
    ZCGSArrays& AddColor_4ub(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha,
                             unsigned n);
    ZCGSArrays& AddColors_3ub(const ZCRGBColor* colors, unsigned count, bool borrow);
    ZCGSArrays& AddColors_4ub(const ZCRGBAColor* colors, unsigned count, bool borrow);

    void SetDrawColor(const ZCRGBAColor& color) { m_drawColor = color; }
    void SetStrokeWidth(float width) { m_strokeWidth = width; }
    void SetStrokePattern(unsigned short pattern) { m_strokePattern = pattern; }
    void SetAntialias(bool on) { m_antialias = on; }
    bool GetAntialias() const { return m_antialias; }
    void SetXorMode(bool on) { m_xorMode = on; }
    bool GetXorMode() const { return m_xorMode; }
    // The vertices to write; start not below end means all.
    void SetRange(unsigned start, unsigned end);

    unsigned GetNumVerticesTotal() const;
    unsigned GetNumVertices() const;
    const void* GetVerticesPtr() const;
    unsigned GetSingleVerticeSizeInBytes() const;
    unsigned GetVerticesSizeInBytes() const;
    unsigned GetNumColors() const;
    const void* GetColorPtr() const;
    unsigned GetSingleColorSizeInBytes() const { return m_colorSize; }
    unsigned GetColorsSizeInBytes() const;
    static const char* VerticesTypeToString(int type);

    // Empty every array, forget the borrowed ones; type, colour size,
    // dimensions, range 0; stroke width 1, antialias on, XOR off. The draw
    // colour and the stroke pattern stay.
    void ClearArrays();
    void Start() { ClearArrays(); }

    int GetDrawInstructionsLineStrip(ZCGraphicStreamBinaryWriter& writer, const SGSScale& scale,
                                     const SGSSize& logicalSize);
    int GetDrawInstructionsPolygon(ZCGraphicStreamBinaryWriter& writer, const SGSScale& scale,
                                   const SGSSize& logicalSize);
    int GetDrawInstructionsPoints(ZCGraphicStreamBinaryWriter& writer, const SGSScale& scale,
                                  const SGSSize& logicalSize);
    int GetDrawInstructionsStraightLines(ZCGraphicStreamBinaryWriter& writer, const SGSScale& scale,
                                         const SGSSize& logicalSize);
    int GetDrawInstructionsTriangleFan(ZCGraphicStreamBinaryWriter& writer, const SGSScale& scale,
                                       const SGSSize& logicalSize);
    int GetDrawInstructionsTriangleStrip(ZCGraphicStreamBinaryWriter& writer, const SGSScale& scale,
                                         const SGSSize& logicalSize);
    int GetDrawInstructionsForClipLine(ZCGraphicStreamBinaryWriter& writer, const SGSScale& scale,
                                       const SGSSize& logicalSize);
    // A triangle fan around the rectangle's centre, in a frame of its own;
    // angle 0 is the top and angles grow clockwise. 0 slices write nothing.
    int GetDrawInstructionsOval(ZCGraphicStreamBinaryWriter& writer, const ZURect<short>& rect, unsigned slices,
                                float startAngle, float sweepAngle);
    // Batches of at most 32767 vertices; each batch after the first repeats
    // the last vertex of the one before. eGMNoVertices without vertex data,
    // eGMNoColors when colours run short (after that batch's vertex data).
    int GetDrawInstructionsArrays(ZCGraphicStreamBinaryWriter& writer, int commandId, int method, const SGSScale& scale,
                                  const SGSSize& logicalSize);

protected:
    bool CheckVerticesAndDimensionsConsistancy(int type, int dimensions) const;
    int GiveVerticesToGS(ZCGraphicStreamBinaryWriter& writer, unsigned start, unsigned count, bool inlineOnly);
    int GiveColorsToGS(ZCGraphicStreamBinaryWriter& writer, unsigned start, unsigned count, bool inlineOnly);

private:
    template <typename T> struct Array {
        std::vector<T> owned;
        const T* borrowed = nullptr;
        unsigned borrowedCount = 0;
        const T* Data() const { return borrowed ? borrowed : owned.data(); }
        unsigned Size() const { return borrowed ? borrowedCount : static_cast<unsigned>(owned.size()); }
    };
    // The owned storage; written by pointer it is kept unchanged (pinned) until
    // the next stream, and later changes work on a copy.
    struct Storage {
        Array<ZCPoint2D<short>> shorts2D;
        Array<ZCPoint3D<short>> shorts3D;
        Array<ZCPoint2D<float>> floats2D;
        Array<ZCPoint3D<float>> floats3D;
        Array<ZCRGBColor> colors3;
        Array<ZCRGBAColor> colors4;
    };

    bool SetVertexKind(int type, int dimensions);
    bool SetColorSize(unsigned size);
    void BeforeChange(bool keepContent);
    template <typename T>
    ZCGSArrays& AddPoints(Array<T>& array, int type, int dimensions, const T* points, unsigned count, bool borrow);
    template <typename T> ZCGSArrays& AddItems(Array<T>& array, const T* items, unsigned count, bool borrow);

    Storage m_storage;
    int m_verticesType = eNoVerticesType;
    unsigned m_colorSize = 0;
    int m_dimensions = 0;
    unsigned m_rangeStart = 0;
    unsigned m_rangeEnd = 0;
    ZCRGBAColor m_drawColor{0, 0, 0, 255};
    bool m_antialias = true;
    bool m_xorMode = false;
    float m_strokeWidth = 1.0f;
    unsigned short m_strokePattern = 0xFFFF;
    unsigned m_segmentStart = 0;
    unsigned m_segmentEnd = 0;

    // The stream this object last wrote into, and its size after that write:
    // a later write into the same, still growing stream is a reuse.
    const Utils::ZCStMemObj* m_lastStream = nullptr;
    uint32_t m_lastStreamSize = 0;
    bool m_ownedDataInStream = false;
    std::vector<Storage> m_pinned;
};

} // namespace tlGS

namespace tlOGL::Draw {

// The drawing switches of an OpenGL renderer's arrays, as those of ZCGSArrays.
class TOLVA_API ZCOGLArrays {
public:
    void SetAntialias(bool on) { m_antialias = on; }
    bool GetAntialias() const { return m_antialias; }
    void SetXorMode(bool on) { m_xorMode = on; }
    bool GetXorMode() const { return m_xorMode; }

private:
    bool m_antialias = true;
    bool m_xorMode = false;
};

} // namespace tlOGL::Draw
TOLVA_END_NAMESPACE
