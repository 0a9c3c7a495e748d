// CloudAnswer: the reading that every answer of the web service goes through before its status table.
#pragma once
#include <optional>
#include <string>

#include "platform/text/Json.h"

namespace vendrel {

struct CloudAnswer {
    enum class Kind {
        NoObject, // not a JSON object, or one without entries: the operation's connection-error message
        NoStatus, // an object without "status": the operation ends without a message
        Status,   // `status` holds the value, read through its text (a text that is no integer reads as 0)
    };

    Kind kind = Kind::NoObject;
    int status = 0;
    std::optional<plat::JsonDocument> document; // set for NoStatus and Status

    static CloudAnswer read(std::string body); // an answer's body text
    // The answer's object; a missing value when there is none.
    plat::JsonValue root() const { return document ? document->root() : plat::JsonValue{}; }
};

} // namespace vendrel
