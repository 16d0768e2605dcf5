#pragma once
// The on/off value of one flag entry of the GUI description's "Flags"
// elements, read alike by the GUI and the automation manager.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE
namespace XML {
class CXMLElement;
}

namespace GUIXML {

// On, unless a "Value" attribute reads "off" in any case.
TOLVA_API bool IsFlagOn(const XML::CXMLElement* flag);

} // namespace GUIXML
TOLVA_END_NAMESPACE
