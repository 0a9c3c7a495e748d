// ScriptRunner: runs a script of taps, typing, drags, frames and expectations on the headless harness.
#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace vendrel {

namespace testing {
class Harness;
}

// One command a line; blank lines and lines whose first non-blank character is '#' are skipped:
//   tap PATH                 expect-visible PATH          step N
//   type PATH TEXT           expect-text PATH TEXT        screenshot FILE
//   drag PATH DX DY FRAMES       call PATH METHOD (a method of the object's components, by name)
//   clear PATH               fixed-clock (anywhere: the run starts at 2026-01-01 12:00 UTC instead of now)
// A PATH or TEXT holding blanks is written in double quotes (\" and \\ inside); the last argument of a command may
// also be left unquoted, and then runs to the end of the line.
class ScriptRunner {
public:
    // 0 when every line ran and held; 1 at the first failing line, which is reported on `errors` as
    // "NAME:LINE: TEXT" followed by the reason.
    // Whether a line of the script is "fixed-clock"; read before the scene is built, as the clock dates its start.
    static bool asksForFixedClock(std::string_view script);
    static int run(std::istream& script, const std::string& scriptName, testing::Harness& harness,
                   std::ostream& errors);
};

} // namespace vendrel
