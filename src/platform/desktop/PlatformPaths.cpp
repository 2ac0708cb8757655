#include "platform/desktop/PlatformPaths.h"

#include <SDL.h>

#if defined(__ANDROID__)
#include <jni.h>
#endif

#include "platform/store/AppData.h"

namespace engine {

namespace {

// The folder's last part on the desktop (SDL ignores both names on Android). No organisation
// part, so the folder is ~/.local/share/cubewright as before.
constexpr const char* kFolderName = "cubewright";

#if defined(__ANDROID__)
// Context.getPackageName() of SDL's activity, through JNI.
std::string packageName() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!env || !activity) return {};
    std::string name;
    jclass type = env->GetObjectClass(activity);
    jmethodID get = env->GetMethodID(type, "getPackageName", "()Ljava/lang/String;");
    auto text = get ? static_cast<jstring>(env->CallObjectMethod(activity, get)) : nullptr;
    if (text) {
        if (const char* utf = env->GetStringUTFChars(text, nullptr)) {
            name = utf;
            env->ReleaseStringUTFChars(text, utf);
        }
        env->DeleteLocalRef(text);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(type);
    env->DeleteLocalRef(activity);
    return name;
}
#endif

}  // namespace

std::filesystem::path defaultDataFolder(std::string& error) {
    char* path = SDL_GetPrefPath("", kFolderName);
    if (!path) {
        error = SDL_GetError();
        return {};
    }
    std::filesystem::path folder(path);
    SDL_free(path);
    if (!folder.has_filename()) folder = folder.parent_path();  // SDL ends it with a "/"
    return folder;
}

std::string appIdentifier() {
#if defined(__ANDROID__)
    if (std::string name = packageName(); !name.empty()) return name;
#endif
    return std::string(AppData::appIdentifier());
}

}  // namespace engine
