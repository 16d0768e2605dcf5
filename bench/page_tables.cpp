// The default page table of a GUI description of 1000 automatable controls,
// written by the automation manager (description looked up, one temporary
// automation control read and freed per "cCONTROLLER", the tree built),
// against building the same "PTLayout" tree from a list of the names with the
// XML element API. The description stays parsed, as the plug-in's GUI would
// keep it; both sides free their tree every iteration.
#include "BenchAlgorithm.h"
#include "BenchRatio.h"
#include "xml/CXMLElement.h"
#include "xml/XMLResource.h"

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kControls = 1000;
constexpr int kParams = 8;

std::string Name(int i)
{
    return "Control " + std::to_string(i);
}

std::string ParamsXML()
{
    std::string params = "<ParamXML>";
    for (int p = 0; p < kParams; ++p)
        params += "<Parameter Name=\"P" + std::to_string(p) +
                  "\"><Scale><Minimum>0</Minimum><Maximum>1</Maximum><Resolution>0.001</Resolution>"
                  "<ScaleType>linear</ScaleType></Scale></Parameter>";
    return params + "</ParamXML>";
}

std::string GUIXML()
{
    std::string gui = "<GUITree version=\"4\"><Control_List>";
    for (int i = 0; i < kControls; ++i)
        gui += "<cCONTROLLER Name=\"" + Name(i) +
               "\"><Class Type=\"Slider\"/><Flags><Automatable/></Flags>"
               "<ParameterList><Param Name=\"P" +
               std::to_string(i % kParams) + "\" UpdateGraphics=\"true\"/></ParameterList></cCONTROLLER>";
    return gui + "</Control_List></GUITree>";
}

struct PageTableBundle : tolva_bench::AlgorithmBundle {
    PageTableBundle()
        : AlgorithmBundle("bench_page_tables", "<AlgXML><cALGORITHM><AlgName>B</AlgName></cALGORITHM></AlgXML>",
                          {{"GUIXML", 1000, GUIXML()}, {"ParamXML", 1000, ParamsXML()}})
    {
        alg = std::make_unique<tolva_bench::BenchAlgorithm>(info, container->GetResContainerRefRef());
        alg->SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, reference);
        alg->FinishCreate();
        tl::XML::CXMLElement* root = nullptr;
        tl::GetXMLResource(container->GetResContainerRef(), tl::ZCResKey("GUIXML", 1000), root, held);
    }
    ~PageTableBundle()
    {
        if (held != nullptr)
            tl::RM::ReleaseResource(held);
        alg->Dispose();
        alg.reset();
    }
    std::unique_ptr<tolva_bench::BenchAlgorithm> alg;
    tl::ZTResourceType* held = nullptr;
};

// Made in main and freed before the library's statics end.
PageTableBundle* g_Bundle = nullptr;

PageTableBundle& Bundle()
{
    return *g_Bundle;
}

void WriteDefaultPageTables(benchmark::State& state)
{
    PageTableBundle& b = Bundle();
    tl::XML::CXMLElement root("Root", "");
    if (b.alg->WriteDefaultPageTablesToXML(&root) != tl::eNoErr || root.empty() || root[0]->empty() ||
        (*root[0])[0]->size() != kControls + 1) {
        state.SkipWithError("the writer did not write 1001 pages");
        return;
    }
    root.ClearSubElements();
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.alg->WriteDefaultPageTablesToXML(&root));
        root.ClearSubElements();
    }
}

// The same tree from names already at hand.
void ElementAPIAnchor(benchmark::State& state)
{
    std::vector<std::string> names;
    for (int i = 0; i < kControls; ++i)
        names.push_back(Name(i));
    tl::XML::CXMLElement root("Root", "");
    for (auto _ : state) {
        auto* layout = new tl::XML::CXMLElement("PTLayout", "");
        layout->SetAttrib("name", "PageTable 1");
        auto* table = new tl::XML::CXMLElement("PageTable", "");
        table->SetAttrib("pgsz", "1");
        table->SetAttrib("type", "PgTL");
        layout->push_back(table);
        auto* page = new tl::XML::CXMLElement("Page", "");
        page->SetAttrib("num", 1);
        page->push_back(new tl::XML::CXMLElement("ID", "Master Bypass"));
        table->push_back(page);
        int number = 1;
        for (const std::string& name : names) {
            page = new tl::XML::CXMLElement("Page", "");
            page->SetAttrib("num", ++number);
            page->push_back(new tl::XML::CXMLElement("ID", name.c_str()));
            table->push_back(page);
        }
        root.push_back(layout);
        benchmark::DoNotOptimize(root.size());
        root.ClearSubElements();
    }
}

} // namespace

BENCHMARK(WriteDefaultPageTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(ElementAPIAnchor)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    auto bundle = std::make_unique<PageTableBundle>();
    g_Bundle = bundle.get();
    const int result = tolva_bench::RunWithRatios(argc, argv, {{"WriteDefaultPageTables", "ElementAPIAnchor"}});
    g_Bundle = nullptr;
    return result;
}
