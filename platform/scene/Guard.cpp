// The callback guard's report: the exception's message, the callback, and the component type and object path.
#include "platform/scene/Guard.h"

#include <exception>
#include <string>

#include "platform/scene/Log.h"
#include "platform/scene/Object.h"

namespace plat {

void reportException(const Object* where, std::string_view callback) noexcept {
    try {
        std::string what;
        try {
            throw;
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
            what = "unknown exception";
        }
        std::string message = "exception in ";
        message.append(callback);
        if (where)
            message.append(" of ").append(where->describe());
        message.append(": ").append(what);
        Log::error(message);
    } catch (...) {
        // Out of memory while reporting: nothing more can be said.
    }
}

} // namespace plat
