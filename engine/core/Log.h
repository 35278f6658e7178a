// The log: typed messages to subscribers and plain lines to standard error.
#pragma once
#include <string>
#include <string_view>
#include "engine/core/Event.h"

namespace vk {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct Log {
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Assertion(std::string_view message);
    static void Exception(std::string_view message, std::string_view stack = {});
    static void Write(LogType type, std::string_view message, std::string_view stack = {});
    // Subscribers receive message, stack text and type.
    static Event<const std::string&, const std::string&, LogType>& messageReceived();
    // Plain lines to stderr are on by default; tests and the headless runner may quiet them.
    static void SetEcho(bool echo);
    static const char* TypeName(LogType type);
};

}  // namespace vk
