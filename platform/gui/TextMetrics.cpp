// TextMetrics: the installed metrics and the placeholder used before any are installed.
#include "platform/gui/TextMetrics.h"

namespace plat {
namespace {

class NoMetrics : public TextMetrics {
public:
    float advance(char32_t, std::string_view, float) const override { return 0; }
    float lineHeight(std::string_view, float size) const override { return size; }
};

const NoMetrics none;
const TextMetrics* installed = nullptr;
unsigned installs = 0;

} // namespace

const TextMetrics& TextMetrics::current() {
    return installed ? *installed : none;
}

void TextMetrics::install(const TextMetrics* metrics) {
    installed = metrics;
    ++installs;
}

unsigned TextMetrics::generation() {
    return installs;
}

} // namespace plat
