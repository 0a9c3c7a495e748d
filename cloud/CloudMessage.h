// CloudMessage: how the cloud screens tell an outcome: a localised text in the app's message box.
#pragma once
#include <string>
#include <string_view>

namespace vendrel {

class CloudMessage {
public:
    // The text of the localisation key, with the error-number line; an empty key shows nothing.
    static void show(std::string_view key, const std::string& errorNumber = {});
    // A text as it is, an empty one too (the box then shows no message).
    static void showText(const std::string& text, const std::string& errorNumber = {});
};

} // namespace vendrel
