// The log's sinks: the subscriber event and standard error.
#include "engine/core/Log.h"
#include <cstdio>

namespace vk {
namespace {
// Turns a typed message into an optional line on standard error and a call to the event's
// subscribers. The per-type helpers all go through Write, which echoes first and then raises the
// event, so turning the echo off silences standard error but subscribers still receive the
// message.
bool gEcho = true;
}

Event<const std::string&, const std::string&, LogType>& Log::messageReceived() {
    // Built on first use, so code that subscribes or logs during static initialisation finds it
    // constructed.
    static Event<const std::string&, const std::string&, LogType> e;
    return e;
}

const char* Log::TypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "error";
        case LogType::Assert: return "assertion";
        case LogType::Warning: return "warning";
        case LogType::Log: return "log";
        case LogType::Exception: return "exception";
    }
    return "log";
}

void Log::SetEcho(bool echo) { gEcho = echo; }

void Log::Write(LogType type, std::string_view message, std::string_view stack) {
    // The event takes std::string references and %s needs a terminated string, neither of which a
    // string_view provides.
    std::string m(message), s(stack);
    if (gEcho) {
        if (type == LogType::Log)
            std::fprintf(stderr, "%s\n", m.c_str());
        else
            std::fprintf(stderr, "[%s] %s\n", TypeName(type), m.c_str());
    }
    messageReceived().Invoke(m, s, type);
}

void Log::Info(std::string_view m) { Write(LogType::Log, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }
void Log::Assertion(std::string_view m) { Write(LogType::Assert, m); }
void Log::Exception(std::string_view m, std::string_view stack) { Write(LogType::Exception, m, stack); }

}  // namespace vk
