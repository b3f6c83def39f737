#pragma once
// Every call the phone-side host receives (the host activity, its resources, the host's login
// class), in order, with its arguments written as JavaRecordText writes them. Safe from any thread.
#include <string>
#include <vector>

#include "platform/android/JavaValue.h"

namespace pellora {

struct HostCall {
    std::string target;  // the Java class called
    std::string method;
    std::vector<std::string> args;
    bool operator==(const HostCall&) const = default;
};

class HostRecorder {
public:
    static void Record(const std::string& target, const std::string& method, const JavaArgs& args);
    static std::vector<HostCall> Calls();
    // The calls of one method, in order.
    static std::vector<HostCall> CallsOf(const std::string& method);
    static void Clear();
};

}  // namespace pellora
