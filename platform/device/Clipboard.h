// Clipboard: the system clipboard's text as a service, served by the desktop backend or held in memory for tests.
#pragma once
#include <string>

namespace plat {

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // The clipboard's text; empty when it holds none (or holds something that is not text).
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;

    // The installed clipboard; nullptr until a backend installs one, so callers test it first.
    static Clipboard* current() { return installed_; }
    // Installs a clipboard (not owned; nullptr removes it).
    static void install(Clipboard* clipboard) { installed_ = clipboard; }

private:
    static inline Clipboard* installed_ = nullptr;
};

} // namespace plat
