#include "engine/platform/android/AndroidHaptics.h"

#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A pending Java exception would make every later JNI call undefined: clear it and say so.
bool Failed(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    Log::Warning(std::string("vibrator: ") + what + " threw");
    return true;
}

// The service, its class's methods and the has-vibrator answer are looked up once;
// a vibration then costs one Java call.
class AndroidHaptics : public HapticsBackend {
public:
    bool Open() {
        JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        jobject activity = static_cast<jobject>(SDL_AndroidGetActivity());
        if (!env || !activity) return false;
        jclass context = env->FindClass("android/content/Context");
        if (Failed(env, "Context") || !context) return false;
        jfieldID field = env->GetStaticFieldID(context, "VIBRATOR_SERVICE", "Ljava/lang/String;");
        if (Failed(env, "VIBRATOR_SERVICE") || !field) return false;
        jobject serviceName = env->GetStaticObjectField(context, field);
        jmethodID getService =
            env->GetMethodID(context, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
        if (Failed(env, "getSystemService") || !getService) return false;
        jobject vibrator = env->CallObjectMethod(activity, getService, serviceName);
        env->DeleteLocalRef(serviceName);
        env->DeleteLocalRef(activity);
        env->DeleteLocalRef(context);
        if (Failed(env, "getSystemService(\"vibrator\")") || !vibrator) return false;
        jclass cls = env->GetObjectClass(vibrator);
        vibrateMs_ = env->GetMethodID(cls, "vibrate", "(J)V");
        vibratePattern_ = env->GetMethodID(cls, "vibrate", "([JI)V");
        cancel_ = env->GetMethodID(cls, "cancel", "()V");
        jmethodID has = env->GetMethodID(cls, "hasVibrator", "()Z");
        env->DeleteLocalRef(cls);
        if (Failed(env, "Vibrator methods") || !vibrateMs_ || !vibratePattern_ || !cancel_ || !has) {
            env->DeleteLocalRef(vibrator);
            return false;
        }
        hasVibrator_ = env->CallBooleanMethod(vibrator, has) == JNI_TRUE;
        if (Failed(env, "hasVibrator")) hasVibrator_ = false;
        vibrator_ = env->NewGlobalRef(vibrator);
        env->DeleteLocalRef(vibrator);
        return vibrator_ != nullptr;
    }

    ~AndroidHaptics() override {
        if (!vibrator_) return;
        if (JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv())) env->DeleteGlobalRef(vibrator_);
    }

    const char* name() const override { return "android vibrator"; }

    void Vibrate(int64_t milliseconds) override {
        JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        if (!env || !vibrator_) return;
        env->CallVoidMethod(vibrator_, vibrateMs_, static_cast<jlong>(milliseconds));
        Failed(env, "vibrate(long)");
    }

    void VibratePattern(std::span<const int64_t> pattern, int repeat) override {
        JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        if (!env || !vibrator_) return;
        jlongArray array = env->NewLongArray(static_cast<jsize>(pattern.size()));
        if (!array) return void(Failed(env, "long[]"));
        buffer_.assign(pattern.begin(), pattern.end());
        env->SetLongArrayRegion(array, 0, static_cast<jsize>(buffer_.size()), buffer_.data());
        env->CallVoidMethod(vibrator_, vibratePattern_, array, static_cast<jint>(repeat));
        Failed(env, "vibrate(long[], int)");
        env->DeleteLocalRef(array);
    }

    void Cancel() override {
        JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        if (!env || !vibrator_) return;
        env->CallVoidMethod(vibrator_, cancel_);
        Failed(env, "cancel");
    }

    bool HasVibrator() const override { return hasVibrator_; }

private:
    jobject vibrator_ = nullptr;
    jmethodID vibrateMs_ = nullptr, vibratePattern_ = nullptr, cancel_ = nullptr;
    bool hasVibrator_ = false;
    std::vector<jlong> buffer_;
};

class NoVibrator : public HapticsBackend {
public:
    const char* name() const override { return "none"; }
    void Vibrate(int64_t) override {}
    void VibratePattern(std::span<const int64_t>, int) override {}
    void Cancel() override {}
    bool HasVibrator() const override { return false; }
};

}  // namespace

std::unique_ptr<HapticsBackend> MakeAndroidHaptics() {
    auto h = std::make_unique<AndroidHaptics>();
    if (h->Open()) return h;
    Log::Warning("vibrator service not reachable: no vibration");
    return std::make_unique<NoVibrator>();
}

}  // namespace engine
