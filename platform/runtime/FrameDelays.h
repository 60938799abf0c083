// Calls made after a number of frames of one clock. A delay of n frames (fractions allowed; 0
// counts as 1) runs on the first frame at which at least max(n, 1) frames have passed since
// it was requested; delays due on the same frame run in request order.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace runtime {

class FrameDelays {
public:
    // `owner` tags it for cancelOwner. The answer's cancel() drops just this one.
    struct Handle {
        std::weak_ptr<bool> cancelled;
        void cancel() const {
            if (auto c = cancelled.lock()) *c = true;
        }
    };
    Handle add(std::function<void()> fn, double frames = 1, const void* owner = nullptr);
    // A new frame of the clock; then run() calls what fell due.
    void beginFrame() { ++_frame; }
    void run();
    void cancelOwner(const void* owner);
    void clear() { _pending.clear(); }
    std::size_t size() const { return _pending.size(); }
    long frame() const { return _frame; }

private:
    struct Pending {
        std::function<void()> fn;
        double frames;
        long stamp;
        const void* owner;
        std::shared_ptr<bool> cancelled;
    };
    std::vector<std::shared_ptr<Pending>> _pending;
    long _frame = 0;
};

}  // namespace runtime
