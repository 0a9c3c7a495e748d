// ShellBuilder: the canvas and what every screen shares: the panel switcher with its seven panels, and the overlays.
#pragma once

namespace plat {
class Scene;
}

namespace vendrel {

class SceneText;

class ShellBuilder {
public:
    // "Canvas" holds, back to front: "Panels" (the PanelManager over the panels of its slots; slot 4 stays empty),
    // "Popup confirm", "Message box", "Floating messages" and "Rating prompt". The folders panel shows at start.
    // The advertising objects ("Ads", "AppTrackingAuth") are roots of their own.
    static void build(plat::Scene& scene, const SceneText& texts);
};

} // namespace vendrel
