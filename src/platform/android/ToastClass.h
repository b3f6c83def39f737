#pragma once
// "android.widget.Toast": the static int fields LENGTH_SHORT and LENGTH_LONG, the static factory
// "makeText" (context, text, duration) and "show" on the toast it returns, which puts the toast in
// the ToastLog. Like the real one, a toast must be made on the user-interface thread.
#include "platform/android/JavaObject.h"

namespace pellora {

class ToastClass : public JavaClass {
public:
    static constexpr const char* kName = "android.widget.Toast";

    ToastClass() : JavaClass(kName) {}
    JavaValue GetStatic(const std::string& field) override;
    JavaValue InvokeStatic(const std::string& method, const JavaArgs& args) override;
};

}  // namespace pellora
