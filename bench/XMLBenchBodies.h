#pragma once
// The two XML loops several benchmarks time: our tree built and freed, and
// expat parsing the same text with no handlers (the anchor).
#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdint>
#include <string>

#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

namespace tolva_bench {

inline void BuildTreeOf(benchmark::State& state, const std::string& doc)
{
    for (auto _ : state) {
        TOLVA_NAMESPACE::XML::CXMLElement root;
        TOLVA_NAMESPACE::XML::CXMLTreeBuilder builder(root);
        int status = builder.BuildFromSingleBuffer(doc.data(), doc.size());
        benchmark::DoNotOptimize(status);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

inline void ExpatWithoutHandlersOf(benchmark::State& state, const std::string& doc)
{
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_Status status = XML_Parse(parser, doc.data(), int(doc.size()), 1);
        benchmark::DoNotOptimize(status);
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

} // namespace tolva_bench
