// ui/theme/Theme.h — the app's colours in one place: a light and a dark palette of the same roles.
#pragma once
#include <cstdint>

#include "platform/gui/Color.h"

namespace vendrel {

// What each colour is for; scene code picks colours by role, so a theme change only swaps the palette.
struct Palette {
    plat::Color background;     // behind everything
    plat::Color surface;        // cards, panels, dialogs
    plat::Color surfaceVariant; // rows, fields and bars set off from a surface
    plat::Color textPrimary;
    plat::Color textSecondary; // hints, dates, counts
    plat::Color accent;        // the main action, selection, switches that are on
    plat::Color accentText;    // text and icons on the accent
    plat::Color divider;
    plat::Color danger; // delete and other actions that lose data
    plat::Color scrim;  // the dimming behind dialogs
};

// A colour from 0xRRGGBB and an opacity.
constexpr plat::Color hexColor(std::uint32_t hex, float alpha = 1) {
    return {float((hex >> 16) & 0xFF) / 255, float((hex >> 8) & 0xFF) / 255, float(hex & 0xFF) / 255, alpha};
}

struct Theme {
    // Calm greys with a deep teal accent that keeps white text readable.
    static constexpr Palette light{
        .background = hexColor(0xF5F7F8),
        .surface = hexColor(0xFFFFFF),
        .surfaceVariant = hexColor(0xECF0F2),
        .textPrimary = hexColor(0x1D2730),
        .textSecondary = hexColor(0x5D6B78),
        .accent = hexColor(0x127A73),
        .accentText = hexColor(0xFFFFFF),
        .divider = hexColor(0xDCE2E6),
        .danger = hexColor(0xC0392B),
        .scrim = hexColor(0x000000, 0.45f),
    };

    // The same roles on dark surfaces; the accent is lightened to keep its contrast.
    static constexpr Palette dark{
        .background = hexColor(0x111518),
        .surface = hexColor(0x1B2126),
        .surfaceVariant = hexColor(0x252C32),
        .textPrimary = hexColor(0xE6EAED),
        .textSecondary = hexColor(0x9AA6B0),
        .accent = hexColor(0x4FB8AE),
        .accentText = hexColor(0x0A1F1D),
        .divider = hexColor(0x323A41),
        .danger = hexColor(0xE5675A),
        .scrim = hexColor(0x000000, 0.6f),
    };
};

} // namespace vendrel
