// Building the parameter list from the parameter XML: the name maps handed to
// the reader and the resource it reads.
#include "algorithm/cALGORITHM.h"
#include "foundation/ZUDiagnosticLine.h"
#include "foundation/ZUNoThrow.h"

#include <string>

// Collects name-to-function and name-to-factory maps, fetches the parameter XML and fills m_Params
// and m_ParamArrays from it. PrepareParameterVec drives the sequence: the maps must be complete
// before BuildParameterList reads the XML, since the reader receives them together with the root
// element. The library's entries and the algorithm's Self hooks both feed the maps.
TOLVA_BEGIN_NAMESPACE

int32_t cALGORITHM::PrepareDisplayFunctionsMap(ZTDisplayFunctionsMap& map)
{
    // The library's entries go in first; the hook then sees them and has the last word.
    AddLibraryDisplayFunctions(map);
    return PrepareDisplayFunctionsMapSelf(map);
}

int32_t cALGORITHM::PrepareScaleFunctionsMap(ZTUserScaleFunctionsMap& map)
{
    return PrepareScaleFunctionsMapSelf(map);
}

int32_t cALGORITHM::PrepareMouseDeltaFunctionsMap(ZTMouseDeltaFunctionsMap& map)
{
    return PrepareMouseDeltaFunctionsMapSelf(map);
}

int32_t cALGORITHM::PrepareDrawClassFactoryMap(ZTDrawClassFactoryMap& map)
{
    AddLibraryDrawClasses(map);
    return PrepareDrawClassFactoryMapSelf(map);
}

int32_t cALGORITHM::PrepareParamExtensionFactoryMap(ZTParamExtensionFactoryMap& map)
{
    AddLibraryParamExtensions(map);
    return PrepareParamExtensionFactoryMapSelf(map);
}

int32_t cALGORITHM::PrepareParameterVec()
{
    // The code inside allocates and calls hooks that may throw; the wrapper turns the outcome into
    // the returned code.
    return Detail::NoThrowCode([&] {
        ZTDisplayFunctionsMap displayFunctions;
        ZTUserScaleFunctionsMap scaleFunctions;
        ZTMouseDeltaFunctionsMap mouseDeltaFunctions;
        // The hooks run after the library's entries, so they may replace them.
        PrepareDisplayFunctionsMap(displayFunctions);
        // Scale and mouse functions have no library entries, so their hooks are called directly.
        PrepareScaleFunctionsMapSelf(scaleFunctions);
        // The draw class and extension factories go into members and outlive this call, while the
        // three function maps are locals that end with it.
        PrepareDrawClassFactoryMap(m_DrawClassFactories);
        PrepareMouseDeltaFunctionsMapSelf(mouseDeltaFunctions);
        PrepareParamExtensionFactoryMap(m_ExtensionFactories);
        return int(BuildParameterList(displayFunctions, scaleFunctions, mouseDeltaFunctions, m_DrawClassFactories,
                                      m_ExtensionFactories));
    });
}

int32_t cALGORITHM::BuildParameterList(ZTDisplayFunctionsMap& displayFunctions, ZTUserScaleFunctionsMap& scaleFunctions,
                                       ZTMouseDeltaFunctionsMap& mouseDeltaFunctions,
                                       ZTDrawClassFactoryMap& drawClasses, ZTParamExtensionFactoryMap& extensions)
{
    XML::CXMLElement* root = nullptr;
    int code = GetAndFilterXMLResourceByComponentInfo(*this, ZCResKey("ParamXML", m_ParamXMLResID), m_CD, root);
    // A read that reports success without a root element is turned into an error here, so the
    // reader below is not handed a null root.
    if (code == eNoErr && root == nullptr)
        code = eGenericErr;
    if (code != eNoErr) {
        // The line carries the resource ID, the code and its name, because the caller gets only
        // the number.
        Detail::WriteDiagnosticLine("ParamXML " + std::to_string(m_ParamXMLResID) +
                                    " not read: " + std::to_string(code) + " (" + ZTErrName(code) +
                                    "); the algorithm has no parameters");
        return code;
    }
    return ReadParametersXML(root, displayFunctions, scaleFunctions, mouseDeltaFunctions, drawClasses, extensions);
}

int32_t cALGORITHM::ReadParametersXML(const XML::CXMLElement* root, ZTDisplayFunctionsMap& displayFunctions,
                                      ZTUserScaleFunctionsMap& scaleFunctions,
                                      ZTMouseDeltaFunctionsMap& mouseDeltaFunctions, ZTDrawClassFactoryMap& drawClasses,
                                      ZTParamExtensionFactoryMap& extensions)
{
    ZTResContainerType** container = ResourceContainer();
    // The qualified name is needed: inside the class, the member of the same name hides the
    // namespace's function. A null container pointer is passed on as null instead of being
    // dereferenced.
    return TOLVA_NAMESPACE::ReadParametersXML(root, displayFunctions, scaleFunctions, mouseDeltaFunctions, drawClasses,
                                              extensions, container != nullptr ? *container : nullptr, m_Params,
                                              m_ParamArrays);
}

TOLVA_END_NAMESPACE
