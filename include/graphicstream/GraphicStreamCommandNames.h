#pragma once
// Names of the graphic stream's ids (commands, data types, purposes, vertex
// methods, alignments) for dumps, and the small id tables beside them.
#include "foundation/TolvaNamespace.h"
#include "graphicstream/GraphicStreamRecords.h"

TOLVA_BEGIN_NAMESPACE
namespace tlGS {

// which 0: the name; which 1: the dump key, or the name when it has none.
// An id without an entry gives "Unknown GraphicStreamCommand " and the id as
// four characters, in a per-thread buffer that the next such call overwrites.
TOLVA_API const char* GraphicStreamCommandToText(SGSGraphicStreamCommandAsType id, int which);
// The id of the first entry whose chosen name or whose name equals text
// exactly; kIllegalGraphicStreamCommand when none does or text is null.
TOLVA_API int GraphicStreamTextToCommand(const char* text, int which);

// Names of the bit numbers of SGSDrawVertices::flags; null or -1 when unknown.
TOLVA_API const char* GraphicStreamDrawLineFlagsToText(SGSDrawVertices::EGSDrawLineFlags bit);
TOLVA_API SGSDrawVertices::EGSDrawLineFlags GraphicStreamTextToDrawLineFlags(const char* text);

// The id that closes an opening id; kIllegalGraphicStreamCommand otherwise.
TOLVA_API int CloseCommandFromOpenCommand(int id);
// True when the data type may carry the purpose.
TOLVA_API bool DataTypeToPurposeMatch(int type, int purpose);

} // namespace tlGS
TOLVA_END_NAMESPACE
