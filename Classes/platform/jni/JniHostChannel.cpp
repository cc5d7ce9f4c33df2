/*
 * Calls static Java methods by class path, name and signature and carries text across as UTF-16.
 * Both call methods take the same path: get an environment for the current thread, look the method
 * up, call it, then clear anything it threw before touching further results. A lookup that fails
 * at any point is reported to the caller through the return value, never as a pending Java
 * exception. The attachment record is per thread, so each thread the channel attaches undoes only
 * its own attachment.
 */
#include "platform/jni/JniHostChannel.h"

#include "engine/base/Log.h"
#include "platform/Utf16.h"

namespace {

// Detaches a thread the channel attached, when that thread ends.
struct ThreadAttachment {
    // Stays null on threads the machine already knew, such as the host's UI thread, so their end
    // triggers no detach here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// A static method found in the machine, with its class reference released when done.
class StaticMethod {
  public:
    StaticMethod(JNIEnv* env, const std::string& classPath, const std::string& name,
                 const std::string& signature)
        : env_(env) {
        // A null environment is accepted and simply leaves the method not found, so callers test
        // found() once instead of checking the environment first.
        if (!env_) return;
        cls_ = env_->FindClass(classPath.c_str());
        if (!cls_) {
            // A failed lookup leaves a pending error that must not reach the next call.
            env_->ExceptionClear();
            return;
        }
        id_ = env_->GetStaticMethodID(cls_, name.c_str(), signature.c_str());
        if (!id_) env_->ExceptionClear();
    }
    ~StaticMethod() {
        if (cls_) env_->DeleteLocalRef(cls_);
    }
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    bool found() const { return id_ != nullptr; }
    jclass cls() const { return cls_; }
    jmethodID id() const { return id_; }

  private:
    JNIEnv* env_;
    jclass cls_ = nullptr;
    jmethodID id_ = nullptr;
};

// A host method that throws must not leave the exception pending for the game's next call.
void clearThrown(JNIEnv* env, const std::string& method) {
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    env->ExceptionClear();
    engine::log("jni: host method %s threw; ignored", method.c_str());
}

}  // namespace

JniHostChannel::JniHostChannel(JavaVM* vm) : vm_(vm) {}

JNIEnv* JniHostChannel::env() {
    if (!vm_) return nullptr;
    void* env = nullptr;
    jint status = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        if (vm_->AttachCurrentThread(&env, nullptr) != JNI_OK) {
            engine::logLine("jni: cannot attach this thread to the virtual machine");
            return nullptr;
        }
        // Set only after a successful attach; later calls on this thread get JNI_OK from GetEnv
        // and skip this branch.
        t_attachment.vm = vm_;
    } else if (status != JNI_OK) {
        engine::logLine("jni: no usable environment on this thread");
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

bool JniHostChannel::callStaticVoid(const std::string& classPath, const std::string& method,
                                    const std::string& signature, const std::vector<HostArg>& args) {
    JNIEnv* e = env();
    StaticMethod target(e, classPath, method, signature);
    // Also the guard for a null environment: nothing below may use e before this test.
    if (!target.found()) return false;
    std::vector<jvalue> values(args.size());
    std::vector<jstring> strings;
    for (size_t i = 0; i < args.size(); ++i) {
        if (auto* text = std::get_if<std::string>(&args[i])) {
            // Null when the string could not be created; the host method then receives null for
            // that argument, and the release loop skips it.
            values[i].l = newJavaString(e, *text);
            strings.push_back(static_cast<jstring>(values[i].l));
        } else if (auto* flag = std::get_if<bool>(&args[i])) {
            values[i].z = *flag ? JNI_TRUE : JNI_FALSE;
        } else {
            // The array form takes a float as a float; only the variadic form promotes it.
            values[i].f = std::get<float>(args[i]);
        }
    }
    e->CallStaticVoidMethodA(target.cls(), target.id(), values.data());
    clearThrown(e, method);
    // A natively attached thread does not return to Java between calls, so local references would
    // pile up until it detached.
    for (jstring s : strings) {
        if (s) e->DeleteLocalRef(s);
    }
    return true;
}

std::optional<std::string> JniHostChannel::callStaticString(const std::string& classPath,
                                                            const std::string& method,
                                                            const std::string& signature) {
    JNIEnv* e = env();
    StaticMethod target(e, classPath, method, signature);
    if (!target.found()) return std::nullopt;
    auto answer = static_cast<jstring>(e->CallStaticObjectMethod(target.cls(), target.id()));
    clearThrown(e, method);
    // A null answer becomes an empty string; nullopt is kept for a method that could not be found
    // or called.
    std::string text = toUtf8(e, answer);
    if (answer) e->DeleteLocalRef(answer);
    return text;
}

jstring JniHostChannel::newJavaString(JNIEnv* env, const std::string& utf8) {
    std::u16string utf16 = utf8ToUtf16(utf8);
    // The length counts UTF-16 units, not characters: U+1F600 is four bytes in UTF-8 and two units
    // here.
    jstring s =
        env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    if (!s) env->ExceptionClear();  // out of memory: the host gets null rather than a pending error
    return s;
}

std::string JniHostChannel::toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    // Copied with the explicit length, because GetStringChars does not promise a terminating zero,
    // and before the release that ends the life of chars.
    std::u16string utf16(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    env->ReleaseStringChars(text, chars);
    return utf16ToUtf8(utf16);
}
