#include "image/ovLargeBuffers.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
// The size of a large page, and the size from which a buffer is placed on large pages: below it
// the rounding up would cost more memory than the faults saved are worth.
constexpr size_t kLargePage = size_t(2) << 20;
constexpr size_t kLargeFrom = size_t(4) << 20;

class Allocator final : public cv::MatAllocator
{
public:
    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data0, size_t* step, cv::AccessFlag,
                           cv::UMatUsageFlags) const override
    {
        size_t total = CV_ELEM_SIZE(type);
        for (int i = dims - 1; i >= 0; --i)
        {
            if (step)
            {
                if (data0 && step[i] != cv::Mat::AUTO_STEP)
                    total = step[i];
                else
                    step[i] = total;
            }
            total *= size_t(sizes[i]);
        }
        uchar* data = static_cast<uchar*>(data0);
        bool large = false;
        if (!data)
        {
            if (total >= kLargeFrom)
            {
                // aligned_alloc wants a size that is a whole number of the alignment.
                const size_t rounded = (total + kLargePage - 1) / kLargePage * kLargePage;
                data = static_cast<uchar*>(std::aligned_alloc(kLargePage, rounded));
                if (!data)
                    throw std::bad_alloc();
                large = true;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
                // Advice only: where large pages are off or short, the buffer is an ordinary one.
                ::madvise(data, rounded, MADV_HUGEPAGE);
#endif
            }
            else
                data = static_cast<uchar*>(cv::fastMalloc(total));
        }
        auto* u = new cv::UMatData(this);
        u->data = u->origdata = data;
        u->size = total;
        if (data0)
            u->flags |= cv::UMatData::USER_ALLOCATED;
        // Which free() gives it back: told by a flag of our own, kept beside the data.
        u->userdata = large ? const_cast<Allocator*>(this) : nullptr;
        return u;
    }

    bool allocate(cv::UMatData* u, cv::AccessFlag, cv::UMatUsageFlags) const override
    {
        return u != nullptr;
    }

    void deallocate(cv::UMatData* u) const override
    {
        if (!u)
            return;
        if (!(u->flags & cv::UMatData::USER_ALLOCATED))
        {
            if (u->userdata)
                std::free(u->origdata);
            else
                cv::fastFree(u->origdata);
            u->origdata = nullptr;
        }
        delete u;
    }
};
} // namespace

namespace ovLargeBuffers {
cv::MatAllocator* allocator()
{
    // Never destroyed: a matrix let go at the program's end still finds the allocator it came from.
    static Allocator* const shared = new Allocator;
    return shared;
}

void create(cv::Mat& mat, int rows, int cols, int type)
{
    if (!mat.empty() && mat.rows == rows && mat.cols == cols && mat.type() == type && mat.dims == 2)
        return;
    mat.release();
    mat.allocator = allocator();
    mat.create(rows, cols, type);
}
} // namespace ovLargeBuffers
