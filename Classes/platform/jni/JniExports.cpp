// The native side of the host activity: the channel installed when the library loads, and the functions
// the host calls. The host may call them on its UI thread; HostInbound moves their effect to the game
// thread.

#include <jni.h>

#include <memory>

#include "platform/HostInbound.h"
#include "platform/jni/JniHostChannel.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    HostChannel::install(std::make_shared<JniHostChannel>(vm));
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_org_gamehost_cpp_AppActivity_rateWithTip3(JNIEnv*, jclass) {
    HostInbound::rateWithTip3();
}

JNIEXPORT void JNICALL Java_org_gamehost_cpp_AppActivity_closeGameEndFrame(JNIEnv*, jclass) {
    HostInbound::closeGameEndFrame();
}

JNIEXPORT void JNICALL Java_org_gamehost_cpp_AppActivity_orderSuccess(JNIEnv* env, jclass, jstring code) {
    HostInbound::orderSuccess(JniHostChannel::toUtf8(env, code));
}

}  // extern "C"
