// XML documents: building an element tree from a 5 MB document against expat
// with no handlers and against pugixml; writing a tree against a memcpy of
// the same bytes; the name and ID maps over 50 000 elements.
#include "BenchRatio.h"
#include "xml/CXMLMaps.h"
#include "xml/CXMLTreeBuilder.h"

#include <expat.h>
#include <pugixml.hpp>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace tlTolvaV10_0_4_15;

namespace {

// About 5 MB: parameter-like records with attributes, texts and nesting.
const std::string& Document()
{
    static const std::string doc = [] {
        std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Parameters version=\"2\">\n";
        for (int i = 0; d.size() < (5u << 20); ++i) {
            d += "  <Parameter ID=\"" + std::to_string(i) + "\" Type=\"Continuous\" Flags=\"0x" +
                 std::to_string(i % 97) + "\">\n";
            d += "    <Name>Gain &amp; level " + std::to_string(i) + "</Name>\n";
            d += "    <Range min=\"-144.0\" max=\"24.0\" default=\"0.0\"/>\n";
            d += "    <Scale><Offset>0.25</Offset><Slope>1.5</Slope><Points>0 1 2 3 4 5 6 7 8 9</Points></Scale>\n";
            d += "  </Parameter>\n";
        }
        d += "</Parameters>\n";
        return d;
    }();
    return doc;
}

void BuildTree(benchmark::State& state)
{
    const std::string& doc = Document();
    for (auto _ : state) {
        XML::CXMLElement root;
        XML::CXMLTreeBuilder builder(root);
        int status = builder.BuildFromSingleBuffer(doc.data(), doc.size());
        benchmark::DoNotOptimize(status);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

void ExpatNoHandlers(benchmark::State& state)
{
    const std::string& doc = Document();
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_Status status = XML_Parse(parser, doc.data(), int(doc.size()), 1);
        benchmark::DoNotOptimize(status);
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

void PugiLoad(benchmark::State& state)
{
    const std::string& doc = Document();
    for (auto _ : state) {
        pugi::xml_document d;
        pugi::xml_parse_result r = d.load_buffer(doc.data(), doc.size());
        benchmark::DoNotOptimize(r.status);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

const XML::CXMLElement& ParsedTree()
{
    static XML::CXMLElement root;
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
        XML::WriteXMLToStream(out, &root, false, true, 0);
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
        benchmark::DoNotOptimize(map.FindElement(49999));
    }
}

// The anchors of the maps: standard multimaps keyed by standard strings.
void StdMultimapNames(benchmark::State& state)
{
    const XML::CXMLElement& root = FlatTree();
    for (auto _ : state) {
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
        std::map<std::string, XML::CXMLElement*> map;
        std::string id;
        for (XML::CXMLElement* e : root)
            if (e->GetAttrib("ID", id))
                map.emplace(id, e);
        benchmark::DoNotOptimize(map.size());
    }
}

} // namespace

BENCHMARK(BuildTree)->Unit(benchmark::kMillisecond);
BENCHMARK(ExpatNoHandlers)->Unit(benchmark::kMillisecond);
BENCHMARK(PugiLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteTree)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(MapNames)->Unit(benchmark::kMillisecond);
BENCHMARK(MapIDs)->Unit(benchmark::kMillisecond);
BENCHMARK(StdMultimapNames)->Unit(benchmark::kMillisecond);
BENCHMARK(StdMapIDs)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"BuildTree", "ExpatNoHandlers"},
                                       {"BuildTree", "PugiLoad"},
                                       {"WriteTree", "MemcpyWritten"},
                                       {"MapNames", "StdMultimapNames"},
                                       {"MapIDs", "StdMapIDs"}});
}
