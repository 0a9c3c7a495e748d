// PhotoSettings: reading and writing the photo settings text of a card side.
#include "study/PhotoSettings.h"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "platform/gui/RectTransform.h"
#include "platform/text/Numbers.h"

namespace vendrel {

PhotoSettings PhotoSettings::read(std::string_view text) {
    std::vector<std::string_view> fields;
    for (size_t from = 0;;) {
        const size_t comma = text.find(',', from);
        fields.push_back(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos)
            break;
        from = comma + 1;
    }

    PhotoSettings settings;
    settings.spriteName = std::string(fields[0]);
    if (fields.size() < 4)
        return settings;

    std::array<float, 4> numbers{0, 0, 1, 0};
    for (size_t i = 1; i < fields.size() && i <= numbers.size(); ++i)
        if (const std::optional<float> number = plat::Numbers::parseFloat(fields[i]))
            numbers[i - 1] = *number;
    settings.percentageX = numbers[0];
    settings.percentageY = numbers[1];
    settings.imageScale = numbers[2];
    settings.imageRotation = numbers[3];
    return settings;
}

void PhotoSettings::placeOn(plat::RectTransform& frame) const {
    const plat::Rect size = frame.rect();
    // From its rest place, whatever its anchors: a frame not centred in its parent keeps its place at offset 0.
    frame.setAnchoredPosition({percentageX * size.width, percentageY * size.height});
    frame.setLocalScale({imageScale, imageScale, 0}); // as card faces have always written it
    frame.setLocalEulerAngles({0, 0, imageRotation});
}

std::string PhotoSettings::write(std::string_view spriteName, float percentageX, float percentageY, float imageScale,
                                 float imageRotation) {
    if (spriteName.empty())
        return {};
    std::string text(spriteName);
    for (const float number : {percentageX, percentageY, imageScale, imageRotation})
        text += ',' + formatNumber(number);
    return text;
}

std::string PhotoSettings::formatNumber(float value) {
    std::array<char, 32> buffer{};
    // Adding 0 turns -0 into 0, so an untouched offset never reads "-0".
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value + 0.0f, std::chars_format::general, 7);
    std::string text(buffer.data(), error == std::errc() ? end : buffer.data());
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

} // namespace vendrel
