// A stream written by the writer, decoded by an independent python decoder
// that knows only the byte layout.
#include "support/TestEnvironment.h"

#include "graphicstream/ZCGSArrays.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tl = TOLVA_NAMESPACE;
namespace gs = TOLVA_NAMESPACE::tlGS;

namespace {

const char* kDecoder = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
SIZES = {b'BSTM': 112, b'ESTM': 8, b'BFRM': 32, b'EFRM': 8, b'FTOR': 20, b'ePNG': 56, b'dTXT': 24,
         b'lavO': 48, b'dVIN': 48, b'cVIN': 48, b'cRIN': 24, b'tnof': 52, b'\x2a\x2a\x2a\x2a': 28}
ELEMENT = {b'char': 1, b'flot': 4, b'8int': 1, b'8uin': 1, b'16in': 2, b'32in': 4}
ALLOWED = {(b'char', b'text'), (b'char', b'RURL'), (b'char', b'#REM'), (b'char', b'META'),
           (b'flot', b'pnt2'), (b'flot', b'pnt3'), (b'16in', b'pnt2'), (b'16in', b'pnt3'),
           (b'8uin', b'_bgr'), (b'8uin', b'abgr')}
pos, depth, out = 0, 0, []
while pos < len(data):
    cid, length = data[pos:pos + 4], struct.unpack_from('<i', data, pos + 4)[0]
    assert length >= 8 and length % 4 == 0 and pos + length <= len(data), (pos, cid, length)
    name = cid.decode('latin-1')
    if cid == b'\x0d\x3e\x3e\x3e':
        dtype, purpose, count, pointer = struct.unpack_from('<4s4sIQ', data, pos + 8)
        assert (dtype, purpose) in ALLOWED, (dtype, purpose)
        payload = count * ELEMENT[dtype]
        assert length == 28 + (payload + 3) // 4 * 4 and pointer == 0, (pos, length, payload)
        assert data[pos + 28 + payload:pos + length] == b'\x5f' * (length - 28 - payload)
        body = data[pos + 28:pos + 28 + payload]
        value = body.decode() if dtype == b'char' else str(count)
        name = 'data:%s:%s' % (purpose.decode(), value)
    else:
        assert SIZES[cid] == length, (pos, cid, length)
    if cid in (b'BSTM', b'BFRM'):
        depth += 1
    if cid in (b'ESTM', b'EFRM'):
        depth -= 1
    if cid == b'BSTM':
        name += ':' + data[pos + 48:pos + 112].split(b'\0')[0].decode()
    if cid == b'ePNG':
        name += ':%d' % struct.unpack_from('<i', data, pos + 8)[0]
    if cid == b'tnof':
        name += ':' + data[pos + 8:pos + 40].rstrip(b'\0').decode()
    out.append(name)
    pos += length
assert pos == len(data) and depth == 0
print('\n'.join(out))
)";

} // namespace

TEST(StreamLayoutCrossCheck, MixedStreamDecodesIndependently)
{
    gs::ZCGraphicStreamBinaryWriter writer(0); // all inline: the stream leaves the process
    writer.ActivateRemarks(true);
    {
        tl::SGSStream head;
        std::strcpy(head.name, "main view");
        head.rect = {0, 0, 300, 200};
        gs::ZCStGSStreamStructWriter stream(writer, head);
        writer.SpecialText(gs::kPurposeResourcesBaseURL, "/bundle");
        writer.Remark("frame 1");
        writer.Font("Sans", 12, tl::ZCRGBAColor(0, 0, 0, 255), 0);
        {
            gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(0, 0, 20, 100), 7);
            writer.DrawTheText("Gain", 7);
            writer.DrawPNG(short(1001)).DrawPNG("knob");
            writer.DrawSolidRect(tl::ZCRGBAColor(255, 0, 0, 255), tl::ZURect<short>(0, 0, 20, 100));
            writer.DrawWireRect(tl::ZCRGBAColor(0, 0, 0, 255), tl::ZURect<float>(0.5f, 0.5f, 19.5f, 99.5f));
            writer.DrawArcLine(tl::ZCRGBAColor(0, 0, 0, 255), 45.0, tl::ZURect<short>(0, 0, 20, 20));
            writer.MetaData("ParamID: 3");
            gs::ZCGSArrays arrays;
            arrays.AddPoint_2Ds(0, 0).AddPoint_2Ds(5, 5).AddPoint_2Ds(9, 0).AddColor_3ub(1, 2, 3, 3);
            arrays.GetDrawInstructionsTriangleStrip(writer, tl::SGSScale(), tl::SGSSize());
            arrays.GetDrawInstructionsOval(writer, tl::ZURect<short>(0, 0, 10, 10), 3, 0.0f, 360.0f);
        }
        writer.ClipRect(tl::ZURect<short>(0, 0, 10, 10));
        tl::SGSFrameRotate rotate;
        writer.RotateFrame(rotate);
    }
    const std::string dir = tolva_test::MakeTempDir("layout");
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    tolva_test::WriteFile(dir + "/stream.bin", std::string(bytes.GetPtr(), bytes.GetPtrSize()));
    const auto decoded = tolva_test::RunPython(kDecoder, {dir + "/stream.bin"});
    ASSERT_EQ(decoded.status, 0) << decoded.out;
    EXPECT_EQ(decoded.out, "BSTM:main view\n"
                           "data:RURL:/bundle\n"
                           "data:#REM:frame 1\n"
                           "tnof:Sans\n"
                           "BFRM\n"
                           "data:text:Gain\n"
                           "dTXT\n"
                           "ePNG:1001\n"
                           "data:text:knob\n"
                           "ePNG:-100\n"
                           "data:pnt2:8\n"
                           "dVIN\n"
                           "data:pnt2:10\n"
                           "dVIN\n"
                           "data:pnt2:4\n"
                           "dVIN\n"
                           "data:META:ParamID: 3\n"
                           "data:pnt2:6\n"
                           "data:_bgr:9\n"
                           "dVIN\n"
                           "BFRM\n"
                           "data:pnt2:10\n"
                           "dVIN\n"
                           "EFRM\n"
                           "EFRM\n"
                           "cRIN\n"
                           "FTOR\n"
                           "ESTM\n");
}
