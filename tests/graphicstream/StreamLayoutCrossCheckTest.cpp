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

// The decoder shared with other suites' stream checks.
const std::string kDecoder = TOLVA_TEST_SUPPORT_DIR "/gs_decode.py";

} // namespace

// Covers one call of many kinds, so that a change of layout in one record shows up as a different
// line or derails the decoder at that point. The expected text lists the records in writing order,
// including those that a single call writes in pairs.
TEST(StreamLayoutCrossCheck, MixedStreamDecodesIndependently)
{
    gs::ZCGraphicStreamBinaryWriter writer(0); // all inline: the stream leaves the process
    // Without this the remark below would leave no record, and its line would be missing from the
    // decoded text.
    writer.ActivateRemarks(true);
    {
        tl::SGSStream head;
        std::strcpy(head.name, "main view");
        head.rect = {0, 0, 300, 200};
        // Writes the opening record now and the closing one at the end of the block, which is why
        // ESTM comes last.
        gs::ZCStGSStreamStructWriter stream(writer, head);
        writer.SpecialText(gs::kPurposeResourcesBaseURL, "/bundle");
        writer.Remark("frame 1");
        writer.Font("Sans", 12, tl::ZCRGBAColor(0, 0, 0, 255), 0);
        {
            gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(0, 0, 20, 100), 7);
            writer.DrawTheText("Gain", 7);
            // An image by name takes two records, the name as text and then an image with id -100,
            // whereas an image by number takes one.
            writer.DrawPNG(short(1001)).DrawPNG("knob");
            // Four corners make 8 values; the wire rectangle below repeats its first corner to
            // close the outline, giving 10, and the arc line has two end points, giving 4.
            writer.DrawSolidRect(tl::ZCRGBAColor(255, 0, 0, 255), tl::ZURect<short>(0, 0, 20, 100));
            writer.DrawWireRect(tl::ZCRGBAColor(0, 0, 0, 255), tl::ZURect<float>(0.5f, 0.5f, 19.5f, 99.5f));
            writer.DrawArcLine(tl::ZCRGBAColor(0, 0, 0, 255), 45.0, tl::ZURect<short>(0, 0, 20, 20));
            writer.MetaData("ParamID: 3");
            gs::ZCGSArrays arrays;
            // The last argument is a repeat count: three colours of three components match the
            // three points, hence 6 point values and 9 colour values.
            arrays.AddPoint_2Ds(0, 0).AddPoint_2Ds(5, 5).AddPoint_2Ds(9, 0).AddColor_3ub(1, 2, 3, 3);
            arrays.GetDrawInstructionsTriangleStrip(writer, tl::SGSScale(), tl::SGSSize());
            // Three segments need the centre and four rim points, so 10 values. The oval brings
            // its own frame, so two EFRM lines follow each other: its own and that of the
            // enclosing scope.
            arrays.GetDrawInstructionsOval(writer, tl::ZURect<short>(0, 0, 10, 10), 3, 0.0f, 360.0f);
        }
        writer.ClipRect(tl::ZURect<short>(0, 0, 10, 10));
        tl::SGSFrameRotate rotate;
        writer.RotateFrame(rotate);
    }
    const std::string dir = tolva_test::MakeTempDir("layout");
    // Read only after the block above has closed the stream, otherwise the end record would be
    // missing from the file.
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    tolva_test::WriteFile(dir + "/stream.bin", std::string(bytes.GetPtr(), bytes.GetPtrSize()));
    const auto decoded = tolva_test::RunProgram({TOLVA_TEST_PYTHON, kDecoder, dir + "/stream.bin"});
    // Stops here when the decoder fails, showing its output instead of a long text difference.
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
