// The automation controls' graph data as one graphic stream, checked by the
// decoder that knows only the stream's byte layout.
#include "ParamShellRig.h"
#include "support/AutomationControls.h"
#include "support/TestEnvironment.h"

#include "foundation/ZCStMemObj.h"
#include "graph/ZCGraphDataBase.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"

#include <gtest/gtest.h>

namespace tl = TOLVA_NAMESPACE;
using tolva_test::ParamShellRig;

namespace {

// Writes one text "g" as its graph data.
class MarkGraph : public tl::ZCGraphDataBase {
public:
    explicit MarkGraph(tl::ZTResContainerType*& container) : tl::ZCGraphDataBase(container) {}
    // Its address goes into the drawing class map, so its signature has to match the map's
    // entries.
    static tl::ZCGraphDataBase* Create(tl::ZTResContainerType*& container) { return new MarkGraph(container); }
    tl::ZCGraphDataBase* Clone() const override { return new MarkGraph(*this); }
    unsigned GetGraphSize() const override { return 1; }
    int GetGraphDataAsGraphicStream(tl::tlGS::ZCGraphicStreamBinaryWriter& writer) override
    {
        // The decoder prints this text as the line data:text:g, the mark the expected streams are
        // built from.
        writer.DataHereStr("g");
        return 0;
    }
};

std::string Decoded(tl::tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    const std::string dir = tolva_test::MakeTempDir("graphs");
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    // The length is passed along because the stream is binary and a zero byte would otherwise end
    // the string early.
    tolva_test::WriteFile(dir + "/stream.bin", std::string(bytes.GetPtr(), bytes.GetPtrSize()));
    const auto decoded =
        tolva_test::RunProgram({TOLVA_TEST_PYTHON, TOLVA_TEST_SUPPORT_DIR "/gs_decode.py", dir + "/stream.bin"});
    // The output is attached to the failure and still returned, so a decoder error also appears in
    // the caller's comparison.
    EXPECT_EQ(decoded.status, 0) << decoded.out;
    return decoded.out;
}

} // namespace

TEST(GraphStreams, EveryControlWritesItsParametersGraphDataInOneStream)
{
    ParamShellRig rig;
    // Has to be set before PrepareParameterVec, which creates the graph data. With this entry
    // parameter 0 gets a MarkGraph, while parameter 4 gets none.
    rig.alg->drawHook = [](tl::ZTDrawClassFactoryMap& map) {
        map[tl::ZCFixedString<127>("GraphData_long")] = &MarkGraph::Create;
    };
    ASSERT_EQ(rig.alg->PrepareParameterVec(), 0);
    ASSERT_NE(rig.alg->GetParamGraphData(0), nullptr);
    ASSERT_EQ(rig.alg->GetParamGraphData(4), nullptr);
    auto& manager = rig.alg->GetAutomationManager();
    manager.Init(rig.alg.get()); // as the creation does
    auto first = tolva_test::MakeAutomationControl(rig.alg.get(), "Bands", true, {0, 1});
    auto second = tolva_test::MakeAutomationControl(rig.alg.get(), "Gain", true, {4});
    manager.AddControl(std::move(first));
    manager.AddControl(std::move(second));

    tl::tlGS::ZCGraphicStreamBinaryWriter all(0);
    // Both controls are visited, but Gain's only parameter, 4, has no graph data and adds nothing.
    // The stream holds the two graphs of Bands between its begin and end marks.
    EXPECT_EQ(rig.alg->GetGraphDataAsGraphicStream(all), 0);
    const std::string name = rig.alg->GetCD().shortName.c_str();
    // Each parameter's graph follows its id as metadata and ends in a line strip.
    const std::string graphs = "data:META:ParamID: 0\ndata:text:g\ncVIN\ndata:META:ParamID: 1\ndata:text:g\ncVIN\n";
    EXPECT_EQ(Decoded(all), "BSTM:" + name + "\n" + graphs + "ESTM\n");

    tl::tlGS::ZCGraphicStreamBinaryWriter one(0);
    // For a single control the begin and end marks are left out, so a caller has to supply them to
    // get a complete stream.
    EXPECT_EQ(rig.alg->GetGraphDataAsGraphicStreamForControl(0, one), 0);
    EXPECT_EQ(Decoded(one), graphs);
    tl::tlGS::ZCGraphicStreamBinaryWriter none(0);
    // Index 2 is past the two controls: the result is still 0, and the empty stream is the only
    // sign.
    EXPECT_EQ(rig.alg->GetGraphDataAsGraphicStreamForControl(2, none), 0);
    EXPECT_EQ(none.GetStreamMemObj().GetPtrSize(), 0u);
}
