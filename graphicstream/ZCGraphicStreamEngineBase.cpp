/*
 * Walks a buffer of graphic commands laid end to end and passes their records to operations that a
 * back end supplies. ExecStream stops exceptions, Walk checks command headers, and Dispatch checks
 * the record, opens or closes a level and calls the operation. The stack of levels carries font,
 * resource container, origin and data, and an inner level starts with what the outer one had. Data
 * commands are remembered by their address in the buffer, and a later drawing command looks them
 * up by purpose. Resource containers sit in a map shared by the levels and are weeded by use count
 * when a run reaches its end.
 */
#include "graphicstream/ZCGraphicStreamEngineBase.h"

#include "files/ZCStPath.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamEngineOpenGL.h"
#include "graphicstream/ZCStResContainerGraphicStream.h"

#include <algorithm>
#include <cstring>
#include <new>

TOLVA_BEGIN_NAMESPACE
namespace tlGS {
namespace {

// Counted in pointers: 32 KiB for a list where a pointer takes 8 bytes.
constexpr size_t kDataListReserve = 4096;

// Adds in unsigned arithmetic because signed overflow is undefined and the operands come from the
// stream. 2147483647 + 1 gives -2147483648.
int32_t WrappingAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Carries over the resource id alone. What the old rectangle means differs between the three
// deprecated commands, so their handlers fill in the rectangles.
SGSDrawPNG FromDeprecated(const SGSDrawPNGDeprecated& old)
{
    SGSDrawPNG png;
    png.ResID = old.ResID;
    return png;
}

} // namespace

ZCGraphicStreamEngineBase::ZCGraphicStreamEngineBase()
{
    // Copies the six letters without a terminator; the zero after them has to come from the
    // initial value of the field.
    std::memcpy(m_defaultFont.name, "Tahoma", 6);
    m_defaultFont.size = 12;
}

ZCGraphicStreamEngineBase::~ZCGraphicStreamEngineBase()
{
    ResetResContainersCount();
    // The containers hold a pointer to this engine, so they go here, while its members still
    // exist.
    m_containers.clear();
}

ZCStResContainerGraphicStream::ZCStResContainerGraphicStream(ZCGraphicStreamEngineBase* engine,
                                                             const FM::ZCStPath& path)
    : RM::ZCStResContainer(path), m_engine(engine)
{
}

ZCStResContainerGraphicStream::~ZCStResContainerGraphicStream() = default;

// The caller owns the answer. A failed creation shows as null, which ResourcesBaseURL reports as
// eMemNewFailed.
ZCStResContainerGraphicStream* ZCGraphicStreamEngineBase::NewResContainerData(FM::ZCStPath& path)
{
    return Detail::NoThrow<ZCStResContainerGraphicStream*>(
        nullptr, [&] { return new ZCStResContainerGraphicStream(this, path); });
}

// Null outside a level, and also while neither this level nor one around it has named a resource
// base.
ZCStResContainerGraphicStream* ZCGraphicStreamEngineBase::GetResContainer() const
{
    const FrameState* level = CurrentLevel();
    return level ? level->container : nullptr;
}

void ZCGraphicStreamEngineBase::SetWindowRect(const ZURect<short>& rect)
{
    m_windowRect = rect;
}

// Takes the position from the old rectangle and leaves the size of draw_rect at its default.
int ZCGraphicStreamEngineBase::DrawPNGDeprecated(SGSDrawPNGDeprecated& old)
{
    SGSDrawPNG png = FromDeprecated(old);
    png.draw_rect.x = old.rect.x;
    png.draw_rect.y = old.rect.y;
    return DrawPNG(png);
}

// The old rectangle serves twice: its corner is the position and the whole of it is the clip.
int ZCGraphicStreamEngineBase::DrawPNGClippedDeprecated(SGSDrawPNGDeprecated& old)
{
    SGSDrawPNG png = FromDeprecated(old);
    png.draw_rect.x = old.rect.x;
    png.draw_rect.y = old.rect.y;
    png.clip_rect = old.rect;
    return DrawPNG(png);
}

// The whole old rectangle becomes the drawing rectangle, so its width and height count here,
// unlike in the position form.
int ZCGraphicStreamEngineBase::DrawPNGScaledDeprecated(SGSDrawPNGDeprecated& old)
{
    SGSDrawPNG png = FromDeprecated(old);
    png.draw_rect = old.rect;
    return DrawPNG(png);
}

// Makes the container named by the text current for this level; levels pushed later inherit it,
// and popping the level brings back the outer one. A missing level, an absent payload or data that
// is not text is passed over without an error.
int ZCGraphicStreamEngineBase::ResourcesBaseURL(SGSData& data)
{
    FrameState* level = CurrentLevel();
    uint32_t count = 0;
    const void* payload = GetDataPayload(data, count);
    if (level == nullptr || payload == nullptr || data.type != kTypeChar) {
        return eNoErr;
    }
    // The payload has a count and no promised terminator, so the string is built from the length,
    // cut at 1023 bytes. This text, not the path made from it, is the key of the map: two
    // spellings of one path open two containers.
    const std::string text(static_cast<const char*>(payload), std::min<uint32_t>(count, 1023));
    const auto found = m_containers.find(text);
    if (found != m_containers.end()) {
        // Marks a container kept from before as wanted by this run, which saves it from
        // CloseRedundantResContainers.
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
    // An invalid container is dropped with the unique_ptr on return, so the map gets no entry for
    // it and the level keeps the container it had. eGenericErr stands in when the container is
    // invalid but gives no code.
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

// Erases the containers whose use count is zero. As the counts are reset when a run starts, a
// container left from an earlier run survives only if this run names it again: when the first
// stream names A and the second only B, A is closed at the end of the second.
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
        // Destroys the container, so the levels had to be cleared first; erase answers the next
        // entry, which replaces the increment.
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

// Changes the font of the innermost level, so it lasts until that level ends and the outer font
// then applies again.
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

// Opens a level in the next slot. Slots are kept when levels are popped, which saves the capacity
// of their data lists but leaves old values in them; both branches therefore assign the same set
// of fields. A field added to FrameState needs a line in each branch. The caller bounds the depth.
ZCGraphicStreamEngineBase::FrameState& ZCGraphicStreamEngineBase::PushLevel(const SGSFrame& head)
{
    // Grows before either reference below is taken, so growth cannot leave one dangling.
    if (m_levels.size() == m_depth) {
        m_levels.emplace_back();
    }
    FrameState& level = m_levels[m_depth];
    if (m_depth > 0) {
        const FrameState& outer = m_levels[m_depth - 1];
        level.font = outer.font;
        level.container = outer.container;
        if (outer.latestData.empty()) {
            level.latestData.clear(); // the common case, without a call
        } else {
            // A copy of the pointers, not of the data: what the inner level adds later stays
            // unseen by the outer one.
            level.latestData.assign(outer.latestData.begin(), outer.latestData.end());
        }
        // Origins add up from the outermost level: a frame at x 10 inside one at x 5 has origin
        // 15.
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
    // The level starts with the outer name copied by PushLevel, which the lines below replace; a
    // plain frame keeps it.
    FrameState& level = PushLevel(FrameHeadOfStream(stream));
    // The name field need not be terminated: copy at most 63 characters.
    std::memset(level.name, 0, sizeof(level.name));
    std::memcpy(level.name, stream.name, sizeof(level.name) - 1);
    m_currentStream = stream;
    // The first stream with a non-empty name names the run; streams nested in it do not replace
    // that name.
    if (m_streamName[0] == '\0') {
        std::memcpy(m_streamName, level.name, sizeof(m_streamName));
    }
}

// Lowers the depth and leaves the slot as it is for the next PushLevel.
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

// Prepares the counters of a run. The use counts must be zero before the first command, since they
// are read at the end as uses by this run.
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

// Answers the newest data with the purpose, including data inherited from outer levels, or null.
// The pointer leads into the stream buffer and is good only as long as that buffer is.
SGSData* ZCGraphicStreamEngineBase::GetLatestDataOfPurpose(int purpose)
{
    FrameState* level = CurrentLevel();
    if (level == nullptr || level->latestData.empty()) {
        return nullptr;
    }
    if (purpose == kPurposeAny) {
        return level->latestData.back();
    }
    // Backwards, because a later data command overrides an earlier one of the same purpose.
    for (auto it = level->latestData.rbegin(); it != level->latestData.rend(); ++it) {
        if ((*it)->purpose == purpose) {
            return *it;
        }
    }
    return nullptr;
}

void ZCGraphicStreamEngineBase::SetLatestData(SGSData* data)
{
    if (FrameState* level = CurrentLevel(); level != nullptr && data != nullptr) {
        AddLatestData(*level, data);
    }
}

// Appends, and gives an empty list without spare room one large reservation. A list that was
// copied from an outer level is not empty and grows in the ordinary way.
inline void ZCGraphicStreamEngineBase::AddLatestData(FrameState& level, SGSData* data)
{
    std::vector<SGSData*>& list = level.latestData;
    if (list.size() < list.capacity()) {
        list.push_back(data);
        return;
    }
    if (list.empty() && list.capacity() < kDataListReserve) {
        list.reserve(kDataListReserve);
    }
    list.push_back(data);
}

// Finds the first element of the data, or null with a count of 0. The count is in elements, not
// bytes. An inline payload is not measured here: Dispatch has compared it with the command length
// before the data reaches an operation.
const void* ZCGraphicStreamEngineBase::GetDataPayload(const SGSData& data, uint32_t& numElements) const
{
    numElements = 0;
    // A type without a known element size has no measurable payload, so it counts as absent.
    if (DataTypeElementSize(data.type) == 0 || data.num_elements == 0) {
        return nullptr;
    }
    // The elements follow the record directly.
    if (data.header.id == kDataHere) {
        numElements = data.num_elements;
        return reinterpret_cast<const char*>(&data) + sizeof(SGSData);
    }
    // An address means something only in the process that wrote it, so it is followed only if the
    // caller of ExecStream declared the stream to be of this process.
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

// Reads the size straight from its place in the opening command without walking the stream. A null
// or shorter buffer gives the default size.
void ZCGraphicStreamEngineBase::GetStreamFrameSize(const char* stream, size_t size, SGSSize& frameSize)
{
    frameSize = SGSSize();
    if (stream != nullptr && size >= 32) {
        std::memcpy(&frameSize, stream + 24, sizeof(frameSize));
    }
}

// Outside a level this is the default font itself, not a copy: a change made through the reference
// shows in later outermost levels.
SGSFont& ZCGraphicStreamEngineBase::GetFont()
{
    FrameState* level = CurrentLevel();
    return level ? level->font : m_defaultFont;
}

// The depth, not the size of m_levels, tells which slot is innermost, as popped slots remain
// behind it.
ZCGraphicStreamEngineBase::FrameState* ZCGraphicStreamEngineBase::CurrentLevel()
{
    return m_depth > 0 ? &m_levels[m_depth - 1] : nullptr;
}

const ZCGraphicStreamEngineBase::FrameState* ZCGraphicStreamEngineBase::CurrentLevel() const
{
    return m_depth > 0 ? &m_levels[m_depth - 1] : nullptr;
}

// One command whose header has been checked (id not illegal, length at least
// 8 and inside the buffer): its record checked against the length, then
// handed to its operation. Answers false for a command shorter than its
// record, which ends the walk.
inline __attribute__((always_inline)) bool ZCGraphicStreamEngineBase::Dispatch(char* command, int32_t id, size_t length,
                                                                               int& result, bool& keepGoing)
{
    // The record of the command, copied so that a back end cannot change the stream.
    auto fetch = [command, length](auto& record) {
        if (length < sizeof(record)) {
            return false;
        }
        std::memcpy(&record, command, sizeof(record));
        return true;
    };
    const bool haveLevel = m_depth > 0;
    switch (id) {
    case kBeginStream: {
        SGSStream record;
        // Too deep a nesting is answered like a malformed command and ends the walk.
        if (!fetch(record) || m_depth >= kMaxLevels) {
            return false;
        }
        // The level is pushed before the back end is called, so BeginStream already sees its own
        // frame, font and name.
        RegisterBeginStream(record);
        result = BeginStream(record);
        return true;
    }
    case kBeginFrame: {
        SGSFrame record;
        if (!fetch(record) || m_depth >= kMaxLevels) {
            return false;
        }
        RegisterBeginFrame(record);
        result = BeginFrame(record);
        return true;
    }
    case kIgnoreStreamCommand:
        Ignore(id);
        return true;
    case kEndStream:
        // An end without an open level is skipped and the walk goes on.
        if (haveLevel) {
            SGSCommandHeader record;
            // The answer needs no check, since Walk has made sure of a whole header.
            fetch(record);
            result = EndStream(record);
            // Popped after the back end, which can still read the closing level. Closing the
            // outermost level stops the walk, so bytes behind it are not looked at.
            RegisterEndStream();
            keepGoing = m_depth > 0;
        }
        return true;
    case kEndFrame:
        if (haveLevel) {
            SGSCommandHeader record;
            fetch(record);
            result = EndFrame(record);
            RegisterEndFrame();
            keepGoing = m_depth > 0;
        }
        return true;
    case kDataHere:
    case kDataPtr: {
        if (length < sizeof(SGSData)) {
            return false;
        }
        // Only the fields the checks need are read; the record stays in place.
        int32_t type;
        uint32_t count;
        std::memcpy(&type, command + offsetof(SGSData, type), sizeof(type));
        std::memcpy(&count, command + offsetof(SGSData, num_elements), sizeof(count));
        // Multiplied in 64 bits: 0x40000001 elements of 4 bytes make 4294967300, where 32 bits
        // would give 4 and pass the test. The subtraction cannot go below zero after the length
        // check above. Data by pointer has no elements in the command to measure.
        if (id == kDataHere && length - sizeof(SGSData) < static_cast<uint64_t>(count) * DataTypeElementSize(type)) {
            return false;
        }
        if (!haveLevel) {
            return true;
        }
        // Data is referred to in place; the caller keeps the buffer alive.
        SGSData& data = *reinterpret_cast<SGSData*>(command);
        switch (data.purpose) {
        case kPurposeMetaData:
            MetaData(data);
            return true;
        case kPurposeResourcesBaseURL:
            // The answer is dropped, so a container that cannot be opened does not become the
            // error of the stream.
            ResourcesBaseURL(data);
            return true;
        case kPurposeRemark:
            Remark(data);
            return true;
        default:
            // Listed before the call, so Data can already find it as the latest.
            AddLatestData(m_levels[m_depth - 1], &data);
            result = Data(data);
            return true;
        }
    }
    case kRotateFrame: {
        SGSFrameRotate record;
        if (!fetch(record)) {
            return false;
        }
        if (haveLevel) {
            result = RotateFrame(record);
        }
        return true;
    }
    case kDrawPNG: {
        SGSDrawPNG record;
        if (!fetch(record)) {
            return false;
        }
        if (haveLevel) {
            result = DrawPNG(record);
        }
        return true;
    }
    case kDrawPNGAtPositionDeprecated:
    case kDrawPNGClippedDeprecated:
    case kDrawPNGScaledDeprecated: {
        SGSDrawPNGDeprecated record;
        if (!fetch(record)) {
            return false;
        }
        if (haveLevel) {
            result = id == kDrawPNGAtPositionDeprecated ? DrawPNGDeprecated(record)
                     : id == kDrawPNGClippedDeprecated  ? DrawPNGClippedDeprecated(record)
                                                        : DrawPNGScaledDeprecated(record);
        }
        return true;
    }
    case kDrawText: {
        SGSDrawText record;
        if (!fetch(record)) {
            return false;
        }
        if (haveLevel) {
            result = DrawTheText(record);
        }
        return true;
    }
    case kDrawOval: {
        SGSDrawOval record;
        if (!fetch(record)) {
            return false;
        }
        if (haveLevel) {
            result = DrawOval(record);
        }
        return true;
    }
    case kDrawVertices:
    case kClipVertices: {
        SGSDrawVertices record;
        if (!fetch(record)) {
            return false;
        }
        if (haveLevel) {
            result = id == kDrawVertices ? DrawVertices(record) : ClipVertices(record);
        }
        return true;
    }
    case kClipRect: {
        SGSClipRect record;
        if (!fetch(record)) {
            return false;
        }
        if (haveLevel) {
            result = ClipRect(record);
        }
        return true;
    }
    case kFont: {
        SGSFont record;
        if (!fetch(record)) {
            return false;
        }
        if (haveLevel) {
            result = Font(record);
        }
        return true;
    }
    case kOldStyleDraw: {
        SGSOldStyleDraw record;
        if (!fetch(record)) {
            return false;
        }
        if (haveLevel) {
            result = DrawOldStyle(record);
        }
        return true;
    }
    default:
        // Skipped by its length and no error, so a stream with commands foreign to this engine
        // still runs.
        if (haveLevel) {
            Unknown(id);
        }
        return true;
    }
}

int ZCGraphicStreamEngineBase::ExecStream(char* stream, size_t size, bool streamOfThisProcess)
{
    // Lives outside the guarded call so that an error kept before an exception is still there
    // after it.
    int status = eNoErr;
    // A back end's exception ends the execution here, not in the caller; an
    // error met before it is the answer.
    const int result = Detail::NoThrowCode([&] { return Walk(stream, size, streamOfThisProcess, status); });
    return status != eNoErr ? status : result;
}

// Steps from command to command by their stated lengths. An error from an operation is kept while
// the walk goes on; a malformed command ends it at once. The first error is the answer, so a
// failed DrawPNG followed by a malformed command gives the DrawPNG error.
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
    // A null stream runs as an empty one and gives eNoErr, whatever size was passed.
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
        int32_t id;
        int32_t length;
        std::memcpy(&id, command + offsetof(SGSCommandHeader, id), sizeof(id));
        std::memcpy(&length, command + offsetof(SGSCommandHeader, length), sizeof(length));
        // Tested before the length, which is not looked at for this id.
        if (id == kIllegalGraphicStreamCommand) {
            Illegal(id);
            keep(kErrIllegalGraphicStreamCommand);
            return status;
        }
        // Compared as signed, so negative lengths fail here and the casts to size_t below are
        // harmless. The minimum also guarantees that the offset moves forward and the loop ends.
        if (length < static_cast<int32_t>(sizeof(SGSCommandHeader))) {
            keep(eWrongObjectState);
            return status;
        }
        // Compared with what is left rather than added to the offset, which rules out overflow.
        if (static_cast<size_t>(length) > left) {
            keep(kErrIllegalGraphicStreamCommand);
            return status;
        }
        int result = eNoErr;
        if (!Dispatch(command, id, static_cast<size_t>(length), result, keepGoing)) {
            keep(kErrIllegalGraphicStreamCommand);
            return status;
        }
        keep(result);
        offset += static_cast<size_t>(length);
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
