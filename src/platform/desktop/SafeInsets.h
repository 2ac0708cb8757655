// The safe-area insets as Android's activity reports them (CubewrightActivity calls the native
// nativeSetInsets from its window-insets listener; docs/android.md): pixels along the top and
// bottom edges that the system's bars and cut-outs cover. The window loop copies them into
// ScreenSize at the start of each frame; where nothing ever reported any (the desktop, where
// --insets sets the screen's own), it leaves the screen as it is.
#pragma once

namespace engine {

class SafeInsets {
public:
    // Any thread (the activity's UI thread on Android).
    static void report(int top, int bottom);
    // The last report; false when there was none.
    static bool last(float& top, float& bottom);
};

}  // namespace engine
