/*
 * Passes the inset pair from the reporting thread to the reader through two atomics, where a
 * negative top means no report yet.
 */
#include "platform/desktop/SafeInsets.h"

#include <algorithm>
#include <atomic>

#if defined(__ANDROID__)
#include <jni.h>
#endif

namespace engine {

namespace {

std::atomic<int> reportedTop{-1};
std::atomic<int> reportedBottom{-1};

}  // namespace

void SafeInsets::report(int top, int bottom) {
    // Bottom is stored before top because last() tests top: a reader that sees the first top finds
    // its bottom already there.
    reportedBottom = std::max(0, bottom);
    reportedTop = std::max(0, top);
}

bool SafeInsets::last(float& top, float& bottom) {
    const int t = reportedTop;
    if (t < 0) return false;
    top = static_cast<float>(t);
    bottom = static_cast<float>(std::max(0, reportedBottom.load()));
    return true;
}

}  // namespace engine

#if defined(__ANDROID__)
extern "C" JNIEXPORT void JNICALL Java_com_cubewright_app_CubewrightActivity_nativeSetInsets(
    JNIEnv*, jclass, jint top, jint bottom) {
    engine::SafeInsets::report(static_cast<int>(top), static_cast<int>(bottom));
}
#endif
