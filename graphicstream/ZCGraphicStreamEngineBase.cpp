#include "graphicstream/ZCGraphicStreamEngineBase.h"

#include "files/ZCStPath.h"
#include "foundation/ZTErrName.h"
#include "graphicstream/ZCGraphicStreamEngineOpenGL.h"
#include "graphicstream/ZCStResContainerGraphicStream.h"

#include <algorithm>
#include <cstring>
#include <new>

TOLVA_BEGIN_NAMESPACE
namespace tlGS {
namespace {

constexpr size_t kDataListReserve = 4096;

// The bytes a command of this id needs; 0 for ids without a fixed record.
size_t RecordSize(int32_t id)
{
    switch (id) {
    case kBeginStream:
        return sizeof(SGSStream);
    case kBeginFrame:
        return sizeof(SGSFrame);
    case kEndStream:
    case kEndFrame:
        return sizeof(SGSCommandHeader);
    case kRotateFrame:
        return sizeof(SGSFrameRotate);
    case kDrawPNG:
        return sizeof(SGSDrawPNG);
    case kDrawPNGAtPositionDeprecated:
    case kDrawPNGClippedDeprecated:
    case kDrawPNGScaledDeprecated:
        return sizeof(SGSDrawPNGDeprecated);
    case kDrawText:
        return sizeof(SGSDrawText);
    case kDrawOval:
        return sizeof(SGSDrawOval);
    case kDrawVertices:
    case kClipVertices:
        return sizeof(SGSDrawVertices);
    case kClipRect:
        return sizeof(SGSClipRect);
    case kFont:
        return sizeof(SGSFont);
    case kOldStyleDraw:
        return sizeof(SGSOldStyleDraw);
    case kDataHere:
    case kDataPtr:
        return sizeof(SGSData);
    default:
        return sizeof(SGSCommandHeader);
    }
}

template <typename Record> Record ReadRecord(const char* command)
{
    Record record;
    std::memcpy(&record, command, sizeof(Record));
    return record;
}

int32_t WrappingAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

SGSDrawPNG FromDeprecated(const SGSDrawPNGDeprecated& old)
{
    SGSDrawPNG png;
    png.ResID = old.ResID;
    return png;
}

} // namespace

ZCGraphicStreamEngineBase::ZCGraphicStreamEngineBase()
{
    std::memcpy(m_defaultFont.name, "Tahoma", 6);
    m_defaultFont.size = 12;
}

ZCGraphicStreamEngineBase::~ZCGraphicStreamEngineBase()
{
    ResetResContainersCount();
    m_containers.clear();
}

ZCStResContainerGraphicStream::ZCStResContainerGraphicStream(ZCGraphicStreamEngineBase* engine,
                                                             const FM::ZCStPath& path)
    : RM::ZCStResContainer(path), m_engine(engine)
{
}

ZCStResContainerGraphicStream::~ZCStResContainerGraphicStream() = default;

ZCStResContainerGraphicStream* ZCGraphicStreamEngineBase::NewResContainerData(FM::ZCStPath& path)
{
    try {
        return new ZCStResContainerGraphicStream(this, path);
    } catch (...) {
        return nullptr;
    }
}

ZCStResContainerGraphicStream* ZCGraphicStreamEngineBase::GetResContainer() const
{
    const FrameState* level = CurrentLevel();
    return level ? level->container : nullptr;
}

void ZCGraphicStreamEngineBase::SetWindowRect(const ZURect<short>& rect)
{
    m_windowRect = rect;
}

int ZCGraphicStreamEngineBase::DrawPNGDeprecated(SGSDrawPNGDeprecated& old)
{
    SGSDrawPNG png = FromDeprecated(old);
    png.draw_rect.x = old.rect.x;
    png.draw_rect.y = old.rect.y;
    return DrawPNG(png);
}

int ZCGraphicStreamEngineBase::DrawPNGClippedDeprecated(SGSDrawPNGDeprecated& old)
{
    SGSDrawPNG png = FromDeprecated(old);
    png.draw_rect.x = old.rect.x;
    png.draw_rect.y = old.rect.y;
    png.clip_rect = old.rect;
    return DrawPNG(png);
}

int ZCGraphicStreamEngineBase::DrawPNGScaledDeprecated(SGSDrawPNGDeprecated& old)
{
    SGSDrawPNG png = FromDeprecated(old);
    png.draw_rect = old.rect;
    return DrawPNG(png);
}

int ZCGraphicStreamEngineBase::ResourcesBaseURL(SGSData& data)
{
    FrameState* level = CurrentLevel();
    uint32_t count = 0;
    const void* payload = GetDataPayload(data, count);
    if (level == nullptr || payload == nullptr || data.type != kTypeChar) {
        return eNoErr;
    }
    const std::string text(static_cast<const char*>(payload), std::min<uint32_t>(count, 1023));
    const auto found = m_containers.find(text);
    if (found != m_containers.end()) {
        ++found->second->m_useCount;
        level->container = found->second.get();
        return eNoErr;
    }
    FM::ZCStPath path(text.c_str());
    std::unique_ptr<ZCStResContainerGraphicStream> container(NewResContainerData(path));
    if (container == nullptr) {
        return eMemNewFailed;
    }
    int error = eNoErr;
    if (!container->IsValid(error)) {
        return error != eNoErr ? error : eGenericErr;
    }
    ZCStResContainerGraphicStream* opened = container.get();
    m_containers.emplace(text, std::move(container));
    level->container = opened; // only once the map owns it
    return eNoErr;
}

void ZCGraphicStreamEngineBase::ResetResContainersCount()
{
    for (auto& [text, container] : m_containers) {
        container->m_useCount = 0;
    }
}

int ZCGraphicStreamEngineBase::CloseRedundantResContainers()
{
    for (auto it = m_containers.begin(); it != m_containers.end();) {
        if (it->second->m_useCount != 0) {
            ++it;
            continue;
        }
        // Levels left open must not keep the closed container.
        for (FrameState& level : m_levels) {
            if (level.container == it->second.get()) {
                level.container = nullptr;
            }
        }
        it = m_containers.erase(it);
    }
    return eNoErr;
}

int ZCGraphicStreamEngineBase::Remark(SGSData&)
{
    return eNoErr;
}

int ZCGraphicStreamEngineBase::MetaData(SGSData&)
{
    return eNoErr;
}

int ZCGraphicStreamEngineBase::Font(SGSFont& font)
{
    if (FrameState* level = CurrentLevel()) {
        level->font = font;
    }
    return eNoErr;
}

int ZCGraphicStreamEngineBase::Data(SGSData&)
{
    return eNoErr;
}

int ZCGraphicStreamEngineBase::Ignore(int)
{
    return eNoErr;
}

int ZCGraphicStreamEngineBase::Illegal(int)
{
    return eNoErr;
}

int ZCGraphicStreamEngineBase::Unknown(int)
{
    return eNoErr;
}

ZCGraphicStreamEngineBase::FrameState& ZCGraphicStreamEngineBase::PushLevel(const SGSFrame& head)
{
    if (m_levels.size() == m_depth) {
        m_levels.emplace_back();
    }
    FrameState& level = m_levels[m_depth];
    if (m_depth > 0) {
        const FrameState& outer = m_levels[m_depth - 1];
        level.font = outer.font;
        level.container = outer.container;
        level.latestData.assign(outer.latestData.begin(), outer.latestData.end());
        level.originX = WrappingAdd(outer.originX, head.rect.x);
        level.originY = WrappingAdd(outer.originY, head.rect.y);
        std::memcpy(level.name, outer.name, sizeof(level.name));
    } else {
        level.font = m_defaultFont;
        level.container = nullptr;
        level.latestData.clear();
        level.originX = head.rect.x;
        level.originY = head.rect.y;
        std::memset(level.name, 0, sizeof(level.name));
    }
    level.frame = head;
    ++m_depth;
    return level;
}

void ZCGraphicStreamEngineBase::RegisterBeginStream(SGSStream& stream)
{
    FrameState& level = PushLevel(FrameHeadOfStream(stream));
    // The name field need not be terminated: copy at most 63 characters.
    std::memset(level.name, 0, sizeof(level.name));
    std::memcpy(level.name, stream.name, sizeof(level.name) - 1);
    m_currentStream = stream;
    if (m_streamName[0] == '\0') {
        std::memcpy(m_streamName, level.name, sizeof(m_streamName));
    }
}

void ZCGraphicStreamEngineBase::RegisterEndStream()
{
    if (m_depth > 0) {
        --m_depth;
    }
}

void ZCGraphicStreamEngineBase::RegisterBeginFrame(SGSFrame& frame)
{
    PushLevel(frame);
}

void ZCGraphicStreamEngineBase::RegisterEndFrame()
{
    if (m_depth > 0) {
        --m_depth;
    }
}

void ZCGraphicStreamEngineBase::BeforeExceStream()
{
    m_timing.Start();
    ResetResContainersCount();
    std::memset(m_streamName, 0, sizeof(m_streamName));
    m_commandCount = 0;
}

void ZCGraphicStreamEngineBase::AfterExceStream()
{
    CloseRedundantResContainers();
    m_timing.Stop();
}

SGSData* ZCGraphicStreamEngineBase::GetLatestDataOfPurpose(int purpose)
{
    FrameState* level = CurrentLevel();
    if (level == nullptr || level->latestData.empty()) {
        return nullptr;
    }
    if (purpose == kPurposeAny) {
        return level->latestData.back();
    }
    for (auto it = level->latestData.rbegin(); it != level->latestData.rend(); ++it) {
        if ((*it)->purpose == purpose) {
            return *it;
        }
    }
    return nullptr;
}

void ZCGraphicStreamEngineBase::SetLatestData(SGSData* data)
{
    FrameState* level = CurrentLevel();
    if (level == nullptr || data == nullptr) {
        return;
    }
    if (level->latestData.empty() && level->latestData.capacity() < kDataListReserve) {
        level->latestData.reserve(kDataListReserve);
    }
    level->latestData.push_back(data);
}

const void* ZCGraphicStreamEngineBase::GetDataPayload(const SGSData& data, uint32_t& numElements) const
{
    numElements = 0;
    if (DataTypeElementSize(data.type) == 0 || data.num_elements == 0) {
        return nullptr;
    }
    if (data.header.id == kDataHere) {
        numElements = data.num_elements;
        return reinterpret_cast<const char*>(&data) + sizeof(SGSData);
    }
    if (data.header.id == kDataPtr && m_followDataPointers) {
        const uint64_t address = data.pointer;
        if (address == 0) {
            return nullptr;
        }
        numElements = data.num_elements;
        return reinterpret_cast<const void*>(static_cast<uintptr_t>(address));
    }
    return nullptr;
}

void ZCGraphicStreamEngineBase::GetStreamFrameSize(const char* stream, size_t size, SGSSize& frameSize)
{
    frameSize = SGSSize();
    if (stream != nullptr && size >= 32) {
        std::memcpy(&frameSize, stream + 24, sizeof(frameSize));
    }
}

SGSFont& ZCGraphicStreamEngineBase::GetFont()
{
    FrameState* level = CurrentLevel();
    return level ? level->font : m_defaultFont;
}

ZCGraphicStreamEngineBase::FrameState* ZCGraphicStreamEngineBase::CurrentLevel()
{
    return m_depth > 0 ? &m_levels[m_depth - 1] : nullptr;
}

const ZCGraphicStreamEngineBase::FrameState* ZCGraphicStreamEngineBase::CurrentLevel() const
{
    return m_depth > 0 ? &m_levels[m_depth - 1] : nullptr;
}

int ZCGraphicStreamEngineBase::Dispatch(char* command, const SGSCommandHeader& header, bool& keepGoing)
{
    const int32_t id = header.id;
    const bool haveLevel = m_depth > 0;
    switch (id) {
    case kBeginStream: {
        auto record = ReadRecord<SGSStream>(command);
        RegisterBeginStream(record);
        return BeginStream(record);
    }
    case kBeginFrame: {
        auto record = ReadRecord<SGSFrame>(command);
        RegisterBeginFrame(record);
        return BeginFrame(record);
    }
    case kIgnoreStreamCommand:
        Ignore(id);
        return eNoErr;
    default:
        break;
    }
    if (!haveLevel) {
        // Nothing to draw into and nothing to close: skip it.
        return eNoErr;
    }
    switch (id) {
    case kEndStream: {
        auto record = ReadRecord<SGSCommandHeader>(command);
        const int result = EndStream(record);
        RegisterEndStream();
        keepGoing = m_depth > 0;
        return result;
    }
    case kEndFrame: {
        auto record = ReadRecord<SGSCommandHeader>(command);
        const int result = EndFrame(record);
        RegisterEndFrame();
        keepGoing = m_depth > 0;
        return result;
    }
    case kDataHere:
    case kDataPtr: {
        // Data is referred to in place; the caller keeps the buffer alive.
        SGSData& data = *reinterpret_cast<SGSData*>(command);
        switch (data.purpose) {
        case kPurposeMetaData:
            MetaData(data);
            return eNoErr;
        case kPurposeResourcesBaseURL:
            ResourcesBaseURL(data);
            return eNoErr;
        case kPurposeRemark:
            Remark(data);
            return eNoErr;
        default:
            SetLatestData(&data);
            return Data(data);
        }
    }
    case kRotateFrame: {
        auto record = ReadRecord<SGSFrameRotate>(command);
        return RotateFrame(record);
    }
    case kDrawPNG: {
        auto record = ReadRecord<SGSDrawPNG>(command);
        return DrawPNG(record);
    }
    case kDrawPNGAtPositionDeprecated: {
        auto record = ReadRecord<SGSDrawPNGDeprecated>(command);
        return DrawPNGDeprecated(record);
    }
    case kDrawPNGClippedDeprecated: {
        auto record = ReadRecord<SGSDrawPNGDeprecated>(command);
        return DrawPNGClippedDeprecated(record);
    }
    case kDrawPNGScaledDeprecated: {
        auto record = ReadRecord<SGSDrawPNGDeprecated>(command);
        return DrawPNGScaledDeprecated(record);
    }
    case kDrawText: {
        auto record = ReadRecord<SGSDrawText>(command);
        return DrawTheText(record);
    }
    case kDrawOval: {
        auto record = ReadRecord<SGSDrawOval>(command);
        return DrawOval(record);
    }
    case kDrawVertices: {
        auto record = ReadRecord<SGSDrawVertices>(command);
        return DrawVertices(record);
    }
    case kClipVertices: {
        auto record = ReadRecord<SGSDrawVertices>(command);
        return ClipVertices(record);
    }
    case kClipRect: {
        auto record = ReadRecord<SGSClipRect>(command);
        return ClipRect(record);
    }
    case kFont: {
        auto record = ReadRecord<SGSFont>(command);
        return Font(record);
    }
    case kOldStyleDraw: {
        auto record = ReadRecord<SGSOldStyleDraw>(command);
        return DrawOldStyle(record);
    }
    default:
        Unknown(id);
        return eNoErr;
    }
}

int ZCGraphicStreamEngineBase::ExecStream(char* stream, size_t size, bool streamOfThisProcess)
{
    int status = eNoErr;
    try {
        return Walk(stream, size, streamOfThisProcess, status);
    } catch (const std::bad_alloc&) {
        return status != eNoErr ? status : eMemNewFailed;
    } catch (...) {
        // A back end's exception ends the execution here, not in the caller.
        return status != eNoErr ? status : eGenericErr;
    }
}

int ZCGraphicStreamEngineBase::Walk(char* stream, size_t size, bool streamOfThisProcess, int& status)
{
    BeforeExceStream();
    // Levels of an earlier stream would point into its buffer.
    m_depth = 0;
    m_followDataPointers = streamOfThisProcess;
    auto keep = [&status](int result) {
        if (status == eNoErr) {
            status = result;
        }
    };
    if (stream == nullptr) {
        size = 0;
    }
    size_t offset = 0;
    bool keepGoing = true;
    while (keepGoing && offset < size) {
        m_currentOffset = offset;
        ++m_commandCount;
        const size_t left = size - offset;
        if (left < sizeof(SGSCommandHeader)) {
            keep(kErrIllegalGraphicStreamCommand);
            return status;
        }
        char* command = stream + offset;
        const auto header = ReadRecord<SGSCommandHeader>(command);
        if (header.id == kIllegalGraphicStreamCommand) {
            Illegal(header.id);
            keep(kErrIllegalGraphicStreamCommand);
            return status;
        }
        if (header.length < static_cast<int32_t>(sizeof(SGSCommandHeader))) {
            keep(eWrongObjectState);
            return status;
        }
        const size_t length = static_cast<size_t>(header.length);
        if (length > left) {
            keep(kErrIllegalGraphicStreamCommand);
            return status;
        }
        size_t needed = RecordSize(header.id);
        if (header.id == kDataHere && length >= sizeof(SGSData)) {
            const auto head = ReadRecord<SGSData>(command);
            needed += static_cast<size_t>(head.num_elements) * DataTypeElementSize(head.type);
        }
        const bool opensLevel = header.id == kBeginStream || header.id == kBeginFrame;
        if (length < needed || (opensLevel && m_depth >= kMaxLevels)) {
            keep(kErrIllegalGraphicStreamCommand);
            return status;
        }
        keep(Dispatch(command, header, keepGoing));
        offset += length;
    }
    AfterExceStream();
    return status;
}

void ZCGraphicStreamEngineOpenGL::SetScalingFactor(double factor)
{
    m_scalingFactor = factor;
}

} // namespace tlGS
TOLVA_END_NAMESPACE
