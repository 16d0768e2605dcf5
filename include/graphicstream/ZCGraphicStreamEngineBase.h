#pragma once
// The interpreter of a graphic stream: walks the commands by their length
// words, keeps one drawing state per open stream or frame and hands every
// command to a virtual operation that a back end overrides.
#include "foundation/TolvaNamespace.h"
#include "foundation/UMicroseconds.h"
#include "foundation/ZURect.h"
#include "graphicstream/GraphicStreamRecords.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace FM {
class ZCStPath;
}
namespace tlGS {

class ZCStResContainerGraphicStream;

class TOLVA_API ZCGraphicStreamEngineBase {
public:
    // Deeper nesting than this is taken for a broken stream.
    static constexpr size_t kMaxLevels = 512;

    ZCGraphicStreamEngineBase();
    virtual ~ZCGraphicStreamEngineBase();
    ZCGraphicStreamEngineBase(const ZCGraphicStreamEngineBase&) = delete;
    ZCGraphicStreamEngineBase& operator=(const ZCGraphicStreamEngineBase&) = delete;

    // Kept for back ends.
    virtual void SetWindowRect(const ZURect<short>& rect);
    virtual int BeginStream(SGSStream& stream) = 0;
    virtual int EndStream(SGSCommandHeader& header) = 0;
    virtual int BeginFrame(SGSFrame& frame) = 0;
    virtual int EndFrame(SGSCommandHeader& header) = 0;
    virtual int RotateFrame(SGSFrameRotate& rotate) = 0;
    virtual int DrawOldStyle(SGSOldStyleDraw& draw) = 0;
    // The obsolete image commands become a "DrawPNG" with reserved words -1.
    virtual int DrawPNGDeprecated(SGSDrawPNGDeprecated& png);
    virtual int DrawPNGClippedDeprecated(SGSDrawPNGDeprecated& png);
    virtual int DrawPNGScaledDeprecated(SGSDrawPNGDeprecated& png);
    virtual int DrawPNG(SGSDrawPNG& png) = 0;
    virtual int DrawTheText(SGSDrawText& text) = 0;
    virtual int DrawOval(SGSDrawOval& oval) = 0;
    virtual int DrawVertices(SGSDrawVertices& vertices) = 0;
    virtual int ClipVertices(SGSDrawVertices& vertices) = 0;
    virtual int ClipRect(SGSClipRect& clip) = 0;
    // Opens the folder's resource container, or reuses the one opened for the
    // same text; it becomes the current level's container. Answers the
    // container's error, which ExecStream does not keep.
    virtual int ResourcesBaseURL(SGSData& data);
    virtual void ResetResContainersCount();
    virtual int CloseRedundantResContainers();
    virtual int Remark(SGSData& data);
    virtual int MetaData(SGSData& data);
    virtual int Font(SGSFont& font);
    virtual int Data(SGSData& data);
    virtual int Ignore(int id);
    virtual int Illegal(int id);
    virtual int Unknown(int id);
    virtual void RegisterBeginStream(SGSStream& stream);
    virtual void RegisterEndStream();
    virtual void RegisterBeginFrame(SGSFrame& frame);
    virtual void RegisterEndFrame();
    virtual void BeforeExceStream();
    virtual void AfterExceStream();
    // The engine owns the new container.
    virtual ZCStResContainerGraphicStream* NewResContainerData(FM::ZCStPath& path);

    // Executes the size bytes of a stream. Stops after the command that closes
    // the outermost open stream or frame, or at the end of the buffer.
    // Answers the first error of a handler, or: eWrongObjectState for a length
    // below 8; kErrIllegalGraphicStreamCommand for the illegal id, a length past
    // the end of the buffer or shorter than its record, or nesting deeper than
    // kMaxLevels; eMemNewFailed (or eGenericErr) when an operation threw.
    // Commands that need an open stream or frame are ignored
    // without one. By-pointer data is followed only when the stream was
    // written by this process (streamOfThisProcess); otherwise such records
    // carry no usable payload.
    int ExecStream(char* stream, size_t size, bool streamOfThisProcess = false);

    // The latest data record of a purpose at the current level (kPurposeAny:
    // the latest of any purpose); null when there is none.
    SGSData* GetLatestDataOfPurpose(int purpose);
    void SetLatestData(SGSData* data);

    // The payload of a data record met in the current stream, and its usable
    // element count; null and 0 when it carries none (a type without element
    // size, or by-pointer data of another process).
    const void* GetDataPayload(const SGSData& data, uint32_t& numElements) const;

    // w and h of the first record's rectangle; 0 when the buffer is too short.
    static void GetStreamFrameSize(const char* stream, size_t size, SGSSize& frameSize);

    size_t GetCurrentOffset() const { return m_currentOffset; }
    unsigned GetCommandCount() const { return m_commandCount; }
    const char* GetStreamName() const { return m_streamName; }
    const SGSStream& GetCurrentStream() const { return m_currentStream; }
    size_t GetLevelCount() const { return m_depth; }
    const SGSFont& GetDefaultFont() const { return m_defaultFont; }
    // The container of the current level's resource folder; null for none.
    ZCStResContainerGraphicStream* GetResContainer() const;
    size_t GetResContainerCount() const { return m_containers.size(); }
    const ZURect<short>& GetWindowRect() const { return m_windowRect; }
    // Time spent in ExecStream, one interval per call.
    const UMicrosecondsAccumulator& GetTiming() const { return m_timing; }

protected:
    struct FrameState {
        SGSFont font;
        SGSFrame frame;
        int32_t originX = 0;
        int32_t originY = 0;
        char name[64] = {};
        std::vector<SGSData*> latestData;
        ZCStResContainerGraphicStream* container = nullptr;
    };

    SGSFont& GetFont();
    // The innermost level; null when no stream or frame is open.
    FrameState* CurrentLevel();
    const FrameState* CurrentLevel() const;

private:
    FrameState& PushLevel(const SGSFrame& head);
    void AddLatestData(FrameState& level, SGSData* data);
    bool Dispatch(char* command, int32_t id, size_t length, int& result, bool& keepGoing);
    int Walk(char* stream, size_t size, bool streamOfThisProcess, int& status);

    ZURect<short> m_windowRect;
    SGSFont m_defaultFont;
    UMicrosecondsAccumulator m_timing;
    size_t m_currentOffset = 0;
    unsigned m_commandCount = 0;
    char m_streamName[64] = {};
    SGSStream m_currentStream;
    // Levels are kept when popped so that their data lists keep their storage.
    std::vector<FrameState> m_levels;
    size_t m_depth = 0;
    bool m_followDataPointers = false;
    std::map<std::string, std::unique_ptr<ZCStResContainerGraphicStream>> m_containers;
};

} // namespace tlGS
TOLVA_END_NAMESPACE
