#pragma once
// The one function a plug-in module exports. A host shell loads the module,
// looks the function up by name and creates the algorithm of each instance
// through it:
//
//   extern "C" cALGORITHM* <Module>CreateAlgorithm(const TolvaComponentInfo* info,
//                                                  ZTResContainerType** container);
//
// <Module> is the module's file name without ".so" ("TolvaExample.so"
// exports "TolvaExampleCreateAlgorithm"). The function builds the plug-in's
// class derived from cALGORITHM on the component and the module's resource
// container (both stay the host's) and answers it, or null when it cannot
// (a null argument, no memory); nothing may leave it as an exception. The
// host owns the algorithm: it calls Dispose, then deletes it through the
// virtual destructor. The GUI is made later by cALGORITHM::CreateGUI.
//
// A module built with hidden visibility defines the function with
//
//   TOLVA_CREATE_ALGORITHM_ENTRY(TolvaExample)
//   {
//       return info && container ? new (std::nothrow) MyAlgorithm(*info, *container) : nullptr;
//   }
//
// and then exports nothing else.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;
struct TolvaComponentInfo;
struct ZTResContainerType;

typedef cALGORITHM* (*ZTCreateAlgorithmFunc)(const TolvaComponentInfo* info, ZTResContainerType** container);

// What follows the module name in the entry point's name.
constexpr const char kCreateAlgorithmSuffix[] = "CreateAlgorithm";

TOLVA_END_NAMESPACE

// Declares (and, followed by a body, defines) the exported entry point of
// module Module.
#define TOLVA_CREATE_ALGORITHM_ENTRY(Module)                                                                           \
    extern "C" __attribute__((visibility("default"))) TOLVA_NAMESPACE::cALGORITHM* Module##CreateAlgorithm(            \
        const TOLVA_NAMESPACE::TolvaComponentInfo* info, TOLVA_NAMESPACE::ZTResContainerType** container)
