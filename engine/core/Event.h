// Multicast events with subscribe / unsubscribe by token, safe against changes while raising.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vk {

class Object;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = int;

    Token Subscribe(Handler h) {
        handlers_.push_back({++lastToken_, std::move(h)});
        return lastToken_;
    }
    void Unsubscribe(Token t) {
        for (auto& e : handlers_)
            if (e.token == t) e.handler = nullptr;
    }
    void Clear() { handlers_.clear(); }
    // Handlers added while raising run from the next raise on; removed ones never run again.
    void Invoke(Args... args) {
        ++raising_;
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i) {
            if (handlers_[i].handler) {
                auto h = handlers_[i].handler;
                h(args...);
            }
        }
        if (--raising_ == 0) std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
    }
    size_t count() const {
        size_t c = 0;
        for (auto& e : handlers_) c += e.handler ? 1 : 0;
        return c;
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Token lastToken_ = 0;
    int raising_ = 0;
};

// A named property-change notification: subscribers get the sender and the property's name and read
// the new value from the sender.
using PropertyChangedEvent = Event<Object*, const std::string&>;

}  // namespace vk
