/*
 * Stands in for a drawing back end: each overridden handler goes through Answer, which logs the
 * call name and returns the result preset for it. A test fills results first, lets a stream be
 * executed, then compares calls in order. DrawPNG and DrawTheText also keep copies of the state at
 * the moment of the call, which the names alone would not show.
 */
#pragma once
// An engine back end that writes one line per call, for checking the walk.
#include "graphicstream/ZCGraphicStreamEngineBase.h"

#include <map>
#include <string>
#include <vector>

namespace tolva_test {

namespace tl = TOLVA_NAMESPACE;

class RecordingEngine : public tl::tlGS::ZCGraphicStreamEngineBase {
public:
    std::vector<std::string> calls;
    std::vector<tl::SGSDrawPNG> pngs;
    std::vector<tl::SGSFont> fontsAtText;
    // Results to answer, by call name.
    std::map<std::string, int> results;

    // The call is logged before the lookup, so a handler told to fail still appears in calls. A
    // name missing from results answers 0, and find is used so that asking adds no entry.
    int Answer(const std::string& call)
    {
        calls.push_back(call);
        const auto found = results.find(call);
        return found == results.end() ? 0 : found->second;
    }

    using tl::tlGS::ZCGraphicStreamEngineBase::CurrentLevel;
    using tl::tlGS::ZCGraphicStreamEngineBase::GetFont;

    int BeginStream(tl::SGSStream&) override { return Answer("BeginStream"); }
    int EndStream(tl::SGSCommandHeader&) override { return Answer("EndStream"); }
    int BeginFrame(tl::SGSFrame&) override { return Answer("BeginFrame"); }
    int EndFrame(tl::SGSCommandHeader&) override { return Answer("EndFrame"); }
    int RotateFrame(tl::SGSFrameRotate&) override { return Answer("RotateFrame"); }
    int DrawOldStyle(tl::SGSOldStyleDraw&) override { return Answer("DrawOldStyle"); }
    int DrawPNG(tl::SGSDrawPNG& png) override
    {
        pngs.push_back(png);
        return Answer("DrawPNG");
    }
    int DrawTheText(tl::SGSDrawText&) override
    {
        // The font is copied during the call, so entry i is the font in force at the i-th text
        // even if a later record changes it.
        fontsAtText.push_back(GetFont());
        // The logged name is shorter than the method name, and results must use it as the key too.
        return Answer("DrawText");
    }
    int DrawOval(tl::SGSDrawOval&) override { return Answer("DrawOval"); }
    int DrawVertices(tl::SGSDrawVertices&) override { return Answer("DrawVertices"); }
    int ClipVertices(tl::SGSDrawVertices&) override { return Answer("ClipVertices"); }
    int ClipRect(tl::SGSClipRect&) override { return Answer("ClipRect"); }
    int Remark(tl::SGSData&) override { return Answer("Remark"); }
    int MetaData(tl::SGSData&) override { return Answer("MetaData"); }
    int Data(tl::SGSData&) override { return Answer("Data"); }
    int Ignore(int) override { return Answer("Ignore"); }
    int Illegal(int) override { return Answer("Illegal"); }
    int Unknown(int) override { return Answer("Unknown"); }
};

} // namespace tolva_test
