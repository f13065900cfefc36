#include "image/ovLargeBuffers.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {
#if defined(__linux__)
// The size of a large page, and the size from which a buffer is placed on large pages: a smaller
// one holds too few large pages to be worth a mapping of its own.
constexpr size_t kLargePage = size_t(2) << 20;
constexpr size_t kLargeFrom = size_t(4) << 20;

size_t smallPage()
{
    static const size_t page = [] {
        const long size = sysconf(_SC_PAGESIZE);
        return size > 0 ? size_t(size) : size_t(4096);
    }();
    return page;
}

// The bytes a buffer of `total` bytes is mapped with: whole small pages, nothing more, so the
// memory it weighs is what the picture weighs and not a large page's rounding.
size_t mappedLength(size_t total)
{
    return (total + smallPage() - 1) / smallPage() * smallPage();
}

// A fresh mapping of `length` bytes starting on a large page, or null. Only the whole large pages
// in it are advised as such; its last part stays on small pages, touched as far as it is used.
uchar* mapOnLargePages(size_t length)
{
    const size_t reserved = length + kLargePage;
    void* base = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    const uintptr_t from = uintptr_t(base);
    const uintptr_t start = (from + kLargePage - 1) & ~uintptr_t(kLargePage - 1);
    // What lies around the aligned part is given back at once: it was only room to align in.
    if (start > from)
        ::munmap(base, start - from);
    const size_t after = reserved - (start - from) - length;
    if (after > 0)
        ::munmap(reinterpret_cast<void*>(start + length), after);
#if defined(MADV_HUGEPAGE)
    // Advice only: where large pages are off or short, the buffer is an ordinary one.
    ::madvise(reinterpret_cast<void*>(start), length / kLargePage * kLargePage, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<uchar*>(start);
}
#endif

class Allocator final : public cv::MatAllocator
{
public:
    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data0, size_t* step, cv::AccessFlag flags,
                           cv::UMatUsageFlags usage) const override
    {
        // Whatever allocator the program put in OpenCV's place (one that counts, caps or fails
        // on purpose) is asked for every buffer: only OpenCV's own is replaced by large pages.
        cv::MatAllocator* const usual = cv::Mat::getDefaultAllocator();
#if defined(__linux__)
        size_t total = 0;
        if (!data0 && step && usual == cv::Mat::getStdAllocator() && fits(dims, sizes, type, total) &&
            total >= kLargeFrom)
        {
            const size_t length = mappedLength(total);
            uchar* data = mapOnLargePages(length);
            // Without a mapping, the buffer is an ordinary one (or the usual allocator's failure).
            if (data)
            {
                size_t stride = CV_ELEM_SIZE(type);
                for (int i = dims - 1; i >= 0; --i)
                {
                    step[i] = stride;
                    stride *= size_t(sizes[i]);
                }
                auto* u = new (std::nothrow) cv::UMatData(this);
                if (!u)
                {
                    ::munmap(data, length);
                    throw std::bad_alloc();
                }
                u->data = u->origdata = data;
                u->size = total;
                return u;
            }
        }
#endif
        return usual->allocate(dims, sizes, type, data0, step, flags, usage);
    }

    bool allocate(cv::UMatData* u, cv::AccessFlag, cv::UMatUsageFlags) const override
    {
        return u != nullptr;
    }

    void deallocate(cv::UMatData* u) const override
    {
        if (!u)
            return;
#if defined(__linux__)
        // The mapping goes back to the system whole, at once: nothing of a freed picture is kept.
        if (u->origdata && !(u->flags & cv::UMatData::USER_ALLOCATED))
            ::munmap(u->origdata, mappedLength(u->size));
        u->origdata = nullptr;
#endif
        delete u;
    }

private:
    // The bytes of a dense matrix of that shape, unless the count does not fit in a size_t.
    static bool fits(int dims, const int* sizes, int type, size_t& total)
    {
        total = CV_ELEM_SIZE(type);
        for (int i = 0; i < dims; ++i)
        {
            if (sizes[i] < 0)
                return false;
            const size_t n = size_t(sizes[i]);
            if (n != 0 && total > SIZE_MAX / n)
                return false;
            total *= n;
        }
        return true;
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
