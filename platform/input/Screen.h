// Screen: the display's size, density and orientation sensor as the backend reports them, and the app's screen
// settings (autorotation, sleep time-out) as it asked for them.
#pragma once

namespace plat {

// The orientation sensor's values, numbered as the app expects them.
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

class Screen {
public:
    static constexpr int neverSleep = -1;
    static constexpr int systemSetting = -2;

    // Pixels of the window (headless: of the pretended phone).
    static int width();
    static int height();
    // Dots per inch; 0 when the display does not say.
    static float dpi();
    static DeviceOrientation deviceOrientation();

    // What the app allows or asks for; recorded here, since a desktop window neither rotates nor sleeps by itself.
    static inline bool autorotateToPortrait = true;
    static inline bool autorotateToPortraitUpsideDown = true;
    static inline bool autorotateToLandscapeLeft = true;
    static inline bool autorotateToLandscapeRight = true;
    static inline int sleepTimeout = systemSetting;

    // The backend's side. A new size also sets the sensor from the aspect (wider than high: landscape left, else
    // portrait) unless the sensor was pinned.
    static void setSize(int width, int height);
    static void setDpi(float dpi);
    // Pins the sensor to a value (a command-line override, or a test tilting the device).
    static void setDeviceOrientation(DeviceOrientation orientation);
    // Lets the sensor follow the aspect again.
    static void followAspect();

    // 1080 x 1920 at 440 dpi, portrait following the aspect, every autorotation allowed, system sleep time-out.
    static void reset();
};

} // namespace plat
