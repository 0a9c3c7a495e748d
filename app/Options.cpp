// Options: reads the command line of the vendrel program.
#include "app/Options.h"

#include <algorithm>

#include "platform/text/Numbers.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {
namespace {

// Turns the arguments into an Options value, or into a reason for refusing them. Options::parse
// walks the list once from left to right: a plain switch sets its field, and an option with a
// value fetches the next argument through a local helper. Sizes, frame counts, orientations and
// language keys are checked on the spot, while file names and the service address are stored as
// given. The first problem ends the walk with nullopt and a text in error; conflicts between
// options are tested only after the whole list is read.
std::optional<std::pair<int, int>> parseSize(const std::string& text) {
    // "1280x720" splits at index 4 into "1280" and "720". Only a lower-case x separates the two,
    // so "1280X720" is refused.
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    const std::optional<int> width = plat::Numbers::parseInt(std::string_view(text).substr(0, x));
    const std::optional<int> height = plat::Numbers::parseInt(std::string_view(text).substr(x + 1));
    constexpr int largest = 16384;
    // Both sides must lie in 1 to 16384, so "0x720" is refused. The error text for --window
    // repeats these limits and has to change with them.
    if (!width || !height || *width < 1 || *height < 1 || *width > largest || *height > largest)
        return std::nullopt;
    return std::pair{*width, *height};
}

} // namespace

// main prints this to stdout for --help and to stderr after a parse error. The option names, the
// language keys and the default of 30 frames are written out by hand, so a change to any of them
// needs a matching edit here.
const char* Options::usage() {
    return "usage: vendrel [options]\n"
           "  --data DIR           use DIR as the data folder (default $XDG_DATA_HOME/vendrel)\n"
           "  --headless           run without a window\n"
           "  --frames N           run N frames, then quit\n"
           "  --screenshot FILE    draw N frames (default 30) offscreen, no display needed; write the last to FILE\n"
           "                       as a PNG picture, then quit\n"
           "  --orientation O      the device is held in O (portrait or landscape), whatever the window's shape\n"
           "  --library-text FILE  developer option: read the library from FILE; saves go to \"userdata.dev\"\n"
           "  --script FILE        run the script FILE headless (on a fresh data folder unless --data is given)\n"
           "  --fixed-clock        a script runs at 2026-01-01 12:00 UTC instead of the real time\n"
           "  --language KEY       make KEY (eng, jpn, kor, vnm, fre, ger, brz, spn, arb, chz, hnd, itl) the app\n"
           "                       language, as the language setting would, before the scene is built\n"
           "  --service URL        the cloud service's base address (https, or http to this machine); default\n"
           "                       $VENDREL_SERVICE_URL; without one, cloud requests fail as unreachable\n"
           "  --window WxH         open the window (or a script's or screenshot's screen) W by H pixels\n"
           "  --dump-tree          print the path of every scene object after one headless frame\n"
           "  --help               show this text\n";
}

// A repeated option keeps its last value: "--frames 5 --frames 9" gives 9. On success error is
// left untouched.
std::optional<Options> Options::parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i on to the value, so the loop's own ++i then steps past it: for "--frames 10" at
        // index 0, i becomes 1 here and 2 on the next round. arg still refers to the option's
        // name, which the error texts use.
        auto value = [&]() -> const std::string* {
            // Tests only that another argument exists. One that begins with dashes is taken as the
            // value too, so "--script --headless" names a script "--headless".
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Does not end the walk: a bad argument after --help still makes the parse fail, and
            // main then reports that error instead.
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--dump-tree") {
            options.dumpTree = true;
        } else if (arg == "--fixed-clock") {
            options.fixedClock = true;
        } else if (arg == "--script") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            options.script = *v;
        } else if (arg == "--screenshot") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            options.screenshot = *v;
        } else if (arg == "--orientation") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (*v != "portrait" && *v != "landscape") {
                error = "--orientation takes portrait or landscape, not \"" + *v + "\"";
                return std::nullopt;
            }
            // main and runWindow compare against LandscapeLeft to decide whether to swap width and
            // height, so landscape has to map to exactly this value.
            options.orientation =
                *v == "portrait" ? plat::DeviceOrientation::Portrait : plat::DeviceOrientation::LandscapeLeft;
        } else if (arg == "--window") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            options.window = parseSize(*v);
            if (!options.window) {
                error = "--window takes a size such as 1280x720, from 1x1 to 16384x16384, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (arg == "--language") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            // An exact, case-sensitive match. main writes the key into the preferences, so this
            // test keeps an unlisted one out of them.
            if (std::find(LocalisationData::LANGUAGE_KEYS.begin(), LocalisationData::LANGUAGE_KEYS.end(), *v) ==
                LocalisationData::LANGUAGE_KEYS.end()) {
                error = "--language takes one of the twelve language keys, not \"" + *v + "\"";
                return std::nullopt;
            }
            options.language = *v;
        } else if (arg == "--service") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            // main passes the address to CloudPush::setServiceAddress, which can still refuse it.
            // An empty value counts as not given and falls back to VENDREL_SERVICE_URL.
            options.service = *v;
        } else if (arg == "--data") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            options.dataFolder = *v;
        } else if (arg == "--library-text") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            options.libraryText = *v;
        } else if (arg == "--frames") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            std::optional<int> n = plat::Numbers::parseInt(*v);
            // 0 is allowed, and a screenshot then shows the scene as built. Negative counts are
            // refused, which leaves -1 to mean that no count was given.
            if (!n || *n < 0) {
                error = "--frames needs a whole number of frames, not \"" + *v + "\"";
                return std::nullopt;
            }
            options.frames = *n;
        } else {
            // Plain words end up here as well, since the program takes no positional arguments.
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    // Tested after the loop so the order of the options does not matter. main hands scripts and
    // tree dumps to the harness before it stores the language, so the key would have no effect
    // there.
    if (!options.language.empty() && (!options.script.empty() || options.dumpTree)) {
        error = "--language is for the program's own runs; a script sets the scene up itself";
        return std::nullopt;
    }
    // A headless run in main never reaches runWindow, which is what writes the picture.
    if (options.headless && !options.screenshot.empty()) {
        error = "--screenshot draws with the desktop renderer; leave out --headless";
        return std::nullopt;
    }
    return options;
}

} // namespace vendrel
