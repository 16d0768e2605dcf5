// A plug-in module that links the library and does through its C functions
// what a host makes it do: an instance is created, used (its parameters from
// its own resources, a graphic stream, a worker thread, a detached child) and
// disposed. The unload test loads it with dlopen into a process that does not
// link the library.
#include "files/ZCStPath.h"
#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUStringConversions.h"
#include "foundation/tlThread.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "graphicstream/ZCGraphicStreamToYAML.h"
#include "params/DisplayFunctions.h"
#include "params/ZCParam_Base.h"
#include "platform/PlatformSystem.h"
#include "xml/CXMLElement.h"
#include "xml/XMLResource.h"

#include <cstring>
#include <deque>
#include <string>

#define TOLVA_TEST_PLUGIN_API extern "C" __attribute__((visibility("default")))

namespace tl = TOLVA_NAMESPACE;
namespace gs = TOLVA_NAMESPACE::tlGS;

namespace {

// Counts the instances this copy of the module made: 1 after a fresh load.
int g_made = 0;

struct Instance {
    explicit Instance(const char* moduleFile) : resources(tl::FM::ZCStPath(moduleFile)) {}
    tl::RM::ZCStResContainer resources;
    std::deque<tl::ZCParam_Base> params;
    tl::ZTDisplayFunctionsMap displays;
};

std::string Attrib(const tl::XML::CXMLElement& e, const char* name)
{
    std::string value;
    return e.GetAttrib(name, value) ? value : std::string();
}

int Worker(intptr_t word)
{
    return static_cast<int>(static_cast<const Instance*>(reinterpret_cast<void*>(word))->params.size());
}

} // namespace

TOLVA_TEST_PLUGIN_API void* TolvaTestPluginCreate(const char* moduleFile)
{
    auto* instance = new (std::nothrow) Instance(moduleFile);
    if (instance != nullptr)
        ++g_made;
    return instance;
}

// 0, or the first failing step's error code.
TOLVA_TEST_PLUGIN_API int TolvaTestPluginUse(void* handle)
{
    auto& self = *static_cast<Instance*>(handle);
    if (!self.resources.IsValid())
        return self.resources.GetError();
    tl::XML::CXMLElement* paramXML = nullptr;
    if (const int err = tl::GetXMLResource(self.resources, tl::ZCResKey("PARAMXML", 1000), paramXML))
        return err;
    tl::AddLibraryDisplayFunctions(self.displays);
    for (const tl::XML::CXMLElement* e : *paramXML) {
        if (std::strcmp(e->GetNameText(), "Param") != 0)
            continue;
        tl::ZCParam_Base& p = self.params.emplace_back();
        p.m_Name = Attrib(*e, "Name").c_str();
        p.SetScaleLin(tl::ZUAtof(Attrib(*e, "Min").c_str()), tl::ZUAtof(Attrib(*e, "Max").c_str()),
                      tl::ZUAtof(Attrib(*e, "Resolution").c_str()));
        p.SetDisplayFunc(tl::ChooseDisplayFunction(self.displays, Attrib(*e, "Display").c_str(), &p));
        p.SetRealWorldAndUpdate(tl::ZUAtof(Attrib(*e, "Initial").c_str()), tl::eSetupA);
        p.UpdateValueString(tl::eSetupA);
    }
    if (self.params.size() != 2)
        return tl::eGenericErr;

    gs::ZCGraphicStreamBinaryWriter writer(0);
    {
        tl::SGSStream head;
        head.rect.w = 64;
        head.rect.h = 32;
        gs::ZCStGSStreamStructWriter stream(writer, head);
        writer.DrawSolidRect(tl::ZCRGBAColor(32, 40, 56), tl::ZURect<short>(0, 0, 32, 64));
        writer.Font("Sans", 12, tl::ZCRGBAColor(235, 235, 235), 0);
        writer.DrawTheText(self.params.front().GetStringValue().c_str(), 2);
    }
    gs::ZCGraphicStreamToYAML yaml;
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    if (const int err = yaml.ExecStream(bytes.GetPtr(), bytes.GetPtrSize(), true))
        return err;

    const tl::tlThread::ZTThreadHandle thread = tl::tlThread::StartThread(&Worker, intptr_t(&self), 2);
    int counted = -1;
    if (!tl::tlThread::WaitForThread(thread, &counted, -1) || counted != 2)
        return tl::eGenericErr;
    // Starts the library's reaper of detached children.
    return tl::Platform::SpawnDetached({"true"});
}

TOLVA_TEST_PLUGIN_API void TolvaTestPluginDispose(void* handle)
{
    delete static_cast<Instance*>(handle);
}

TOLVA_TEST_PLUGIN_API int TolvaTestPluginInstancesMade()
{
    return g_made;
}
