// Options: reads the command line of the vendrel program.
#include "app/Options.h"

#include "platform/text/Numbers.h"

namespace vendrel {

const char* Options::usage() {
    return "usage: vendrel [options]\n"
           "  --data DIR           use DIR as the data folder (default $XDG_DATA_HOME/vendrel)\n"
           "  --headless           run without a window\n"
           "  --frames N           run N frames, then quit\n"
           "  --library-text FILE  developer option: read the library from FILE; saves go to \"userdata.dev\"\n"
           "  --help               show this text\n";
}

std::optional<Options> Options::parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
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
            if (!n || *n < 0) {
                error = "--frames needs a whole number of frames, not \"" + *v + "\"";
                return std::nullopt;
            }
            options.frames = *n;
        } else {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    return options;
}

} // namespace vendrel
