#pragma once
// The host channel over the Java native interface: static methods of the host activity looked up by
// class path, name and signature in the running virtual machine. A thread that is not attached to the
// machine yet is attached on its first call and detached when it ends.

#include <jni.h>

#include "platform/HostChannel.h"

class JniHostChannel : public HostChannel {
  public:
    explicit JniHostChannel(JavaVM* vm);

    bool callStaticVoid(const std::string& classPath, const std::string& method, const std::string& signature,
                        const std::vector<HostArg>& args) override;
    std::optional<std::string> callStaticString(const std::string& classPath, const std::string& method,
                                                const std::string& signature) override;

    // Java string <-> UTF-8, through UTF-16 so text outside the basic plane survives.
    static jstring newJavaString(JNIEnv* env, const std::string& utf8);
    static std::string toUtf8(JNIEnv* env, jstring text);

  private:
    JNIEnv* env();

    JavaVM* vm_;
};
