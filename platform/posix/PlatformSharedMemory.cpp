#include "platform/PlatformSharedMemory.h"

#include "foundation/ZTErrName.h"
#include "platform/ConvertErrorPOSIX.h"
#include "platform/PlatformDefaults.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

int Failure(int error)
{
    const int code = ConvertErrorPOSIX(error);
    return code != eNoErr ? code : eGenericErr;
}

// The form shm_open accepts: one leading "/". Built in place, so opening
// needs no heap; a name the system cannot hold is refused.
struct ObjectName {
    explicit ObjectName(const std::string& name)
    {
        if (name.size() + 2 > sizeof text)
            return;
        text[0] = '/';
        name.copy(text + 1, name.size());
        text[name.size() + 1] = '\0';
        valid = true;
    }
    const char* c_str() const { return text; }
    char text[256] = {};
    bool valid = false;
};

class PosixSharedMemory final : public ISharedMemory {
public:
    int Create(const std::string& name, std::size_t size, SharedMemorySegment& out) override
    {
        out = SharedMemorySegment();
        const ObjectName object(name);
        if (!object.valid)
            return eFMPathTooLong;
        const int fd = shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return Failure(errno);
        // A fresh object grows with zeros.
        if (ftruncate(fd, off_t(size)) != 0) {
            const int error = errno;
            close(fd);
            shm_unlink(object.c_str());
            return Failure(error);
        }
        out.descriptor = fd;
        out.size = size;
        return eNoErr;
    }

    int Open(const std::string& name, SharedMemorySegment& out) override
    {
        out = SharedMemorySegment();
        const ObjectName object(name);
        if (!object.valid)
            return eFMPathTooLong;
        const int fd = shm_open(object.c_str(), O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0)
            return Failure(errno);
        struct stat info {};
        if (fstat(fd, &info) != 0) {
            const int error = errno;
            close(fd);
            return Failure(error);
        }
        out.descriptor = fd;
        out.size = std::size_t(info.st_size);
        return eNoErr;
    }

    int Map(SharedMemorySegment& segment, std::size_t size, void*& data) override
    {
        data = nullptr;
        if (segment.descriptor < 0)
            return eGenericErr;
        void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, int(segment.descriptor), 0);
        const int error = errno;
        Close(segment);
        if (view == MAP_FAILED)
            return Failure(error);
        data = view;
        return eNoErr;
    }

    void Close(SharedMemorySegment& segment) override
    {
        if (segment.descriptor >= 0)
            close(int(segment.descriptor));
        segment = SharedMemorySegment();
    }

    int Unmap(void* data, std::size_t size) override
    {
        return data != nullptr && munmap(data, size) == 0 ? eNoErr : Failure(errno);
    }

    int Remove(const std::string& name) override
    {
        return shm_unlink(ObjectName(name).c_str()) == 0 ? eNoErr : Failure(errno);
    }
};

} // namespace

ISharedMemory::~ISharedMemory() = default;

ISharedMemory& Defaults::SharedMemory()
{
    return Defaults::NeverDestroyed<PosixSharedMemory>();
}

} // namespace Platform
TOLVA_END_NAMESPACE
