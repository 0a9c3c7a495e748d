// StoreError: why a file of the data folder could not be read or written, in the terms the user is told.
#pragma once
#include <string_view>

namespace plat {

enum class StoreError {
    None,
    NotFound,     // no such file (a symbolic link inside the data folder counts as none)
    NotAFile,     // a folder, pipe, device or link stands where the file should be
    NoPermission, // the file or folder may not be read or written (read-only file system included)
    DiskFull,     // no space or quota left
    TooLarge,     // over the size the reader takes
    Locked,       // another instance holds the data folder
    Failed,       // any other input/output error
};

// The error an errno value stands for.
StoreError storeErrorOf(int error);
// A short English name for diagnostics ("no permission").
std::string_view describe(StoreError error);

} // namespace plat
