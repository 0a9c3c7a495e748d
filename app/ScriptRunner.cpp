// ScriptRunner: splitting script lines into arguments and carrying out each command on the harness.
#include "app/ScriptRunner.h"

#include <chrono>
#include <exception>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "media/PhotoDecoder.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/Numbers.h"
#include "testing/Harness.h"

namespace vendrel {
namespace {

// A line that cannot run: a bad command or argument, a failed expectation, or a path that names no object.
struct LineFailure {
    std::string reason;
};

// Takes arguments off the front of a line's remaining text.
class Arguments {
public:
    explicit Arguments(std::string_view rest) : rest_(rest) {}

    // The next argument; `last` lets an unquoted one run to the end of the line.
    std::string next(std::string_view what, bool last) {
        skipBlanks();
        if (rest_.empty())
            throw LineFailure{"missing " + std::string(what)};
        std::string value;
        if (rest_.front() == '"') {
            value = takeQuoted();
        } else if (last) {
            value = std::string(plat::Numbers::trimBlanks(rest_));
            rest_ = {};
        } else {
            std::size_t end = 0;
            while (end < rest_.size() && !plat::Numbers::isBlank(rest_[end]))
                ++end;
            value = std::string(rest_.substr(0, end));
            rest_.remove_prefix(end);
        }
        if (last)
            expectEnd();
        return value;
    }

    // Unquoted words taken from the end of the line, for the numbers that follow a path.
    std::vector<std::string> takeLastWords(int count) {
        std::vector<std::string> words(static_cast<std::size_t>(count));
        for (int i = count - 1; i >= 0; --i) {
            rest_ = plat::Numbers::trimBlanks(rest_);
            std::size_t start = rest_.size();
            while (start > 0 && !plat::Numbers::isBlank(rest_[start - 1]))
                --start;
            if (start == rest_.size())
                throw LineFailure{"missing arguments"};
            words[std::size_t(i)] = std::string(rest_.substr(start));
            rest_ = rest_.substr(0, start);
        }
        return words;
    }

    // A quoted argument that ends the line, taken off it; nullopt when the line does not end with one.
    std::optional<std::string> takeLastQuoted() {
        const std::string_view line = plat::Numbers::trimBlanks(rest_);
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '"')
                continue;
            Arguments quoted(line.substr(i));
            std::string value = quoted.takeQuoted();
            if (quoted.rest_.empty()) {
                rest_ = line.substr(0, i);
                return value;
            }
            i = line.size() - quoted.rest_.size() - 1; // on after the closing quote
        }
        return std::nullopt;
    }

private:
    void skipBlanks() {
        while (!rest_.empty() && plat::Numbers::isBlank(rest_.front()))
            rest_.remove_prefix(1);
    }

    void expectEnd() {
        skipBlanks();
        if (!rest_.empty())
            throw LineFailure{"unexpected text after the last argument: \"" + std::string(rest_) + "\""};
    }

    std::string takeQuoted() {
        std::string value;
        for (std::size_t i = 1; i < rest_.size(); ++i) {
            const char c = rest_[i];
            if (c == '"') {
                rest_.remove_prefix(i + 1);
                return value;
            }
            if (c == '\\' && i + 1 < rest_.size())
                value += rest_[++i];
            else
                value += c;
        }
        throw LineFailure{"unclosed quote"};
    }

    std::string_view rest_;
};

float number(const std::string& text, std::string_view what) {
    if (std::optional<float> value = plat::Numbers::parseFloat(text))
        return *value;
    throw LineFailure{std::string(what) + " must be a number, not \"" + text + "\""};
}

int count(const std::string& text, std::string_view what) {
    std::optional<int> value = plat::Numbers::parseInt(text);
    if (!value || *value < 0)
        throw LineFailure{std::string(what) + " must be a whole number of frames, not \"" + text + "\""};
    return *value;
}

void runLine(std::string_view command, Arguments args, testing::Harness& harness) {
    if (command == "tap") {
        harness.tap(args.next("PATH", true));
    } else if (command == "type") {
        const std::string path = args.next("PATH", false);
        harness.type(path, args.next("TEXT", true));
    } else if (command == "clear") {
        harness.clear(args.next("PATH", true));
    } else if (command == "fixed-clock") {
        // Read before the scene is built (asksForFixedClock); here it only has to be a known command.
    } else if (command == "drag") {
        const std::vector<std::string> numbers = args.takeLastWords(3);
        const std::string path = args.next("PATH", true);
        harness.drag(path, number(numbers[0], "DX"), number(numbers[1], "DY"), count(numbers[2], "FRAMES"));
    } else if (command == "call") {
        // A text argument is quoted, so a path with blanks still ends at the method's name.
        const std::optional<std::string> arg = args.takeLastQuoted();
        const std::string method = args.takeLastWords(1)[0];
        harness.call(args.next("PATH", true), method, arg.value_or(""));
    } else if (command == "step") {
        // Photos decode on worker threads; each scripted frame lets them finish, as real frames would take time.
        for (int frames = count(args.next("N", true), "N"); frames > 0; --frames) {
            harness.step();
            PhotoDecoder::waitUntilIdle(std::chrono::seconds(2));
        }
    } else if (command == "wait-web") {
        // Web answers come in real time: frames go on, a millisecond apart, until no request is left and the
        // connecting popup is closed (an answer may start the next request; a large body is made before its
        // request), or half a minute has passed.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int quiet = 0; quiet < 3 && std::chrono::steady_clock::now() < end;) {
            harness.step();
            const plat::GameObject* connecting = harness.scene().find("Canvas/Popup connecting/panel");
            const bool busy = (plat::HttpClient::instance && plat::HttpClient::instance->inFlight() > 0) ||
                              (connecting && connecting->activeInHierarchy());
            quiet = busy ? 0 : quiet + 1;
            if (busy)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    } else if (command == "expect-text") {
        const std::string path = args.next("PATH", false);
        const std::string expected = args.next("TEXT", true);
        const std::string actual = harness.text(path);
        if (actual != expected)
            throw LineFailure{"expected \"" + expected + "\", found \"" + actual + "\""};
    } else if (command == "expect-visible") {
        const std::string path = args.next("PATH", true);
        if (!harness.isVisible(path))
            throw LineFailure{"\"" + path + "\" is not visible"};
    } else if (command == "expect-on-screen") {
        const std::string path = args.next("PATH", true);
        if (const std::optional<std::string> why = harness.unreachable(path))
            throw LineFailure{"\"" + path + "\" is not on the screen: " + *why};
    } else if (command == "screenshot") {
        const std::string file = args.next("FILE", true);
        if (!harness.screenshot(file))
            throw LineFailure{"the screenshot was not written"};
    } else {
        throw LineFailure{"unknown command \"" + std::string(command) + "\""};
    }
}

} // namespace

bool ScriptRunner::asksForFixedClock(std::string_view script) {
    std::size_t start = 0;
    while (start <= script.size()) {
        const std::size_t end = std::min(script.find('\n', start), script.size());
        if (plat::Numbers::trimBlanks(script.substr(start, end - start)) == "fixed-clock")
            return true;
        start = end + 1;
    }
    return false;
}

int ScriptRunner::run(std::istream& script, const std::string& scriptName, testing::Harness& harness,
                      std::ostream& errors) {
    std::string line;
    for (int lineNumber = 1; std::getline(script, line); ++lineNumber) {
        const std::string_view text = plat::Numbers::trimBlanks(line);
        if (text.empty() || text.front() == '#')
            continue;
        std::size_t end = 0;
        while (end < text.size() && !plat::Numbers::isBlank(text[end]))
            ++end;
        try {
            runLine(text.substr(0, end), Arguments(text.substr(end)), harness);
        } catch (const LineFailure& failure) {
            errors << scriptName << ":" << lineNumber << ": " << text << "\n  " << failure.reason << "\n";
            return 1;
        } catch (const std::exception& error) { // HarnessError: a path that names no object, among others
            errors << scriptName << ":" << lineNumber << ": " << text << "\n  " << error.what() << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace vendrel
