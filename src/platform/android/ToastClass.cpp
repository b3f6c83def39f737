/*
 * Carries a toast to the log in two steps. makeText checks its arguments and the calling thread,
 * then packs text, duration and thread flag into an object. A later show on that object pushes
 * them to ToastLog; until then nothing is queued.
 */
#include "platform/android/ToastClass.h"

#include "platform/android/ToastLog.h"
#include "platform/android/UiThread.h"

namespace pellora {

namespace {
class Toast : public JavaObject {
public:
    Toast(std::string text, int duration, bool onUiThread)
        : JavaObject(ToastClass::kName),
          m_Text(std::move(text)),
          m_Duration(duration),
          m_OnUiThread(onUiThread) {}

    JavaValue Invoke(const std::string& method, const JavaArgs& args) override {
        if (method != "show") NoSuchMethod(method);
        JavaArgReader(method, args).ExpectCount(0);
        // The members are copied, not moved, so a second show queues the same text again.
        ToastLog::Push({m_Text, m_Duration, m_OnUiThread});
        return {};
    }

private:
    std::string m_Text;
    int m_Duration;
    bool m_OnUiThread;
};
}  // namespace

JavaValue ToastClass::GetStatic(const std::string& field) {
    if (field == "LENGTH_SHORT") return std::int32_t{ToastLog::kLengthShort};
    if (field == "LENGTH_LONG") return std::int32_t{ToastLog::kLengthLong};
    return JavaClass::GetStatic(field);
}

JavaValue ToastClass::InvokeStatic(const std::string& method, const JavaArgs& args) {
    if (method != "makeText") NoSuchMethod(method);
    JavaArgReader r(method, args);
    r.ExpectCount(3);
    // The context is only tested for null; the toast keeps no reference to it.
    if (r.IsNull(0)) throw NullReferenceError("Toast.makeText: the context is null");
    std::string text = r.String(1);
    int duration = r.Int(2);
    bool onUiThread = UiThread::IsCurrent();
    // Android refuses to make a toast on a thread without a message loop.
    if (!onUiThread)
        throw JavaException(
            "java.lang.RuntimeException: Can't toast on a thread that has not called Looper.prepare()");
    // Converted to the base pointer because JavaValue has no alternative for the derived type.
    return std::shared_ptr<JavaObject>(std::make_shared<Toast>(std::move(text), duration, onUiThread));
}

}  // namespace pellora
