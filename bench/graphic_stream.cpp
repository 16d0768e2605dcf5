// The graphic stream's hot paths against their anchors in the same run:
// writing a GUI-like stream against a hand-written appender of the same bytes
// (and copying them), writing 100 000 float vertices against copying them, and
// executing a stream with a back end that draws nothing against a minimal
// checked interpreter (and a loop that only follows the length words).
#include "BenchRatio.h"
#include "graphicstream/ZCGSArrays.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "tests/support/GraphicStreamNullEngine.h"

#include <cstring>
#include <new>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace gs = TOLVA_NAMESPACE::tlGS;

namespace {

constexpr int kFrames = 300;
constexpr unsigned kVertices = 100000;

// HandAppender::WriteGUIStream repeats this record by record, so a change here needs the same
// change there. The end records are not written by a call in sight: the scoped writers add them as
// they are destroyed, a frame at the end of its pass and the stream last.
void WriteGUIStream(gs::ZCGraphicStreamBinaryWriter& writer)
{
    tl::SGSStream head;
    head.rect = {0, 0, 800, 600};
    gs::ZCStGSStreamStructWriter stream(writer, head);
    for (int i = 0; i < kFrames; ++i) {
        // The rectangle is top, left, bottom, right, so each frame is 100 wide and 20 high and
        // moves by one in both directions; the appender stores it as x, y, width and height.
        gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(i, i, i + 20, i + 100), i);
        writer.Remark("control");
        writer.Font("Sans", 12, tl::ZCRGBAColor(0, 0, 0, 255), 0);
        writer.DrawTheText("Gain 0.0 dB", i);
        writer.DrawPNG(short(1000 + i % 8));
        writer.DrawSolidRect(tl::ZCRGBAColor(255, 0, 0, 255), tl::ZURect<short>(0, 0, 20, 100));
    }
}

// The reference stream is built on the first call and then shared by the benchmarks that check,
// copy or execute it. The bytes are copied out because the writer lives only inside the lambda.
const std::vector<char>& GUIStreamBytes()
{
    static const std::vector<char> bytes = [] {
        gs::ZCGraphicStreamBinaryWriter writer;
        // The remarks have to be switched on as in WriterGUIStream, since the appender writes a
        // remark in each frame and the bytes are compared.
        writer.ActivateRemarks(true);
        WriteGUIStream(writer);
        tl::Utils::ZCStMemObj& b = writer.GetStreamMemObj();
        return std::vector<char>(b.GetPtr(), b.GetPtrEnd());
    }();
    return bytes;
}

// The same frame built by hand into a reused vector: each record laid out in
// place with its fields, no writer in between.
class HandAppender {
public:
    // Only the length goes back to zero. The memory is kept, so a round after the first allocates
    // nothing.
    void Clear() { m_size = 0; }
    std::vector<char> Bytes() const { return std::vector<char>(m_bytes.begin(), m_bytes.begin() + m_size); }
    const char* Data() const { return m_bytes.data(); }

    void WriteGUIStream()
    {
        // A reference from Put is valid only until the next record is added, because Grow may move
        // the vector's memory. That is why the fields of a record are filled in before the next
        // Put, Text or Data.
        tl::SGSStream& stream = Put<tl::SGSStream>();
        stream.rect = {0, 0, 800, 600};
        for (int i = 0; i < kFrames; ++i) {
            tl::SGSFrame& frame = Put<tl::SGSFrame>();
            frame.owner = i;
            frame.rect = {i, i, 100, 20};
            Text(gs::kPurposeRemark, "control", 7);
            tl::SGSFont& font = Put<tl::SGSFont>();
            std::memcpy(font.name, "Sans", 4);
            font.size = 12;
            font.color = {0, 0, 0, 255};
            Text(gs::kPurposeText, "Gain 0.0 dB", 11);
            Put<tl::SGSDrawText>().owner = i;
            Put<tl::SGSDrawPNG>().ResID = 1000 + i % 8;
            // The solid rectangle becomes four corners, 100 wide and 20 high, followed by a
            // polygon record. The count of 8 is in numbers, not points.
            const short points[8] = {0, 0, 100, 0, 100, 20, 0, 20};
            Data(gs::kTypeInt16, gs::kPurposePoint2D, 8, points, sizeof(points));
            tl::SGSDrawVertices& shape = Put<tl::SGSDrawVertices>();
            shape.method = gs::kMethodPolygon;
            shape.flags = 1u << tl::SGSDrawVertices::eNoAntialias;
            shape.draw_color = {255, 0, 0, 255};
            // A record without fields of its own is just the header: an id and a length of 8
            // bytes.
            Put<tl::SGSCommandHeader>() = {gs::kEndFrame, 8};
        }
        Put<tl::SGSCommandHeader>() = {gs::kEndStream, 8};
    }

private:
    // The vector only grows; its bytes past m_size are reused, not cleared.
    char* Grow(size_t n)
    {
        const size_t at = m_size;
        // m_size never exceeds the size of the vector, so the subtraction can't wrap. Growing to
        // twice the needed size keeps moves rare: 100 bytes needed in an empty vector make it 200.
        if (m_bytes.size() - at < n) {
            m_bytes.resize(2 * (at + n));
        }
        m_size = at + n;
        return m_bytes.data() + at;
    }
    // Without parentheses, new runs only the default initialisers of the record. The ids and
    // lengths that WriteGUIStream doesn't set come from there, and a field without an initialiser
    // would keep what an earlier round left in the memory.
    template <class Record> Record& Put() { return *::new (Grow(sizeof(Record))) Record; }
    void Data(int32_t type, int32_t purpose, uint32_t count, const void* payload, uint32_t bytes)
    {
        // Fills up to a multiple of four: 7 and 11 bytes of text both get one more, while 16 bytes
        // get none.
        const uint32_t pad = (4 - bytes % 4) % 4;
        // Header, payload and padding are reserved in one step, so that `at` and `head` stay valid
        // until the record is complete.
        char* at = Grow(sizeof(tl::SGSData) + bytes + pad);
        tl::SGSData& head = *::new (at) tl::SGSData;
        // The length counts the padding as well, so a reader that adds it lands on the next
        // header. The element count below does not include it.
        head.header.length = int32_t(sizeof(tl::SGSData) + bytes + pad);
        head.type = type;
        head.purpose = purpose;
        head.num_elements = count;
        std::memcpy(at + sizeof(tl::SGSData), payload, bytes);
        // The padding is part of the bytes compared in AppenderGUIStream, so its value has to
        // agree with the writer's.
        std::memset(at + sizeof(tl::SGSData) + bytes, 0x5F, pad);
    }
    void Text(int32_t purpose, const char* text, uint32_t length)
    {
        Data(gs::kTypeChar, purpose, length, text, length);
    }

    std::vector<char> m_bytes;
    size_t m_size = 0;
};

void WriterGUIStream(benchmark::State& state)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    writer.ActivateRemarks(true);
    for (auto _ : state) {
        writer.ClearStream();
        WriteGUIStream(writer);
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtr());
    }
    // The size of one stream times the rounds, counted the same way for writer, appender and copy,
    // which makes their throughputs comparable.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(GUIStreamBytes().size()));
}

void AppenderGUIStream(benchmark::State& state)
{
    HandAppender appender;
    appender.WriteGUIStream();
    // A faster appender proves nothing if it writes something else, so a difference stops this
    // benchmark before the loop. The first build has also brought the buffer to its full size.
    if (appender.Bytes() != GUIStreamBytes()) {
        state.SkipWithError("the hand-written appender's bytes differ from the writer's");
        return;
    }
    for (auto _ : state) {
        appender.Clear();
        appender.WriteGUIStream();
        benchmark::DoNotOptimize(appender.Data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(GUIStreamBytes().size()));
}

void MemcpyGUIStream(benchmark::State& state)
{
    const std::vector<char>& bytes = GUIStreamBytes();
    std::vector<char> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler treat the copied bytes as read, so the memcpy can't be dropped as a
        // store nobody uses.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// Both vertex benchmarks take their points from this one vector, so they move the same data.
const std::vector<tl::ZCPoint2D<float>>& Vertices()
{
    static const std::vector<tl::ZCPoint2D<float>> points = [] {
        std::vector<tl::ZCPoint2D<float>> v;
        for (unsigned i = 0; i < kVertices; ++i) {
            v.emplace_back(float(i), float(i % 97));
        }
        return v;
    }();
    return points;
}

void ArraysFloatVertices(benchmark::State& state)
{
    gs::ZCGSArrays arrays;
    // The points are added once, outside the loop; a round only writes them out.
    arrays.AddPoints_2Df(Vertices());
    gs::ZCGraphicStreamBinaryWriter writer(0); // inline: the vertex bytes are copied
    for (auto _ : state) {
        writer.ClearStream();
        arrays.GetDrawInstructionsLineStrip(writer, tl::SGSScale(), tl::SGSSize());
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtr());
    }
}

void MemcpyFloatVertices(benchmark::State& state)
{
    const auto& points = Vertices();
    std::vector<char> target(points.size() * sizeof(points[0]));
    for (auto _ : state) {
        std::memcpy(target.data(), points.data(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

void ExecStreamNullBackEnd(benchmark::State& state)
{
    // A private copy, so the shared bytes stay as they are whatever is done through the pointer.
    // MiniInterpreterNullBackEnd works on a copy too.
    std::vector<char> bytes = GUIStreamBytes();
    tolva_test::GraphicStreamNullEngine engine;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.ExecStream(bytes.data(), bytes.size()));
    }
}

// The least a checked interpreter does: bounds of every command and its
// record, a switch on the id, the record copied out, one virtual call.
class MiniBackEnd {
public:
    virtual ~MiniBackEnd() = default;
    virtual int Command(int32_t id, const void* record) = 0;
};

class MiniNullBackEnd : public MiniBackEnd {
public:
    int Command(int32_t, const void*) override { return 0; }
};

// Returns -1 if the command is shorter than its record, before anything is copied. A longer
// command is accepted and its tail ignored. The memcpy also spares the stream any need for
// alignment.
template <class Record> int CopyAndCall(MiniBackEnd& backEnd, int32_t id, const char* command, size_t length)
{
    if (length < sizeof(Record)) {
        return -1;
    }
    Record record;
    std::memcpy(&record, command, sizeof(Record));
    return backEnd.Command(id, &record);
}

int MiniInterpret(MiniBackEnd& backEnd, const char* stream, size_t size)
{
    // Keeps the first result that isn't zero while the remaining commands still run. A malformed
    // command is different: it ends the walk at once with -1.
    int status = 0;
    size_t at = 0;
    // Stops when less than a header is left, so an empty stream returns 0 and a few stray bytes at
    // the end are ignored.
    while (at + sizeof(tl::SGSCommandHeader) <= size) {
        const char* command = stream + at;
        tl::SGSCommandHeader header;
        std::memcpy(&header, command, sizeof(header));
        // The lower limit rejects negative lengths before the cast and guarantees progress, as a
        // length of 0 would keep the loop in place. The upper limit keeps the command inside the
        // stream; `at` is never beyond size, so the subtraction can't wrap.
        if (header.length < 8 || size_t(header.length) > size - at) {
            return -1;
        }
        const size_t length = size_t(header.length);
        int result = 0;
        switch (header.id) {
        case gs::kBeginStream:
            result = CopyAndCall<tl::SGSStream>(backEnd, header.id, command, length);
            break;
        case gs::kBeginFrame:
            result = CopyAndCall<tl::SGSFrame>(backEnd, header.id, command, length);
            break;
        case gs::kFont:
            result = CopyAndCall<tl::SGSFont>(backEnd, header.id, command, length);
            break;
        case gs::kDrawText:
            result = CopyAndCall<tl::SGSDrawText>(backEnd, header.id, command, length);
            break;
        case gs::kDrawPNG:
            result = CopyAndCall<tl::SGSDrawPNG>(backEnd, header.id, command, length);
            break;
        case gs::kDrawVertices:
            result = CopyAndCall<tl::SGSDrawVertices>(backEnd, header.id, command, length);
            break;
        case gs::kDataHere: {
            if (length < sizeof(tl::SGSData)) {
                return -1;
            }
            uint32_t count;
            int32_t type;
            // After the id and length come the type at offset 8, the purpose at 12 and the count
            // at 16.
            std::memcpy(&type, command + 8, 4);
            std::memcpy(&count, command + 16, 4);
            // Multiplied in 64 bits, because 2^30 elements of 4 bytes would come out as 0 in 32
            // bits and pass the test. The payload may be larger than the product, which leaves
            // room for the padding.
            if (uint64_t(count) * gs::DataTypeElementSize(type) > length - sizeof(tl::SGSData)) {
                return -1;
            }
            // The data is passed where it lies, without a copy, since its size varies from command
            // to command.
            result = backEnd.Command(header.id, command);
            break;
        }
        default:
            // Any other id, among them the ends of frames and of the stream, is handed on as a
            // bare header.
            result = CopyAndCall<tl::SGSCommandHeader>(backEnd, header.id, command, length);
            break;
        }
        if (status == 0) {
            status = result;
        }
        at += length;
    }
    return status;
}

void MiniInterpreterNullBackEnd(benchmark::State& state)
{
    std::vector<char> bytes = GUIStreamBytes();
    MiniNullBackEnd null;
    MiniBackEnd* backEnd = &null;
    // Hides from the compiler which class the pointer refers to, so that the virtual call stays a
    // real one.
    benchmark::DoNotOptimize(backEnd);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MiniInterpret(*backEnd, bytes.data(), bytes.size()));
    }
}

// A floor for any interpreter: it reads the length at offset 4, moves on and counts, without
// looking at ids or records. Lengths below 8 end the walk, which would otherwise not advance.
void FollowLengthWords(benchmark::State& state)
{
    const std::vector<char>& bytes = GUIStreamBytes();
    for (auto _ : state) {
        size_t at = 0;
        unsigned commands = 0;
        while (at + 8 <= bytes.size()) {
            int32_t length;
            std::memcpy(&length, bytes.data() + at + 4, 4);
            if (length < 8) {
                break;
            }
            at += size_t(length);
            ++commands;
        }
        benchmark::DoNotOptimize(commands);
    }
}

BENCHMARK(WriterGUIStream);
BENCHMARK(AppenderGUIStream);
BENCHMARK(MemcpyGUIStream);
BENCHMARK(ArraysFloatVertices);
BENCHMARK(MemcpyFloatVertices);
BENCHMARK(ExecStreamNullBackEnd);
BENCHMARK(MiniInterpreterNullBackEnd);
BENCHMARK(FollowLengthWords);

} // namespace

int main(int argc, char** argv)
{
    // Writer and interpreter are each paired with an anchor that does comparable work and with one
    // that does far less. The names are those of the registered functions, so renaming one means
    // changing it here.
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"WriterGUIStream", "AppenderGUIStream"},
                                       {"WriterGUIStream", "MemcpyGUIStream"},
                                       {"ArraysFloatVertices", "MemcpyFloatVertices"},
                                       {"ExecStreamNullBackEnd", "MiniInterpreterNullBackEnd"},
                                       {"ExecStreamNullBackEnd", "FollowLengthWords"}});
}
