// XML documents: building an element tree from a 5 MB and a 50 MB document
// against expat with no handlers and against pugixml; writing a tree against
// pugixml's save of the same content (into a reused string and into a string
// stream) and a memcpy of the same bytes; the name and ID maps over 50 000
// elements. Before the runs it prints the memory a kept tree takes and the
// peak memory of a written 5 MB document.
#include "BenchRatio.h"
#include "XMLBenchBodies.h"
#include "xml/CXMLMaps.h"
#include "xml/CXMLTreeBuilder.h"

#include <expat.h>
#include <pugixml.hpp>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace tlTolvaV10_0_4_15;

// Peak heap bytes through operator new while a measurement is on; off, the
// replacement costs one branch. It hands out malloc blocks, so free is the
// right release.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Parses, writes and indexes XML with the program's own classes and with other libraries on the
// same input. Document() supplies the text, ParsedTree() and PugiTree() the trees to write,
// FlatTree() the elements to index; each is built on first use and kept. main sets malloc's
// thresholds, calls PrintMemory and then starts the timed runs. For the peak figures the global
// operator new and delete keep two counters, which move only while gTrack is on and have no lock,
// so one thread must do the tracked work.
bool gTrack = false;
// Counts from the moment tracking starts, so freeing a block from before that can take it below
// zero.
long long gLive = 0;
long long gPeak = 0;
} // namespace

void* operator new(std::size_t n)
{
    // A request for no bytes must still give a pointer that is not null, and malloc may answer
    // null for 0.
    void* p = std::malloc(n ? n : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    if (gTrack) {
        // The usable size, not n: delete can ask malloc for the same number again, so both sides
        // balance.
        gLive += static_cast<long long>(malloc_usable_size(p));
        if (gLive > gPeak)
            gPeak = gLive;
    }
    return p;
}
void operator delete(void* p) noexcept
{
    if (gTrack && p != nullptr)
        gLive -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    // Forwards to the unsized form, so the bytes are subtracted once and in one place.
    operator delete(p);
}

namespace {

// Parameter-like records with attributes, texts and nesting, of about
// megabytes MB.
std::string MakeDocument(unsigned megabytes)
{
    std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Parameters version=\"2\">\n";
    // The size is tested before each record, so the text exceeds the limit by less than one record
    // and the closing tag.
    for (int i = 0; d.size() < (std::size_t(megabytes) << 20); ++i) {
        d += "  <Parameter ID=\"" + std::to_string(i) + "\" Type=\"Continuous\" Flags=\"0x" + std::to_string(i % 97) +
             "\">\n";
        d += "    <Name>Gain &amp; level " + std::to_string(i) + "</Name>\n";
        d += "    <Range min=\"-144.0\" max=\"24.0\" default=\"0.0\"/>\n";
        d += "    <Scale><Offset>0.25</Offset><Slope>1.5</Slope><Points>0 1 2 3 4 5 6 7 8 9</Points></Scale>\n";
        d += "  </Parameter>\n";
    }
    d += "</Parameters>\n";
    return d;
}

const std::string& Document(unsigned megabytes = 5)
{
    static const std::string small = MakeDocument(5);
    // 5 gives the small document and any other number the 50 MB one, which is built only when it
    // is first asked for.
    if (megabytes == 5)
        return small;
    static const std::string large = MakeDocument(50);
    return large;
}

void BuildTree(benchmark::State& state)
{
    tolva_bench::BuildTreeOf(state, Document(unsigned(state.range(0))));
}

void ExpatNoHandlers(benchmark::State& state)
{
    tolva_bench::ExpatWithoutHandlersOf(state, Document(unsigned(state.range(0))));
}

// Not an anchor: expat with the handlers the builder sets, doing nothing,
// shows what reporting the document costs expat itself.
void XMLCALL NoStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL NoEnd(void*, const XML_Char*) {}
void XMLCALL NoCharacters(void*, const XML_Char*, int) {}
void XMLCALL NoCDATA(void*) {}
void XMLCALL NoDecl(void*, const XML_Char*, const XML_Char*, int) {}

void ExpatEmptyHandlers(benchmark::State& state)
{
    const std::string& doc = Document(unsigned(state.range(0)));
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, NoStart, NoEnd);
        XML_SetCharacterDataHandler(parser, NoCharacters);
        XML_SetCdataSectionHandler(parser, NoCDATA, NoCDATA);
        XML_SetXmlDeclHandler(parser, NoDecl);
        // Receives what the handlers above do not claim, such as the line break after the XML
        // declaration.
        XML_SetDefaultHandler(parser, NoCharacters);
        // The whole text goes in as the final piece, so one call is the complete parse. The length
        // is an int, which has ample room for 50 MB.
        XML_Status status = XML_Parse(parser, doc.data(), int(doc.size()), 1);
        benchmark::DoNotOptimize(status);
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

void PugiLoad(benchmark::State& state)
{
    const std::string& doc = Document(unsigned(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document d;
        // load_buffer parses a copy of its own and leaves doc unchanged for the next iteration;
        // that copy and the release of the tree at the end of the scope are timed too.
        pugi::xml_parse_result r = d.load_buffer(doc.data(), doc.size());
        benchmark::DoNotOptimize(r.status);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

const XML::CXMLElement& ParsedTree()
{
    static XML::CXMLElement root;
    // The static bool is there to run the parse exactly once, into the root declared before it.
    static bool parsed = [] {
        XML::CXMLTreeBuilder builder(root);
        return builder.BuildFromSingleBuffer(Document().data(), Document().size()) == 0;
    }();
    (void)parsed;
    return root;
}

void WriteTree(benchmark::State& state)
{
    const XML::CXMLElement& root = ParsedTree();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        // The three trailing arguments are the same wherever this tree is written, so the sizes
        // and the text given to pugixml agree.
        XML::WriteXMLToStream(out, &root, false, true, 0);
        bytes = static_cast<std::size_t>(out.tellp());
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void WriteTreeToString(benchmark::State& state)
{
    const XML::CXMLElement& root = ParsedTree();
    std::string out;
    for (auto _ : state) {
        // Keeps the capacity, so after the first iteration the string need not grow.
        out.clear();
        XML::WriteXMLToString(out, &root, false, true, 0);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}

// pugixml's tree of the very text we write, saved with the same indentation.
const pugi::xml_document& PugiTree()
{
    static pugi::xml_document d;
    static bool loaded = [] {
        // May end with the lambda, because load_buffer copies the text.
        std::string text;
        XML::WriteXMLToString(text, &ParsedTree(), false, true, 0);
        return bool(d.load_buffer(text.data(), text.size()));
    }();
    (void)loaded;
    return d;
}

// pugixml hands over its output in pieces, which are appended in order. out is borrowed and must
// be set before save is called.
struct StringWriter : pugi::xml_writer {
    std::string* out;
    void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), size); }
};

void PugiSaveToString(benchmark::State& state)
{
    const pugi::xml_document& d = PugiTree();
    std::string out;
    StringWriter writer;
    writer.out = &out;
    for (auto _ : state) {
        out.clear();
        // format_no_declaration stops pugixml from adding an XML declaration of its own.
        d.save(writer, "    ", pugi::format_default | pugi::format_no_declaration);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}

void PugiSaveToStream(benchmark::State& state)
{
    const pugi::xml_document& d = PugiTree();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        d.save(out, "    ", pugi::format_default | pugi::format_no_declaration);
        bytes = static_cast<std::size_t>(out.tellp());
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void MemcpyWritten(benchmark::State& state)
{
    std::string text;
    XML::WriteXMLToString(text, &ParsedTree(), false, true, 0);
    std::vector<char> target(text.size());
    for (auto _ : state) {
        std::memcpy(target.data(), text.data(), text.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// 50 000 elements below one root, each with an ID.
const XML::CXMLElement& FlatTree()
{
    static XML::CXMLElement root = [] {
        XML::CXMLElement r("Root", "");
        for (int i = 0; i < 50000; ++i) {
            // Names alternate, 25 000 of each, and the IDs run from 0 to 49999 without a
            // duplicate.
            XML::CXMLElement* e = new XML::CXMLElement(i % 2 ? "Control" : "Parameter", "");
            e->AddAttrib("ID", i);
            r.push_back(e);
        }
        return r;
    }();
    return root;
}

void MapNames(benchmark::State& state)
{
    // The map takes a non-const pointer, so the shared tree is cast rather than copied; it must
    // come out unchanged for the other benchmarks.
    XML::CXMLElement* root = const_cast<XML::CXMLElement*>(&FlatTree());
    for (auto _ : state) {
        XML::CMapNames map(root);
        benchmark::DoNotOptimize(map.GetRoot());
    }
}

void MapIDs(benchmark::State& state)
{
    XML::CXMLElement* root = const_cast<XML::CXMLElement*>(&FlatTree());
    for (auto _ : state) {
        XML::CMapIDs map(root);
        // Looks for the ID of the element added last, so an index that stopped early would miss
        // it.
        benchmark::DoNotOptimize(map.FindElement(49999));
    }
}

// The anchors of the maps: standard multimaps keyed by standard strings.
void StdMultimapNames(benchmark::State& state)
{
    const XML::CXMLElement& root = FlatTree();
    for (auto _ : state) {
        // Two names share 50 000 elements, so a plain map would keep only two of them.
        std::multimap<std::string, XML::CXMLElement*> map;
        for (XML::CXMLElement* e : root)
            map.emplace(e->GetNameText(), e);
        benchmark::DoNotOptimize(map.size());
    }
}

void StdMapIDs(benchmark::State& state)
{
    const XML::CXMLElement& root = FlatTree();
    for (auto _ : state) {
        // The IDs are unique, so a plain map keeps each element. The string id lives outside the
        // loop to reuse its storage.
        std::map<std::string, XML::CXMLElement*> map;
        std::string id;
        for (XML::CXMLElement* e : root)
            if (e->GetAttrib("ID", id))
                map.emplace(id, e);
        benchmark::DoNotOptimize(map.size());
    }
}

} // namespace

// The number given to Arg reaches the function as range(0) and becomes part of the name, as in
// BuildTree/50.
BENCHMARK(BuildTree)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(ExpatNoHandlers)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(ExpatEmptyHandlers)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(PugiLoad)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteTree)->Unit(benchmark::kMillisecond);
BENCHMARK(PugiSaveToStream)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteTreeToString)->Unit(benchmark::kMillisecond);
BENCHMARK(PugiSaveToString)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(MapNames)->Unit(benchmark::kMillisecond);
BENCHMARK(MapIDs)->Unit(benchmark::kMillisecond);
BENCHMARK(StdMultimapNames)->Unit(benchmark::kMillisecond);
BENCHMARK(StdMapIDs)->Unit(benchmark::kMillisecond);

namespace {

long long HeapInUse()
{
    // Blocks that malloc maps on their own are not in uordblks, so hblkhd is added.
    struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
}

// Run first, while the element pool holds no storage: the heap a kept tree
// adds, and the peak of one write into a string stream.
void PrintMemory()
{
    // Fetched before the first reading, so the document's own bytes are in both readings and
    // cancel out.
    const std::string& doc = Document();
    const double size = double(doc.size());
    {
        long long before = HeapInUse();
        auto* root = new XML::CXMLElement;
        {
            // The inner block destroys the builder, so its own members are gone before the heap is
            // read again.
            XML::CXMLTreeBuilder builder(*root);
            builder.BuildFromSingleBuffer(doc.data(), doc.size());
        }
        long long ours = HeapInUse() - before;
        delete root;
        // Read again, as memory held back after deleting the first tree would otherwise be charged
        // to pugixml.
        before = HeapInUse();
        auto* d = new pugi::xml_document;
        d->load_buffer(doc.data(), doc.size());
        long long pugi = HeapInUse() - before;
        delete d;
        std::printf("kept tree of %.1f MB: ours %.2fx the document, pugixml %.2fx\n", size / 1e6, double(ours) / size,
                    double(pugi) / size);
    }
    const XML::CXMLElement& root = ParsedTree();
    std::string text;
    // Written for its length and before tracking starts, so this string is not part of the peak.
    XML::WriteXMLToString(text, &root, false, true, 0);
    const double written = double(text.size());
    {
        gLive = gPeak = 0;
        gTrack = true;
        {
            std::ostringstream out;
            XML::WriteXMLToStream(out, &root, false, true, 0);
        }
        gTrack = false;
        // Saved before the counters go back to zero for pugixml.
        long long ours = gPeak;
        gLive = gPeak = 0;
        gTrack = true;
        {
            std::ostringstream out;
            PugiTree().save(out, "    ", pugi::format_default | pugi::format_no_declaration);
        }
        gTrack = false;
        std::printf("peak heap of a %.1f MB write into a string stream: ours %.2f MB, pugixml %.2f MB\n", written / 1e6,
                    double(ours) / 1e6, double(gPeak) / 1e6);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A warm heap: freed memory stays with malloc, so no run measures faults.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // Blocks below 32 MB come from the heap, and each growth of the heap adds 64 MB to spare, so
    // it grows seldom.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    PrintMemory();
    // The names must match the registered ones, argument included. The 50 MB runs of PugiLoad and
    // ExpatEmptyHandlers have no pair here.
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"BuildTree/5", "ExpatNoHandlers/5"},
                                       {"BuildTree/50", "ExpatNoHandlers/50"},
                                       {"BuildTree/5", "PugiLoad/5"},
                                       {"ExpatEmptyHandlers/5", "ExpatNoHandlers/5"},
                                       {"WriteTree", "PugiSaveToStream"},
                                       {"WriteTreeToString", "PugiSaveToString"},
                                       {"WriteTree", "MemcpyWritten"},
                                       {"MapNames", "StdMultimapNames"},
                                       {"MapIDs", "StdMapIDs"}});
}
