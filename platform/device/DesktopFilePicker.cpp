// DesktopFilePicker: the file picker plug-in's desktop stand-in, a zenity file dialog whose chosen file's text is
// delivered by method name on a later frame.
#include "platform/device/DesktopFilePicker.h"

#include <fstream>

#include "platform/scene/Log.h"

namespace plat {

DesktopFilePicker::DesktopFilePicker(Answer answer)
    : answer_(std::move(answer)), dialog_([this](std::optional<std::string> path) {
          if (!path || !answer_)
              return;
          if (auto text = readHead(*path))
              answer_(std::move(*text));
          else
              Log::warning("Could not read the chosen file");
      }) {}

std::optional<std::string> DesktopFilePicker::call(std::string_view method, const std::vector<std::string>&) {
    if (method != "OpenPicker") {
        Log::warning("The file picker has no method " + std::string(method));
        return std::nullopt;
    }
    dialog_.open();
    return std::nullopt;
}

std::optional<std::string> DesktopFilePicker::readHead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text(maxBytes, '\0');
    in.read(text.data(), std::streamsize(maxBytes));
    if (in.bad())
        return std::nullopt;
    text.resize(std::size_t(in.gcount()));
    return text;
}

} // namespace plat
