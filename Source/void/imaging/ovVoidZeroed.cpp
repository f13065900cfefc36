#include "void/imaging/ovVoidZeroed.h"

#include <cstdlib>

namespace ovVoidZeroed {
namespace {
// OpenCV's own allocator clears nothing; this one takes the memory from calloc, which maps large
// blocks fresh from the system, already zero, instead of writing zeros over them.
class Allocator : public cv::MatAllocator
{
public:
    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data0, size_t* step, cv::AccessFlag,
                           cv::UMatUsageFlags) const override
    {
        size_t total = CV_ELEM_SIZE(type);
        for (int i = dims - 1; i >= 0; --i)
        {
            if (step)
                step[i] = total;
            total *= static_cast<size_t>(sizes[i]);
        }
        auto* data = static_cast<uchar*>(data0 ? data0 : std::calloc(total ? total : 1, 1));
        if (!data)
            CV_Error_(cv::Error::StsNoMem, ("Failed to allocate %zu bytes", total));
        auto* u = new cv::UMatData(this);
        u->data = u->origdata = data;
        u->size = total;
        if (data0)
            u->flags |= cv::UMatData::USER_ALLOCATED;
        return u;
    }

    bool allocate(cv::UMatData* u, cv::AccessFlag, cv::UMatUsageFlags) const override { return u != nullptr; }

    void deallocate(cv::UMatData* u) const override
    {
        if (!u)
            return;
        if (!(u->flags & cv::UMatData::USER_ALLOCATED))
            std::free(u->origdata);
        delete u;
    }
};

cv::MatAllocator* allocator()
{
    // Never destroyed: a matrix may outlive every other static, released on a worker at the end.
    static Allocator* made = new Allocator;
    return made;
}
} // namespace

cv::Mat matrix(const cv::Size& size, int type)
{
    cv::Mat made;
    made.allocator = allocator();
    made.create(size, type);
    // Copies and views share the data; a matrix made again from this one takes the usual
    // allocator.
    made.allocator = nullptr;
    return made;
}

void* bytes(size_t count)
{
    return std::calloc(count ? count : 1, 1);
}
} // namespace ovVoidZeroed
