// Items of work handed out one by one to OpenCV's threads as they come free.
//
// cv::parallel_for_ runs its whole range on the calling thread while any other thread of the
// process is inside one (a board's robots are judged side by side, and each may use it), so a
// long piece of work started at such a moment would stay on one core to its end. Here the
// calling thread then does one item and asks for the threads again, until they are had or the
// items are done.
#pragma once

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <atomic>

// Calls body(take) on each thread taking part; take() returns the next item of [0, count) not
// yet taken, or -1 when that thread is to stop. Every item is taken exactly once; the items
// must not depend on one another.
template <class Body> void ovSpreadWork(int count, const Body& body)
{
    if (count <= 0)
        return;
    std::atomic<int> next{0};
    const int workers = std::min(count, std::max(1, cv::getNumThreads()));
    if (workers < 2)
    {
        body([&]() -> int {
            const int i = next.fetch_add(1);
            return i < count ? i : -1;
        });
        return;
    }
    while (next.load() < count)
    {
        cv::parallel_for_(
            cv::Range(0, workers),
            [&](const cv::Range& range) {
                // The whole range at once: OpenCV kept the loop on this thread.
                const bool alone = range.size() == workers;
                bool once = false;
                body([&]() -> int {
                    if (alone && once)
                        return -1;
                    once = true;
                    const int i = next.fetch_add(1);
                    return i < count ? i : -1;
                });
            },
            workers);
    }
}
