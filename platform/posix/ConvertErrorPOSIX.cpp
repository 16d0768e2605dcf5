#include "platform/ConvertErrorPOSIX.h"

#include "foundation/ZTErrName.h"

#include <cerrno>

TOLVA_BEGIN_NAMESPACE

int ConvertErrorPOSIX(int error)
{
    switch (error) {
    case 0:
        return eNoErr;
    case ENOENT:  // no such file or folder
    case ENOTDIR: // a path element is no folder: the path is not found
        return ConvertErrorWIN(3);
    case EBADF: // invalid descriptor
        return ConvertErrorWIN(6);
    case ENOMEM:
        return ConvertErrorWIN(8);
    case EEXIST:
        return ConvertErrorWIN(183);
    case ENOEXEC:
    case ELIBBAD:
        return ConvertErrorWIN(193);
    default:
        return eGenericErr;
    }
}

TOLVA_END_NAMESPACE
