// StoreError: errno values in the terms the user is told, and their short names for diagnostics.
#include "platform/store/StoreError.h"

#include <cerrno>

namespace plat {

// Folds errno values into the few StoreError cases, which describe() then turns into fixed texts;
// neither keeps state. No errno value yields Locked here.
StoreError storeErrorOf(int error) {
    switch (error) {
    case 0:
        return StoreError::None;
    case ENOENT:
        return StoreError::NotFound;
    // An open that refuses to follow links reports one as ELOOP, or EMLINK on some systems; ENXIO
    // can come from a pipe without a reader or from a socket.
    case EISDIR:
    case ENOTDIR:
    case ELOOP:
    case ENXIO:
    case EMLINK:
        return StoreError::NotAFile;
    case EACCES:
    case EPERM:
    case EROFS:
        return StoreError::NoPermission;
    case ENOSPC:
    case EDQUOT:
        return StoreError::DiskFull;
    case EFBIG:
        return StoreError::TooLarge;
    // EIO, for instance, ends here and its number is lost, so a caller that wants the detail logs
    // it itself, as fileToWrite does.
    default:
        return StoreError::Failed;
    }
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view describe(StoreError error) {
    switch (error) {
    case StoreError::None:
        return "no error";
    case StoreError::NotFound:
        return "not found";
    case StoreError::NotAFile:
        return "not a file";
    case StoreError::NoPermission:
        return "no permission";
    case StoreError::DiskFull:
        return "disk full";
    case StoreError::TooLarge:
        return "too large";
    case StoreError::Locked:
        return "open in another instance";
    // Leaves the switch to share the final return with values outside the enum; without a default,
    // compilers can warn about an unhandled enumerator.
    case StoreError::Failed:
        break;
    }
    return "input/output error";
}

} // namespace plat
