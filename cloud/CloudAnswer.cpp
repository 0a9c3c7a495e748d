// CloudAnswer: an answer body read as a JSON object with an integer "status".
#include "cloud/CloudAnswer.h"

#include <utility>

namespace vendrel {

CloudAnswer CloudAnswer::read(std::string body) {
    CloudAnswer answer;
    answer.document = plat::JsonDocument::parse(std::move(body));
    const plat::JsonValue root = answer.root();
    if (!root.isObject() || root.size() == 0) {
        answer.document.reset();
        return answer;
    }
    const plat::JsonValue status = root["status"];
    answer.kind = status.isMissing() ? Kind::NoStatus : Kind::Status;
    answer.status = status.asInt();
    return answer;
}

} // namespace vendrel
